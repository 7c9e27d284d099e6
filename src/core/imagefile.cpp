// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefile.h"

#include "avifreader.h"
#include "filestamp.h"
#include "heifreader.h"
#include "hugepages.h"
#include "imagecheck.h"
#include "nativename.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTransform>

#include <libexif/exif-data.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ImageFile {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("ImageFile", text);
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

void quietWhenCancelled(QtMsgType type, const QMessageLogContext &context, const QString &message);
// The handler that was in place before quietWhenCancelled() and that it hands messages on to.
QtMessageHandler nextHandler = nullptr;

// Qt's limit is one number for the whole process; it is set once, before the first reader.
void setUp()
{
    static std::once_flag done;
    std::call_once(done, [] {
        QImageReader::setAllocationLimit(allocationLimitMiB);
        // A write past the file-size limit then fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        nextHandler = qInstallMessageHandler(quietWhenCancelled);
    });
}

constexpr qint64 limitBytes = qint64(allocationLimitMiB) << 20;

// Formats whose files can be checked to hold all the pixel data they declare: their readers
// fail on missing data, or ImageCheck looks at the structure first. The others (ICNS, ICO, CUR,
// TGA, WBMP, MNG and compressed SVG) show a cut file with blank or stray pixels.
const QList<QByteArray> &vouched()
{
    static const QList<QByteArray> formats = [] {
        static const char *const candidates[]
                = {"bmp", "gif", "jpeg", "jpg",  "pbm",  "pgm", "png",
                   "ppm", "svg", "tif",  "tiff", "webp", "xbm", "xpm"};
        const QList<QByteArray> supported = QImageReader::supportedImageFormats();
        QList<QByteArray> found;
        for (const char *format : candidates) {
            if (supported.contains(format))
                found << QByteArray(format);
        }
        return found;
    }();
    return formats;
}

// Read with libheif and libavif, whose decoders refuse a file cut short or damaged.
const QList<QByteArray> &heifFormats()
{
    static const QList<QByteArray> formats {"avif", "heic", "heif"};
    return formats;
}

using Transformations = QImageIOHandler::Transformations;

// The orientation in a JPEG file's EXIF data, whatever integer type holds it.
Transformations exifOrientation(const QByteArray &bytes)
{
    ExifData *data = exif_data_new();
    if (!data)
        return QImageIOHandler::TransformationNone;
    const auto release = qScopeGuard([data] { exif_data_unref(data); });
    // As found: neither dropped as unknown nor rewritten to the type the standard names.
    exif_data_unset_option(data, EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data, reinterpret_cast<const unsigned char *>(bytes.constData()),
                        unsigned(qMin<qsizetype>(bytes.size(), std::numeric_limits<int>::max())));
    ExifEntry *entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->components < 1 || !entry->data)
        return QImageIOHandler::TransformationNone;
    const ExifByteOrder order = exif_data_get_byte_order(data);
    const unsigned size = exif_format_get_size(entry->format);
    if (size == 0 || entry->size < size)
        return QImageIOHandler::TransformationNone;
    qint64 value = 0;
    switch (entry->format) {
    case EXIF_FORMAT_BYTE:
        value = entry->data[0];
        break;
    case EXIF_FORMAT_SBYTE:
        value = qint8(entry->data[0]);
        break;
    case EXIF_FORMAT_SHORT:
        value = exif_get_short(entry->data, order);
        break;
    case EXIF_FORMAT_SSHORT:
        value = exif_get_sshort(entry->data, order);
        break;
    case EXIF_FORMAT_LONG:
        value = exif_get_long(entry->data, order);
        break;
    case EXIF_FORMAT_SLONG:
        value = exif_get_slong(entry->data, order);
        break;
    default:
        return QImageIOHandler::TransformationNone;
    }
    switch (value) {
    case 2:
        return QImageIOHandler::TransformationMirror;
    case 3:
        return QImageIOHandler::TransformationRotate180;
    case 4:
        return QImageIOHandler::TransformationFlip;
    case 5:
        return QImageIOHandler::TransformationFlipAndRotate90;
    case 6:
        return QImageIOHandler::TransformationRotate90;
    case 7:
        return QImageIOHandler::TransformationMirrorAndRotate90;
    case 8:
        return QImageIOHandler::TransformationRotate270;
    default:
        return QImageIOHandler::TransformationNone;
    }
}

// Maps the stored picture of `stored` size onto the upright one: mirror and flip first, then
// the quarter turn clockwise, as Qt's readers apply them.
QTransform storedToUpright(Transformations orientation, const QSize &stored)
{
    const bool mirror = orientation & QImageIOHandler::TransformationMirror;
    const bool flip = orientation & QImageIOHandler::TransformationFlip;
    QTransform transform(mirror ? -1 : 1, 0, 0, flip ? -1 : 1, mirror ? stored.width() : 0,
                         flip ? stored.height() : 0);
    if (orientation & QImageIOHandler::TransformationRotate90)
        transform *= QTransform(0, 1, -1, 0, stored.height(), 0);
    return transform;
}

QImage upright(QImage image, Transformations orientation)
{
    const bool mirror = orientation & QImageIOHandler::TransformationMirror;
    const bool flip = orientation & QImageIOHandler::TransformationFlip;
    if (mirror || flip)
        image = image.mirrored(mirror, flip);
    if (orientation & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

// The size the reader decodes into before any copy or scaling of its own. The JPEG reader cuts
// rows while decoding and scales by 1/2, 1/4 or 1/8 in the transform; the SVG renderer draws at
// the size asked for; the others decode the whole picture.
QSize decodedSize(const QByteArray &format, const QSize &stored, const QRect &clip,
                  const QSize &scaled)
{
    const QSize region = clip.isEmpty() ? stored : clip.size();
    if (format == "svg")
        return scaled.isEmpty() ? region : scaled;
    if (!isJpeg(format))
        return stored;
    if (scaled.isEmpty())
        return region;
    int factor = 8;
    while (factor > 1
           && (region.width() / factor < scaled.width()
               || region.height() / factor < scaled.height()))
        factor /= 2;
    const QSize reduced((region.width() + factor - 1) / factor,
                        (region.height() + factor - 1) / factor);
    return reduced.expandedTo(scaled);
}

// What the checks found, for a read or for the size alone.
struct Checked
{
    QByteArray format;
    Transformations orientation;
    QSize stored;
    bool jpegEnded = true;
};

// The checks before any decoding: a format that can be vouched for, a declared size, a whole
// structure and room for the pixels. Only the header is looked at when `bytes` are the file's
// first bytes only.
bool check(QImageReader &reader, const QByteArray &bytes, bool wholeFile, Checked *checked,
           QString *error)
{
    checked->format = reader.format();
    if (checked->format.isEmpty())
        return fail(error, reader.errorString());
    if (!vouched().contains(checked->format))
        return fail(
                error,
                tr("%1 files are not read").arg(QString::fromLatin1(checked->format).toUpper()));
    // Qt gives a BMP whose rows run top-down a negative height, and a header it cannot read
    // an invalid size.
    const QSize declared = reader.size();
    checked->stored = QSize(qAbs(declared.width()), qAbs(declared.height()));
    if (declared.width() <= 0 || checked->stored.isEmpty())
        return fail(error, tr("the file declares no picture size"));
    ImageCheck::JpegLayout layout;
    layout.ended = true;
    const QString refusal = wholeFile ? ImageCheck::refusal(reader, &layout) : QString();
    if (!refusal.isEmpty())
        return fail(error, refusal);
    if (isJpeg(checked->format)) {
        checked->orientation = exifOrientation(bytes);
        checked->jpegEnded = layout.ended;
    } else {
        checked->orientation = reader.transformation();
    }
    return true;
}

bool tooLarge(const QSize &size, int copies)
{
    return qint64(size.width()) * size.height() * 4 * copies > limitBytes;
}

// The decoder of a read that has been cancelled meets the end of its data inside the picture
// and says so ("Corrupt JPEG data: premature end of data segment"); nobody wants that picture,
// nor the warning. Set, on its thread, while a cancellable read decodes.
thread_local const std::atomic<bool> *decodingCancellable = nullptr;

void quietWhenCancelled(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (decodingCancellable && decodingCancellable->load(std::memory_order_relaxed)
        && context.category && qstrncmp(context.category, "qt.gui.imageio", 14) == 0)
        return;
    if (nextHandler)
        nextHandler(type, context, message);
}

// The file's bytes for a read that may be cancelled. Qt's JPEG reader takes all of a QBuffer's
// content at each refill, and its decoder runs at full speed only on a long run of data; from
// any other device it reads 4 KiB at a time, which costs it some 15 %. So this buffer holds the
// bytes handed out so far and hands out the next piece of 256 KiB when the reader moves to its
// end; once the read is cancelled it hands out nothing more, and the decoder meets the end of
// its data within a piece instead of decoding a picture nobody wants. Readers that read through
// the device (all others) get the pieces the same way. The whole file's room is reserved at
// once, so that the bytes already handed out never move.
class CancellableBuffer : public QBuffer
{
public:
    CancellableBuffer(const QByteArray &bytes, const std::atomic<bool> *cancelled)
        : bytes(bytes)
        , cancelled(cancelled)
    {
        handedOut.reserve(bytes.size());
        setBuffer(&handedOut);
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return bytes.size(); }
    bool seek(qint64 pos) override
    {
        handOutTo(pos + 1);
        return QBuffer::seek(qMin(pos, qint64(handedOut.size())));
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        handOutTo(pos() + maxSize);
        return QBuffer::readData(data, maxSize);
    }

private:
    void handOutTo(qint64 end)
    {
        constexpr qint64 piece = 256 << 10;
        if (end <= handedOut.size() || cancelled->load(std::memory_order_relaxed))
            return;
        const qint64 to = qMin<qint64>(bytes.size(), qMax(end, handedOut.size() + piece));
        handedOut.append(bytes.constData() + handedOut.size(), to - handedOut.size());
    }

    const QByteArray &bytes;
    const std::atomic<bool> *cancelled;
    QByteArray handedOut;
};

// Whether a JPEG file without an end marker holds its whole last scan: decoded as it is
// (`asItIs`, when that is at hand) and again with other data and an end marker after it, the
// picture stays the same.
bool endsWhole(const QByteArray &bytes, const QByteArray &format, QImage asItIs,
               const std::atomic<bool> *cancelled)
{
    const auto decoded = [&format, cancelled](const QByteArray &content) {
        QByteArray copy = content;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        reader.setAutoTransform(false);
        if (cancelled && cancelled->load())
            return QImage();
        return reader.read();
    };
    if (asItIs.isNull())
        asItIs = decoded(bytes);
    QByteArray padded = bytes;
    padded.append(QByteArray(1024, char(0x55)));
    padded.append("\xFF\xD9", 2);
    return !asItIs.isNull() && decoded(padded) == asItIs;
}

// What the checks find goes to `size` and `format`; the picture is decoded only when it has at
// most `maxPixels` upright pixels (any number when negative). `bytes` are the whole file unless
// `wholeFile` is false: then they are its first bytes, only the header is checked, and nothing
// is decoded.
QImage decodeHeif(const QByteArray &bytes, const QByteArray &container, ReadOptions options,
                  QString *error, qint64 maxPixels, QSize *size, QByteArray *format, bool wholeFile)
{
    const bool avif = container == "avif";
    HeifReader::Header header;
    if (avif)
        header.size = AvifReader::header(bytes, error);
    else if (!HeifReader::header(bytes, &header, error))
        header.size = QSize();
    // The boxes of a large file may lie beyond its first bytes: then its size is not known yet.
    if (!header.size.isValid())
        return QImage();
    if (size)
        *size = header.size;
    if (format)
        *format = container;
    if (!wholeFile
        || (maxPixels >= 0 && qint64(header.size.width()) * header.size.height() > maxPixels))
        return QImage();
    if (options.plan) {
        const QString refusal = options.plan(header.size, container, &options);
        if (!refusal.isEmpty()) {
            fail(error, refusal);
            return QImage();
        }
    }
    const QRect uprightRect(QPoint(0, 0), header.size);
    QRect clip;
    if (!options.clipRect.isEmpty()) {
        clip = options.clipRect.intersected(uprightRect);
        if (clip.isEmpty()) {
            fail(error, tr("the rectangle to read lies outside the picture"));
            return QImage();
        }
    }
    if (tooLarge(header.size, 1)) {
        fail(error,
             tr("the picture of %1x%2 pixels is too large")
                     .arg(header.size.width())
                     .arg(header.size.height()));
        return QImage();
    }
    const auto cancelled = [&options] {
        return options.cancelled && options.cancelled->load();
    };
    if (cancelled()) {
        fail(error, QStringLiteral("cancelled"));
        return QImage();
    }
    const qint64 limitPixels = limitBytes / 4;
    QImage image;
    // A reduced picture comes from the thumbnail the camera stored, when there is one: decoding
    // it costs a few hundredths of decoding the whole picture.
    if (!avif && !options.scaledSize.isEmpty() && clip.isEmpty() && !header.thumbnailSize.isEmpty())
        image = HeifReader::read(bytes, limitPixels, true, nullptr);
    if (image.isNull()) {
        image = avif ? AvifReader::read(bytes, limitPixels, error)
                     : HeifReader::read(bytes, limitPixels, false, error);
        if (!image.isNull() && image.size() != header.size) {
            fail(error, tr("the file declares no picture size"));
            return QImage();
        }
        if (!clip.isEmpty())
            image = image.copy(clip);
    }
    if (cancelled()) {
        fail(error, QStringLiteral("cancelled"));
        return QImage();
    }
    if (image.isNull())
        return image;
    if (!options.scaledSize.isEmpty() && image.size() != options.scaledSize)
        image = image.scaled(options.scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(1.0);
    return image;
}

bool startsWith(const QByteArray &bytes, qsizetype at, const char *magic, qsizetype length)
{
    return bytes.size() >= at + length && std::memcmp(bytes.constData() + at, magic, length) == 0;
}

// The format that the first bytes name unmistakably, whatever the file is called; empty for
// the formats whose signature is too weak to tell them from other content.
QByteArray signatureFormat(const QByteArray &bytes)
{
    if (startsWith(bytes, 0, "\xFF\xD8\xFF", 3))
        return "jpeg";
    if (startsWith(bytes, 0, "\x89PNG\r\n\x1A\n", 8))
        return "png";
    if (startsWith(bytes, 0, "GIF87a", 6) || startsWith(bytes, 0, "GIF89a", 6))
        return "gif";
    if (startsWith(bytes, 0, "RIFF", 4) && startsWith(bytes, 8, "WEBP", 4))
        return "webp";
    if (startsWith(bytes, 0, "II*\0", 4) || startsWith(bytes, 0, "MM\0*", 4))
        return "tiff";
    // "BM" alone is too weak: the size of the header that follows must be one BMP knows.
    if (startsWith(bytes, 0, "BM", 2) && bytes.size() >= 18) {
        const uint header = uchar(bytes[14]) | uint(uchar(bytes[15])) << 8
                | uint(uchar(bytes[16])) << 16 | uint(uchar(bytes[17])) << 24;
        if (header == 12 || header == 40 || header == 52 || header == 56 || header == 64
            || header == 108 || header == 124)
            return "bmp";
    }
    return HeifReader::containerFormat(bytes);
}

QImage decode(QByteArray bytes, const QByteArray &suffix, ReadOptions options, QString *error,
              qint64 maxPixels = -1, QSize *size = nullptr, QByteArray *format = nullptr,
              bool wholeFile = true)
{
    setUp();
    // The content decides the format; a name that says otherwise is often wrong (pictures saved
    // from web pages, renamed by hand).
    QByteArray hint = signatureFormat(bytes);
    if (heifFormats().contains(hint))
        return decodeHeif(bytes, hint, options, error, maxPixels, size, format, wholeFile);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Content without a strong signature (XPM, XBM, the PNM forms, SVG) is read as the suffix
    // says when that format's reader takes it, otherwise as Qt's look at the content finds.
    if (hint.isEmpty() && vouched().contains(suffix)) {
        QImageReader probe(&buffer, suffix);
        if (probe.canRead())
            hint = suffix;
        buffer.seek(0);
    }
    QImageReader reader(&buffer, hint);
    reader.setAutoTransform(false);
    Checked checked;
    if (!check(reader, bytes, wholeFile, &checked, error))
        return QImage();

    const QTransform toUpright = storedToUpright(checked.orientation, checked.stored);
    const QRect uprightRect = toUpright.mapRect(QRect(QPoint(0, 0), checked.stored));
    if (size)
        *size = uprightRect.size();
    if (format)
        *format = checked.format;
    if (!wholeFile
        || (maxPixels >= 0 && qint64(uprightRect.width()) * uprightRect.height() > maxPixels))
        return QImage();
    if (options.plan) {
        const QString refusal = options.plan(uprightRect.size(), checked.format, &options);
        if (!refusal.isEmpty()) {
            fail(error, refusal);
            return QImage();
        }
    }
    QRect clip;
    if (!options.clipRect.isEmpty()) {
        const QRect within = options.clipRect.intersected(uprightRect);
        if (within.isEmpty()) {
            fail(error, tr("the rectangle to read lies outside the picture"));
            return QImage();
        }
        clip = toUpright.inverted().mapRect(QRectF(within)).toAlignedRect();
    }
    QSize scaled;
    if (!options.scaledSize.isEmpty())
        scaled = checked.orientation & QImageIOHandler::TransformationRotate90
                ? options.scaledSize.transposed()
                : options.scaledSize;

    // An animated WebP is composed on a canvas of the declared size from frames as large.
    const int copies = checked.format == "webp" && reader.supportsAnimation() ? 2 : 1;
    const QSize decoded = decodedSize(checked.format, checked.stored, clip, scaled);
    if (tooLarge(decoded, copies)) {
        fail(error,
             tr("the picture of %1x%2 pixels is too large")
                     .arg(checked.stored.width())
                     .arg(checked.stored.height()));
        return QImage();
    }

    // The checks walk the bytes in place; only the decoder reads them through the device that
    // runs dry on cancelling.
    std::unique_ptr<CancellableBuffer> cancellable;
    if (options.cancelled) {
        cancellable = std::make_unique<CancellableBuffer>(bytes, options.cancelled);
        reader.setDevice(cancellable.get());
        reader.setFormat(checked.format);
    }
    if (!clip.isEmpty())
        reader.setClipRect(clip);
    if (!scaled.isEmpty())
        reader.setScaledSize(scaled);
    decodingCancellable = options.cancelled;
    QImage image;
    // A JPEG is decoded into room of its own, which asks for huge pages when it is large: the
    // decoder writes every pixel of a picture of the size and format it would choose itself.
    if (isJpeg(checked.format) && clip.isEmpty() && scaled.isEmpty())
        image = HugePages::image(checked.stored, reader.imageFormat());
    if (!reader.read(&image))
        image = QImage();
    decodingCancellable = nullptr;
    if (options.cancelled && options.cancelled->load()) {
        fail(error, QStringLiteral("cancelled"));
        return QImage();
    }
    if (image.isNull()) {
        fail(error, reader.errorString());
        return image;
    }
    // Without its end marker a JPEG may have been cut inside a scan, where the decoder makes up
    // the missing data. Other data after the end then changes the picture; after whole scans
    // the decoder skips it. The whole picture is compared, at full size: a clip may lie beside
    // the blocks the cut falls in, and a reduced picture leaves out the fine detail of a cut
    // refinement scan.
    if (!checked.jpegEnded) {
        const bool plain = clip.isEmpty() && scaled.isEmpty();
        if (!endsWhole(bytes, checked.format, plain ? image : QImage(), options.cancelled)) {
            const bool cancelled = options.cancelled && options.cancelled->load();
            fail(error,
                 cancelled ? QStringLiteral("cancelled")
                           : tr("the file ends before the picture does"));
            return QImage();
        }
    }
    image = upright(std::move(image), checked.orientation);
    // Qt reads "@2x" in a file name as a device pixel ratio, which would halve the picture.
    image.setDevicePixelRatio(1.0);
    return image;
}

// The content of a regular file, read at once: the whole of it, or its first `maxBytes` bytes
// when that is not negative (`whole` then tells whether they are all of it). Opened without
// blocking, so that a pipe or a device that has taken the name cannot hold the reader up, and
// looked at through the open descriptor, so that what is checked is what is read.
bool readFile(const QString &path, QByteArray *bytes, QString *error, qint64 maxBytes = -1,
              bool *whole = nullptr, FileStamp *stamp = nullptr)
{
    if (whole)
        *whole = true;
    if (path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1String("qrc:"))) {
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly))
            return fail(error, tr("no such file"));
        *bytes = resource.readAll();
        if (stamp)
            *stamp = FileStamp::of(path);
        return true;
    }
    const QByteArray name = NativeName::encode(path);
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(error, errno == ENOENT ? tr("no such file") : qt_error_string(errno));
    const auto closer = qScopeGuard([fd] { ::close(fd); });
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return fail(error, qt_error_string(errno));
    if (!S_ISREG(status.st_mode))
        return fail(error, tr("not a regular file"));
    if (stamp)
        *stamp = FileStamp::fromStat(status);
    if (status.st_size > limitBytes)
        return fail(error, tr("the file is too large"));
    const bool cut = maxBytes >= 0 && status.st_size > maxBytes;
    if (whole)
        *whole = !cut;
    bytes->resize(qsizetype(cut ? maxBytes : status.st_size));
    HugePages::ask(bytes->data(), bytes->size());
    qsizetype filled = 0;
    while (filled < bytes->size()) {
        const ssize_t count = ::read(fd, bytes->data() + filled, size_t(bytes->size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return fail(error, qt_error_string(errno));
        if (count == 0)
            break;
        filled += count;
    }
    // A file cut while it was read is taken as it was read.
    bytes->truncate(filled);
    return true;
}

QByteArray suffixOf(const QString &path)
{
    return QFileInfo(path).suffix().toLower().toLatin1();
}

// Headers, EXIF data and colour profiles included, fit in this many bytes in all but odd files.
constexpr qint64 headerBytes = 256 << 10;

// Whether `bytes`, the first bytes of a file, hold every marker segment up to the first scan's
// header when they are a JPEG's; true for other content.
bool jpegHeaderWithin(const QByteArray &bytes)
{
    const auto at = [&bytes](qsizetype i) {
        return uchar(bytes.at(i));
    };
    if (bytes.size() < 2 || at(0) != 0xFF || at(1) != 0xD8)
        return true;
    qsizetype pos = 2;
    for (;;) {
        while (pos < bytes.size() && at(pos) == 0xFF && pos + 1 < bytes.size()
               && at(pos + 1) == 0xFF)
            ++pos; // fill bytes
        if (pos + 1 >= bytes.size())
            return false;
        if (at(pos) != 0xFF)
            return true; // not a marker: the reader's own checks refuse the file
        const uchar marker = at(pos + 1);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            pos += 2;
            continue;
        }
        if (pos + 4 > bytes.size())
            return false;
        const qsizetype end = pos + 2 + ((qsizetype(at(pos + 2)) << 8) | at(pos + 3));
        if (end > bytes.size())
            return false;
        if (marker == 0xDA || marker == 0xD9)
            return true;
        pos = end;
    }
}

// Reads the first bytes of the file, the whole of it when it is small. When they are not all of
// it, `size` and `format` get what the header declares: the size invalid, and `error` untouched,
// when the header lies further in or is refused.
bool readStart(const QString &path, QByteArray *bytes, bool *whole, QSize *size, QByteArray *format,
               QString *error)
{
    if (!readFile(path, bytes, error, headerBytes, whole))
        return false;
    // libtiff writes a TIFF's directory after its pixels, where the first bytes do not reach.
    const bool tiff = bytes->startsWith(QByteArrayView("II*\0", 4))
            || bytes->startsWith(QByteArrayView("MM\0*", 4));
    // A JPEG whose metadata (a large preview, colour profile or maker notes) reaches past them
    // would have its reader meet the end of the data inside the header, and say so.
    if (!*whole && !tiff && jpegHeaderWithin(*bytes))
        decode(*bytes, suffixOf(path), ReadOptions(), nullptr, 0, size, format, false);
    return true;
}
} // namespace

bool isJpeg(const QByteArray &format)
{
    return format.compare("jpeg", Qt::CaseInsensitive) == 0
            || format.compare("jpg", Qt::CaseInsensitive) == 0;
}

QImage read(const QString &path, QString *error)
{
    return read(path, error, ReadOptions());
}

QImage read(const QString &path, QString *error, const ReadOptions &options)
{
    QByteArray bytes;
    if (!readFile(path, &bytes, error))
        return QImage();
    return decode(std::move(bytes), suffixOf(path), options, error);
}

bool readBytes(const QString &path, QByteArray *bytes, FileStamp *stamp, QString *error)
{
    return readFile(path, bytes, error, -1, nullptr, stamp);
}

QImage read(const QByteArray &bytes, const QString &path, QString *error,
            const ReadOptions &options)
{
    return decode(bytes, suffixOf(path), options, error);
}

QSize uprightSize(const QByteArray &bytes, const QString &path, QString *error)
{
    QSize size;
    decode(bytes, suffixOf(path), ReadOptions(), error, 0, &size);
    return size;
}

QSize uprightSize(const QString &path, QString *error, QByteArray *format)
{
    QByteArray bytes;
    if (!readFile(path, &bytes, error))
        return QSize();
    QSize size;
    decode(std::move(bytes), suffixOf(path), ReadOptions(), error, 0, &size, format);
    return size;
}

QSize headerSize(const QString &path, QString *error, QByteArray *format)
{
    QByteArray bytes;
    bool whole = true;
    QSize size;
    if (!readStart(path, &bytes, &whole, &size, format, error))
        return QSize();
    if (whole)
        decode(std::move(bytes), suffixOf(path), ReadOptions(), error, 0, &size, format);
    else if (!size.isValid()) // the header lies further in: a TIFF's directory, say
        return uprightSize(path, error, format);
    return size;
}

QImage readIfAtMost(const QString &path, qint64 maxPixels, QSize *size, QByteArray *format,
                    QString *error)
{
    *size = QSize();
    QByteArray bytes;
    bool whole = true;
    if (!readStart(path, &bytes, &whole, size, format, error))
        return QImage();
    if (!whole) {
        if (size->isValid() && qint64(size->width()) * size->height() > maxPixels)
            return QImage();
        if (!readFile(path, &bytes, error))
            return QImage();
    }
    return decode(std::move(bytes), suffixOf(path), ReadOptions(), error, maxPixels, size, format);
}

QImage readIfAtMost(const QByteArray &bytes, const QString &name, qint64 maxPixels, QSize *size,
                    QByteArray *format, QString *error)
{
    *size = QSize();
    if (bytes.size() > limitBytes) {
        fail(error, tr("the file is too large"));
        return QImage();
    }
    return decode(bytes, suffixOf(name), ReadOptions(), error, maxPixels, size, format);
}

QImage read(QIODevice *device, QString *error)
{
    if (!device || !device->isOpen() || device->isSequential()) {
        fail(error, tr("the file cannot be read"));
        return QImage();
    }
    if (device->size() > limitBytes) {
        fail(error, tr("the file is too large"));
        return QImage();
    }
    const qint64 start = device->pos();
    device->seek(0);
    QByteArray bytes = device->readAll();
    device->seek(start);
    const auto *file = qobject_cast<const QFile *>(device);
    return decode(std::move(bytes), file ? suffixOf(file->fileName()) : QByteArray(), ReadOptions(),
                  error);
}

QStringList readableFormats()
{
    QStringList formats;
    for (const QByteArray &format : vouched())
        formats << QString::fromLatin1(format);
    for (const QByteArray &format : heifFormats())
        formats << QString::fromLatin1(format);
    return formats;
}

QStringList nameFilters()
{
    QStringList filters;
    for (const QString &format : readableFormats())
        filters << QStringLiteral("*.") + format;
    return filters;
}

QString openFilter(const QString &named)
{
    QStringList entries;
    QStringList left = readableFormats();
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([^)]*)\\)$"));
    const QStringList given = named.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    for (const QString &entry : given) {
        const QString suffix = pattern.match(entry).captured(1).toLower();
        if (suffix == QLatin1String("*") || left.contains(suffix)) {
            entries << entry;
            left.removeAll(suffix);
        }
    }
    for (const QString &suffix : std::as_const(left))
        entries << QStringLiteral("%1(*.%2)").arg(suffix.toUpper(), suffix);
    return entries.join(QStringLiteral(";;"));
}

namespace {
bool writeAll(int fd, const QByteArray &bytes, QString *error)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t count
                = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return fail(error, qt_error_string(count < 0 ? errno : ENOSPC));
        written += count;
    }
    return true;
}

// Overwrites a regular file with `bytes`. The room for them is claimed before the old content
// is touched, so that a full disk leaves the file as it was where the file system can tell.
bool writeInPlace(const QByteArray &bytes, const QString &fileName, QString *error)
{
    const QByteArray name = NativeName::encode(fileName);
    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return fail(error, qt_error_string(errno));
    const auto closer = qScopeGuard([fd] { ::close(fd); });
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return fail(error, qt_error_string(errno));
    if (!S_ISREG(status.st_mode))
        return fail(error,
                    tr("\"%1\" is not a regular file")
                            .arg(NativeName::shown(QFileInfo(fileName).fileName())));
    if (bytes.size() > status.st_size) {
        const int result = ::posix_fallocate(fd, 0, off_t(bytes.size()));
        if (result != 0 && result != EOPNOTSUPP && result != EINVAL)
            return fail(error, qt_error_string(result));
    }
    if (!writeAll(fd, bytes, error))
        return false;
    if (::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0)
        return fail(error, qt_error_string(errno));
    return true;
}
} // namespace

namespace {
// The picture encoded in the format the suffix of `fileName` names, once it is known to read
// back as a picture of the same size.
bool encode(const QImage &image, const QString &fileName, QByteArray *encoded, QString *error)
{
    setUp();
    if (image.isNull())
        return fail(error, tr("there is no picture to save"));
    const QByteArray format = suffixOf(fileName);
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        return fail(error,
                    tr("\"%1\" is not a picture format that can be written")
                            .arg(QFileInfo(fileName).suffix()));
    QBuffer buffer(encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        return fail(error, writer.errorString());
    buffer.close();
    // Some of Qt's writers put out files that no reader takes back; what cannot be read back as
    // a picture of the same size is not written.
    buffer.open(QIODevice::ReadOnly);
    QImageReader check(&buffer, format);
    if (check.read().size() != image.size())
        return fail(error,
                    tr("the %1 format cannot hold this picture")
                            .arg(QString::fromLatin1(format).toUpper()));
    return true;
}

// A new file beside `fileName` that no other process has opened, with the permissions a new
// file gets; -1 when the folder takes none.
int createTemporary(const QString &fileName, QByteArray *name, QString *error)
{
    const QFileInfo target(fileName);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = NativeName::encode(target.dir().filePath(
                QStringLiteral(".%1.%2")
                        .arg(target.fileName())
                        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0)
                fail(error, qt_error_string(errno));
            return fd;
        }
    }
    fail(error, qt_error_string(EEXIST));
    return -1;
}

// Gives the finished temporary file `from` the name `to` unless a file has that name; false
// with `exists` set when one has, false with `error` filled on any other failure.
bool linkNew(const QByteArray &from, const QByteArray &to, bool *exists, QString *error)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // File systems that cannot rename without replacing can mostly make a second name.
    if (errno == EINVAL || errno == ENOSYS) {
        if (::link(from.constData(), to.constData()) == 0)
            return true;
    }
    if (errno == EEXIST)
        *exists = true;
    return fail(error, qt_error_string(errno));
}

// What QSaveFile does, for a name that Qt cannot spell: the whole file is written under a name
// of its own beside `fileName`, with the permissions of the file it replaces, and then renamed
// over it. -1: the folder takes no new file; 0: not written; 1: written.
int replaceFile(const QByteArray &bytes, const QString &fileName, const struct stat *existing,
                QString *error)
{
    QByteArray temporary;
    const int fd = createTemporary(fileName, &temporary, error);
    if (fd < 0)
        return -1;
    bool renamed = false;
    const auto removeTemporary = qScopeGuard([&temporary, &renamed] {
        if (!renamed)
            ::unlink(temporary.constData());
    });
    bool written = writeAll(fd, bytes, error);
    if (written && existing && ::fchmod(fd, existing->st_mode & 07777) != 0)
        written = fail(error, qt_error_string(errno));
    written = written && (::fsync(fd) == 0 || fail(error, qt_error_string(errno)));
    if (::close(fd) != 0 && written)
        return fail(error, qt_error_string(errno));
    if (!written)
        return 0;
    if (::rename(temporary.constData(), NativeName::encode(fileName).constData()) != 0)
        return fail(error, qt_error_string(errno));
    renamed = true;
    return 1;
}
} // namespace

bool write(const QImage &image, const QString &fileName, QString *error)
{
    // QSaveFile would put a new file in place of a read-only one or of a pipe or device; root
    // passes every access check, so the permission bits are looked at as well.
    const QFileInfo target(fileName);
    struct stat existing;
    const bool exists = NativeName::status(fileName, &existing);
    if (exists && !S_ISREG(existing.st_mode))
        return fail(error,
                    tr("\"%1\" is not a regular file").arg(NativeName::shown(target.fileName())));
    constexpr mode_t anyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    if (exists && (!NativeName::isWritable(fileName) || !(existing.st_mode & anyWrite)))
        return fail(error, tr("\"%1\" is read-only").arg(NativeName::shown(target.fileName())));

    // Encode first, so that nothing touches the disk unless there is a whole picture to write.
    QByteArray encoded;
    if (!encode(image, fileName, &encoded, error))
        return false;

    // Where the folder takes no new file beside it, an existing writable file is written in
    // place.
    const bool inPlace = exists && !NativeName::isWritable(target.path());
    if (NativeName::hasRawBytes(fileName)) {
        const int replaced = replaceFile(encoded, fileName, exists ? &existing : nullptr, error);
        if (replaced < 0 && inPlace)
            return writeInPlace(encoded, fileName, error);
        return replaced > 0;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (inPlace)
            return writeInPlace(encoded, fileName, error);
        return fail(error, file.errorString());
    }
    // Written straight to the descriptor, so that a failed write names its reason (a full disk,
    // the file-size limit) instead of QFile's "Unknown error" for a short write.
    if (!writeAll(file.handle(), encoded, error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return fail(error, file.errorString());
    return true;
}

bool writeNew(const QImage &image, const QString &fileName, QString *error, bool *exists)
{
    bool taken = false;
    if (!exists)
        exists = &taken;
    *exists = false;
    if (NativeName::exists(fileName) || NativeName::isSymLink(fileName)) {
        *exists = true;
        return fail(error, qt_error_string(EEXIST));
    }
    QByteArray encoded;
    if (!encode(image, fileName, &encoded, error))
        return false;

    // The whole file is written under a name of its own first and then linked to its name, so
    // that nobody sees it half-written and a failure leaves nothing behind.
    QByteArray temporary;
    const int fd = createTemporary(fileName, &temporary, error);
    if (fd < 0)
        return false;
    const auto removeTemporary = qScopeGuard([&temporary] { ::unlink(temporary.constData()); });
    const bool written = writeAll(fd, encoded, error)
            && (::fsync(fd) == 0 || fail(error, qt_error_string(errno)));
    if (::close(fd) != 0 && written)
        return fail(error, qt_error_string(errno));
    return written && linkNew(temporary, NativeName::encode(fileName), exists, error);
}

} // namespace ImageFile
