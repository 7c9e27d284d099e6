// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "heifreader.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QPointF>

#include <libheif/heif.h>

#include <cstring>
#include <memory>

namespace HeifReader {

namespace {
QString tr(const char *text)
{
    // Translations for this reader are looked up under the context "HeifReader".
    return QCoreApplication::translate("HeifReader", text);
}

bool fail(QString *error, const QString &reason)
{
    // The error pointer may be null, and then the reason is dropped. Returning false lets callers
    // write `return fail(...)`.
    if (error)
        *error = reason;
    return false;
}

// libheif refuses pictures with a longer side before it allocates anything; the number of pixels
// is checked against the caller's limit first.
constexpr int maxSide = 32768;

bool failed(const heif_error &result, QString *error)
{
    // Returns true on failure. A null libheif message becomes an empty text after the prefix.
    if (result.code == heif_error_Ok)
        return false;
    fail(error,
         tr("the HEIF file cannot be read: %1")
                 .arg(QString::fromUtf8(result.message ? result.message : "")));
    return true;
}

// Deleters so that unique_ptr calls libheif's own free or release function for each object on
// every return path.
struct ContextFree
{
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct HandleRelease
{
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease
{
    void operator()(heif_image *image) const { heif_image_release(image); }
};
struct OptionsFree
{
    void operator()(heif_decoding_options *options) const { heif_decoding_options_free(options); }
};
struct NclxFree
{
    void operator()(heif_color_profile_nclx *nclx) const { heif_nclx_color_profile_free(nclx); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;

// The context reads `bytes` in place: they must outlive it.
Context open(const QByteArray &bytes, QString *error)
{
    Context context(heif_context_alloc());
    // heif_context_alloc can return null, which is reported before any use.
    if (!context) {
        fail(error, tr("the HEIF file cannot be read"));
        return Context();
    }
    // The side limit is set before reading, so libheif applies it while it parses the boxes.
    heif_context_set_maximum_image_size_limit(context.get(), maxSide);
    // Without a copy, libheif reads the QByteArray's bytes in place. header() and read() hold both
    // `bytes` and the context only for the length of the call.
    if (failed(heif_context_read_from_memory_without_copy(context.get(), bytes.constData(),
                                                          size_t(bytes.size()), nullptr),
               error))
        return Context();
    return context;
}

Handle primary(heif_context *context, QString *error)
{
    heif_image_handle *handle = nullptr;
    if (failed(heif_context_get_primary_image_handle(context, &handle), error))
        return Handle();
    return Handle(handle);
}

Handle thumbnailOf(heif_image_handle *image)
{
    // Only the first thumbnail ID is asked for; a count below 1 means none.
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_thumbnail_IDs(image, &id, 1) < 1)
        return Handle();
    heif_image_handle *handle = nullptr;
    // A failure here is not reported, and the caller decides what a missing thumbnail means.
    if (heif_image_handle_get_thumbnail(image, id, &handle).code != heif_error_Ok)
        return Handle();
    return Handle(handle);
}

QSize sizeOf(const heif_image_handle *handle)
{
    return QSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
}

QColorSpace profileOf(const heif_image_handle *handle)
{
    switch (heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_rICC:
    case heif_color_profile_type_prof: {
        // A profile size of 0 gives an empty array, and that counts as no profile.
        QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), '\0');
        if (icc.isEmpty()
            || heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return QColorSpace();
        return QColorSpace::fromIccProfile(icc);
    }
    case heif_color_profile_type_nclx: {
        heif_color_profile_nclx *nclx = nullptr;
        // libheif hands the profile over even when it refuses one of its values: free it either
        // way.
        const bool known
                = heif_image_handle_get_nclx_color_profile(handle, &nclx).code == heif_error_Ok;
        // The pointer is owned before `known` is checked, so it is freed on every return.
        const std::unique_ptr<heif_color_profile_nclx, NclxFree> owned(nclx);
        if (!known || !nclx)
            return QColorSpace();
        // The array is laid out as red, green, blue, white, each as an x,y pair, the order
        // nclxColorSpace reads it in.
        const float primaries[8] = {nclx->color_primary_red_x,   nclx->color_primary_red_y,
                                    nclx->color_primary_green_x, nclx->color_primary_green_y,
                                    nclx->color_primary_blue_x,  nclx->color_primary_blue_y,
                                    nclx->color_primary_white_x, nclx->color_primary_white_y};
        const int transfer = int(nclx->transfer_characteristics);
        return nclxColorSpace(primaries, transfer);
    }
    default:
        return QColorSpace();
    }
}
} // namespace

QColorSpace nclxColorSpace(const float primaries[8], int transfer)
{
    QColorSpace::TransferFunction function;
    float gamma = 0.0f;
    switch (transfer) {
    case 1:  // BT.709
    case 2:  // unspecified
    case 6:  // BT.601
    case 13: // sRGB
    case 14: // BT.2020, 10 bits
    case 15: // BT.2020, 12 bits
        // The camera curves of the video standards are shown as the sRGB curve, as browsers and
        // image viewers do.
        function = QColorSpace::TransferFunction::SRgb;
        break;
    // Codes 4 and 5 are pure power curves, with the exponent passed as gamma.
    case 4:
        function = QColorSpace::TransferFunction::Gamma;
        gamma = 2.2f;
        break;
    case 5:
        function = QColorSpace::TransferFunction::Gamma;
        gamma = 2.8f;
        break;
    case 8:
        function = QColorSpace::TransferFunction::Linear;
        break;
    default: // PQ, HLG and the rest: no curve Qt can convert with
        return QColorSpace();
    }
    const QPointF red(primaries[0], primaries[1]);
    const QPointF green(primaries[2], primaries[3]);
    const QPointF blue(primaries[4], primaries[5]);
    const QPointF white(primaries[6], primaries[7]);
    const QColorSpace srgb(QColorSpace::SRgb);
    QColorSpace space(white, red, green, blue, function, gamma);
    // Primaries Qt cannot build a colour space from give an invalid space, the same as no profile.
    if (!space.isValid())
        return QColorSpace();
    // sRGB by its own name, so that the usual case converts nothing.
    if (space == srgb)
        return srgb;
    return space;
}

namespace {
quint64 bigEndian(const QByteArray &bytes, qsizetype at, int length)
{
    quint64 value = 0;
    // Most significant byte first: 00 00 00 18 gives 24. The caller must make sure at + length
    // lies within the bytes.
    for (int i = 0; i < length; ++i)
        value = value << 8 | uchar(bytes[at + i]);
    return value;
}

// The file's metadata declares AV1-coded pictures. The metadata box comes first in the files
// that encoders write; one that lies beyond `bytes` is not looked at.
bool declaresAv1(const QByteArray &bytes)
{
    qsizetype at = 0;
    // Walks the top-level boxes, each one a 4-byte size followed by a 4-byte type.
    while (at + 8 <= bytes.size()) {
        quint64 size = bigEndian(bytes, at, 4);
        qsizetype header = 8;
        // A size of 1 means a 64-bit size follows the type, making the header 16 bytes. A size of
        // 0 means the box runs to the end of the data.
        if (size == 1) {
            if (at + 16 > bytes.size())
                return false;
            size = bigEndian(bytes, at + 8, 8);
            header = 16;
        } else if (size == 0) {
            size = quint64(bytes.size() - at);
        }
        // A size below its own header is malformed. Such a box could also have a length of 0, and
        // then `at` would never advance.
        if (size < quint64(header))
            return false;
        // The length is cut to the bytes present, so a truncated meta box is still searched.
        const qsizetype length = qsizetype(qMin<quint64>(size, quint64(bytes.size() - at)));
        if (bytes.mid(at + 4, 4) == "meta")
            return QByteArrayView(bytes).sliced(at, length).contains("av1C");
        // Any other truncated box means the next header lies beyond the data.
        if (length < qsizetype(size))
            return false;
        at += length;
    }
    return false;
}
} // namespace

QByteArray containerFormat(const QByteArray &bytes)
{
    // The 16 bytes are the box size, the "ftyp" type, the major brand and the minor version.
    if (bytes.size() < 16 || bytes.mid(4, 4) != "ftyp")
        return QByteArray();
    const quint32 boxSize = quint32(bigEndian(bytes, 0, 4));
    if (boxSize < 16)
        return QByteArray();
    // Brands are read up to the box's end, capped at 4096 bytes and at the data present.
    const qsizetype end = qMin<qsizetype>(bytes.size(), qsizetype(qMin<quint32>(boxSize, 4096)));
    // The major brand is at offset 8. The minor version at 12 is skipped, and the compatible
    // brands follow from 16 in steps of 4: a box of 24 gives brands at 16 and 20.
    QList<QByteArray> brands {bytes.mid(8, 4)};
    for (qsizetype at = 16; at + 4 <= end; at += 4)
        brands << bytes.mid(at, 4);
    // AV1-coded pictures are libavif's, whatever brands the file names; libavif reads only the
    // files that name the AVIF brand, as the format asks.
    if (brands.contains("avif") || brands.contains("avis") || declaresAv1(bytes))
        return "avif";
    // AVIF is checked first, so a file naming both AVIF and HEIC brands goes to libavif.
    for (const char *brand : {"heic", "heix", "heim", "heis", "hevc", "hevx"}) {
        if (brands.contains(brand))
            return "heic";
    }
    // The brand of the structure alone: libheif finds out what the pictures are coded in.
    if (brands.contains("mif1") || brands.contains("msf1"))
        return "heif";
    return QByteArray();
}

bool header(const QByteArray &bytes, Header *header, QString *error)
{
    const Context context = open(bytes, error);
    if (!context)
        return false;
    const Handle image = primary(context.get(), error);
    if (!image)
        return false;
    header->size = sizeOf(image.get());
    // fail() returns false, which becomes header()'s result.
    if (header->size.isEmpty())
        return fail(error, tr("the file declares no picture size"));
    const Handle thumbnail = thumbnailOf(image.get());
    // Without a thumbnail the size is an invalid QSize, and header() still succeeds.
    header->thumbnailSize = thumbnail ? sizeOf(thumbnail.get()) : QSize();
    return true;
}

QImage read(const QByteArray &bytes, qint64 maxPixels, bool thumbnail, QString *error)
{
    const Context context = open(bytes, error);
    if (!context)
        return QImage();
    Handle handle = primary(context.get(), error);
    if (!handle)
        return QImage();
    // The primary's profile is read before the handle may be replaced, so a thumbnail without a
    // profile can take it further down.
    const QColorSpace primaryProfile = profileOf(handle.get());
    if (thumbnail) {
        // The primary handle is released only when the assignment replaces it, after thumbnailOf()
        // has used it.
        handle = thumbnailOf(handle.get());
        if (!handle) {
            fail(error, tr("the HEIF file holds no thumbnail"));
            return QImage();
        }
    }
    const QSize declared = sizeOf(handle.get());
    if (declared.isEmpty()) {
        fail(error, tr("the file declares no picture size"));
        return QImage();
    }
    // Computed in 64 bits against the caller's limit. Example: 8000x6000 is 48000000 pixels,
    // refused under a limit of 40000000.
    if (qint64(declared.width()) * declared.height() > maxPixels) {
        fail(error,
             tr("the picture of %1x%2 pixels is too large")
                     .arg(declared.width())
                     .arg(declared.height()));
        return QImage();
    }

    const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
    const std::unique_ptr<heif_decoding_options, OptionsFree> options(
            heif_decoding_options_alloc());
    // Pictures with more than 8 bits per channel come out with 8, which the RGB888 and RGBA8888
    // formats below expect.
    options->convert_hdr_to_8bit = 1;
    // A grid with a missing tile, or damaged data, is an error instead of a picture with holes.
    options->strict_decoding = 1;
    heif_image *decodedImage = nullptr;
    // Interleaved RGB or RGBA, chosen by alpha, gives the 3 or 4 bytes per pixel that rowBytes
    // counts on.
    if (failed(heif_decode_image(handle.get(), &decodedImage, heif_colorspace_RGB,
                                 alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                 options.get()),
               error))
        return QImage();
    const std::unique_ptr<heif_image, ImageRelease> decoded(decodedImage);
    const int width = heif_image_get_width(decoded.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(decoded.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t *plane
            = heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    // The buffer is sized from the decoded width and height, not the declared ones, so the checks
    // are made again on them.
    if (!plane || width <= 0 || height <= 0 || qint64(width) * height > maxPixels) {
        fail(error, tr("the HEIF file cannot be read"));
        return QImage();
    }
    const QImage::Format format = !alpha ? QImage::Format_RGB888
            : heif_image_handle_is_premultiplied_alpha(handle.get())
            ? QImage::Format_RGBA8888_Premultiplied
            : QImage::Format_RGBA8888;
    QImage image(width, height, format);
    // QImage is null when its pixels cannot be allocated.
    if (image.isNull()) {
        fail(error, tr("the picture of %1x%2 pixels is too large").arg(width).arg(height));
        return QImage();
    }
    // Only the pixel bytes of each row are copied, because libheif's stride and QImage's
    // 4-byte-aligned lines can both be wider. Example: width 101 in RGB copies 303 bytes into a
    // 304-byte line.
    const size_t rowBytes = size_t(width) * (alpha ? 4 : 3);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), plane + qsizetype(y) * stride, rowBytes);
    // The decoded handle's own profile comes first, then the primary's, so a thumbnail keeps the
    // colours of the picture it belongs to.
    QColorSpace profile = profileOf(handle.get());
    if (!profile.isValid())
        profile = primaryProfile;
    if (profile.isValid())
        image.setColorSpace(profile);
    return image;
}

} // namespace HeifReader
