// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogdriver.h"
#include "feedbackbar.h"
#include "fixtures.h"
#include "imagefile.h"
#include "imagewidget.h"
#include "wdtmain.h"
#include "windowprobe.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <sys/mman.h>

#include <algorithm>
#include <memory>

// Pictures pasted with Ctrl+V and pictures dropped as data (out of a browser window): shown as
// a photo with no file and no folder, checked as files are, and saved from what was handed over.
class TestPaste : public QObject
{
    Q_OBJECT

private slots:
    // Makes the three photos once for the whole run; init then opens the first of them before each
    // test.
    void initTestCase();
    // Gives each test a fresh window showing photos.at(0) with its folder listed, and starts it
    // with empty settings and an empty clipboard.
    void init();
    // Destroys the window before clearing the clipboard, so the next test's window never sees what
    // this test left behind.
    void cleanup();

    void paste_data();
    void paste();
    void refused_data();
    void refused();
    void noPicture_data();
    void noPicture();
    void stepsRestUntilAFileIsOpened();
    void drop_data();
    void drop();
    void saveStartsInTheLastSaveFolder();

private:
    // Looks a canvas up by object name, such as "imgMain" or "img128"; findChild returns null when
    // no child has that name.
    ImageWidget *canvas(const char *name) const
    {
        return window->findChild<ImageWidget *>(QLatin1String(name));
    }
    // The first FeedbackBar found under the window; refusals and "no picture" messages are read
    // from its text.
    FeedbackBar *feedback() const { return window->findChild<FeedbackBar *>(); }
    // Text of the label named lblSize; paste() compares it with sizeText(size) for the picture's
    // pixel size.
    QString sizeLabel() const
    {
        return window->findChild<QLabel *>(QStringLiteral("lblSize"))->text();
    }
    // The colour at the middle of the picture the main canvas holds, once it is whole.
    QColor shownColour() const;
    // Ctrl+V goes to the window as a key click, so the window must be active; init waits for that.
    void pressPaste();
    // No timer of the window's own is running (the one that lists the folder once steps rest).
    bool stepsResting() const;
    // Sends a drag-enter and, only if it is accepted, the drop itself, as a real drag would;
    // returns false when the canvas turns the drag away.
    bool dropData(QMimeData *data);

    // Holds the three photos for the whole run, so the folder listing stays the same in every
    // test.
    QTemporaryDir dir;
    // The photos' paths in the order they were made, which is also their name order and so the
    // order the folder lists them in.
    QStringList photos;
    // Held by pointer so that init can make a new window and cleanup can destroy it for each test
    // function.
    std::unique_ptr<WdtMain> window;
};

namespace {
// Every title checked here is this prefix followed by the file's path, "Clipboard" or "Dropped
// picture".
const QString titlePrefix = QStringLiteral(" Zavrix 1.0 >> ");
// The pasted or dropped pictures are red; blue is what is put on the clipboard afterwards, so a
// red canvas shows the pasted picture was kept.
const QColor red(220, 20, 30);
const QColor blue(20, 40, 220);

// Offered on the clipboard as a browser's "Copy Image" or a screenshot tool does: encoded data
// under image types, raw image data, or both.
QMimeData *pictureData(const QStringList &types, const QByteArray &bytes, const QImage &raw)
{
    // Callers hand this object to QClipboard::setMimeData, which takes ownership of it.
    auto *data = new QMimeData;
    // The same bytes go under every type listed, so a row with two types offers the same encoded
    // picture twice.
    for (const QString &type : types)
        data->setData(type, bytes);
    // A null QImage leaves out raw image data, so a row can offer encoded data only, raw data
    // only, or both.
    if (!raw.isNull())
        data->setImageData(raw);
    return data;
}

// Why the content would be refused as a file's, from the file reader itself.
QString fileReason(QByteArray bytes)
{
    // The expected reason comes from the same reader that checks files, so refused() compares
    // against that reader's own wording rather than a copy of it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QString reason;
    // A picture that decodes yields an empty reason; refused() rejects such a row through its
    // check that the reason is not empty.
    if (!ImageFile::read(&buffer, &reason).isNull())
        return QString();
    return reason;
}

// An image of `size` whose pixels lie in memory that is reserved but never touched: too large
// to be accepted, it must be refused without a look at its pixels.
QImage untouchedImage(const QSize &size)
{
    // Carried to the cleanup function so that it can unmap exactly the range that was mapped.
    struct Mapping
    {
        void *memory;
        size_t bytes;
    };
    // Four bytes per RGB32 pixel, worked out in size_t. For example, 17000x17000 gives 289,000,000
    // pixels, or 1,156,000,000 bytes.
    const size_t bytes = size_t(size.width()) * size_t(size.height()) * 4;
    // With MAP_NORESERVE and anonymous pages, memory is only backed once a page is touched, so the
    // image costs next to nothing unless its pixels are read.
    void *memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // On failure the image is null; refused() then fails its check that raw data is present,
    // because that row has no types.
    if (memory == MAP_FAILED)
        return QImage();
    // The QImage wraps the mapping without copying it. The cleanup function runs when the last
    // copy of the image is released, and it unmaps the memory and frees the Mapping.
    return QImage(
            static_cast<uchar *>(memory), size.width(), size.height(), size.width() * 4,
            QImage::Format_RGB32,
            [](void *info) {
                const auto *mapping = static_cast<Mapping *>(info);
                munmap(mapping->memory, mapping->bytes);
                delete mapping;
            },
            new Mapping {memory, bytes});
}
} // namespace

void TestPaste::initTestCase()
{
    // Test mode points QSettings and the standard paths at test locations, so clearing settings in
    // init leaves the user's own untouched.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir.isValid());
    for (const char *name :
         {"IMG_20260101_090000.jpg", "IMG_20260101_090100.jpg", "IMG_20260101_090200.jpg"}) {
        const QString path = dir.filePath(QLatin1String(name));
        // The second argument, photos.size(), is 0, 1 and then 2, so each photo gets a different
        // value.
        QVERIFY(Fixtures::photo(QSize(600, 400), photos.size()).save(path, "JPEG"));
        photos << path;
    }
}

void TestPaste::init()
{
    // Clears settings so that folders/lastSave, which saveStartsInTheLastSaveFolder sets, does not
    // carry over into later tests.
    QSettings().clear();
    QGuiApplication::clipboard()->clear();
    window = std::make_unique<WdtMain>();
    window->show();
    window->activateWindow();
    // Key clicks such as Ctrl+V only reach an active window.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->openImage(photos.at(0));
    QCOMPARE(window->shownFileName(), photos.at(0));
}

void TestPaste::cleanup()
{
    window.reset();
    QGuiApplication::clipboard()->clear();
}

QColor TestPaste::shownColour() const
{
    // Converts the canvas's pixmap and takes its middle pixel, so a border or margin does not
    // affect the colour.
    const QImage shown = canvas("imgMain")->pixmap().toImage();
    return shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

bool TestPaste::stepsResting() const
{
    // Only the window's direct children are searched; a timer owned by one of its widgets does not
    // count.
    const QList<QTimer *> timers
            = window->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    // Counts an active single-shot timer as a pending step. For example, just after Key_Right a
    // timer may be waiting to list the folder again.
    return std::none_of(timers.begin(), timers.end(), [](const QTimer *timer) {
        return timer->isSingleShot() && timer->isActive();
    });
}

void TestPaste::pressPaste()
{
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
}

bool TestPaste::dropData(QMimeData *data)
{
    // Events go to the main canvas at (5,5) with a copy action, the way a drag from another
    // program arrives.
    ImageWidget *main = canvas("imgMain");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &enter);
    if (!enter.isAccepted())
        return false;
    // Uses the same QMimeData as the enter event, so the drop carries exactly what the drag
    // announced.
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &dropped);
    return true;
}

void TestPaste::paste_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("raw");
    QTest::addColumn<QSize>("size");

    // 300x200 pixels is small enough to be decoded on the spot.
    const QImage small = Fixtures::solid(QSize(300, 200), red);
    // More pixels than the window decodes on the spot: decoded in the background, reduced first.
    const QImage large = Fixtures::solid(QSize(2400, 1500), red);
    const QStringList png {QStringLiteral("image/png")};
    QTest::newRow("PNG, as a browser copies a picture")
            << png << Fixtures::encode(small, "PNG") << QImage() << small.size();
    QTest::newRow("JPEG") << QStringList {QStringLiteral("image/jpeg")}
                          << Fixtures::encode(small, "JPEG", 95) << QImage() << small.size();
    // The data is PNG under a JPEG type, and the size must still come out right because the reader
    // judges the bytes, not the type.
    QTest::newRow("PNG offered as JPEG: the content decides")
            << QStringList {QStringLiteral("image/jpeg")} << Fixtures::encode(small, "PNG")
            << QImage() << small.size();
    // Formats without a strong signature: the MIME type's suffix is the hint a file name's is.
    QTest::newRow("XPM") << QStringList {QStringLiteral("image/x-xpixmap")}
                         << Fixtures::encode(small, "XPM") << QImage() << small.size();
    QTest::newRow("plain-text PPM") << QStringList {QStringLiteral("image/x-portable-pixmap")}
                                    << Fixtures::pnmText(small, 3) << QImage() << small.size();
    // The blue 10x10 raw image must lose to the encoded PNG, since the expected size is 300x200.
    QTest::newRow("PNG among other types, with raw data")
            << QStringList {QStringLiteral("image/bmp"), QStringLiteral("image/png")}
            << Fixtures::encode(small, "PNG") << Fixtures::solid(QSize(10, 10), blue)
            << small.size();
    // No types and no bytes: only setImageData carries the picture.
    QTest::newRow("raw image data, as copied within a program")
            << QStringList() << QByteArray() << small << small.size();
    QTest::newRow("large PNG, decoded in the background")
            << png << Fixtures::encode(large, "PNG") << QImage() << large.size();
}

void TestPaste::paste()
{
    QFETCH(QStringList, types);
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, raw);
    QFETCH(QSize, size);

    // Every row shares this flow: put the data on the clipboard, paste, then check.
    QGuiApplication::clipboard()->setMimeData(pictureData(types, bytes, raw));
    pressPaste();
    // The title and size label are checked at once, before the canvas has the whole picture, which
    // for the large row is still decoding.
    QCOMPARE(window->windowTitle(), titlePrefix + QStringLiteral("Clipboard"));
    QCOMPARE(sizeLabel(), sizeText(size));
    // What is on the clipboard now plays no part: the picture was taken when it was pasted.
    QGuiApplication::clipboard()->setImage(Fixtures::solid(size, blue));
    // Allows 20 seconds for the large row's background decode.
    QTRY_COMPARE_WITH_TIMEOUT(canvas("imgMain")->pixmap().size(), size, 20000);
    QVERIFY2(Fixtures::near(shownColour(), red), qPrintable(shownColour().name()));
    // Saves are named after the clipboard and offer no folder of their own.
    QTRY_COMPARE(QFileInfo(window->shownFileName()).completeBaseName(),
                 QStringLiteral("clipboard"));
    // A pasted picture has no folder, so there is nothing to step through.
    QVERIFY(window->imageFiles().isEmpty());
    // A successful paste shows no message.
    QVERIFY(!feedback()->isVisible());
}

void TestPaste::refused_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("raw");
    QTest::addColumn<QString>("reason");

    const QStringList png {QStringLiteral("image/png")};
    // Both the PNG and the JPEG rows cut their data in half, which leaves the picture incomplete.
    const QByteArray whole = Fixtures::encode(Fixtures::photo(QSize(400, 300)), "PNG");
    const QByteArray cut = whole.left(whole.size() / 2);
    QTest::newRow("PNG cut short") << png << cut << QImage() << fileReason(cut);
    const QByteArray jpeg = Fixtures::encode(Fixtures::photo(QSize(400, 300)), "JPEG");
    const QByteArray cutJpeg = jpeg.left(jpeg.size() / 2);
    QTest::newRow("JPEG cut inside its picture") << QStringList {QStringLiteral("image/jpeg")}
                                                 << cutJpeg << QImage() << fileReason(cutJpeg);
    // Decoded in the background: refused once the decode finds the end missing.
    const QByteArray large = Fixtures::encode(Fixtures::photo(QSize(3000, 2000)), "JPEG");
    // Cut at a third of the way in, so the decode can still begin before it finds the end missing.
    const QByteArray cutLarge = large.left(large.size() / 3);
    QTest::newRow("large JPEG cut inside its picture")
            << QStringList {QStringLiteral("image/jpeg")} << cutLarge << QImage()
            << fileReason(cutLarge);
    QTest::newRow("text under an image type")
            << png << QByteArray("<html>not a picture</html>") << QImage()
            << fileReason("<html>not a picture</html>");
    // 30000x30000 is 900,000,000 pixels; the reason quotes the size the PNG declares.
    QTest::newRow("PNG declaring more pixels than a photo may have")
            << png << Fixtures::pngDeclaring(QSize(30000, 30000)) << QImage()
            << QStringLiteral("the picture of 30000x30000 pixels is too large");
    // 17000x17000 is 289,000,000 pixels. The pixels are never touched, so the refusal must come
    // from the size alone.
    QTest::newRow("raw image data larger than a photo may be")
            << QStringList() << QByteArray() << untouchedImage(QSize(17000, 17000))
            << QStringLiteral("the picture of 17000x17000 pixels is too large");
}

void TestPaste::refused()
{
    QFETCH(QStringList, types);
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, raw);
    QFETCH(QString, reason);
    // Guards against a row whose reason came out empty because fileReason found nothing wrong.
    QVERIFY(!reason.isEmpty());
    // Makes sure each row really offers a picture: bytes when types are given, raw data otherwise.
    if (!types.isEmpty())
        QVERIFY(!bytes.isEmpty());
    else
        QVERIFY(!raw.isNull());

    // Takes a snapshot of the state before the paste, so the check can show that nothing changed.
    const QString title = window->windowTitle();
    const QString label = sizeLabel();
    const QImage picture = canvas("imgMain")->pixmap().toImage();
    QGuiApplication::clipboard()->setMimeData(pictureData(types, bytes, raw));
    pressPaste();
    // The large cut JPEG is only refused after its background decode, hence the long timeout.
    QTRY_VERIFY_WITH_TIMEOUT(feedback()->isVisible(), 20000);
    QCOMPARE(feedback()->text(), QStringLiteral("Cannot paste the picture: ") + reason);
    // The photo before stays, with its folder.
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(sizeLabel(), label);
    // The canvas must keep the very same pixels, not just the same size.
    QCOMPARE(canvas("imgMain")->pixmap().toImage(), picture);
    QCOMPARE(window->shownFileName(), photos.at(0));
    QCOMPARE(window->imageFiles(), photos);
}

void TestPaste::noPicture_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // With no type nothing is set, and the clipboard stays empty as init left it.
    QTest::newRow("empty") << QString() << QByteArray() << "The clipboard is empty";
    QTest::newRow("text") << "text/plain" << QByteArray("a note")
                          << "The clipboard holds no picture";
    // A web address is not fetched, even one that names a picture.
    QTest::newRow("address of a picture")
            << "text/uri-list" << QByteArray("https://example.org/photo.png\r\n")
            << "The clipboard holds no picture";
}

void TestPaste::noPicture()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // Only the text rows put data on the clipboard.
    if (!type.isEmpty()) {
        auto *data = new QMimeData;
        data->setData(type, bytes);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    const QString title = window->windowTitle();
    pressPaste();
    QTRY_VERIFY_WITH_TIMEOUT(feedback()->isVisible(), 5000);
    QCOMPARE(feedback()->text(), message);
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(window->shownFileName(), photos.at(0));
}

// A paste after a step must not be undone by the folder listing that the step scheduled, and
// stepping keys must not leave the pasted picture.
void TestPaste::stepsRestUntilAFileIsOpened()
{
    // A step just before: the folder would be listed again once the steps rest.
    QTest::keyClick(window.get(), Qt::Key_Right);
    // This step starts the pending timer that stepsResting() later waits out.
    QCOMPARE(window->shownFileName(), photos.at(1));
    QGuiApplication::clipboard()->setImage(Fixtures::solid(QSize(120, 90), red));
    pressPaste();
    // The name saves would use, taken right after the paste; no key or wheel turn below may change
    // it.
    const QString pasted = window->shownFileName();
    QCOMPARE(window->windowTitle(), titlePrefix + QStringLiteral("Clipboard"));
    // Right, Left, Space and Down, in turn; after each one the window must still show the pasted
    // picture.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Space, Qt::Key_Down}) {
        QTest::keyClick(window.get(), key);
        QCOMPARE(window->windowTitle(), titlePrefix + QStringLiteral("Clipboard"));
        QCOMPARE(window->shownFileName(), pasted);
    }
    // A wheel turn of 120 units, one notch, sent at the middle of the window.
    const QPointF middle(window->width() / 2.0, window->height() / 2.0);
    QWheelEvent wheel(middle, window->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.get(), &wheel);
    QCOMPARE(window->shownFileName(), pasted);
    // Once the steps have come to rest, the folder is not listed behind the picture's back.
    QTRY_VERIFY_WITH_TIMEOUT(stepsResting(), 5000);
    // Checked after the timers have run out, so a late folder listing would already have filled
    // this list.
    QVERIFY(window->imageFiles().isEmpty());
    QVERIFY2(Fixtures::near(shownColour(), red), qPrintable(shownColour().name()));

    // Opening a file again brings back its folder and stepping.
    window->openImage(photos.at(1));
    QCOMPARE(window->imageFiles(), photos);
    QTest::keyClick(window.get(), Qt::Key_Right);
    // The step may be finished by a later event, hence the retry.
    QTRY_COMPARE(window->shownFileName(), photos.at(2));
    QCOMPARE(window->windowTitle(), titlePrefix + photos.at(2));
}

void TestPaste::drop_data()
{
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QByteArray>("bytes");
    // Empty: the picture on show stays and nothing is said.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    // A 200x150 red PNG shared by every row that offers data.
    const QByteArray png = Fixtures::encode(Fixtures::solid(QSize(200, 150), red), "PNG");
    const QString dropped = QStringLiteral("Dropped picture");
    QTest::newRow("picture data alone") << QStringList() << png << dropped << QString();
    QTest::newRow("out of a browser: its address and its data")
            << QStringList {QStringLiteral("https://example.org/cat.png")} << png << dropped
            << QString();
    QTest::newRow("an address alone is not fetched")
            << QStringList {QStringLiteral("https://example.org/cat.png")} << QByteArray()
            << QString() << QString();
    // "file" stands for photos.at(2); drop() turns it into that photo's local URL, and a title of
    // "file" expects its path in the title.
    QTest::newRow("a file comes before data beside it")
            << QStringList {QStringLiteral("file")} << png << QStringLiteral("file") << QString();
    // Half of the PNG, so the reason comes from fileReason as in refused().
    const QByteArray cut = png.left(png.size() / 2);
    QTest::newRow("cut picture data") << QStringList() << cut << QString()
                                      << "Cannot open the dropped picture: " + fileReason(cut);
}

void TestPaste::drop()
{
    QFETCH(QStringList, urls);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QFETCH(QString, message);

    // Lives on the stack because it only travels in the events that dropData sends and is never
    // given to the clipboard.
    QMimeData data;
    QList<QUrl> list;
    for (const QString &url : urls)
        list << (url == QLatin1String("file") ? QUrl::fromLocalFile(photos.at(2)) : QUrl(url));
    // Both parts are optional, so a row may offer URLs, data, or both.
    if (!list.isEmpty())
        data.setUrls(list);
    if (!bytes.isEmpty())
        data.setData(QStringLiteral("image/png"), bytes);
    const QString before = window->windowTitle();
    // Every row's drag must be accepted, including an address with no data, which is then ignored
    // without a message.
    QVERIFY(dropData(&data));
    // Three outcomes: the file is opened, the data is shown as "Dropped picture", or the picture
    // before stays.
    if (title == QLatin1String("file")) {
        QCOMPARE(window->windowTitle(), titlePrefix + photos.at(2));
    } else if (!title.isEmpty()) {
        QCOMPARE(window->windowTitle(), titlePrefix + title);
        // Saves of a dropped picture are named after "dropped", as pasted ones are after
        // "clipboard".
        QCOMPARE(QFileInfo(window->shownFileName()).completeBaseName(), QStringLiteral("dropped"));
        QVERIFY(window->imageFiles().isEmpty());
        QVERIFY2(Fixtures::near(shownColour(), red), qPrintable(shownColour().name()));
    } else {
        QCOMPARE(window->windowTitle(), before);
        QCOMPARE(window->shownFileName(), photos.at(0));
    }
    // An empty message means the drop must pass without any feedback.
    if (message.isEmpty()) {
        QVERIFY(!feedback()->isVisible());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(feedback()->isVisible(), 5000);
        QCOMPARE(feedback()->text(), message);
    }
}

void TestPaste::saveStartsInTheLastSaveFolder()
{
    const QString folder = dir.filePath(QStringLiteral("avatars"));
    QVERIFY(QDir().mkpath(folder));
    // The last save folder is stored under this key; init clears it again before the next test.
    QSettings().setValue(QStringLiteral("folders/lastSave"), folder);
    QGuiApplication::clipboard()->setMimeData(
            pictureData({QStringLiteral("image/png")},
                        Fixtures::encode(Fixtures::solid(QSize(400, 400), red), "PNG"), QImage()));
    pressPaste();
    // Clears the clipboard before saving, so the save can only use the picture taken at the paste.
    QGuiApplication::clipboard()->clear();

    DialogDriver driver;
    // A double click on the 128-pixel canvas starts its save; the checks below read the folder and
    // the name that were offered.
    QTest::mouseDClick(canvas("img128"), Qt::LeftButton);
    QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
    QCOMPARE(driver.directory, folder);
    // The stem "clipboard" followed by the side of 128 pixels.
    QCOMPARE(driver.suggested, QStringLiteral("clipboard-128.png"));
    const QImage saved(QDir(folder).filePath(driver.suggested));
    // The saved file is the 128x128 avatar and is red at its middle.
    QCOMPARE(saved.size(), QSize(128, 128));
    QVERIFY2(Fixtures::near(saved.pixelColor(64, 64), red),
             qPrintable(saved.pixelColor(64, 64).name()));
}

QTEST_MAIN(TestPaste)
#include "tst_paste.moc"
