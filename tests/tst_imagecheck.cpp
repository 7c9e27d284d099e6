// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"
#include "imagecheck.h"
#include "imagefile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Registers Extent with the meta-type system, which QTest::addColumn needs for a column of that
// type.
Q_DECLARE_METATYPE(ImageCheck::Extent)

namespace {
// A JPEG scan header for one component, whole spectrum.
const QByteArray sos = QByteArray::fromHex("ffda0008010100003f00");
const QByteArray soi = QByteArray::fromHex("ffd8");
const QByteArray eoi = QByteArray::fromHex("ffd9");
const QByteArray app0 = QByteArray::fromHex("ffe000064a464946");

// Writes the value's four bytes lowest first, going through quint32 so a negative value comes out
// in two's complement: -15 gives F1 FF FF FF.
QByteArray littleEndian32(qint32 value)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out.append(char((quint32(value) >> (8 * i)) & 0xFF));
    return out;
}
// A BMP of two colours, four pixels wide, whose rows are run-length coded.
QByteArray runLengthBmp(int bitsPerPixel, const QByteArray &runs)
{
    // Two rows for the 8-bit runs and three for the 4-bit ones, matching what the runs passed in
    // by bmpExtent_data cover.
    const int rows = bitsPerPixel == 8 ? 2 : 3;
    const QByteArray palette = QByteArray::fromHex("0000ff00ff000000");
    // The 40-byte info header holds its own size, a width of 4 and the row count, then a two-byte
    // field and the bit depth. The compression follows, 1 for 8 bits and 2 for 4 bits, then twelve
    // zero bytes and a colour count of 2 matching the palette's two four-byte entries.
    QByteArray info = littleEndian32(40) + littleEndian32(4) + littleEndian32(rows);
    info += QByteArray::fromHex("0100") + char(bitsPerPixel) + '\0';
    info += littleEndian32(bitsPerPixel == 8 ? 1 : 2) + QByteArray(12, '\0') + littleEndian32(2)
            + littleEndian32(0);
    // The rows start after the 14-byte file header built below, the 40-byte info and the 8-byte
    // palette, at 62; the size field written next also counts the runs.
    const int offset = 14 + info.size() + palette.size();
    return "BM" + littleEndian32(offset + runs.size()) + littleEndian32(0) + littleEndian32(offset)
            + info + palette + runs;
}
// The checks walk a plain buffer's bytes where they are and read any other device in chunks:
// each check is tried both ways.
class ChunkedDevice : public QBuffer
{
public:
    using QBuffer::QBuffer;
};

// Returns a plain QBuffer and a ChunkedDevice over the same bytes, both opened read-only, so each
// check goes down both of its read paths. The caller's data must outlive the returned buffers.
QList<std::shared_ptr<QBuffer>> bothDevices(QByteArray *data)
{
    QList<std::shared_ptr<QBuffer>> devices {std::make_shared<QBuffer>(data),
                                             std::make_shared<ChunkedDevice>(data)};
    for (const auto &device : devices)
        device->open(QIODevice::ReadOnly);
    return devices;
}
} // namespace

// Tests the format checks in ImageCheck on hand-built and encoded files, and ImageFile::read
// refusing files that are cut short or hold too many scans.
class TestImageCheck : public QObject
{
    Q_OBJECT

private slots:
    void jpegLayout_data();
    void jpegLayout();
    void jpegCountStopsPastLimit();
    void jpegFromEncoder_data();
    void jpegFromEncoder();
    void manyScans_data();
    void manyScans();
    void gifExtent_data();
    void gifExtent();
    void bmpExtent_data();
    void bmpExtent();
    void xbmExtent_data();
    void xbmExtent();
    void seeds_data();
    void seeds();
};

// Each row gives whether the bytes start like a JPEG, whether an end marker was reached, and how
// many scans were counted. The rows pin down that stuffed zeros, restart markers and fill bytes
// after 0xFF do not end a scan's data. Segments are skipped by their length, so markers inside
// them count for nothing, and nothing past the first end marker is read.
void TestImageCheck::jpegLayout_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("startsLikeJpeg");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<int>("scans");

    // Four data bytes with no 0xFF among them, so none can be taken for a marker.
    const QByteArray data = QByteArray::fromHex("12345678");
    QTest::newRow("one scan") << soi + app0 + sos + data + eoi << true << true << 1;
    QTest::newRow("stuffed zero bytes in the data")
            << soi + sos + QByteArray::fromHex("12ff0034ff00") + eoi << true << true << 1;
    QTest::newRow("restart markers in the data")
            << soi + sos + QByteArray::fromHex("12ffd034ffd756") + eoi << true << true << 1;
    QTest::newRow("fill bytes before a marker")
            << soi + sos + data + QByteArray::fromHex("ffffffd9") << true << true << 1;
    QTest::newRow("two scans with a table between")
            << soi + sos + data + QByteArray::fromHex("ffc4000500000000") + sos + data + eoi << true
            << true << 2;
    QTest::newRow("scan and end markers inside a segment")
            << soi + QByteArray::fromHex("ffe10006ffdaffd9") + sos + data + eoi << true << true
            << 1;
    QTest::newRow("stray bytes between segments")
            << soi + QByteArray::fromHex("010203") + app0 + sos + data + eoi << true << true << 1;
    QTest::newRow("what follows the end is not looked at")
            << soi + sos + data + eoi + sos + data + eoi << true << true << 1;
    QTest::newRow("cut in the data") << soi + sos + data << true << false << 1;
    // A scan is counted at its marker, before its header is read, so a header cut short still
    // counts one.
    QTest::newRow("cut in a scan header") << soi + sos.left(6) << true << false << 1;
    QTest::newRow("cut in a segment") << soi + app0.left(5) << true << false << 0;
    // Found by the fuzzer: the frame's length runs past the end of the file.
    QTest::newRow("cut in a frame header")
            << soi + QByteArray::fromHex("ffc2001108ffd9") << true << false << 0;
    QTest::newRow("cut in a marker") << soi + QByteArray::fromHex("ff") << true << false << 0;
    QTest::newRow("start of image alone") << soi << true << false << 0;
    QTest::newRow("PNG") << QByteArray("\x89PNG\r\n\x1a\n") << false << false << 0;
    // Empty input is not taken as a JPEG and counts nothing.
    QTest::newRow("empty") << QByteArray() << false << false << 0;
}

void TestImageCheck::jpegLayout()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, startsLikeJpeg);
    QFETCH(bool, ended);
    QFETCH(int, scans);

    for (const auto &buffer : bothDevices(&data)) {
        // Starting mid-buffer must not change the result, so the check reads from the start of the
        // device and is expected to hand back the position it was given.
        buffer->seek(data.size() / 2);
        const ImageCheck::JpegLayout layout = ImageCheck::jpegLayout(buffer.get());
        QCOMPARE(layout.startsLikeJpeg, startsLikeJpeg);
        QCOMPARE(layout.ended, ended);
        QCOMPARE(layout.scans, scans);
        QCOMPARE(buffer->pos(), data.size() / 2);
    }
}

void TestImageCheck::jpegCountStopsPastLimit()
{
    QByteArray data = Fixtures::manyScanJpeg(40);
    QBuffer buffer(&data);
    QVERIFY(buffer.open(QIODevice::ReadOnly));

    // With a limit of 12, counting stops at the 13th scan, one past the limit, before the end is
    // reached; a count above the limit shows the file holds more scans than allowed.
    const ImageCheck::JpegLayout cut = ImageCheck::jpegLayout(&buffer, 12);
    QCOMPARE(cut.scans, 13);
    QVERIFY(!cut.ended);

    // The same buffer is read again from where the first call left it, and a limit equal to the
    // count lets the walk reach the end.
    const ImageCheck::JpegLayout whole = ImageCheck::jpegLayout(&buffer, 40);
    QCOMPARE(whole.scans, 40);
    QVERIFY(whole.ended);
}

void TestImageCheck::jpegFromEncoder_data()
{
    QTest::addColumn<QByteArray>("data");
    const QImage photo = Fixtures::photo(QSize(300, 200));
    // Real encoder output in baseline and progressive layouts, for agreement with the independent
    // scan count in Fixtures.
    QTest::newRow("baseline") << Fixtures::encode(photo, "jpeg", 90);
    QTest::newRow("progressive") << Fixtures::encode(photo, "jpeg", 90, true);
    // Far larger than one read of the check, so that markers and segments straddle reads.
    QTest::newRow("progressive, over a megabyte")
            << Fixtures::encode(Fixtures::photo(QSize(1600, 1200), 3), "jpeg", 100, true);
    QTest::newRow("progressive grey")
            << Fixtures::encode(photo.convertToFormat(QImage::Format_Grayscale8), "jpeg", 90, true);
}

void TestImageCheck::jpegFromEncoder()
{
    QFETCH(QByteArray, data);
    for (const auto &buffer : bothDevices(&data)) {
        const ImageCheck::JpegLayout layout = ImageCheck::jpegLayout(buffer.get());
        QVERIFY(layout.ended);
        QCOMPARE(layout.scans, Fixtures::countJpegScans(data));
        // A limit one below the true count must stop the walk before the end marker; for a
        // single-scan baseline file that is a limit of 0.
        QVERIFY(!ImageCheck::jpegLayout(buffer.get(), layout.scans - 1).ended);
    }
}

// maxJpegScans is the most scans ImageFile::read accepts: one more and it returns a null image
// with a non-empty error.
void TestImageCheck::manyScans_data()
{
    QTest::addColumn<int>("scans");
    QTest::addColumn<bool>("readable");
    QTest::newRow("at the limit") << ImageCheck::maxJpegScans << true;
    QTest::newRow("one past the limit") << ImageCheck::maxJpegScans + 1 << false;
    QTest::newRow("ten times the limit") << 10 * ImageCheck::maxJpegScans << false;
}

void TestImageCheck::manyScans()
{
    QFETCH(int, scans);
    QFETCH(bool, readable);
    QByteArray data = Fixtures::manyScanJpeg(scans);
    // Confirms the fixture holds the number of scans asked for, counted without ImageCheck.
    QCOMPARE(Fixtures::countJpegScans(data), scans);
    QBuffer buffer(&data);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QString error;
    const QImage image = ImageFile::read(&buffer, &error);
    QCOMPARE(!image.isNull(), readable);
    QCOMPARE(error.isEmpty(), readable);
}

void TestImageCheck::gifExtent_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<ImageCheck::Extent>("extent");

    using ImageCheck::Extent;
    const QByteArray gif = Fixtures::gif(Fixtures::photo(QSize(24, 16)));
    // The signature, the screen descriptor and a table of 256 colours come before the frame.
    const int frame = 6 + 7 + 3 * 256;
    const QByteArray control = QByteArray::fromHex("21f9040100000000");
    QTest::newRow("whole") << gif << Extent::Whole;
    // The trailer byte is optional: a file missing only its last byte is still Whole, while losing
    // one more byte of the frame's data makes it Cut.
    QTest::newRow("without the trailer") << gif.chopped(1) << Extent::Whole;
    QTest::newRow("without the end of the frame's data") << gif.chopped(2) << Extent::Cut;
    QTest::newRow("cut in the frame's data") << gif.left(frame + 40) << Extent::Cut;
    QTest::newRow("cut in the frame's header") << gif.left(frame + 5) << Extent::Cut;
    QTest::newRow("cut in the colour table") << gif.left(100) << Extent::Cut;
    QTest::newRow("signature alone") << gif.left(6) << Extent::Cut;
    QTest::newRow("an extension before the frame")
            << gif.left(frame) + control + gif.mid(frame) << Extent::Whole;
    QTest::newRow("cut in an extension") << gif.left(frame) + control.left(5) << Extent::Cut;
    // A trailer with no frame before it, or a wrong signature, yields Unknown rather than Cut.
    QTest::newRow("trailer before any frame") << gif.left(frame) + ";" << Extent::Unknown;
    QTest::newRow("not a GIF") << QByteArray("GIF90a") + gif.mid(6) << Extent::Unknown;
}

void TestImageCheck::gifExtent()
{
    QFETCH(QByteArray, data);
    QFETCH(ImageCheck::Extent, extent);
    for (const auto &buffer : bothDevices(&data)) {
        QCOMPARE(ImageCheck::gifExtent(buffer.get()), extent);
        // Unlike jpegLayout, these checks start at position 0 and must leave the device there.
        QCOMPARE(buffer->pos(), 0);
    }
}

void TestImageCheck::bmpExtent_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<ImageCheck::Extent>("extent");

    using ImageCheck::Extent;
    const QImage photo = Fixtures::photo(QSize(23, 15));
    const QByteArray rgb = Fixtures::encode(photo.convertToFormat(QImage::Format_RGB32), "bmp");
    const QByteArray indexed
            = Fixtures::encode(photo.convertToFormat(QImage::Format_Indexed8), "bmp");
    const QByteArray mono = Fixtures::encode(photo.convertToFormat(QImage::Format_Mono), "bmp");
    QByteArray topDown = rgb;
    // Offset 22 holds the height, after the 14-byte file header, the 4-byte header size and the
    // 4-byte width; -15 turns the 15 rows to top-down order.
    topDown.replace(22, 4, littleEndian32(-15));
    QByteArray jpegInside = indexed;
    // Offset 30 is the compression field, and 4 there marks JPEG data inside the BMP, whose extent
    // the check leaves Unknown.
    jpegInside.replace(30, 4, littleEndian32(4));
    // 4x2 pixels in two colours: a run of four, end of row, a literal run of four, end code.
    const QByteArray runLength8 = runLengthBmp(8, QByteArray::fromHex("040100000004010001000001"));
    // 4x3 pixels: a run, end of row, a jump down a row, a literal run of three, end of row.
    const QByteArray runLength4
            = runLengthBmp(4, QByteArray::fromHex("04110000000200010003120000000001"));
    // What the fuzzer found: a 30-byte file that Qt read as 8960x25088 pixels, all blank.
    const QByteArray noRows = QByteArray::fromBase64("Qk1+AAA+AAAoAFQtABgAAAAAACMAYgEAAQAAAABc");
    QByteArray farOffset = rgb;
    // Offset 10 says where the rows start; pushed to 100, the rows would run past the end of the
    // file, so it reads as Cut.
    farOffset.replace(10, 4, littleEndian32(100));
    // OS/2 1.x: a 12-byte header with 16-bit sizes; 2x2 pixels of 24 bits in rows of 8 bytes.
    const QByteArray os2 = QByteArray::fromHex("424d2a000000000000001a0000000c000000020002000100"
                                               "1800")
            + QByteArray(16, '\x7f');

    QTest::newRow("24 bits") << rgb << Extent::Whole;
    QTest::newRow("24 bits, one byte short") << rgb.chopped(1) << Extent::Cut;
    // A 23-pixel row of 24 bits takes 69 bytes, padded to 72, so chopping 72 removes exactly one
    // row.
    QTest::newRow("24 bits, a row short") << rgb.chopped(72) << Extent::Cut;
    QTest::newRow("24 bits with bytes after the rows") << rgb + "tail" << Extent::Whole;
    QTest::newRow("top-down rows") << topDown << Extent::Whole;
    QTest::newRow("top-down rows, cut") << topDown.chopped(3) << Extent::Cut;
    QTest::newRow("8 bits") << indexed << Extent::Whole;
    QTest::newRow("8 bits, cut") << indexed.chopped(1) << Extent::Cut;
    QTest::newRow("1 bit") << mono << Extent::Whole;
    QTest::newRow("1 bit, cut") << mono.chopped(1) << Extent::Cut;
    QTest::newRow("rows start later than the file allows") << farOffset << Extent::Cut;
    // The OS/2 file is 26 header bytes and two rows of 8; losing one byte of the second row makes
    // it Cut.
    QTest::newRow("OS/2 header") << os2 << Extent::Whole;
    QTest::newRow("OS/2 header, cut") << os2.chopped(1) << Extent::Cut;
    QTest::newRow("8-bit runs") << runLength8 << Extent::Whole;
    // Dropping the last two bytes removes the end code, and dropping four cuts into the literal
    // run; either leaves the rows Cut.
    QTest::newRow("8-bit runs without the end code") << runLength8.chopped(2) << Extent::Cut;
    QTest::newRow("8-bit runs cut in a literal run") << runLength8.chopped(4) << Extent::Cut;
    QTest::newRow("4-bit runs") << runLength4 << Extent::Whole;
    QTest::newRow("4-bit runs cut in a jump") << runLength4.chopped(9) << Extent::Cut;
    QTest::newRow("unknown header size read as OS/2, no rows") << noRows << Extent::Cut;
    QTest::newRow("JPEG inside") << jpegInside << Extent::Unknown;
    // Swapped signature bytes and a header cut at 20 bytes are not recognised at all, so they give
    // Unknown.
    QTest::newRow("not a BMP") << QByteArray("MB") + rgb.mid(2) << Extent::Unknown;
    QTest::newRow("header cut") << rgb.left(20) << Extent::Unknown;
}

void TestImageCheck::bmpExtent()
{
    QFETCH(QByteArray, data);
    QFETCH(ImageCheck::Extent, extent);
    for (const auto &device : bothDevices(&data))
        QCOMPARE(ImageCheck::bmpExtent(device.get()), extent);
    // A fresh buffer for the loader, which is held to an outcome only when the check could decide:
    // Cut must load as null and Whole must load.
    QBuffer buffer(&data);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // The loader refuses what is cut and reads what is whole.
    if (extent != ImageCheck::Extent::Unknown)
        QCOMPARE(ImageFile::read(&buffer).isNull(), extent == ImageCheck::Extent::Cut);
}

void TestImageCheck::xbmExtent_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<ImageCheck::Extent>("extent");

    using ImageCheck::Extent;
    const QSize size(19, 7); // three bytes a row
    const QByteArray xbm
            = Fixtures::encode(Fixtures::photo(size).convertToFormat(QImage::Format_Mono), "xbm");
    // The offset of the last "0x" literal: keeping it plus four characters keeps that byte and
    // drops the closing brace, while cutting there drops the byte itself.
    const qsizetype lastByte = xbm.lastIndexOf("0x");
    QTest::newRow("whole") << xbm << size << Extent::Whole;
    QTest::newRow("without the closing brace") << xbm.left(lastByte + 4) << size << Extent::Whole;
    QTest::newRow("last byte missing") << xbm.left(lastByte) << size << Extent::Cut;
    // A height of 8 asks for 8 * 3 = 24 bytes against the 21 written, so the same file reads as
    // Cut. The empty QSize below passes -1 for both sides and gives Unknown.
    QTest::newRow("a row missing") << xbm << QSize(19, 8) << Extent::Cut;
    QTest::newRow("no size") << xbm << QSize() << Extent::Unknown;
}

void TestImageCheck::xbmExtent()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    QFETCH(ImageCheck::Extent, extent);
    for (const auto &buffer : bothDevices(&data))
        QCOMPARE(ImageCheck::xbmExtent(buffer.get(), size.width(), size.height()), extent);
}

// The fuzzer's seeds: one small whole file of each kind Zavrix reads.
void TestImageCheck::seeds_data()
{
    QTest::addColumn<QString>("path");
    // The ZAVRIX_CORPUS macro names the directory. There is one row per file, named after it, and
    // an empty corpus fails in the data slot itself.
    const QDir corpus(QStringLiteral(ZAVRIX_CORPUS));
    const QStringList names = corpus.entryList(QDir::Files);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

// Each seed of a readable format reads whole, from its file and from memory, and each cut short
// is refused; the others are refused whole.
void TestImageCheck::seeds()
{
    QFETCH(QString, path);
    QByteArray data = Fixtures::readFile(path);
    QVERIFY(!data.isEmpty());

    QString error;
    const QImage image = ImageFile::read(path, &error);
    // Formats whose cut files cannot be told from whole ones are not read at all.
    if (!ImageFile::readableFormats().contains(QString::fromLatin1(QImageReader(path).format()))) {
        QVERIFY(image.isNull());
        QVERIFY(!error.isEmpty());
        return;
    }
    QVERIFY2(!image.isNull(), qPrintable(error));
    QBuffer buffer(&data);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // The same bytes read from memory must give an image of the same size as the file read from
    // disk.
    QCOMPARE(ImageFile::read(&buffer).size(), image.size());

    QTemporaryDir dir;
    // The cut copy keeps the seed's file name, suffix included, in a fresh directory, and holds
    // the first 60 percent of the bytes: 1000 bytes become 600.
    const QString cutPath = dir.filePath(QFileInfo(path).fileName());
    QVERIFY(Fixtures::writeFile(cutPath, data.left(data.size() * 6 / 10)));
    // The cut file must load as null and report an error.
    QVERIFY(ImageFile::read(cutPath, &error).isNull());
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(TestImageCheck)
#include "tst_imagecheck.moc"
