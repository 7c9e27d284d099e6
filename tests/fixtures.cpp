// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

#include <sys/stat.h>

#include <cstdlib>

namespace Fixtures {

namespace {
void appendLittle16(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void appendBig32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// A PNG or MNG chunk: length, type, data, CRC over type and data.
QByteArray chunk(const char *type, const QByteArray &data)
{
    QByteArray out;
    appendBig32(out, quint32(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    out += body;
    appendBig32(out,
                quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()),
                              uInt(body.size()))));
    return out;
}

QByteArray pngHeader(const QSize &size, int colourType)
{
    QByteArray header;
    appendBig32(header, quint32(size.width()));
    appendBig32(header, quint32(size.height()));
    header.append(char(8)); // bits per sample
    header.append(char(colourType));
    header.append(QByteArray(3, '\0')); // deflate, adaptive filtering, no interlace
    return header;
}

const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

// Raw deflate of `count` zero bytes. With `last`, the data ends the stream; without, it ends
// in a full flush, so that the bytes can be repeated and each copy decodes on its own.
QByteArray deflateZeros(qint64 count, bool last)
{
    z_stream stream {};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    const QByteArray zeros(count, '\0');
    QByteArray out(int(deflateBound(&stream, uLong(count))) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
    stream.avail_in = uInt(count);
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
    out.truncate(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}
} // namespace

QImage photo(const QSize &size, int seed)
{
    QImage image(size, QImage::Format_ARGB32);
    QRandomGenerator random(quint32(seed) + 1);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int noise = int(random.bounded(24));
            line[x] = qRgba((x * 255 / qMax(1, size.width() - 1) + noise + seed * 40) & 0xFF,
                            (y * 255 / qMax(1, size.height() - 1) + noise) & 0xFF,
                            ((x ^ y) * 3 + seed * 90) & 0xFF, 255);
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(250, 240, 20));
    painter.drawEllipse(QRectF(size.width() * 0.2, size.height() * 0.2, size.width() * 0.4,
                               size.height() * 0.5));
    return image;
}

QByteArray encode(const QImage &image, const char *format, int quality, bool progressive)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        qFatal("Cannot encode %s: %s", format, qPrintable(writer.errorString()));
    return data;
}

QByteArray gif(const QImage &image)
{
    const QImage indexed
            = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QByteArray out("GIF89a");
    appendLittle16(out, indexed.width());
    appendLittle16(out, indexed.height());
    out.append(char(0xF7)); // a global table of 256 colours, 8 bits per primary
    out.append(char(0));    // background colour
    out.append(char(0));    // square pixels
    QList<QRgb> table = indexed.colorTable();
    table.resize(256, qRgb(0, 0, 0));
    for (const QRgb colour : std::as_const(table)) {
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }
    out.append(char(0x2C));
    appendLittle16(out, 0);
    appendLittle16(out, 0);
    appendLittle16(out, indexed.width());
    appendLittle16(out, indexed.height());
    out.append(char(0)); // no local colour table, not interlaced
    out.append(char(8)); // LZW minimum code size

    // LZW without compression: every pixel is a literal 9-bit code, and a clear code comes
    // often enough that the decoder's table never grows into 10-bit codes.
    constexpr int clear = 256, end = 257;
    QByteArray codes;
    quint32 bits = 0;
    int bitCount = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << bitCount;
        bitCount += 9;
        while (bitCount >= 8) {
            codes.append(char(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    int sinceClear = 0;
    put(clear);
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            if (sinceClear == 250) {
                put(clear);
                sinceClear = 0;
            }
            put(line[x]);
            ++sinceClear;
        }
    }
    put(end);
    if (bitCount > 0)
        codes.append(char(bits & 0xFF));
    for (int at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out.append(char(block.size()));
        out += block;
    }
    out.append(char(0));    // end of the frame's data
    out.append(char(0x3B)); // trailer
    return out;
}

QByteArray tga(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The image ID field is not empty: a header starting with two zero bytes reads as an icon
    // file, and Qt would not try the TGA reader on a file without the suffix.
    const QByteArray id("zavrix");
    QByteArray out(12, '\0');
    out[0] = char(id.size());
    out[2] = 2; // uncompressed true colour
    appendLittle16(out, rgb.width());
    appendLittle16(out, rgb.height());
    out.append(char(24));
    out.append(char(0x20)); // first row at the top
    out.append(id);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
        }
    }
    // Qt reads only TGA 2.0 files, which end in this footer: no extension, no developer area.
    out.append(QByteArray(8, '\0'));
    out.append("TRUEVISION-XFILE.", 18);
    return out;
}

QByteArray mng(const QImage &image)
{
    QByteArray header;
    for (const quint32 value :
         {quint32(image.width()), quint32(image.height()), 1u, 0u, 0u, 0u, 1u})
        appendBig32(header, value);
    // A one-frame MNG: the signature, the header, a whole PNG's chunks, the end.
    const QByteArray png = encode(image, "png");
    return QByteArray("\x8aMNG\r\n\x1a\n", 8) + chunk("MHDR", header) + png.mid(8)
            + chunk("MEND", QByteArray());
}

QByteArray pngDeclaring(const QSize &size)
{
    const QByteArray rows(4 * (1 + 4 * qMin(size.width(), 64)), '\0');
    return pngSignature + chunk("IHDR", pngHeader(size, 6)) + chunk("IDAT", qCompress(rows).mid(4))
            + chunk("IEND", QByteArray());
}

QByteArray pngBomb(const QSize &size)
{
    const qint64 total = qint64(size.height()) * (1 + qint64(size.width()) * 4);
    constexpr qint64 piece = 1 << 20;
    const QByteArray repeated = deflateZeros(piece, false);
    QByteArray stream("\x78\xDA", 2);
    stream.reserve(int(total / piece * repeated.size() + 1024));
    for (qint64 i = 0; i < total / piece; ++i)
        stream += repeated;
    stream += deflateZeros(total % piece, true);
    // Adler-32 of zeros: the first sum stays 1, the second adds 1 per byte.
    appendBig32(stream, quint32((total % 65521) << 16 | 1));
    return pngSignature + chunk("IHDR", pngHeader(size, 6)) + chunk("IDAT", stream)
            + chunk("IEND", QByteArray());
}

QByteArray manyScanJpeg(int scans)
{
    // The last scan, repeated: an encoder's mistake or a crafted file, each copy a full pass.
    const QByteArray jpeg = encode(photo(QSize(64, 48)), "jpeg", 75, true);
    const qsizetype lastScan = jpeg.lastIndexOf("\xFF\xDA");
    const qsizetype end = jpeg.lastIndexOf("\xFF\xD9");
    const QByteArray repeated = jpeg.mid(lastScan, end - lastScan);
    QByteArray out = jpeg.left(end);
    for (int copies = scans - countJpegScans(jpeg); copies > 0; --copies)
        out += repeated;
    return out + "\xFF\xD9";
}

QByteArray pnmText(const QImage &image, int kind)
{
    QByteArray out = QByteArray("P") + QByteArray::number(kind) + '\n'
            + QByteArray::number(image.width()) + ' ' + QByteArray::number(image.height()) + '\n';
    if (kind != 1)
        out += "255\n";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (kind == 1)
                out += qGray(pixel) < 128 ? "1 " : "0 ";
            else if (kind == 2)
                out += QByteArray::number(qGray(pixel)) + ' ';
            else
                out += QByteArray::number(qRed(pixel)) + ' ' + QByteArray::number(qGreen(pixel))
                        + ' ' + QByteArray::number(qBlue(pixel)) + ' ';
        }
        out += '\n';
    }
    return out;
}

QByteArray exifJpeg(const QImage &image, int orientation, int type, bool bigEndian)
{
    const auto number = [bigEndian](QByteArray &out, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
            out.append(char((value >> shift) & 0xFF));
        }
    };
    QByteArray tiff(bigEndian ? "MM" : "II");
    number(tiff, 42, 2);
    number(tiff, 8, 4); // the first IFD follows the header
    number(tiff, 1, 2); // one entry
    number(tiff, 0x0112, 2);
    number(tiff, quint32(type), 2);
    number(tiff, 1, 4);
    // The value sits left-aligned in the four bytes of the entry.
    const int size = type == 1 ? 1 : type == 3 ? 2 : 4;
    QByteArray value;
    number(value, quint32(orientation), size);
    tiff += value + QByteArray(4 - size, '\0');
    number(tiff, 0, 4); // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char((payload.size() + 2) >> 8));
    app1.append(char((payload.size() + 2) & 0xFF));
    QByteArray jpeg = encode(image, "jpeg", 100);
    jpeg.insert(2, app1 + payload); // right after the start-of-image marker
    return jpeg;
}

QByteArray jpegDeclaring(const QSize &size, int scanBytes)
{
    QByteArray jpeg = encode(photo(QSize(64, 48)), "jpeg", 90);
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    jpeg[frame + 5] = char(size.height() >> 8);
    jpeg[frame + 6] = char(size.height() & 0xFF);
    jpeg[frame + 7] = char(size.width() >> 8);
    jpeg[frame + 8] = char(size.width() & 0xFF);
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    const int header = (uchar(jpeg[scan + 2]) << 8) | uchar(jpeg[scan + 3]);
    return jpeg.left(scan + 2 + header + scanBytes) + "\xFF\xD9";
}

QByteArray flatJpeg(const QSize &size, int components)
{
    const auto segment = [](int marker, const QByteArray &body) {
        QByteArray out;
        out.append(char(0xFF));
        out.append(char(marker));
        out.append(char((body.size() + 2) >> 8));
        out.append(char((body.size() + 2) & 0xFF));
        return out + body;
    };
    QByteArray quantisation(1, '\0');
    quantisation += QByteArray(64, '\1');
    QByteArray frame;
    frame.append(char(8));
    frame.append(char(size.height() >> 8));
    frame.append(char(size.height() & 0xFF));
    frame.append(char(size.width() >> 8));
    frame.append(char(size.width() & 0xFF));
    frame.append(char(components));
    for (int id = 1; id <= components; ++id) {
        frame.append(char(id));
        frame.append("\x11\x00", 2); // 1x1 sampling, table 0
    }
    // One code of one bit in each table: DC category 0, AC end-of-block.
    QByteArray codeLengths(16, '\0');
    codeLengths[0] = 1;
    const QByteArray dc = QByteArray(1, '\x00') + codeLengths + QByteArray(1, '\0');
    const QByteArray ac = QByteArray(1, '\x10') + codeLengths + QByteArray(1, '\0');
    const qint64 blocks = qint64((size.width() + 7) / 8) * ((size.height() + 7) / 8);
    QByteArray out = QByteArray("\xFF\xD8", 2) + segment(0xDB, quantisation) + segment(0xC0, frame)
            + segment(0xC4, dc) + segment(0xC4, ac);
    for (int id = 1; id <= components; ++id) {
        QByteArray scan(1, '\x01');
        scan.append(char(id));
        scan.append("\x00\x00\x3F\x00", 4);
        out += segment(0xDA, scan) + QByteArray((blocks * 2 + 7) / 8, '\0');
    }
    return out + QByteArray("\xFF\xD9", 2);
}

QByteArray icnsCut(int elementBytes)
{
    QByteArray element("it32");
    appendBig32(element, quint32(elementBytes));
    element += QByteArray(qMax(0, elementBytes - 8), '\x11');
    QByteArray out("icns");
    appendBig32(out, quint32(8 + element.size()));
    return out + element;
}

QByteArray tgaDeclaring(const QSize &size)
{
    QByteArray out(12, '\0');
    out[2] = 2; // uncompressed true colour
    appendLittle16(out, size.width());
    appendLittle16(out, size.height());
    out.append(char(24));
    out.append(char(0x20));
    out.append(QByteArray(8, '\0'));
    out.append("TRUEVISION-XFILE.", 18);
    return out;
}

QByteArray animatedWebp(const QSize &canvas)
{
    const auto little = [](QByteArray &out, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(char((value >> (8 * i)) & 0xFF));
    };
    const auto riffChunk = [&little](const char *type, const QByteArray &data) {
        QByteArray out(type, 4);
        little(out, quint32(data.size()), 4);
        out += data;
        if (data.size() % 2)
            out.append('\0');
        return out;
    };
    // The frame: the lossless chunk of a 1x1 WebP from Qt's writer.
    const QByteArray still = encode(solid(QSize(1, 1), Qt::red), "webp", 100);
    const qsizetype at = still.indexOf("VP8L");
    const QByteArray frameData = still.mid(at);
    QByteArray header;
    little(header, 0x02, 1); // animation
    little(header, 0, 3);
    little(header, quint32(canvas.width() - 1), 3);
    little(header, quint32(canvas.height() - 1), 3);
    QByteArray animation;
    little(animation, 0, 4); // background
    little(animation, 0, 2); // loops
    QByteArray frame;
    little(frame, 0, 3);
    little(frame, 0, 3);
    little(frame, 0, 3); // 1x1
    little(frame, 0, 3);
    little(frame, 100, 3);
    little(frame, 0, 1);
    frame += frameData;
    const QByteArray body = QByteArray("WEBP") + riffChunk("VP8X", header)
            + riffChunk("ANIM", animation) + riffChunk("ANMF", frame);
    QByteArray out("RIFF");
    little(out, quint32(body.size()), 4);
    return out + body;
}

int countJpegScans(const QByteArray &data)
{
    return int(data.count("\xFF\xDA"));
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage solid(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

bool writeImage(const QString &path, const QImage &image, const char *format)
{
    QImageWriter writer(path, format);
    writer.setQuality(100);
    return writer.write(image);
}

// A 64x32 JPEG, red in its top-left 32x16 block and blue elsewhere, whose EXIF orientation
// (6: turn 90 degrees clockwise) makes it 32x64 with the red block at the top right. Qt's JPEG
// writer turns the pixels itself instead of writing the tag, so the tag is put in by hand.
bool writeExifRotatedJpeg(const QString &path)
{
    QImage image = solid(QSize(64, 32), Qt::blue);
    QPainter(&image).fillRect(0, 0, 32, 16, Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    if (!writer.write(image))
        return false;
    static const char app1[] = "\xFF\xE1\x00\x22"
                               "Exif\0\0"
                               "MM\x00\x2A\x00\x00\x00\x08"
                               "\x00\x01"
                               "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                               "\x00\x00\x00\x00";
    jpeg.insert(2, app1, sizeof app1 - 1); // right after the start-of-image marker
    return writeFile(path, jpeg);
}

// An 8000x6000 JPEG: 192 MB once decoded, over Qt's default limit of 128 MiB. Written from a
// one-bit picture so that making it costs little memory.
bool writeLargeJpeg(const QString &path, const QColor &color)
{
    QImage image(8000, 6000, QImage::Format_Mono);
    image.setColorTable({color.rgb(), color.rgb()});
    image.fill(0);
    QImageWriter writer(path, "jpeg");
    return writer.write(image);
}

// A 1x1 GIF: Qt reads GIF but cannot write it.
bool writeTinyGif(const QString &path)
{
    static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00"
                              "!\xF9\x04\x01\x00\x00\x00\x00"
                              ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    return writeFile(path, QByteArray(gif, sizeof gif - 1));
}

bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
            && std::abs(a.blue() - b.blue()) <= tolerance;
}

bool hasProgram(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QByteArray encodeWith(const QString &program, const QStringList &arguments, const QImage &image,
                      const QString &suffix)
{
    return encodeFileWith(program, arguments, encode(image, "png"), QStringLiteral("png"), suffix);
}

QByteArray encodeFileWith(const QString &program, const QStringList &arguments,
                          const QByteArray &input, const QString &inputSuffix,
                          const QString &suffix)
{
    if (!hasProgram(program))
        return QByteArray();
    QTemporaryDir dir;
    const QString inputPath = dir.filePath(QStringLiteral("input.") + inputSuffix);
    const QString output = dir.filePath(QStringLiteral("output.") + suffix);
    if (!writeFile(inputPath, input))
        return QByteArray();
    QProcess encoder;
    encoder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    encoder.setStandardOutputFile(QProcess::nullDevice());
    // heif-enc names its output with an option, avifenc after the input.
    QStringList all = arguments;
    if (program == QLatin1String("heif-enc"))
        all << QStringLiteral("-o") << output << inputPath;
    else
        all << inputPath << output;
    encoder.start(program, all);
    if (!encoder.waitForFinished(120000) || encoder.exitStatus() != QProcess::NormalExit
        || encoder.exitCode() != 0)
        return QByteArray();
    return readFile(output);
}

QByteArray withDeclaredSize(QByteArray data, const QSize &size)
{
    for (qsizetype at = data.indexOf("ispe"); at >= 0 && at + 16 <= data.size();
         at = data.indexOf("ispe", at + 4)) {
        qToBigEndian<quint32>(quint32(size.width()), data.data() + at + 8);
        qToBigEndian<quint32>(quint32(size.height()), data.data() + at + 12);
    }
    return data;
}

} // namespace Fixtures
