// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturepart.h"

#include "colourconvert.h"
#include "geometry.h"
#include "picturepyramid.h"
#include "pooldrop.h"
#include "resampler.h"

#include <QColorSpace>

#include <tuple>

PicturePart::PicturePart(const QPixmap &picture)
    : picture(picture)
    , rect(picture.rect())
{ }

bool PicturePart::isSameAs(const PicturePart &other) const
{
    return picture.cacheKey() == other.picture.cacheKey() && rect == other.rect;
}

bool PicturePart::sharesPicture(const PicturePart &other) const
{
    return picture.cacheKey() == other.picture.cacheKey();
}

void PicturePart::release(std::shared_ptr<const PicturePyramid> levels)
{
    // Below this the pages go back in well under a millisecond.
    constexpr qint64 largePixels = 4 << 20;
    // A pixmap's pixels are a QImage shared with it on the raster platforms; the pixmap itself
    // stays on this thread.
    if (qint64(picture.width()) * picture.height() >= largePixels)
        dropOnPoolThread(std::make_tuple(picture.toImage(), std::move(levels), std::move(pyramid)));
    *this = PicturePart();
}

PicturePart PicturePart::part(const QRect &within, bool moving,
                              const std::shared_ptr<const PicturePyramid> &pyramid) const
{
    if (isNull())
        return PicturePart();
    PicturePart result;
    result.picture = picture;
    result.moving = moving;
    result.pyramid = pyramid;
    // As QPixmap::copy: an empty rectangle, or one that misses the picture, gives all of it.
    const QRect own(QPoint(0, 0), rect.size());
    QRect cut = within.isEmpty() ? own : own.intersected(within);
    if (cut.isEmpty())
        cut = own;
    result.rect = cut.translated(rect.topLeft());
    result.copy = result.rect == rect && copy ? copy : std::make_shared<QPixmap>();
    return result;
}

std::shared_ptr<const PicturePyramid> PicturePart::buildPyramid() const
{
    return std::make_shared<const PicturePyramid>(picture.toImage());
}

QPixmap PicturePart::pixmap() const
{
    if (isNull())
        return QPixmap();
    if (rect == picture.rect())
        return picture;
    // QPixmap::copy() would drop the colour space and the texts, which what is saved of the
    // part carries.
    if (copy->isNull())
        *copy = QPixmap::fromImage(picture.toImage().copy(rect));
    return *copy;
}

QSize PicturePart::scaledSize(const QSize &target) const
{
    return Geometry::fitSize(rect.size(), target);
}

QPixmap PicturePart::scaled(const QSize &target, Qt::TransformationMode mode) const
{
    if (isNull() || target.isEmpty())
        return QPixmap();
    // On raster platforms toImage() shares the pixmap's pixels, and both scalers read the
    // rectangle of them in place.
    const QImage whole = picture.toImage();
    QImage result;
    if (mode == Qt::SmoothTransformation) {
        result = Resampler::scaled(whole, QRectF(rect), scaledSize(target));
    } else if (rect == picture.rect() || !copy->isNull() || scaledSize(target) == rect.size()
               || whole.depth() < 8 || whole.format() == QImage::Format_Indexed8) {
        result = pixmap().toImage().scaled(target, Qt::KeepAspectRatio, mode);
    } else {
        const QImage view(whole.constScanLine(rect.y()) + qsizetype(rect.x()) * (whole.depth() / 8),
                          rect.width(), rect.height(), whole.bytesPerLine(), whole.format());
        result = view.scaled(target, Qt::KeepAspectRatio, mode);
        // The result carries what a copy of the part would carry (a saved avatar writes it).
        result.setColorSpace(whole.colorSpace());
        result.setDotsPerMeterX(whole.dotsPerMeterX());
        result.setDotsPerMeterY(whole.dotsPerMeterY());
        result.setOffset(whole.offset());
        const QStringList keys = whole.textKeys();
        for (const QString &key : keys)
            result.setText(key, whole.text(key));
    }
    result.setDevicePixelRatio(whole.devicePixelRatio());
    return QPixmap::fromImage(ColourConvert::toSrgb(result));
}

QImage PicturePart::draft(const QSize &target, const QSize &levelTarget) const
{
    if (!pyramid || isNull())
        return QImage();
    const QSize size = scaledSize(target);
    const QSize levelSize = levelTarget.isEmpty() ? size : scaledSize(levelTarget);
    if (pyramid->levelFor(rect.size(), levelSize) == 0)
        return QImage();
    QImage drafted = pyramid->resampled(rect, size, levelSize);
    drafted.setColorSpace(picture.toImage().colorSpace());
    return ColourConvert::toSrgb(drafted);
}
