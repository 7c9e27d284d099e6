// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "deadline.h"
#include "fixtures.h"
#include "imagefile.h"
#include "leftpools.h"
#include "picturedecode.h"
#include "pictureloader.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <atomic>
#include <cstdio>
#include <utility>

namespace {
QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// What the image readers print, from any thread, once the tool's own handling has had its say.
QMutex printedMutex;
QStringList printed;
QtMessageHandler testHandler = nullptr;
void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrncmp(context.category, "qt.gui.imageio", 14) == 0) {
        QMutexLocker lock(&printedMutex);
        printed << message;
    }
    testHandler(type, context, message);
}
QStringList takePrinted()
{
    QMutexLocker lock(&printedMutex);
    return std::exchange(printed, {});
}

// A replacement for the file at `path` that a check of size and modification time cannot tell
// from it: `bytes` padded or the file padded to one length, the old modification time put back.
enum class Replace { NewerTime, Renamed, InPlace };
bool replaceKeepingStamp(const QString &path, QByteArray bytes, Replace how)
{
    QByteArray old = Fixtures::readFile(path);
    // Bytes after the end-of-image marker are no part of the picture.
    if (old.size() < bytes.size()) {
        old.append(QByteArray(bytes.size() - old.size(), '\0'));
        if (!Fixtures::writeFile(path, old))
            return false;
    }
    bytes.append(QByteArray(old.size() - bytes.size(), '\0'));
    const QDateTime modified = QFileInfo(path).lastModified();
    const QString target = how == Replace::Renamed ? path + QStringLiteral(".new") : path;
    if (!Fixtures::writeFile(target, bytes))
        return false;
    QFile file(target);
    if (!file.open(QIODevice::ReadWrite)
        || !file.setFileTime(how == Replace::NewerTime ? modified.addSecs(5) : modified,
                             QFileDevice::FileModificationTime))
        return false;
    file.close();
    return how != Replace::Renamed
            || std::rename(QFile::encodeName(target).constData(),
                           QFile::encodeName(path).constData())
            == 0;
}
} // namespace
Q_DECLARE_METATYPE(Replace)

class TestPictureLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reducedSize_data();
    void reducedSize();
    void readOptions_data();
    void readOptions();
    void uprightSize_data();
    void uprightSize();
    void decodeOnItsOwn();
    void reducedThenWhole();
    void foldsQuickLoads();
    void decodesAhead_data();
    void decodesAhead();
    void failureIsReported();
    void destroyedWhileDecoding();
    void oneReadForBoth_data();
    void oneReadForBoth();
    void stopsWhenNotWanted_data();
    void stopsWhenNotWanted();
    void quietOnGoodFiles_data();
    void quietOnGoodFiles();

private:
    QString photoPath(int index) const;

    QTemporaryDir dir;
    QList<QImage> photos;
};

QString TestPictureLoader::photoPath(int index) const
{
    return dir.filePath(QStringLiteral("photo%1.jpg").arg(index));
}

void TestPictureLoader::initTestCase()
{
    // Before the first read, so that what the reads let through reaches collect().
    testHandler = qInstallMessageHandler(collect);
    QVERIFY(dir.isValid());
    // Large enough to be reduced at 1/4 for a 400x300 canvas.
    for (int i = 0; i < 5; ++i) {
        photos << Fixtures::photo(QSize(1600, 1200), i);
        QVERIFY(Fixtures::writeFile(photoPath(i), Fixtures::encode(photos.last(), "jpeg", 90)));
    }
    QVERIFY(Fixtures::writeFile(dir.filePath(QStringLiteral("photo.png")),
                                Fixtures::encode(photos.first(), "png")));
    QVERIFY(Fixtures::writeExifRotatedJpeg(dir.filePath(QStringLiteral("turned.jpg"))));
    QVERIFY(Fixtures::writeFile(dir.filePath(QStringLiteral("cut.png")),
                                Fixtures::encode(photos.first(), "png").left(20000)));
}

void TestPictureLoader::reducedSize_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("need");
    QTest::addColumn<QSize>("expected");

    // JPEG: the smallest of 1/8, 1/4 and 1/2 that still gives the need, sides rounded up.
    QTest::newRow("JPEG at 1/8") << QByteArray("jpeg") << QSize(8000, 6000) << QSize(560, 420)
                                 << QSize(1000, 750);
    QTest::newRow("JPEG at 1/4") << QByteArray("jpeg") << QSize(8000, 6000) << QSize(1120, 840)
                                 << QSize(2000, 1500);
    QTest::newRow("JPEG at 1/2") << QByteArray("jpeg") << QSize(8000, 6000) << QSize(2100, 1575)
                                 << QSize(4000, 3000);
    QTest::newRow("JPEG odd sides")
            << QByteArray("jpeg") << QSize(8001, 5999) << QSize(560, 420) << QSize(1001, 750);
    QTest::newRow("JPEG need over half")
            << QByteArray("jpeg") << QSize(1600, 1200) << QSize(900, 675) << QSize();
    // Other readers scale after decoding: the need itself, off the GUI thread.
    QTest::newRow("PNG") << QByteArray("png") << QSize(1600, 1200) << QSize(400, 300)
                         << QSize(400, 300);
    QTest::newRow("no need") << QByteArray("jpeg") << QSize(1600, 1200) << QSize() << QSize();
}

void TestPictureLoader::reducedSize()
{
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(QSize, need);
    QFETCH(QSize, expected);
    QCOMPARE(PictureLoader::reducedSize(format, size, need), expected);
}

void TestPictureLoader::readOptions_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QRect>("clip");
    QTest::addColumn<QSize>("scaled");

    QTest::newRow("scaled") << "photo0.jpg" << QRect() << QSize(200, 150);
    QTest::newRow("clipped") << "photo0.jpg" << QRect(100, 50, 300, 200) << QSize();
    QTest::newRow("clipped and scaled") << "photo.png" << QRect(0, 0, 800, 600) << QSize(80, 60);
    QTest::newRow("turned, scaled") << "turned.jpg" << QRect() << QSize(16, 32);
    QTest::newRow("turned, clipped") << "turned.jpg" << QRect(16, 0, 16, 32) << QSize();
}

// The options give the upright picture's clip at the size asked for: the same, within what
// scaling while decoding changes, as cutting and scaling the plain read.
void TestPictureLoader::readOptions()
{
    QFETCH(QString, file);
    QFETCH(QRect, clip);
    QFETCH(QSize, scaled);
    const QString path = dir.filePath(file);
    const QImage whole = ImageFile::read(path);
    QVERIFY(!whole.isNull());
    QImage expected = clip.isEmpty() ? whole : whole.copy(clip);
    if (!scaled.isEmpty())
        expected = expected.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QString error;
    const QImage image = ImageFile::read(path, &error, {clip, scaled});
    QVERIFY2(!image.isNull(), qPrintable(error));
    QCOMPARE(image.size(), expected.size());
    // Mean difference per channel, small where the reader scaled by its own means.
    const QImage a = rgb(image);
    const QImage b = rgb(expected);
    qint64 total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            total += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q))
                    + qAbs(qBlue(p) - qBlue(q));
        }
    QVERIFY2(total / (3.0 * a.width() * a.height()) < 12, qPrintable(QString::number(total)));
}

void TestPictureLoader::uprightSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("expected");

    QTest::newRow("JPEG") << "photo0.jpg" << QSize(1600, 1200);
    QTest::newRow("PNG") << "photo.png" << QSize(1600, 1200);
    QTest::newRow("EXIF turned") << "turned.jpg" << QSize(32, 64);
    QTest::newRow("missing") << "missing.jpg" << QSize();
    QTest::newRow("folder") << "." << QSize();
}

void TestPictureLoader::uprightSize()
{
    QFETCH(QString, file);
    QFETCH(QSize, expected);
    QString error;
    const QSize size = ImageFile::uprightSize(dir.filePath(file), &error);
    QCOMPARE(size, expected);
    QCOMPARE(error.isEmpty(), expected.isValid());
}

// Without a loader, asking for the picture decodes it on the asking thread.
void TestPictureLoader::decodeOnItsOwn()
{
    const PictureDecode decode(photoPath(0), QSize(1600, 1200), QSize(200, 150));
    QVERIFY(!decode.isFinished());
    QVERIFY(!decode.reducedDone());
    QString error;
    const QImage whole = decode.picture(&error);
    QVERIFY2(!whole.isNull(), qPrintable(error));
    QVERIFY(decode.isFinished());
    QVERIFY(!decode.failed());
    QCOMPARE(rgb(whole), rgb(ImageFile::read(photoPath(0))));
}

void TestPictureLoader::reducedThenWhole()
{
    PictureLoader loader;
    QSignalSpy reduced(&loader, &PictureLoader::sigReduced);
    QSignalSpy decoded(&loader, &PictureLoader::sigDecoded);
    const PictureDecode decode
            = loader.load(photoPath(1), QSize(1600, 1200), "jpeg", QSize(400, 300));
    QCOMPARE(decode.reducedSize(), QSize(400, 300));
    QTRY_COMPARE_WITH_TIMEOUT(decoded.size(), 1, conditionDeadline);
    QCOMPARE(reduced.size(), 1);
    QVERIFY(reduced.first().first().value<PictureDecode>().isSameAs(decode));
    QVERIFY(decoded.first().first().value<PictureDecode>().isSameAs(decode));
    QCOMPARE(decode.reduced().size(), QSize(400, 300));
    QCOMPARE(decode.reduced().format(), QImage::Format_RGB32);
    QCOMPARE(rgb(decode.picture()), rgb(ImageFile::read(photoPath(1))));
}

// Loads that come while a decode runs are folded: only the last is decoded, the ones between
// never start, and nothing is reported for the stale one that was running.
void TestPictureLoader::foldsQuickLoads()
{
    PictureLoader loader;
    QSignalSpy reduced(&loader, &PictureLoader::sigReduced);
    QSignalSpy decoded(&loader, &PictureLoader::sigDecoded);
    QList<PictureDecode> decodes;
    for (int i = 0; i < 4; ++i)
        decodes << loader.load(photoPath(i), QSize(1600, 1200), "jpeg", QSize(200, 150));
    QTRY_COMPARE_WITH_TIMEOUT(decoded.size(), 1, conditionDeadline);
    QVERIFY(decoded.first().first().value<PictureDecode>().isSameAs(decodes.last()));
    QCOMPARE(reduced.size(), 1);
    QVERIFY(reduced.first().first().value<PictureDecode>().isSameAs(decodes.last()));
    for (int i = 1; i < 3; ++i) {
        QVERIFY(decodes.at(i).isCancelled());
        QVERIFY(!decodes.at(i).reducedDone());
        QVERIFY(!decodes.at(i).isFinished());
    }
    // The stale first one, dropped before or after its reduced decode ran, never went on to
    // its whole picture.
    QTRY_VERIFY_WITH_TIMEOUT(!loader.isBusy(), conditionDeadline);
    QVERIFY(!decodes.first().isFinished());
    QCOMPARE(rgb(decodes.last().picture()), rgb(ImageFile::read(photoPath(3))));
    // A folded decode that someone asks for after all is decoded for them, the one stopped
    // part-way too.
    QCOMPARE(rgb(decodes.at(1).picture()), rgb(ImageFile::read(photoPath(1))));
    QVERIFY(!decodes.first().failed());
    QCOMPARE(rgb(decodes.first().picture()), rgb(ImageFile::read(photoPath(0))));
}

void TestPictureLoader::decodesAhead_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<Replace>("how");
    QTest::newRow("file as it was") << false << Replace::NewerTime;
    QTest::newRow("file changed since") << true << Replace::NewerTime;
    QTest::newRow("another put in its place, same size and time") << true << Replace::Renamed;
    QTest::newRow("rewritten in place, same size and time") << true << Replace::InPlace;
}

// The reduced picture of the next one is there at the step onto it, before any event, unless
// its file changed after it was made: then the step decodes it afresh.
void TestPictureLoader::decodesAhead()
{
    QFETCH(bool, changed);
    PictureLoader loader;
    QSignalSpy decoded(&loader, &PictureLoader::sigDecoded);
    loader.load(photoPath(0), QSize(1600, 1200), "jpeg", QSize(200, 150));
    QTRY_COMPARE_WITH_TIMEOUT(decoded.size(), 1, conditionDeadline);
    loader.decodeAhead(photoPath(1), QSize(200, 150));
    QVERIFY(loader.isBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!loader.isBusy(), conditionDeadline);
    const auto restore = qScopeGuard([this] {
        Fixtures::writeFile(photoPath(1), Fixtures::encode(photos.at(1), "jpeg", 90));
    });
    if (changed) {
        QFETCH(Replace, how);
        const qint64 size = QFileInfo(photoPath(1)).size();
        QVERIFY(replaceKeepingStamp(photoPath(1), Fixtures::encode(photos.at(4), "jpeg", 90), how));
        if (how != Replace::NewerTime)
            QCOMPARE(QFileInfo(photoPath(1)).size(), size);
        QCOMPARE(rgb(ImageFile::read(photoPath(1))),
                 rgb(ImageFile::read(photoPath(4)))); // same pixels as the replacement
    }
    const PictureDecode next
            = loader.load(photoPath(1), QSize(1600, 1200), "jpeg", QSize(200, 150));
    QCOMPARE(next.hasReduced(), !changed);
    if (!changed)
        QCOMPARE(next.reduced().size(), QSize(200, 150));
    QTRY_COMPARE_WITH_TIMEOUT(decoded.size(), 2, conditionDeadline);
    QCOMPARE(rgb(next.picture()), rgb(ImageFile::read(photoPath(1))));
}

void TestPictureLoader::failureIsReported()
{
    PictureLoader loader;
    QSignalSpy reduced(&loader, &PictureLoader::sigReduced);
    const PictureDecode decode = loader.load(dir.filePath(QStringLiteral("cut.png")),
                                             QSize(1600, 1200), "png", QSize(400, 300));
    QTRY_COMPARE_WITH_TIMEOUT(reduced.size(), 1, conditionDeadline);
    QString error;
    QVERIFY(decode.failed(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(decode.picture().isNull());
}

// The loader does not wait for its workers, which wind down on their own and report to nobody.
void TestPictureLoader::destroyedWhileDecoding()
{
    auto loader = std::make_unique<PictureLoader>();
    const PictureDecode decode
            = loader->load(photoPath(2), QSize(1600, 1200), "jpeg", QSize(200, 150));
    loader->decodeAhead(photoPath(3), QSize(200, 150));
    loader.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!LeftPools::instance().busy(), conditionDeadline);
    QCoreApplication::processEvents();
    // The decode itself outlives the loader and still gives its picture.
    QCOMPARE(rgb(decode.picture()), rgb(ImageFile::read(photoPath(2))));
}

void TestPictureLoader::oneReadForBoth_data()
{
    QTest::addColumn<Replace>("how");
    QTest::newRow("another put in its place") << Replace::Renamed;
    QTest::newRow("rewritten in place") << Replace::InPlace;
}

// The file replaced between the reduced and the whole decode: the whole picture is still the
// one the reduced picture showed, from the one read of the file.
void TestPictureLoader::oneReadForBoth()
{
    QFETCH(Replace, how);
    const QString path = dir.filePath(QStringLiteral("both.jpg"));
    QVERIFY(Fixtures::writeFile(path, Fixtures::encode(photos.at(2), "jpeg", 90)));
    const QImage before = rgb(ImageFile::read(path));
    const PictureDecode decode(path, QSize(1600, 1200), QSize(400, 300), QSize(400, 300));
    decode.decodeReduced();
    QVERIFY(decode.hasReduced());
    QVERIFY(replaceKeepingStamp(path, Fixtures::encode(photos.at(3), "jpeg", 90), how));
    QVERIFY(rgb(ImageFile::read(path)) != before);
    QString error;
    QCOMPARE(rgb(decode.picture(&error)), before);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestPictureLoader::stopsWhenNotWanted_data()
{
    QTest::addColumn<bool>("destroyLoader");
    QTest::newRow("loader destroyed, as at quitting") << true;
    QTest::newRow("another photo asked for") << false;
}

// A whole decode nobody waits for any more stops part-way instead of running to its end; the
// picture can still be had from it by asking.
void TestPictureLoader::stopsWhenNotWanted()
{
    QFETCH(bool, destroyLoader);
    takePrinted();
    const QString path = dir.filePath(QStringLiteral("large.jpg"));
    const QSize size(6000, 4000);
    if (!QFileInfo::exists(path))
        QVERIFY(Fixtures::writeFile(path, Fixtures::encode(Fixtures::photo(size, 9), "jpeg", 95)));
    auto loader = std::make_unique<PictureLoader>();
    QSignalSpy decoded(loader.get(), &PictureLoader::sigDecoded);
    const PictureDecode decode = loader->load(path, size, "jpeg", QSize(300, 200));
    QTRY_VERIFY_WITH_TIMEOUT(decode.isDecodingWhole() || decode.isFinished(), 20000);
    QVERIFY2(!decode.isFinished(), "the whole decode ended before it could be stopped");
    if (destroyLoader) {
        loader.reset();
        QVERIFY(!decode.isFinished());
    } else {
        const PictureDecode next
                = loader->load(photoPath(0), QSize(1600, 1200), "jpeg", QSize(400, 300));
        QTRY_COMPARE_WITH_TIMEOUT(decoded.size(), 1, 20000);
        QVERIFY(decoded.first().first().value<PictureDecode>().isSameAs(next));
        QTRY_VERIFY(!loader->isBusy());
        QVERIFY(!decode.isFinished());
    }
    QVERIFY(!decode.failed());
    QCOMPARE(rgb(decode.picture()), rgb(ImageFile::read(path)));
    // The decode stopped part-way says nothing about the end of data it met.
    const QStringList lines = takePrinted();
    QVERIFY2(lines.isEmpty(), qPrintable(lines.join(u'\n')));
}

void TestPictureLoader::quietOnGoodFiles_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("metadata past the first bytes read") << "metadata";
    QTest::newRow("decode stopped part-way") << "stopped";
}

// A good file prints nothing, however it is read and however the read ends.
void TestPictureLoader::quietOnGoodFiles()
{
    QFETCH(QString, what);
    takePrinted();
    if (what == QLatin1String("metadata")) {
        // A phone's photo with a large preview and maker notes ahead of its picture.
        QByteArray jpeg = Fixtures::encode(photos.at(0), "jpeg", 90);
        QByteArray segments;
        for (int i = 0; i < 6; ++i) {
            segments += QByteArray("\xFF\xE9\xFF\xFF", 4);
            segments += QByteArray(0xFFFF - 2, char('a' + i));
        }
        jpeg.insert(2, segments);
        const QString path = dir.filePath(QStringLiteral("metadata.jpg"));
        QVERIFY(Fixtures::writeFile(path, jpeg));
        QVERIFY(jpeg.size() > 3 * (256 << 10));
        QByteArray format;
        QCOMPARE(ImageFile::headerSize(path, nullptr, &format), QSize(1600, 1200));
        QSize size;
        QVERIFY(ImageFile::readIfAtMost(path, 1000, &size, &format).isNull());
        QCOMPARE(size, QSize(1600, 1200));
        QCOMPARE(rgb(ImageFile::read(path)), rgb(ImageFile::read(photoPath(0))));
    } else {
        std::atomic<bool> cancelled {false};
        ImageFile::ReadOptions options;
        options.cancelled = &cancelled;
        const QString path = dir.filePath(QStringLiteral("photo0.jpg"));
        QByteArray bytes;
        FileStamp stamp;
        QVERIFY(ImageFile::readBytes(path, &bytes, &stamp));
        QVERIFY(stamp == FileStamp::of(path));
        // Cancelled before it begins: the decoder meets the end of its data at once.
        cancelled = true;
        QString error;
        QVERIFY(ImageFile::read(bytes, path, &error, options).isNull());
        QVERIFY(!error.isEmpty());
    }
    const QStringList lines = takePrinted();
    QVERIFY2(lines.isEmpty(), qPrintable(lines.join(u'\n')));
}

QTEST_MAIN(TestPictureLoader)
#include "tst_pictureloader.moc"
