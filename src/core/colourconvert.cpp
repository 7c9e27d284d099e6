// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "colourconvert.h"

#include <QColorSpace>

namespace {
// Reads each row as 32-bit pixels, so it suits only 32-bit formats. plainSrgb() calls it only on
// ARGB32_Premultiplied.
bool allOpaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}
} // namespace

namespace ColourConvert {

bool needsConversion(const QImage &picture)
{
    const QColorSpace space = picture.colorSpace();
    // An invalid colour space means no profile, which is taken as sRGB and left alone.
    return space.isValid() && space != QColorSpace(QColorSpace::SRgb);
}

QImage toSrgb(const QImage &picture)
{
    if (picture.isNull() || !needsConversion(picture))
        return picture;
    // Qt converts 32-bit and 64-bit pixels; anything else goes through 32-bit first.
    QImage converted = picture;
    switch (picture.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
        break;
    default:
        // A 32-bit format Qt converts, chosen by whether the picture has alpha, so neither kind of
        // picture loses or gains an alpha channel.
        converted = picture.convertToFormat(picture.hasAlphaChannel()
                                                    ? QImage::Format_ARGB32_Premultiplied
                                                    : QImage::Format_RGB32);
        break;
    }
    // Converts only this QImage; Qt's implicit sharing leaves the caller's picture as it was.
    converted.convertToColorSpace(QColorSpace::SRgb);
    return converted;
}

QImage plainSrgb(const QImage &picture)
{
    if (picture.isNull())
        return picture;
    const QImage::Format format = picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                            : QImage::Format_RGB32;
    QImage plain = picture.format() == format ? picture : picture.convertToFormat(format);
    // A picture whose pixels are all opaque is an opaque picture, as the scaled avatars are.
    if (format == QImage::Format_ARGB32_Premultiplied && allOpaque(plain))
        plain.reinterpretAsFormat(QImage::Format_RGB32);
    // The picture is now RGB32 or ARGB32_Premultiplied, so toSrgb() converts it without another
    // format change.
    return toSrgb(plain);
}

} // namespace ColourConvert
