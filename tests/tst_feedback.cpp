// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogdriver.h"
#include "feedbackbar.h"
#include "fixtures.h"
#include "imagefile.h"
#include "imagewidget.h"
#include "urlspy.h"
#include "wdtmain.h"
#include "weblinks.h"

#include <QAccessible>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

// The short message at the foot of the main image: what a save, a copy, a refused photo or a
// web button came to, also told to screen readers, and gone after a few seconds.
class TestFeedback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveOne_data();
    void saveOne();
    void saveAll();
    void copy();
    void refusedDrop_data();
    void refusedDrop();
    void refusedFromDialog();
    void largeRefusedLater();
    void noBrowser();
    void fadesAndComesBack();
    void keepsOutOfTheWay();

private:
    // Looks a preview up by object name; returns null if none has it.
    ImageWidget *canvas(const char *name) const
    {
        return window->findChild<ImageWidget *>(QLatin1String(name));
    }
    // The first FeedbackBar child; init() checks that it exists.
    FeedbackBar *feedback() const { return window->findChild<FeedbackBar *>(); }
    // Waits for the message, and checks what screen readers are given of it. (That they are
    // told when it changes needs a platform with a screen-reader bridge: tests/accessibility.)
    void expectMessage(const QString &text);
    // Writes the content only when it is not null, so a null QByteArray, as in the "gone" row,
    // gives a path where no file exists.
    QString badFile(const QString &name, const QByteArray &content);
    // Drops the file on the main image, as a file manager does.
    void drop(const QString &path);

    QTemporaryDir dir;
    QString photoPath;
    // Created anew in init() and destroyed in cleanup(), so no message or selection carries from
    // one test to the next.
    std::unique_ptr<WdtMain> window;
};

void TestFeedback::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir.isValid());
    photoPath = dir.filePath(QStringLiteral("IMG_20260614_101500.jpg"));
    QVERIFY(Fixtures::photo(QSize(900, 700), 3).save(photoPath, "JPEG"));
}

void TestFeedback::init()
{
    // Clears settings such as the last save folder, so that saveOne's value and earlier tests do
    // not affect this test.
    QSettings().clear();
    window = std::make_unique<WdtMain>();
    window->show();
    window->activateWindow();
    // Key clicks such as Ctrl+S in saveAll reach the window only once it is active.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->openImage(photoPath);
    // A selection so that each preview has an avatar to show, save or copy.
    canvas("imgMain")->setSelection(QRect(100, 100, 200, 200));
    // Paints each canvas once before the tests use them.
    for (const char *name : {"imgMain", "imgFree", "img48", "img56", "img73", "img128"})
        canvas(name)->grab();
    QVERIFY(feedback());
    // The bar exists from the start but stays hidden until there is something to tell.
    QVERIFY(!feedback()->isVisible());
}

void TestFeedback::cleanup()
{
    window.reset();
}

void TestFeedback::expectMessage(const QString &text)
{
    // The message can come after the action returns, so wait for it, for up to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(feedback()->isVisible(), 5000);
    QCOMPARE(feedback()->text(), text);
    // Laid over the foot of the main image, inside it.
    const QRect main = canvas("imgMain")->rect();
    QVERIFY(main.contains(feedback()->geometry()));
    // The bottom edge must lie in the lower quarter: for a main image 400 high, below 300.
    QVERIFY(feedback()->geometry().bottom() > main.height() * 3 / 4);

    // Screen readers get it as an alert, with the text as its name.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(feedback());
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::AlertMessage);
    QCOMPARE(face->text(QAccessible::Name), text);
}

QString TestFeedback::badFile(const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    if (!content.isNull())
        Fixtures::writeFile(path, content);
    return path;
}

void TestFeedback::drop(const QString &path)
{
    ImageWidget *main = canvas("imgMain");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &enter);
    // The drop event is sent only once the drag has been accepted, as a file manager would need.
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &dropped);
}

void TestFeedback::saveOne_data()
{
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("typed");
    // A null typed name makes the driver accept the name the dialog suggests; that name is then
    // expected on disk and in the message.
    QTest::newRow("128, suggested name") << "img128" << QString();
    QTest::newRow("free, own name") << "imgFree"
                                    << "me.png";
}

void TestFeedback::saveOne()
{
    QFETCH(QString, preview);
    QFETCH(QString, typed);
    const QString folder = dir.filePath(QStringLiteral("one-") + preview);
    QVERIFY(QDir().mkpath(folder));
    // The dialog opens in this folder, so the suggested name lands there.
    QSettings().setValue(QStringLiteral("folders/lastSave"), folder);

    DialogDriver driver;
    if (!typed.isNull())
        driver.fileName = typed;
    // A double click on a preview opens the save dialog, which the driver answers.
    QTest::mouseDClick(canvas(qPrintable(preview)), Qt::LeftButton);
    QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
    const QString name = typed.isNull() ? driver.suggested : typed;
    QVERIFY(QFileInfo::exists(QDir(folder).filePath(name)));
    expectMessage(QStringLiteral("Saved ") + name);
}

void TestFeedback::saveAll()
{
    const QString folder = dir.filePath(QStringLiteral("all"));
    QVERIFY(QDir().mkpath(folder));
    DialogDriver driver;
    // One name for all sizes: the sides are appended to it, me.png giving me-48.png and the rest.
    driver.fileName = QDir(folder).filePath(QStringLiteral("me.png"));
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
    QStringList written = QDir(folder).entryList(QDir::Files);
    // One file per avatar size: 48, 56, 73 and 128.
    QCOMPARE(written.size(), 4);
    expectMessage(QStringLiteral("Saved 4 avatar sizes: me-48.png, me-56.png, me-73.png, "
                                 "me-128.png"));
}

void TestFeedback::copy()
{
    window->copyPreview(canvas("img73"));
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(73, 73));
    expectMessage(QStringLiteral("Copied a 73x73 picture"));
}

void TestFeedback::refusedDrop_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("notes") << "notes.txt" << QByteArray("shopping: milk, bread\n");
    QTest::newRow("text named as a photo") << "IMG_0042.JPG" << QByteArray("not a picture\n");
    // Only the first 400 bytes of a JPEG: enough to be taken for a photo, too few to decode.
    QTest::newRow("photo cut short")
            << "PXL_20260101_120000.jpg"
            << Fixtures::encode(Fixtures::photo(QSize(300, 200)), "JPEG").left(400);
    // Nothing is written for this row, so the file does not exist at all.
    QTest::newRow("gone") << "IMG_0043.HEIC" << QByteArray();
}

void TestFeedback::refusedDrop()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path = badFile(name, content);
    QString reason;
    // The reason is taken from the reader itself, so the message must repeat exactly what
    // ImageFile::read says.
    QVERIFY(ImageFile::read(path, &reason).isNull());
    QVERIFY(!reason.isEmpty());
    // Kept to show afterwards that the photo on show did not change.
    const QString title = window->windowTitle();

    drop(path);
    expectMessage(QStringLiteral("Cannot open %1: %2").arg(name, reason));
    // Nothing else changes: the photo on show stays.
    QCOMPARE(window->windowTitle(), title);
}

void TestFeedback::refusedFromDialog()
{
    const QString path = badFile(QStringLiteral("notes.txt"), "a list, not a photo\n");
    QString reason;
    QVERIFY(ImageFile::read(path, &reason).isNull());
    DialogDriver driver;
    driver.fileName = path;
    window->sltImgClickOpen(canvas("imgMain"));
    QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
    expectMessage(QStringLiteral("Cannot open notes.txt: ") + reason);
}

void TestFeedback::largeRefusedLater()
{
    // Large enough to be decoded in the background: its header is sound, its picture is not,
    // and the refusal comes once the decode has failed.
    const QByteArray whole = Fixtures::encode(Fixtures::photo(QSize(3000, 2000)), "JPEG");
    // A third of the file keeps the header but not the picture.
    const QString path = badFile(QStringLiteral("DSC_0001.JPG"), whole.left(whole.size() / 3));
    drop(path);
    // A longer timeout, since the refusal waits on the background decode.
    QTRY_VERIFY_WITH_TIMEOUT(feedback()->isVisible(), 20000);
    QVERIFY2(feedback()->text().startsWith(QStringLiteral("Cannot open DSC_0001.JPG: ")),
             qPrintable(feedback()->text()));
}

void TestFeedback::noBrowser()
{
    // With no handler for the scheme, the offscreen platform starts no browser.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    // Both schemes are unset, so clicking the donate button cannot open a link.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QTest::mouseClick(canvas("imgDonate"), Qt::LeftButton);
    expectMessage(QStringLiteral("No web browser could be started to show ")
                  + WebLinks::productPage().toDisplayString());

    // A browser that starts says nothing.
    window->findChild<FeedbackBar *>()->hide();
    UrlSpy spy;
    // UrlSpy receives the link in place of a browser, so the click counts as a browser that
    // started.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &spy, "openUrl");
    QTest::mouseClick(canvas("imgWebsite"), Qt::LeftButton);
    // Unset again so that the handler does not outlive the local spy.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(spy.urls, QList<QUrl> {WebLinks::homePage()});
    QVERIFY(!feedback()->isVisible());
}

void TestFeedback::fadesAndComesBack()
{
    window->copyPreview(canvas("img48"));
    expectMessage(QStringLiteral("Copied a 48x48 picture"));
    // Four times the time shown plus the fade, to allow for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!feedback()->isVisible(),
                             (FeedbackBar::shownMs + FeedbackBar::fadeMs) * 4);
    // A new message after the fade must show the bar again.
    window->copyPreview(canvas("img56"));
    expectMessage(QStringLiteral("Copied a 56x56 picture"));
}

void TestFeedback::keepsOutOfTheWay()
{
    window->copyPreview(canvas("img48"));
    QTRY_VERIFY(feedback()->isVisible());
    // Neither the pointer nor the keyboard stops at it, and the window takes no other focus.
    QVERIFY(feedback()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(feedback()->focusPolicy(), Qt::NoFocus);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(QApplication::activeWindow(), window.get());
    // It stays at the foot when the window grows.
    window->resize(window->width() + 200, window->height() + 150);
    QTRY_VERIFY(canvas("imgMain")->rect().contains(feedback()->geometry()));
    QTRY_VERIFY(feedback()->geometry().bottom() > canvas("imgMain")->height() * 3 / 4);
}

QTEST_MAIN(TestFeedback)
#include "tst_feedback.moc"
