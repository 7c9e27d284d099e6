// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"
#include "imagefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

using ImageFile::ReadOptions;

namespace {
// The mean difference per channel of two pictures of the same size.
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 total = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int i = 0; i < x.width(); ++i)
            total += qAbs(qRed(p[i]) - qRed(q[i])) + qAbs(qGreen(p[i]) - qGreen(q[i]))
                    + qAbs(qBlue(p[i]) - qBlue(q[i]));
    }
    return double(total) / (3.0 * x.width() * x.height());
}

// A picture whose quarters differ, so that a wrong turn or mirror shows.
QImage quarters(const QSize &size)
{
    QImage image = Fixtures::photo(size);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height() / 3, Qt::red);
    painter.fillRect(size.width() / 2, size.height() * 2 / 3, size.width() / 2, size.height() / 3,
                     Qt::blue);
    return image;
}

QString store(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    return Fixtures::writeFile(path, data) ? path : QString();
}
} // namespace

class TestImageFile : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void formatLists();
    void exifOrientation_data();
    void exifOrientation();
    void readOptions_data();
    void readOptions();
    void jpegEnd_data();
    void jpegEnd();
    void uprightSize_data();
    void uprightSize();
    void cancelledRead_data();
    void cancelledRead();
    void threads();
    void writeNew_data();
    void writeNew();
    void allocationLimit_data();
    void allocationLimit();
    void realWorld_data();
    void realWorld();
    void realWorldOrientation();
};

void TestImageFile::formats_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("listed");

    using Fixtures::encode;
    const QImage photo = Fixtures::photo(QSize(60, 40));
    const QImage mono = photo.convertToFormat(QImage::Format_Mono);
    const QImage gray = photo.convertToFormat(QImage::Format_Grayscale8);
    const QImage square = Fixtures::photo(QSize(32, 32));
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"40\">"
                           "<rect x=\"0\" y=\"0\" width=\"30\" height=\"40\" fill=\"red\"/>"
                           "<rect x=\"30\" y=\"0\" width=\"30\" height=\"40\" fill=\"blue\"/>"
                           "</svg>\n";
    QTest::newRow("bmp") << "bmp" << encode(photo, "bmp") << true;
    QTest::newRow("gif") << "gif" << Fixtures::gif(photo) << true;
    QTest::newRow("jpeg") << "jpg" << encode(photo, "jpeg", 90) << true;
    QTest::newRow("progressive jpeg") << "jpeg" << encode(photo, "jpeg", 90, true) << true;
    QTest::newRow("png") << "png" << encode(photo, "png") << true;
    QTest::newRow("pbm") << "pbm" << encode(mono, "pbm") << true;
    QTest::newRow("pbm text") << "pbm" << Fixtures::pnmText(mono, 1) << true;
    QTest::newRow("pgm") << "pgm" << encode(gray, "pgm") << true;
    QTest::newRow("pgm text") << "pgm" << Fixtures::pnmText(gray, 2) << true;
    QTest::newRow("ppm") << "ppm" << encode(photo, "ppm") << true;
    QTest::newRow("ppm text") << "ppm" << Fixtures::pnmText(photo, 3) << true;
    QTest::newRow("tiff") << "tiff" << encode(photo, "tiff") << true;
    QTest::newRow("xbm") << "xbm" << encode(mono, "xbm") << true;
    QTest::newRow("xpm") << "xpm" << encode(photo.convertToFormat(QImage::Format_Indexed8), "xpm")
                         << true;
    QTest::newRow("webp lossy") << "webp" << encode(photo, "webp", 60) << true;
    QTest::newRow("webp lossless") << "webp" << encode(photo, "webp", 100) << true;
    QTest::newRow("svg") << "svg" << svg << true;
    // Their readers show a cut file with blank or stray pixels.
    QTest::newRow("tga") << "tga" << Fixtures::tga(photo) << false;
    QTest::newRow("ico") << "ico" << encode(square, "ico") << false;
    QTest::newRow("cur") << "cur" << encode(square, "cur") << false;
    QTest::newRow("icns") << "icns" << encode(square, "icns") << false;
    QTest::newRow("wbmp") << "wbmp" << encode(mono, "wbmp") << false;
    QTest::newRow("mng") << "mng" << Fixtures::mng(photo) << false;
}

// A listed format reads its whole file and refuses the file cut short at any of several points
// inside its pixel data; a format that is not listed is not read at all.
void TestImageFile::formats()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, data);
    QFETCH(bool, listed);

    QCOMPARE(ImageFile::readableFormats().contains(suffix), listed);
    QTemporaryDir dir;
    const QString whole = store(dir, QStringLiteral("whole.") + suffix, data);
    QString error;
    const QImage image = ImageFile::read(whole, &error);
    if (!listed) {
        QVERIFY(image.isNull());
        QVERIFY(!error.isEmpty());
        return;
    }
    QVERIFY2(!image.isNull(), qPrintable(error));
    QCOMPARE(image.size(), QSize(60, 40));

    for (const int percent : {30, 60, 85}) {
        const QString cut = store(dir, QStringLiteral("cut%1.").arg(percent) + suffix,
                                  data.left(data.size() * percent / 100));
        error.clear();
        QVERIFY2(ImageFile::read(cut, &error).isNull(), qPrintable(QString::number(percent)));
        QVERIFY(!error.isEmpty());
    }
}

// The folder listing and the open dialog name the same formats, the readable ones; the dialog
// keeps its first entries and adds what they leave out.
void TestImageFile::formatLists()
{
    const QStringList formats = ImageFile::readableFormats();
    QVERIFY(formats.contains(QLatin1String("svg")));
    QVERIFY(!formats.contains(QLatin1String("tga")));
    const QString filter = ImageFile::openFilter(QStringLiteral(
            "All Files(*.*);;PNG Portable Network Graphics(*.png);;"
            "MNG Multiple-image Network Graphics(*.mng);;SVG Scalable Vector Graphics(*.svg)"));
    QVERIFY(filter.startsWith(QLatin1String("All Files(*.*);;PNG Portable Network Graphics(*.png);;"
                                            "SVG Scalable Vector Graphics(*.svg);;")));
    QVERIFY(!filter.contains(QLatin1String("mng")));
    QStringList named;
    for (const QString &entry : filter.split(QStringLiteral(";;")).mid(1))
        named << entry.section(QLatin1Char('('), 1).chopped(1);
    QStringList listed = ImageFile::nameFilters();
    named.sort();
    listed.sort();
    QCOMPARE(named, listed);
}

void TestImageFile::exifOrientation_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("bigEndian");
    for (const bool big : {true, false}) {
        const char *order = big ? "big-endian" : "little-endian";
        QTest::addRow("SHORT, %s", order) << 3 << big;
        QTest::addRow("LONG, %s", order) << 4 << big;
        QTest::addRow("SLONG, %s", order) << 9 << big;
        QTest::addRow("BYTE, %s", order) << 1 << big;
    }
}

// Each of the eight orientations is honoured whatever integer type holds it, and as Qt's own
// reader turns the picture for the type it knows.
void TestImageFile::exifOrientation()
{
    QFETCH(int, type);
    QFETCH(bool, bigEndian);

    const QImage picture = quarters(QSize(48, 32));
    QTemporaryDir dir;
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QString path = store(dir, QStringLiteral("o%1.jpg").arg(orientation),
                                   Fixtures::exifJpeg(picture, orientation, type, bigEndian));
        QString error;
        const QImage image = ImageFile::read(path, &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        // What Qt's reader makes of the SHORT form, which it knows.
        QImageReader shortForm(store(dir, QStringLiteral("s%1.jpg").arg(orientation),
                                     Fixtures::exifJpeg(picture, orientation)));
        shortForm.setAutoTransform(true);
        const QImage turned = shortForm.read().convertToFormat(image.format());
        QVERIFY2(image == turned, qPrintable(QStringLiteral("orientation %1").arg(orientation)));
        QCOMPARE(image.size(), orientation >= 5 ? QSize(32, 48) : QSize(48, 32));
    }
}

void TestImageFile::readOptions_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QRect>("clip");
    QTest::addColumn<QSize>("scaled");
    for (int orientation = 1; orientation <= 8; ++orientation) {
        // Upright, the picture is 240x160 or, turned, 160x240.
        const bool turned = orientation >= 5;
        const QRect clip = turned ? QRect(24, 40, 96, 152) : QRect(40, 24, 152, 96);
        QTest::addRow("orientation %d, clip", orientation) << orientation << clip << QSize();
        QTest::addRow("orientation %d, scaled", orientation)
                << orientation << QRect() << (turned ? QSize(40, 60) : QSize(60, 40));
        QTest::addRow("orientation %d, clip and scaled", orientation)
                << orientation << clip << (turned ? QSize(24, 38) : QSize(38, 24));
    }
}

// A clipped or scaled read gives what the plain read's copy() or scaled() gives, for every
// orientation: the rectangle and size are taken in the upright picture.
void TestImageFile::readOptions()
{
    QFETCH(int, orientation);
    QFETCH(QRect, clip);
    QFETCH(QSize, scaled);

    QTemporaryDir dir;
    const QString path = store(dir, QStringLiteral("photo.jpg"),
                               Fixtures::exifJpeg(quarters(QSize(240, 160)), orientation));
    const QImage plain = ImageFile::read(path);
    QVERIFY(!plain.isNull());
    QString error;
    const QImage image = ImageFile::read(path, &error, ReadOptions {clip, scaled});
    QVERIFY2(!image.isNull(), qPrintable(error));
    QImage expected = clip.isEmpty() ? plain : plain.copy(clip);
    if (scaled.isEmpty()) {
        QCOMPARE(image.convertToFormat(expected.format()), expected);
        return;
    }
    expected = expected.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QCOMPARE(image.size(), scaled);
    // The decoder scales in its own way; a wrong turn or rectangle differs far more.
    QVERIFY2(meanDifference(image, expected) < 12,
             qPrintable(QString::number(meanDifference(image, expected))));
}

void TestImageFile::jpegEnd_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("readable");

    const QImage photo = Fixtures::photo(QSize(160, 120));
    for (const bool progressive : {false, true}) {
        const QByteArray jpeg = Fixtures::encode(photo, "jpeg", 90, progressive);
        const char *kind = progressive ? "progressive" : "baseline";
        const qsizetype lastScan = jpeg.lastIndexOf("\xFF\xDA");
        const qsizetype inScan = lastScan + (jpeg.size() - lastScan) / 2;
        QTest::addRow("%s, whole", kind) << jpeg << true;
        QTest::addRow("%s, without its end marker", kind) << jpeg.chopped(2) << true;
        QTest::addRow("%s, cut inside its last scan", kind) << jpeg.left(inScan) << false;
        QTest::addRow("%s, cut a few bytes before the end", kind) << jpeg.chopped(6) << false;
    }
    // Colour planes in scans of their own: cut between them, the missing ones would show grey.
    const QByteArray planes = Fixtures::flatJpeg(QSize(160, 120), 3);
    QTest::newRow("scan per colour plane, without its end marker") << planes.chopped(2) << true;
    QTest::newRow("scan per colour plane, cut after the first plane")
            << planes.left(planes.indexOf("\xFF\xDA", planes.indexOf("\xFF\xDA") + 2)) << false;
    // A scan far shorter than its blocks can be coded in, with the end marker put back.
    QTest::newRow("640x480, end marker after a few bytes of scan")
            << Fixtures::jpegDeclaring(QSize(640, 480), 20) << false;
    QTest::newRow("16000x16000, end marker after a few bytes of scan")
            << Fixtures::jpegDeclaring(QSize(16000, 16000), 30) << false;
}

// A JPEG opens without its final end marker when its scans are whole, and is refused when it
// was cut inside a scan, also with the marker put back. Every read path decides alike: a clip
// that lies beside the blocks where the file was cut, or a reduced read, is refused too.
void TestImageFile::jpegEnd()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, readable);

    QTemporaryDir dir;
    const QString path = store(dir, QStringLiteral("photo.jpg"), data);
    QString error;
    const QImage image = ImageFile::read(path, &error);
    QCOMPARE(!image.isNull(), readable);
    if (readable)
        QCOMPARE(image.size(), QSize(160, 120));
    else
        QVERIFY(!error.isEmpty());

    const struct
    {
        const char *name;
        QRect clip;
        QSize scaled;
    } paths[] = {
            {"top rows", QRect(0, 0, 160, 16), QSize()},
            {"bottom rows", QRect(0, 104, 160, 16), QSize()},
            {"left columns", QRect(0, 0, 32, 120), QSize()},
            {"right columns", QRect(128, 0, 32, 120), QSize()},
            {"halved", QRect(), QSize(80, 60)},
            {"an eighth", QRect(), QSize(20, 15)},
            {"top rows halved", QRect(0, 0, 160, 16), QSize(80, 8)},
    };
    for (const auto &read : paths) {
        ReadOptions options;
        options.clipRect = read.clip;
        options.scaledSize = read.scaled;
        QString reason;
        const QImage part = ImageFile::read(path, &reason, options);
        QVERIFY2(!part.isNull() == readable, read.name);
        QVERIFY2(reason.isEmpty() == readable, read.name);
        if (!readable)
            QCOMPARE(reason, error);
    }
}

void TestImageFile::uprightSize_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("header"); // what headerSize() gives
    QTest::addColumn<bool>("readable");
    const QImage photo = Fixtures::photo(QSize(80, 50));
    QTest::newRow("upright") << Fixtures::exifJpeg(photo, 1) << QSize(80, 50) << QSize(80, 50)
                             << true;
    QTest::newRow("turned") << Fixtures::exifJpeg(photo, 6) << QSize(50, 80) << QSize(50, 80)
                            << true;
    QTest::newRow("turned, LONG") << Fixtures::exifJpeg(photo, 8, 4) << QSize(50, 80)
                                  << QSize(50, 80) << true;
    QTest::newRow("png") << Fixtures::encode(photo, "png") << QSize(80, 50) << QSize(80, 50)
                         << true;
    // A small file is looked at whole for its header too.
    QTest::newRow("cut png") << Fixtures::encode(photo, "png").left(100) << QSize() << QSize()
                             << false;
    QTest::newRow("tga") << Fixtures::tga(photo) << QSize() << QSize() << false;
    QTest::newRow("jpeg of 501 scans")
            << Fixtures::manyScanJpeg(501) << QSize() << QSize() << false;

    // Files larger than the header's read: only their header is looked at, so a cut one shows
    // its declared size there and is refused when it is read.
    const QImage large = Fixtures::photo(QSize(1400, 1000));
    const QByteArray jpeg = Fixtures::exifJpeg(large, 6);
    const QByteArray png = Fixtures::encode(large, "png");
    QTest::newRow("large turned jpeg") << jpeg << QSize(1000, 1400) << QSize(1000, 1400) << true;
    // Its scan holds the least its blocks need: only decoding it tells it was cut.
    QTest::newRow("large turned jpeg, cut in its scan")
            << jpeg.left(jpeg.size() * 3 / 4) << QSize(1000, 1400) << QSize(1000, 1400) << false;
    QTest::newRow("large png, cut")
            << png.left(png.size() / 2) << QSize() << QSize(1400, 1000) << false;
    QTest::newRow("large tga") << Fixtures::tga(large) << QSize() << QSize() << false;
    // libtiff writes the directory after the pixels: the header lies past the first bytes.
    QTest::newRow("large tiff") << Fixtures::encode(large, "tiff") << QSize(1400, 1000)
                                << QSize(1400, 1000) << true;
}

// The size comes from the header, with the same refusals as a read. headerSize() looks at no
// more than the header of a large file, and readIfAtMost() decodes only what it may hold.
void TestImageFile::uprightSize()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    QFETCH(QSize, header);
    QFETCH(bool, readable);
    QTemporaryDir dir;
    const QString path = store(dir, QStringLiteral("picture"), data);
    QString error;
    QCOMPARE(ImageFile::uprightSize(path, &error), size);
    QCOMPARE(error.isEmpty(), size.isValid());
    error.clear();
    QCOMPARE(ImageFile::headerSize(path, &error), header);
    QCOMPARE(error.isEmpty(), header.isValid());

    QSize found;
    QByteArray format;
    const qint64 pixels = qint64(header.width()) * header.height();
    QVERIFY(ImageFile::readIfAtMost(path, pixels - 1, &found, &format).isNull());
    QCOMPARE(found, header);
    const QImage image = ImageFile::readIfAtMost(path, pixels, &found, &format);
    QCOMPARE(image.size(), readable ? size : QSize(0, 0));
    QCOMPARE(found, image.isNull() ? header : size);
    QCOMPARE(format.isEmpty(), !header.isValid());
}

void TestImageFile::cancelledRead_data()
{
    QTest::addColumn<QByteArray>("data");
    const QImage photo = Fixtures::photo(QSize(300, 200));
    QTest::newRow("jpeg") << Fixtures::exifJpeg(photo, 6);
    QTest::newRow("progressive jpeg") << Fixtures::encode(photo, "jpeg", 90, true);
    QTest::newRow("png") << Fixtures::encode(photo, "png");
    QTest::newRow("gif") << Fixtures::gif(photo);
    QTest::newRow("webp") << Fixtures::encode(photo, "webp", 60);
}

// A read that may be cancelled gives what the plain read gives until it is cancelled, and a
// null picture once it is.
void TestImageFile::cancelledRead()
{
    QFETCH(QByteArray, data);
    QTemporaryDir dir;
    const QString path = store(dir, QStringLiteral("picture"), data);
    const QImage plain = ImageFile::read(path);
    QVERIFY(!plain.isNull());
    std::atomic<bool> cancelled {false};
    ReadOptions options;
    options.cancelled = &cancelled;
    QString error;
    QCOMPARE(ImageFile::read(path, &error, options), plain);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    options.scaledSize = QSize(100, 150);
    QCOMPARE(ImageFile::read(path, &error, options).size(), QSize(100, 150));
    cancelled = true;
    QVERIFY(ImageFile::read(path, &error, options).isNull());
    QVERIFY(!error.isEmpty());
}

void TestImageFile::writeNew_data()
{
    QTest::addColumn<QString>("existing"); // what has the name already: nothing, file, link, folder
    QTest::newRow("free name") << QString();
    QTest::newRow("a file") << "file";
    QTest::newRow("a read-only file") << "read-only";
    QTest::newRow("a link to nothing") << "link";
    QTest::newRow("a folder") << "folder";
}

// A name that is taken is never written over, whatever has it, and no temporary file stays.
void TestImageFile::writeNew()
{
    QFETCH(QString, existing);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("avatar-48.png"));
    if (existing == QLatin1String("file") || existing == QLatin1String("read-only"))
        QVERIFY(Fixtures::writeFile(path, "keep me"));
    if (existing == QLatin1String("read-only"))
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    if (existing == QLatin1String("link"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere.png")), path));
    if (existing == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));

    const QImage picture = Fixtures::photo(QSize(48, 48));
    QString error;
    bool exists = existing.isEmpty(); // the opposite of what it must become
    const bool written = ImageFile::writeNew(picture, path, &error, &exists);
    QCOMPARE(written, existing.isEmpty());
    QCOMPARE(exists, !existing.isEmpty());
    QCOMPARE(error.isEmpty(), written);
    if (written)
        QCOMPARE(QImage(path).convertToFormat(picture.format()), picture);
    if (existing == QLatin1String("file") || existing == QLatin1String("read-only"))
        QCOMPARE(Fixtures::readFile(path), QByteArray("keep me"));
    if (existing == QLatin1String("link"))
        QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(QDir(dir.path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                | QDir::NoDotAndDotDot),
             QStringList {QStringLiteral("avatar-48.png")});
}

void TestImageFile::allocationLimit_data()
{
    QTest::addColumn<QRect>("clip");
    QTest::addColumn<QSize>("scaled");
    QTest::addColumn<QSize>("size"); // what is read; empty when it is refused
    // 20000x16000 pixels take 1.2 GiB, over the limit; an eighth of them far less.
    QTest::newRow("whole") << QRect() << QSize() << QSize(0, 0);
    QTest::newRow("scaled to an eighth") << QRect() << QSize(2500, 2000) << QSize(2500, 2000);
    QTest::newRow("clipped and scaled")
            << QRect(4000, 4000, 8000, 8000) << QSize(1000, 1000) << QSize(1000, 1000);
    QTest::newRow("clipped, still too large")
            << QRect(0, 0, 18000, 15000) << QSize() << QSize(0, 0);
}

// The limit is judged on what the decoder makes, which the JPEG reader shrinks while decoding.
void TestImageFile::allocationLimit()
{
    QFETCH(QRect, clip);
    QFETCH(QSize, scaled);
    QFETCH(QSize, size);

    QTemporaryDir dir;
    const QString path
            = store(dir, QStringLiteral("flat.jpg"), Fixtures::flatJpeg(QSize(20000, 16000)));
    QCOMPARE(ImageFile::uprightSize(path), QSize(20000, 16000));
    QString error;
    const QImage image = ImageFile::read(path, &error, ReadOptions {clip, scaled});
    QCOMPARE(image.size(), size);
    if (size.isEmpty()) {
        QVERIFY(error.contains(QLatin1String("too large")));
        return;
    }
    QVERIFY(qAbs(qGray(image.pixel(size.width() / 2, size.height() / 2)) - 128) <= 1);
}

// Reads from several threads at once give what one thread gives.
void TestImageFile::threads()
{
    QTemporaryDir dir;
    const QString path = store(dir, QStringLiteral("photo.jpg"),
                               Fixtures::exifJpeg(quarters(QSize(320, 200)), 6));
    const ReadOptions options {QRect(10, 20, 100, 150), QSize(50, 75)};
    const QImage plain = ImageFile::read(path);
    const QImage part = ImageFile::read(path, nullptr, options);
    QVERIFY(!plain.isNull() && !part.isNull());

    constexpr int workers = 4;
    std::vector<int> mismatches(workers, 0);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < workers; ++i) {
        threads.emplace_back(QThread::create([&, i] {
            for (int round = 0; round < 20; ++round) {
                if (ImageFile::read(path) != plain
                    || ImageFile::read(path, nullptr, options) != part
                    || ImageFile::uprightSize(path) != QSize(200, 320))
                    ++mismatches[size_t(i)];
            }
        }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        QVERIFY(thread->wait(120000));
    QCOMPARE(mismatches, std::vector<int>(workers, 0));
}

void TestImageFile::realWorld_data()
{
    QTest::addColumn<QString>("folder");
    // Test pictures of Debian packages (scripts/deps test installs them), hostile ones among
    // them; a folder that is not there is skipped.
    const char *const folders[] = {
            "/usr/libexec/installed-tests/gdk-pixbuf",
            "/usr/share/go-1.19/src/image",
            "/usr/share/gocode/src/golang.org/x/image/testdata",
            "/usr/share/gocode/src/github.com/rwcarlsen/goexif",
            "/usr/share/doc/afl++-doc/afl/testcases/images",
            "/usr/share/doc/imagemagick-6-common/html/images",
    };
    for (const char *folder : folders)
        QTest::newRow(folder) << QString::fromLatin1(folder);
}

// Every file either reads, at the size its header gives, or is refused with a reason.
void TestImageFile::realWorld()
{
    QFETCH(QString, folder);
    if (!QFileInfo(folder).isDir())
        QSKIP("the package with these pictures is not installed");
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    int read = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QString error;
        const QImage image = ImageFile::read(path, &error);
        QVERIFY2(image.isNull() != error.isEmpty(), qPrintable(path));
        if (image.isNull())
            continue;
        ++read;
        QCOMPARE(ImageFile::uprightSize(path), image.size());
    }
    QVERIFY(read > 0);
}

// Camera files that store their orientation as a LONG show upright.
void TestImageFile::realWorldOrientation()
{
    const QDir folder(QStringLiteral("/usr/libexec/installed-tests/gdk-pixbuf"));
    if (!folder.exists(QStringLiteral("bug725582-testrotate.jpg")))
        QSKIP("gdk-pixbuf-tests is not installed");
    for (const char *name : {"bug725582-testrotate.jpg", "bug143608-comment.jpg"}) {
        QString error;
        const QImage image = ImageFile::read(folder.filePath(QLatin1String(name)), &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        QCOMPARE(image.size(), QSize(428, 640));
    }
}

QTEST_GUILESS_MAIN(TestImageFile)
#include "tst_imagefile.moc"
