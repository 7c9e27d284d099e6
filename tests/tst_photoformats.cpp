// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "avatarexport.h"
#include "fixtures.h"
#include "heifreader.h"
#include "imagefile.h"
#include "pictureloader.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using ImageFile::ReadOptions;

namespace {
// The mean difference per channel of two pictures of the same size.
double meanDifference(const QImage &a, const QImage &b)
{
    // Both pictures are brought to 32-bit ARGB first, so that a decoder's 64-bit, indexed or
    // opaque output can be compared pixel by pixel with a drawn reference. Alpha is compared too,
    // so a lost or added transparent area counts.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    // A 64-bit sum leaves room for large pictures, since each pixel adds at most 4 × 255 = 1020.
    qint64 total = 0;
    for (int row = 0; row < x.height(); ++row) {
        // Reading a scan line as QRgb values works because ARGB32 stores one 32-bit value per
        // pixel. Both loops take their bounds from the first picture alone, so both pictures must
        // have the same size, and callers compare sizes first.
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int i = 0; i < x.width(); ++i)
            total += qAbs(qRed(p[i]) - qRed(q[i])) + qAbs(qGreen(p[i]) - qGreen(q[i]))
                    + qAbs(qBlue(p[i]) - qBlue(q[i])) + qAbs(qAlpha(p[i]) - qAlpha(q[i]));
    }
    // The sum is divided by four channels and the pixel count. For 60x40 pictures that differ by 3
    // in red, green and blue but not in alpha, the result is 9 × 2400 / 9600 = 2.25.
    return double(total) / (4.0 * x.width() * x.height());
}

// Flat blocks of clear colours, which lossy coders keep, so that a wrong turn or mirror shows.
QImage blocks(const QSize &size, bool alpha = false)
{
    // Without alpha the format is opaque RGB32, so the reference has no alpha channel, and
    // phonePictures compares that against the decoded picture.
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(QColor(30, 160, 60));
    QPainter painter(&image);
    // The red block covers the top left. At 60x40 it is 30 wide and 13 high, because 40 / 3 is
    // integer division, and the rest stays green.
    painter.fillRect(0, 0, size.width() / 2, size.height() / 3, QColor(220, 30, 30));
    // The blue block reaches the right and bottom edges. Its size is taken as the remainder, so
    // odd sizes still reach the border: at 60x40 it starts at (30, 26) and is 30 by 14.
    painter.fillRect(size.width() / 2, size.height() * 2 / 3, size.width() - size.width() / 2,
                     size.height() - size.height() * 2 / 3, QColor(30, 30, 220));
    if (alpha) {
        // Source mode makes the transparent fill replace the pixels. Under the default source-over
        // mode, a transparent colour would leave them as they were.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // The clear area is the left quarter of the lower half, which at 64x48 is 16 by 24 at (0,
        // 24). It lies over green only.
        painter.fillRect(0, size.height() / 2, size.width() / 4, size.height() / 2,
                         Qt::transparent);
    }
    return image;
}

QString store(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    // Returns the path, or an empty string when writing fails, so a failed write shows up later as
    // a failed read.
    const QString path = dir.filePath(name);
    return Fixtures::writeFile(path, data) ? path : QString();
}

// One external encoder. Rows made with it are skipped, not failed, where the program is not
// installed.
struct Encoder
{
    // The same text names the rows and is the format the content check must report for the encoded
    // bytes.
    const char *name; // the format, as a row's name gives it
    QString program;
    QStringList arguments; // for a good quality at speed
    // The suffix is handed to the encoder and, in colourProfile, also names the stored file.
    QString suffix;
};

// The list is built once and kept. heic comes first and avif last, and unknownColourBox,
// reducedFirst_data and loader_data rely on that order through first() and last().
const QList<Encoder> &encoders()
{
    static const QList<Encoder> list {
            {"heic",
             QStringLiteral("heif-enc"),
             {QStringLiteral("-q"), QStringLiteral("90")},
             QStringLiteral("heic")},
            {"avif",
             QStringLiteral("avifenc"),
             {QStringLiteral("--min"), QStringLiteral("0"), QStringLiteral("--max"),
              QStringLiteral("8"), QStringLiteral("-s"), QStringLiteral("8")},
             QStringLiteral("avif")}};
    return list;
}

// Rows of files that only an encoder of the system makes: a missing encoder skips the test
// instead of passing it.
#define SKIP_WITHOUT_ENCODER(program) \
    do { \
        if (!Fixtures::hasProgram(program)) \
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(program))); \
    } while (false)
} // namespace

class TestPhotoFormats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listed();
    void contentDecides_data();
    void contentDecides();
    void phonePictures_data();
    void phonePictures();
    void refused_data();
    void refused();
    void reducedFirst_data();
    void reducedFirst();
    void colourProfile_data();
    void colourProfile();
    void unknownColourBox();
    void loader_data();
    void loader();
};

void TestPhotoFormats::initTestCase()
{
    // Test mode sends QStandardPaths' writable locations to test folders, so anything the code
    // under test stores there stays out of the user's own settings and caches.
    QStandardPaths::setTestModeEnabled(true);
}

// Phones' formats are listed wherever the readable formats are.
void TestPhotoFormats::listed()
{
    // The three lists come from separate functions, and each one must name all three phone
    // formats.
    const QStringList formats = ImageFile::readableFormats();
    const QStringList filters = ImageFile::nameFilters();
    const QString filter = ImageFile::openFilter(QString());
    for (const char *format : {"heic", "heif", "avif"}) {
        QVERIFY2(formats.contains(QLatin1String(format)), format);
        QVERIFY2(filters.contains(QStringLiteral("*.") + QLatin1String(format)), format);
        // The closing parenthesis must follow the extension directly, after an opening one, so
        // each of these formats must stand alone in its group, as in "(*.heic)".
        QVERIFY2(filter.contains(QStringLiteral("(*.") + QLatin1String(format) + QLatin1Char(')')),
                 format);
    }
}

void TestPhotoFormats::contentDecides_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("format"); // as the content is
    // A whole row must succeed in every reader. A row that is not whole must fail in every one.
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("program"); // the encoder the file needs, or empty

    // Every whole row must decode back to this 60x40 reference within a mean difference of 6.
    const QImage photo = blocks(QSize(60, 40));
    const QByteArray png = Fixtures::encode(photo, "png");
    const QByteArray jpeg = Fixtures::encode(photo, "jpeg", 90);
    // Each file carries another format's extension, so only the bytes can lead to the right
    // format.
    QTest::newRow("png named .gif") << "C.gif" << png << QByteArray("png") << true << QString();
    QTest::newRow("webp named .jpg") << "w.jpg" << Fixtures::encode(photo, "webp", 80)
                                     << QByteArray("webp") << true << QString();
    QTest::newRow("jpeg named .png") << "j.png" << jpeg << QByteArray("jpeg") << true << QString();
    QTest::newRow("gif named .bmp")
            << "g.bmp" << Fixtures::gif(photo) << QByteArray("gif") << true << QString();
    QTest::newRow("bmp named .JPG")
            << "b.JPG" << Fixtures::encode(photo, "bmp") << QByteArray("bmp") << true << QString();
    // XPM is written from an 8-bit indexed copy. The blocks hold only three colours, so the
    // palette keeps them exactly.
    QTest::newRow("xpm named .png")
            << "x.png" << Fixtures::encode(photo.convertToFormat(QImage::Format_Indexed8), "xpm")
            << QByteArray("xpm") << true << QString();
    // The checks follow the content too: a cut PNG with a JPEG's name is still cut.
    QTest::newRow("cut png named .jpg")
            << "c.jpg" << png.left(png.size() * 2 / 3) << QByteArray("png") << false << QString();
    // Two thirds of a 3000-byte JPEG is 2000 bytes, which loses the end of the scan data and the
    // closing marker.
    QTest::newRow("cut jpeg named .png") << "c.png" << jpeg.left(jpeg.size() * 2 / 3)
                                         << QByteArray("jpeg") << false << QString();
    // Each encoder gives three rows: a camera-style JPEG name, a PNG name, and the bytes cut to
    // two thirds. The data is made even where the program is missing and may then be empty; the
    // test skips before it checks the data.
    for (const Encoder &encoder : encoders()) {
        const QByteArray data
                = Fixtures::encodeWith(encoder.program, encoder.arguments, photo, encoder.suffix);
        // The row name is formatted from the encoder's name, e.g. "heic named .jpg".
        QTest::addRow("%s named .jpg", encoder.name)
                << "IMG_0001.jpg" << data << QByteArray(encoder.name) << true << encoder.program;
        QTest::addRow("%s named .png", encoder.name)
                << "photo.png" << data << QByteArray(encoder.name) << true << encoder.program;
        QTest::addRow("cut %s named .jpg", encoder.name)
                << "IMG_0002.jpg" << data.left(data.size() * 2 / 3) << QByteArray(encoder.name)
                << false << encoder.program;
    }
}

// The format is taken from the bytes, whatever the name says: by the read, the size, the
// reads from a device and the export.
void TestPhotoFormats::contentDecides()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, format);
    QFETCH(bool, whole);
    QFETCH(QString, program);
    // The macro's do-while form makes it a single statement, so it can sit under this if without
    // braces. Rows with no program always run.
    if (!program.isEmpty())
        SKIP_WITHOUT_ENCODER(program);
    // Once past the skip, empty data means the encoder or the fixture failed to produce a file.
    QVERIFY(!data.isEmpty());

    QTemporaryDir dir;
    const QString path = store(dir, name, data);
    QString error;
    // All four consumers run before the outcome is checked: a path read with an error text, the
    // upright size with the detected format, a read from an open device, and an avatar export.
    const QImage image = ImageFile::read(path, &error);
    QByteArray found;
    const QSize size = ImageFile::uprightSize(path, nullptr, &found);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QImage fromDevice = ImageFile::read(&file);
    AvatarExport::Settings settings;
    // The export gets its own subfolder, so the listing afterwards counts only the files it wrote.
    settings.folder = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(settings.folder));
    // A single size of 48 makes a successful export write exactly one picture.
    settings.sizes = {48};
    // An empty return means success, and any other text is a message, as the two branches below
    // check.
    const QString exported = AvatarExport(settings).exportPhoto(path);
    const QStringList written = QDir(settings.folder).entryList(QDir::Files);
    // A cut file must fail in every path: no picture, an error text, no device picture, an export
    // message and no file written.
    if (!whole) {
        QVERIFY(image.isNull());
        QVERIFY(!error.isEmpty());
        QVERIFY(fromDevice.isNull());
        QVERIFY(!exported.isEmpty());
        QVERIFY(written.isEmpty());
        return;
    }
    QVERIFY2(!image.isNull(), qPrintable(error));
    QCOMPARE(image.size(), QSize(60, 40));
    // Lossy coding shifts colours a little, so 6 is allowed. A left-to-right mirror of the 60x40
    // blocks would score about 54: 780 red/green pixels at 350 each and 840 blue/green pixels at
    // 290 each make 516600 / 9600. The difference is computed again only for the failure message.
    QVERIFY2(meanDifference(image, blocks(QSize(60, 40))) < 6,
             qPrintable(QString::number(meanDifference(image, blocks(QSize(60, 40))))));
    QCOMPARE(size, QSize(60, 40));
    // The detected format must be the content's, whatever the extension claims.
    QCOMPARE(found, format);
    // The device read must match the path read exactly, pixel for pixel.
    QCOMPARE(fromDevice, image);
    QVERIFY2(exported.isEmpty(), qPrintable(exported));
    QCOMPARE(written.size(), 1);
    // The one written file must be the 48x48 square asked for.
    QCOMPARE(QImage(QDir(settings.folder).filePath(written.first())).size(), QSize(48, 48));
}

void TestPhotoFormats::phonePictures_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("data");
    // The expected picture as it should appear upright, after any turn or mirror that the
    // container asks for.
    QTest::addColumn<QImage>("expected"); // upright

    const QImage photo = blocks(QSize(64, 48));
    const QImage clear = blocks(QSize(64, 48), true);
    // A 16-bit-per-channel copy feeds the encoders' 10-bit modes. That row still compares against
    // the 8-bit photo.
    QImage deep = photo.convertToFormat(QImage::Format_RGBX64);
    // At 256x192 there is room for a 64-pixel thumbnail and for a 2x2 grid of 128x96 tiles.
    const QImage large = blocks(QSize(256, 192));
    for (const Encoder &encoder : encoders()) {
        // The lambda appends a row's own options after the encoder's standard ones.
        const auto encode = [&encoder](const QImage &image, const QStringList &more = {}) {
            return Fixtures::encodeWith(encoder.program, encoder.arguments + more, image,
                                        encoder.suffix);
        };
        QTest::addRow("%s", encoder.name) << encoder.program << encode(photo) << photo;
        QTest::addRow("%s with alpha", encoder.name) << encoder.program << encode(clear) << clear;
        // heif-enc and avifenc take different options for bit depth, thumbnails and grids, so the
        // program name picks them.
        const bool heic = encoder.program == QLatin1String("heif-enc");
        QTest::addRow("%s 10 bits", encoder.name)
                << encoder.program
                << encode(deep,
                          heic ? QStringList {QStringLiteral("-b"), QStringLiteral("10")}
                               : QStringList {QStringLiteral("-d"), QStringLiteral("10")})
                << photo;
        // The encoders keep the EXIF data of a JPEG: heif-enc as it is, with the picture stored
        // as the JPEG stores it; avifenc turns the picture in the container as the orientation
        // says. Either way the container's boxes alone tell how the picture stands.
        QTest::addRow("%s from a jpeg turned by EXIF", encoder.name)
                << encoder.program
                << Fixtures::encodeFileWith(encoder.program, encoder.arguments,
                                            Fixtures::exifJpeg(photo, 6), QStringLiteral("jpg"),
                                            encoder.suffix)
                << (heic ? photo : photo.transformed(QTransform().rotate(90)));
        if (heic) {
            // The expected picture is the large one itself, so the main picture must come back,
            // not the 64-pixel thumbnail.
            QTest::addRow("%s with a thumbnail", encoder.name)
                    << encoder.program
                    << encode(large, {QStringLiteral("-t"), QStringLiteral("64")}) << large;
        } else {
            // The four tiles must be joined back into one 256x192 picture.
            QTest::addRow("%s in a grid of tiles", encoder.name)
                    << encoder.program
                    << encode(large, {QStringLiteral("-g"), QStringLiteral("2x2")}) << large;
            // Turned a quarter anticlockwise by the container, then mirrored.
            QTest::addRow("%s turned", encoder.name)
                    << encoder.program
                    << encode(photo, {QStringLiteral("--irot"), QStringLiteral("1")})
                    << photo.transformed(QTransform().rotate(-90));
            QTest::addRow("%s turned half", encoder.name)
                    << encoder.program
                    << encode(photo, {QStringLiteral("--irot"), QStringLiteral("2")})
                    << photo.transformed(QTransform().rotate(180));
            // The two --imir values give opposite axes: 1 expects a left-to-right mirror, 0 a
            // top-to-bottom one.
            QTest::addRow("%s mirrored left to right", encoder.name)
                    << encoder.program
                    << encode(photo, {QStringLiteral("--imir"), QStringLiteral("1")})
                    << photo.mirrored(true, false);
            QTest::addRow("%s mirrored top to bottom", encoder.name)
                    << encoder.program
                    << encode(photo, {QStringLiteral("--imir"), QStringLiteral("0")})
                    << photo.mirrored(false, true);
            // The expected picture is turned first and then mirrored, in that order.
            QTest::addRow("%s turned and mirrored", encoder.name)
                    << encoder.program
                    << encode(photo,
                              {QStringLiteral("--irot"), QStringLiteral("1"),
                               QStringLiteral("--imir"), QStringLiteral("1")})
                    << photo.transformed(QTransform().rotate(-90)).mirrored(true, false);
        }
    }
}

// The whole picture, upright, with its alpha channel, from the files the encoders make in the
// shapes phones and converters write.
void TestPhotoFormats::phonePictures()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, data);
    QFETCH(QImage, expected);
    SKIP_WITHOUT_ENCODER(program);
    QVERIFY(!data.isEmpty());

    QTemporaryDir dir;
    // The left four characters give "heif" for heif-enc and "avif" for avifenc.
    const QString path = store(dir, QStringLiteral("IMG_1234.") + program.left(4), data);
    QString error;
    const QImage image = ImageFile::read(path, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    QCOMPARE(image.size(), expected.size());
    // The read must leave the device pixel ratio at 1.
    QCOMPARE(image.devicePixelRatio(), 1.0);
    // Only the rows built from the alpha blocks may have an alpha channel. The others come from
    // opaque RGB32.
    QCOMPARE(image.hasAlphaChannel(), expected.hasAlphaChannel());
    const double difference = meanDifference(image, expected);
    QVERIFY2(difference < 6, qPrintable(QString::number(difference)));
    // Both the upright size and the header size must report the turned size, e.g. 48x64 for a
    // quarter turn.
    QCOMPARE(ImageFile::uprightSize(path), expected.size());
    QCOMPARE(ImageFile::headerSize(path), expected.size());

    // A part of it, as the export reads it.
    const QRect part(QPoint(expected.width() / 4, expected.height() / 4), expected.size() / 2);
    ReadOptions options;
    options.clipRect = part;
    // The error string is reused. Only the clipped picture's size and content are checked.
    const QImage clipped = ImageFile::read(path, &error, options);
    QCOMPARE(clipped.size(), part.size());
    QVERIFY(meanDifference(clipped, expected.copy(part)) < 6);
}

void TestPhotoFormats::refused_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("data");

    const QImage photo = blocks(QSize(256, 192));
    for (const Encoder &encoder : encoders()) {
        const QByteArray data
                = Fixtures::encodeWith(encoder.program, encoder.arguments, photo, encoder.suffix);
        // Cutting 10000 bytes at 95% keeps 9500, while 20% keeps only the first 2000.
        for (const int percent : {20, 50, 80, 95, 99})
            QTest::addRow("%s cut at %d %%", encoder.name, percent)
                    << encoder.program << data.left(data.size() * percent / 100);
        // A few hundred bytes that declare more pixels than may be decoded.
        QTest::addRow("%s declaring 20000x16000", encoder.name)
                << encoder.program << Fixtures::withDeclaredSize(data, QSize(20000, 16000));
        // This is 4,000,000 pixels, far fewer than the row above, with one side 400 times the
        // other.
        QTest::addRow("%s declaring 40000x100", encoder.name)
                << encoder.program << Fixtures::withDeclaredSize(data, QSize(40000, 100));
        // libavif scales a picture whose frames differ from the declared size to that size: a
        // whole picture, which is shown as such.
        if (encoder.program == QLatin1String("heif-enc"))
            QTest::addRow("%s declaring the wrong size", encoder.name)
                    << encoder.program << Fixtures::withDeclaredSize(data, QSize(300, 200));
        // AV1 pictures in a file that names only the HEIF structure's brand: libavif reads AVIF
        // files that say they are.
        if (encoder.program == QLatin1String("avifenc")) {
            QByteArray unbranded = data;
            // Byte 3 is the lowest byte of the big-endian 32-bit size of the first box, the ftyp
            // box that opens the file. It holds the whole size when that box is shorter than 256
            // bytes.
            const qsizetype ftypEnd = qsizetype(uchar(data[3]));
            // The loop steps 4 bytes at a time from offset 8, over the major brand, the minor
            // version and the compatible brands. For a 32-byte box it visits 8, 12 and so on up to
            // 28.
            for (qsizetype at = 8; at + 4 <= ftypEnd; at += 4) {
                // Both AVIF brands, for still images and for sequences, become mif1, so only the
                // HEIF structure's brand remains.
                if (unbranded.mid(at, 4) == "avif" || unbranded.mid(at, 4) == "avis")
                    unbranded.replace(at, 4, "mif1");
            }
            QTest::addRow("%s naming only the HEIF brand", encoder.name)
                    << encoder.program << unbranded;
        }
        // avifenc gets a 2x2 grid and heif-enc a 64-pixel thumbnail, so each encoder's file with
        // more than one image is cut.
        const QByteArray tiles = Fixtures::encodeWith(
                encoder.program,
                encoder.arguments
                        + (encoder.program == QLatin1String("avifenc")
                                   ? QStringList {QStringLiteral("-g"), QStringLiteral("2x2")}
                                   : QStringList {QStringLiteral("-t"), QStringLiteral("64")}),
                photo, encoder.suffix);
        // Three quarters of the bytes are kept.
        QTest::addRow("%s with tiles or thumbnail, cut", encoder.name)
                << encoder.program << tiles.left(tiles.size() * 3 / 4);
    }
}

// A file cut short, or declaring a size it does not hold or too large for the limit, gives no
// picture at all, and a reason.
void TestPhotoFormats::refused()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, data);
    SKIP_WITHOUT_ENCODER(program);
    QVERIFY(!data.isEmpty());

    QTemporaryDir dir;
    const QString path = store(dir, QStringLiteral("IMG_1234.") + program.left(4), data);
    QString error;
    const QImage image = ImageFile::read(path, &error);
    // The failure message gives the size of any picture that came back.
    QVERIFY2(image.isNull(),
             qPrintable(QStringLiteral("%1x%2").arg(image.width()).arg(image.height())));
    QVERIFY(!error.isEmpty());
}

void TestPhotoFormats::reducedFirst_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("data");
    // QSize() marks a file with no embedded thumbnail.
    QTest::addColumn<QSize>("thumbnail"); // the size of the embedded one, or empty

    const QImage photo = blocks(QSize(512, 384));
    // The 96-pixel thumbnail keeps 4:3, so it is 96x72.
    QTest::newRow("heic with a thumbnail")
            << "heif-enc"
            << Fixtures::encodeWith(QStringLiteral("heif-enc"),
                                    {QStringLiteral("-q"), QStringLiteral("90"),
                                     QStringLiteral("-t"), QStringLiteral("96")},
                                    photo, QStringLiteral("heic"))
            << QSize(96, 72);
    QTest::newRow("heic without") << "heif-enc"
                                  << Fixtures::encodeWith(
                                             QStringLiteral("heif-enc"),
                                             {QStringLiteral("-q"), QStringLiteral("90")}, photo,
                                             QStringLiteral("heic"))
                                  << QSize();
    // last() is the avifenc entry, so these are its standard arguments.
    QTest::newRow("avif") << "avifenc"
                          << Fixtures::encodeWith(QStringLiteral("avifenc"),
                                                  encoders().last().arguments, photo,
                                                  QStringLiteral("avif"))
                          << QSize();
}

// The reduced read gives the size asked for, from the embedded thumbnail where there is one,
// and looks like the whole picture.
void TestPhotoFormats::reducedFirst()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, data);
    QFETCH(QSize, thumbnail);
    SKIP_WITHOUT_ENCODER(program);
    QVERIFY(!data.isEmpty());

    HeifReader::Header header;
    // Only HEIC bytes are parsed with HeifReader directly. The header must report the thumbnail's
    // size, or an empty size where there is none.
    if (program == QLatin1String("heif-enc")) {
        QVERIFY(HeifReader::header(data, &header, nullptr));
        QCOMPARE(header.thumbnailSize, thumbnail);
        const QImage small = HeifReader::read(data, 1 << 20, true, nullptr);
        // The read is null exactly when the file embeds no thumbnail, and otherwise has the
        // thumbnail's size.
        QCOMPARE(small.isNull(), thumbnail.isEmpty());
        if (!small.isNull())
            QCOMPARE(small.size(), thumbnail);
    }
    QTemporaryDir dir;
    // The file is stored under .HEIC even for the avif row, so the content has to decide the
    // format.
    const QString path = store(dir, QStringLiteral("IMG_0001.HEIC"), data);
    QString error;
    ReadOptions options;
    // 128x96 is a quarter of each side of 512x384, so the ratio is kept.
    options.scaledSize = QSize(128, 96);
    const QImage reduced = ImageFile::read(path, &error, options);
    QVERIFY2(!reduced.isNull(), qPrintable(error));
    // The size must match exactly even where the embedded thumbnail is only 96x72.
    QCOMPARE(reduced.size(), options.scaledSize);
    const QImage whole = ImageFile::read(path, &error);
    QCOMPARE(whole.size(), QSize(512, 384));
    const double difference = meanDifference(
            reduced,
            whole.scaled(options.scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // The limit is 8 rather than 6, because a reduced read, from a thumbnail or a separate
    // scaling, is compared with a smooth scaling of the whole picture.
    QVERIFY2(difference < 8, qPrintable(QString::number(difference)));
}

void TestPhotoFormats::colourProfile_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QColorSpace>("profile");

    // Each encoder gets three profiles, with sRGB among them.
    for (const Encoder &encoder : encoders()) {
        QTest::addRow("%s display p3", encoder.name)
                << encoder.program << encoder.suffix << QColorSpace(QColorSpace::DisplayP3);
        QTest::addRow("%s adobe rgb", encoder.name)
                << encoder.program << encoder.suffix << QColorSpace(QColorSpace::AdobeRgb);
        QTest::addRow("%s srgb", encoder.name)
                << encoder.program << encoder.suffix << QColorSpace(QColorSpace::SRgb);
    }
}

// The colour profile the picture was made in comes with it, so that it is shown and saved in
// the right colours.
void TestPhotoFormats::colourProfile()
{
    QFETCH(QString, program);
    QFETCH(QString, suffix);
    QFETCH(QColorSpace, profile);
    SKIP_WITHOUT_ENCODER(program);

    QImage photo = blocks(QSize(64, 48));
    photo.setColorSpace(profile);
    // find_if always finds an entry, because every row's program comes from encoders().
    const Encoder &encoder = *std::find_if(encoders().cbegin(), encoders().cend(),
                                           [&](const Encoder &e) { return e.program == program; });
    const QByteArray data = Fixtures::encodeWith(program, encoder.arguments, photo, suffix);
    QVERIFY(!data.isEmpty());
    QTemporaryDir dir;
    const QString path = store(dir, QStringLiteral("photo.") + suffix, data);
    QString error;
    const QImage image = ImageFile::read(path, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    // A picture read as sRGB may carry no colour space at all. The other profiles must come back
    // attached.
    QVERIFY(image.colorSpace().isValid() || profile == QColorSpace(QColorSpace::SRgb));
    if (image.colorSpace().isValid()) {
        // Primaries and transfer function are compared, not the whole QColorSpace, so a space
        // rebuilt from the file with the same values passes.
        QCOMPARE(image.colorSpace().primaries(), profile.primaries());
        QCOMPARE(image.colorSpace().transferFunction(), profile.transferFunction());
    }
}

// A colour box whose values no standard defines (a broken or hostile file) does not keep the
// picture from opening: it is taken as sRGB, and reading it leaks nothing.
void TestPhotoFormats::unknownColourBox()
{
    SKIP_WITHOUT_ENCODER(QStringLiteral("heif-enc"));
    QImage photo = blocks(QSize(64, 48));
    // Display P3 is set so that the encoded file carries the colour box that is altered below.
    photo.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    QByteArray data = Fixtures::encodeWith(QStringLiteral("heif-enc"), encoders().first().arguments,
                                           photo, QStringLiteral("heic"));
    // The ICC profile's box read as an nclx one: its first bytes, the profile's length, give
    // primaries and a transfer that mean nothing.
    const qsizetype box = data.indexOf("colrprof");
    // indexOf returns -1 when the text is absent, so this checks that the box was found past the
    // start of the data.
    QVERIFY(box > 0);
    // Skipping the four bytes of "colr", this overwrites "prof" with "nclx".
    data.replace(box + 4, 4, "nclx");
    QTemporaryDir dir;
    const QString path = store(dir, QStringLiteral("IMG_0001.heic"), data);
    QString error;
    const QImage image = ImageFile::read(path, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    QCOMPARE(image.size(), photo.size());
    // The picture opens at full size but with no colour space attached.
    QVERIFY(!image.colorSpace().isValid());
}

void TestPhotoFormats::loader_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("format");

    const QImage photo = blocks(QSize(512, 384));
    // A 128-pixel thumbnail of 512x384 is 128x96, the same size as the reduced picture the loader
    // asks for.
    const QStringList thumbnail {QStringLiteral("-q"), QStringLiteral("90"), QStringLiteral("-t"),
                                 QStringLiteral("128")};
    const QByteArray heic = Fixtures::encodeWith(QStringLiteral("heif-enc"), thumbnail, photo,
                                                 QStringLiteral("heic"));
    QTest::newRow("heic") << "heif-enc"
                          << "IMG_0001.HEIC" << heic << QByteArray("heic");
    // The same bytes are used under a JPEG name, so the loader must follow the content.
    QTest::newRow("heic named .jpg") << "heif-enc"
                                     << "IMG_0001.jpg" << heic << QByteArray("heic");
    QTest::newRow("avif") << "avifenc"
                          << "photo.avif"
                          << Fixtures::encodeWith(QStringLiteral("avifenc"),
                                                  encoders().last().arguments, photo,
                                                  QStringLiteral("avif"))
                          << QByteArray("avif");
    // The webp row has no program, so it always runs.
    QTest::newRow("webp named .jpg")
            << QString() << "w.jpg" << Fixtures::encode(photo, "webp", 90) << QByteArray("webp");
}

// The window's loader shows a reduced picture first and then the whole one, decoded ahead of a
// step or not, with the format the content is in.
void TestPhotoFormats::loader()
{
    QFETCH(QString, program);
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, format);
    if (!program.isEmpty())
        SKIP_WITHOUT_ENCODER(program);
    QVERIFY(!data.isEmpty());

    QTemporaryDir dir;
    const QString path = store(dir, name, data);
    QByteArray found;
    // The header size and format found here are what load receives below.
    const QSize size = ImageFile::headerSize(path, nullptr, &found);
    QCOMPARE(size, QSize(512, 384));
    QCOMPARE(found, format);
    // A whole read serves as the reference for both passes.
    const QImage whole = ImageFile::read(path);
    QVERIFY(!whole.isNull());

    // Each pass uses a new loader with new spies, so the signal counts start from zero.
    for (const bool ahead : {false, true}) {
        PictureLoader loader;
        QSignalSpy reduced(&loader, &PictureLoader::sigReduced);
        QSignalSpy decoded(&loader, &PictureLoader::sigDecoded);
        if (ahead) {
            loader.decodeAhead(path, QSize(128, 96));
            // The test waits up to 30 seconds for the ahead decode to finish before load is
            // called.
            QTRY_VERIFY_WITH_TIMEOUT(!loader.isBusy(), 30000);
        }
        const PictureDecode decode = loader.load(path, size, found, QSize(128, 96));
        // The test waits until exactly one decoded signal has come.
        QTRY_COMPARE_WITH_TIMEOUT(decoded.size(), 1, 30000);
        // At least one reduced signal must come before or with the decoded one.
        QVERIFY(reduced.size() >= 1);
        QVERIFY(!decode.failed());
        // The reduced picture must have the exact size asked for, whether or not it was decoded
        // ahead.
        QCOMPARE(decode.reduced().size(), QSize(128, 96));
        const double difference = meanDifference(
                decode.reduced(),
                whole.scaled(QSize(128, 96), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QVERIFY2(difference < 8, qPrintable(QString::number(difference)));
        // Both pictures are converted to RGB32 so that only pixel values are compared, not
        // formats.
        QCOMPARE(decode.picture().convertToFormat(QImage::Format_RGB32),
                 whole.convertToFormat(QImage::Format_RGB32));
    }
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestPhotoFormats)
#include "tst_photoformats.moc"
