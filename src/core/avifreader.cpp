// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "avifreader.h"

#include "heifreader.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QThread>
#include <QTransform>

#include <avif/avif.h>

#include <memory>

namespace AvifReader {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("AvifReader", text);
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// The sense is the reverse of fail(): true means the call failed. This lets the libavif calls
// chain with ||.
bool failed(avifResult result, QString *error)
{
    if (result == AVIF_RESULT_OK)
        return false;
    fail(error,
         tr("the AVIF file cannot be read: %1").arg(QString::fromUtf8(avifResultToString(result))));
    return true;
}

struct DecoderDestroy
{
    void operator()(avifDecoder *decoder) const { avifDecoderDestroy(decoder); }
};
using Decoder = std::unique_ptr<avifDecoder, DecoderDestroy>;

// The decoder reads `bytes` in place: they must outlive it. Pictures of more than `maxPixels`
// are refused by libavif itself, before any decoding.
Decoder parse(const QByteArray &bytes, qint64 maxPixels, QString *error)
{
    Decoder decoder(avifDecoderCreate());
    if (!decoder) {
        fail(error, tr("the AVIF file cannot be read"));
        return Decoder();
    }
    // The limit is clamped to 1..libavif's default, which also keeps the uint32_t cast in range. A
    // maxPixels of 0 becomes 1, and a larger request is capped.
    decoder->imageSizeLimit
            = uint32_t(qBound<qint64>(1, maxPixels, qint64(AVIF_DEFAULT_IMAGE_SIZE_LIMIT)));
    decoder->imageDimensionLimit = AVIF_DEFAULT_IMAGE_DIMENSION_LIMIT;
    decoder->strictFlags = AVIF_STRICT_ENABLED;
    // The rotation and mirror boxes say how the picture stands; EXIF is not read, so that an
    // orientation there is not applied a second time.
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    decoder->maxThreads = qMax(1, QThread::idealThreadCount());
    // The short-circuit means avifDecoderParse runs only when the memory source was set. It reads
    // the container and header only, with no pixels decoded yet.
    if (failed(avifDecoderSetIOMemory(decoder.get(),
                                      reinterpret_cast<const uint8_t *>(bytes.constData()),
                                      size_t(bytes.size())),
               error)
        || failed(avifDecoderParse(decoder.get()), error))
        return Decoder();
    return decoder;
}

bool quarterTurned(const avifImage *image)
{
    // The angle counts anticlockwise quarter turns; an odd one (1 or 3) exchanges width and
    // height.
    return (image->transformFlags & AVIF_TRANSFORM_IROT) && (image->irot.angle & 1);
}

QColorSpace profileOf(const avifImage *image)
{
    // An embedded ICC profile wins over the nclx primaries and transfer values.
    if (image->icc.size > 0)
        return QColorSpace::fromIccProfile(QByteArray(
                reinterpret_cast<const char *>(image->icc.data), qsizetype(image->icc.size)));
    float primaries[8];
    avifColorPrimariesGetValues(image->colorPrimaries, primaries);
    return HeifReader::nclxColorSpace(primaries, int(image->transferCharacteristics));
}
} // namespace

QSize header(const QByteArray &bytes, QString *error)
{
    // Parsing decodes no pixels, so the header check uses libavif's default limit rather than a
    // caller's.
    const Decoder decoder = parse(bytes, AVIF_DEFAULT_IMAGE_SIZE_LIMIT, error);
    if (!decoder)
        return QSize();
    const avifImage *image = decoder->image;
    const QSize stored(int(image->width), int(image->height));
    if (stored.isEmpty()) {
        fail(error, tr("the file declares no picture size"));
        return QSize();
    }
    // A mirror never changes the size, only a quarter turn does: 4000x3000 stored with angle 1
    // stands as 3000x4000.
    return quarterTurned(image) ? stored.transposed() : stored;
}

QImage read(const QByteArray &bytes, qint64 maxPixels, QString *error)
{
    const Decoder decoder = parse(bytes, maxPixels, error);
    if (!decoder || failed(avifDecoderNextImage(decoder.get()), error))
        return QImage();
    const avifImage *decoded = decoder->image;
    const bool alpha = decoded->alphaPlane != nullptr;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, decoded);
    // Every source depth is converted down to 8 bits per channel, which is what the Qt formats
    // below hold.
    rgb.depth = 8;
    rgb.format = alpha ? AVIF_RGB_FORMAT_RGBA : AVIF_RGB_FORMAT_RGB;
    // Keeping libavif's premultiplication means the pixels match the QImage format chosen for
    // them.
    rgb.alphaPremultiplied = decoded->alphaPremultiplied;
    const QImage::Format format = !alpha ? QImage::Format_RGB888
            : rgb.alphaPremultiplied     ? QImage::Format_RGBA8888_Premultiplied
                                         : QImage::Format_RGBA8888;
    QImage image(int(decoded->width), int(decoded->height), format);
    // A null QImage means the allocation failed, which happens for sizes Qt refuses.
    if (image.isNull()) {
        fail(error,
             tr("the picture of %1x%2 pixels is too large")
                     .arg(decoded->width)
                     .arg(decoded->height));
        return QImage();
    }
    // libavif writes straight into the QImage's buffer. It uses Qt's row stride, which may be
    // wider than the pixels, so no copy is needed.
    rgb.pixels = image.bits();
    rgb.rowBytes = uint32_t(image.bytesPerLine());
    if (failed(avifImageYUVToRGB(decoded, &rgb), error))
        return QImage();
    // The container turns the picture anticlockwise first, then mirrors it.
    if ((decoded->transformFlags & AVIF_TRANSFORM_IROT) && (decoded->irot.angle & 3))
        image = image.transformed(QTransform().rotate(-90.0 * (decoded->irot.angle & 3)));
    if (decoded->transformFlags & AVIF_TRANSFORM_IMIR) {
        // Mode 0 exchanges top and bottom, mode 1 left and right.
        const bool leftRight = decoded->imir.mode == 1;
        // mirrored(horizontal, vertical): mode 1 flips left-right and mode 0 flips top-bottom.
        image = image.mirrored(leftRight, !leftRight);
    }
    // The colour space is set after turning and mirroring, since those do not touch the pixel
    // values' meaning.
    const QColorSpace profile = profileOf(decoded);
    if (profile.isValid())
        image.setColorSpace(profile);
    return image;
}

} // namespace AvifReader
