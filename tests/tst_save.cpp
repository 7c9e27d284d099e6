// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogdriver.h"
#include "fixtures.h"
#include "imagewidget.h"
#include "reference.h"
#include "wdtmain.h"

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
// Expected markup of lblSize; %1 takes the size as width x height.
const QString sizeLabel = QStringLiteral("<font size=16 color='yellowgreen'>%1</font>");

// Fine detail everywhere, so that smooth and fast scaling give different pictures.
QImage detailedPicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) % 256));
    return image;
}

// Converting to RGB32 lets pixmaps and saved files compare pixel for pixel, whatever their stored
// formats.
QImage rgb(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

void move(QWidget *widget, const QPoint &pos, Qt::KeyboardModifiers modifiers)
{
    // The left button is reported as held during the move, so the canvas treats it as a drag;
    // sendEvent delivers it at once.
    QMouseEvent event(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton,
                      Qt::LeftButton, modifiers);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// TestSave drives one shared main window: it drags selections on imgMain, double-clicks a preview
// to open the save dialog that DialogDriver answers, then checks the files written and the
// messages shown.
class TestSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cutFeedsPreviews();
    void labelKeepsCanvasSize();
    void save_data();
    void save();
    void saveFails_data();
    void saveFails();
    void noSuffixAsksBeforeReplacing();

private:
    void select(const QPoint &from, const QPoint &to, bool square);
    void saveFrom(const QString &preview, DialogDriver &driver);

    // Serves as the working directory for the whole run; it holds photo.png and every saved file,
    // and is removed when the test object is destroyed.
    QTemporaryDir dir;
    // Created once and shared by all slots, so each test starts from the selection and state the
    // previous one left.
    std::unique_ptr<WdtMain> window;
    ImageWidget *imgMain = nullptr;
    // Holds the main canvas first, then the five previews; mid(1) skips the main canvas, and
    // indices 1 and 5 are imgFree and img128.
    QList<ImageWidget *> canvases;
    QImage photo;
};

void TestSave::initTestCase()
{
    // The save dialog remembers its folder; start from nothing and keep the user's own away.
    QStandardPaths::setTestModeEnabled(true);
    // Removes whatever earlier runs stored, so the dialog starts from the working directory.
    QSettings().clear();
    QVERIFY(dir.isValid());
    // The save dialog starts in the working directory, so relative names land here.
    QVERIFY(QDir::setCurrent(dir.path()));
    window = std::make_unique<WdtMain>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    imgMain = window->findChild<ImageWidget *>(QStringLiteral("imgMain"));
    QVERIFY(imgMain);
    for (const char *name : {"imgMain", "imgFree", "img48", "img56", "img73", "img128"})
        canvases << window->findChild<ImageWidget *>(QLatin1String(name));
    QVERIFY(!canvases.contains(nullptr));

    // Shown at exactly half size: each canvas pixel covers 2x2 picture pixels.
    photo = detailedPicture(imgMain->size() * 2);
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    QVERIFY(photo.save(path));
    window->openImage(path);
    // The canvas keeps the picture at full resolution, not at its displayed half size.
    QCOMPARE(imgMain->pixmap().size(), photo.size());
}

void TestSave::init()
{
    // Runs before each slot and undoes save rows that turned smoothing off.
    for (ImageWidget *canvas : std::as_const(canvases))
        canvas->setSmoothTransformation(true);
}

// Points are in canvas coordinates; with the photo shown at half size, a drag from (10,10) to
// (210,110) selects picture pixels (20,20) through 400x200.
void TestSave::select(const QPoint &from, const QPoint &to, bool square)
{
    // Square mode follows the window's Shift key, not the modifiers of the mouse events.
    const Qt::KeyboardModifiers modifiers = square ? Qt::ShiftModifier : Qt::NoModifier;
    if (square)
        QTest::keyPress(window.get(), Qt::Key_Shift);
    QTest::mousePress(imgMain, Qt::LeftButton, modifiers, from);
    // The midpoint move gives the canvas a drag path before the final position.
    move(imgMain, (from + to) / 2, modifiers);
    move(imgMain, to, modifiers);
    QTest::mouseRelease(imgMain, Qt::LeftButton, modifiers, to);
    if (square)
        QTest::keyRelease(window.get(), Qt::Key_Shift);
    // grab paints each canvas at once; the main canvas reports its cut while painting, so the
    // previews hold it before any check.
    imgMain->grab();
    for (ImageWidget *canvas : std::as_const(canvases))
        canvas->grab();
}

// A failed QVERIFY here only leaves this helper, so callers test QTest::currentTestFailed before
// going on.
void TestSave::saveFrom(const QString &preview, DialogDriver &driver)
{
    auto *canvas = window->findChild<ImageWidget *>(preview);
    QVERIFY(canvas);
    QTest::mouseDClick(canvas, Qt::LeftButton);
    QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
    QCOMPARE(driver.caption, QStringLiteral("save an image file"));
    // The dialog must open in the working directory set in initTestCase.
    QCOMPARE(driver.directory, QDir::currentPath());
}

void TestSave::cutFeedsPreviews()
{
    auto *label = window->findChild<QLabel *>(QStringLiteral("lblSize"));
    QVERIFY(label);
    select(QPoint(10, 10), QPoint(210, 110), false);

    // The 200x100 canvas drag from (10,10) doubles to this 400x200 area of the picture.
    const QImage cut = photo.copy(20, 20, 400, 200);
    QCOMPARE(rgb(imgMain->cutPixmap()), cut);
    // Each preview holds the full-resolution cut, not a scaled copy.
    for (ImageWidget *preview : canvases.mid(1))
        QCOMPARE(rgb(preview->pixmap()), cut);
    QCOMPARE(label->text(), sizeLabel.arg(QStringLiteral("200x100")));
    // A 2:1 selection keeps its ratio: imgFree scales it to 160x80 and img128 to 128x64.
    QCOMPARE(canvases.at(1)->scaledPixmap().size(), QSize(160, 80));
    QCOMPARE(canvases.at(5)->scaledPixmap().size(), QSize(128, 64));

    // A right click takes the selection away; what the previews show stays.
    QSignalSpy cutChange(imgMain, &ImageWidget::sigCutChange);
    QTest::mouseClick(imgMain, Qt::RightButton, Qt::NoModifier, QPoint(300, 300));
    imgMain->grab();
    // The spy exists before the click, so zero emissions shows the right click sent no new cut to
    // the previews.
    QCOMPARE(cutChange.count(), 0);
    for (ImageWidget *preview : canvases.mid(1))
        QCOMPARE(rgb(preview->pixmap()), cut);
    QCOMPARE(label->text(), sizeLabel.arg(QStringLiteral("200x100")));
}

void TestSave::labelKeepsCanvasSize()
{
    // The label's text changes from the picture's size to the selection's; if that resized the
    // preview column, the main canvas would change size too and drop the selection being drawn.
    window->openImage(dir.filePath(QStringLiteral("photo.png")));
    // Lets the reopened picture's layout settle before the canvas size is read.
    QCoreApplication::processEvents();
    const QSize canvasSize = imgMain->size();
    QSignalSpy cutChange(imgMain, &ImageWidget::sigCutChange);
    QTest::mousePress(imgMain, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    for (int x = 20; x <= 60; x += 10) {
        move(imgMain, QPoint(x, x), Qt::NoModifier);
        imgMain->grab();
        // Lets any relayout caused by the label's new text happen before the size is compared.
        QCoreApplication::processEvents();
        QCOMPARE(imgMain->size(), canvasSize);
        // Still on show: the next paint reports it again.
        const int before = cutChange.count();
        imgMain->grab();
        // An emission on a second paint with no mouse movement shows the selection is still live.
        QCOMPARE(cutChange.count(), before + 1);
    }
    // Releasing ends the drag, so later slots start without a press pending.
    QTest::mouseRelease(imgMain, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
}

void TestSave::save_data()
{
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QPoint>("end"); // of a drag from (10,10)
    QTest::addColumn<bool>("square");
    QTest::addColumn<bool>("smoothing");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    const QString bmp = QStringLiteral("BMP Windows Bitmap(*.bmp)");
    const QPoint wide(210, 110);

    // A drag from (10,10) to (260,210) is 250x200 on screen; held Shift makes it square, so the
    // file is 128x128.
    QTest::newRow("128, square selection")
            << "img128" << QPoint(260, 210) << true << true << QString() << "square128.png"
            << "square128.png" << QByteArray("png") << QSize(128, 128);
    QTest::newRow("128, 200x100 selection")
            << "img128" << wide << false << true << QString() << "wide128.png"
            << "wide128.png" << QByteArray("png") << QSize(128, 64);
    // With smoothing off, the saved file still equals scaledPixmap, so it follows what the preview
    // displays.
    QTest::newRow("128 with smoothing off, as displayed")
            << "img128" << wide << false << false << QString() << "fast128.png"
            << "fast128.png" << QByteArray("png") << QSize(128, 64);
    QTest::newRow("free, at the selection's size on screen")
            << "imgFree" << wide << false << true << QString() << "free.png"
            << "free.png" << QByteArray("png") << QSize(200, 100);
    // imgFree saves at the selection's on-screen size, and the test requires smooth scaling even
    // with smoothing off.
    QTest::newRow("free with smoothing off, still smooth")
            << "imgFree" << wide << false << false << QString() << "freefast.png"
            << "freefast.png" << QByteArray("png") << QSize(200, 100);
    QTest::newRow(".jpg under the BMP filter is JPEG")
            << "img73" << wide << false << true << bmp << "photo.jpg"
            << "photo.jpg" << QByteArray("jpeg") << QSize(73, 36);
    // A name with no suffix takes the filter's suffix; the bare name must not exist afterwards.
    QTest::newRow("no suffix takes the filter's")
            << "img56" << wide << false << true << bmp << "plain"
            << "plain.bmp" << QByteArray("bmp") << QSize(56, 28);
    QTest::newRow("no suffix under All Files is PNG")
            << "img48" << wide << false << true << "All Files(*.*)"
            << "other"
            << "other.png" << QByteArray("png") << QSize(48, 24);
}

void TestSave::save()
{
    QFETCH(QString, preview);
    QFETCH(QPoint, end);
    QFETCH(bool, square);
    QFETCH(bool, smoothing);
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    for (ImageWidget *canvas : std::as_const(canvases))
        canvas->setSmoothTransformation(smoothing);
    select(QPoint(10, 10), end, square);

    DialogDriver driver;
    driver.filter = filter;
    driver.fileName = typed;
    saveFrom(preview, driver);
    // Stops if saveFrom's own checks failed.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(driver.warnings.isEmpty());
    QVERIFY(driver.questions.isEmpty());

    const QString path = dir.filePath(written);
    QImageReader reader(path);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), size);
    // When a suffix was added, no file may exist under the bare typed name.
    if (typed != written)
        QVERIFY(!QFile::exists(dir.filePath(typed)));
    // Only the lossless PNG rows are compared pixel by pixel.
    if (format != "png")
        return;
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    auto *canvas = window->findChild<ImageWidget *>(preview);
    if (preview == QLatin1String("imgFree")) {
        const QPixmap source = canvas->pixmap();
        QCOMPARE(image, rgb(Reference::freePicture(source, size)));
        // Guards the previous comparison: thanks to detailedPicture, the reference must differ
        // from fast scaling.
        QVERIFY(image != rgb(source.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation)));
    } else {
        QCOMPARE(image, rgb(canvas->scaledPixmap()));
    }
}

void TestSave::saveFails_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("existing"); // a file holding "keep me" beforehand
    QTest::addColumn<bool>("readOnlyFolder");
    // Three ways for a save to fail: an unwritable folder, a path through a regular file, and an
    // unknown suffix over an existing file.
    QTest::newRow("read-only folder") << "readonly/avatar.png" << QString() << true;
    QTest::newRow("folder that is a regular file") << "notafolder/avatar.png"
                                                   << "notafolder" << false;
    QTest::newRow("unknown suffix over an existing file") << "old.xyz"
                                                          << "old.xyz" << false;
}

void TestSave::saveFails()
{
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(bool, readOnlyFolder);
    const QByteArray kept("keep me");
    if (!existing.isEmpty())
        QVERIFY(Fixtures::writeFile(dir.filePath(existing), kept));
    if (readOnlyFolder) {
        const QString folder = QFileInfo(dir.filePath(typed)).path();
        QVERIFY(QDir().mkpath(folder));
        // The owner may read and enter the folder but not write to it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // If the probe write succeeds, permissions are not enforced for this user, so the row is
        // skipped.
        if (Fixtures::writeFile(folder + QStringLiteral("/probe"), kept)) {
            QFile::remove(folder + QStringLiteral("/probe"));
            QSKIP("This user writes into read-only folders (root?); the regular-file row stands "
                  "for an unwritable folder");
        }
    }
    select(QPoint(10, 10), QPoint(210, 110), false);
    // Listed after the folder setup, so the later comparison shows the failed save left no new or
    // temporary files.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    DialogDriver driver;
    driver.fileName = typed;
    saveFrom(QStringLiteral("img128"), driver);
    if (QTest::currentTestFailed())
        return;

    const QString path = dir.filePath(typed);
    QCOMPARE(driver.warnings.size(), 1);
    QCOMPARE(driver.warningIcon, QMessageBox::Warning);
    // The warning must name the target in native separators, the form the user sees.
    QVERIFY2(driver.warnings.first().contains(QDir::toNativeSeparators(path)),
             qPrintable(driver.warnings.first()));
    // A failed save leaves the folder exactly as it was, and an existing file keeps its contents.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    if (existing.isEmpty())
        QVERIFY(!QFileInfo::exists(path));
    else
        QCOMPARE(Fixtures::readFile(dir.filePath(existing)), kept);
}

// The typed bare name resolves to taken.png, which already exists, and the driver refuses to
// replace it.
void TestSave::noSuffixAsksBeforeReplacing()
{
    const QByteArray kept("keep me");
    QVERIFY(Fixtures::writeFile(dir.filePath(QStringLiteral("taken.png")), kept));
    select(QPoint(10, 10), QPoint(210, 110), false);

    DialogDriver driver;
    driver.fileName = QStringLiteral("taken");
    driver.replace = false;
    saveFrom(QStringLiteral("img128"), driver);
    if (QTest::currentTestFailed())
        return;

    // Exactly one question is asked, and it names the file with the added suffix.
    QCOMPARE(driver.questions.size(), 1);
    QVERIFY2(driver.questions.first().contains(QLatin1String("taken.png")),
             qPrintable(driver.questions.first()));
    QVERIFY(driver.warnings.isEmpty());
    // Refusing leaves the old file unchanged and writes nothing under the bare name either.
    QCOMPARE(Fixtures::readFile(dir.filePath(QStringLiteral("taken.png"))), kept);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("taken"))));
}

QTEST_MAIN(TestSave)
#include "tst_save.moc"
