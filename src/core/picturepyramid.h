// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

// A picture and its halvings (each pixel the rounded mean of a 2x2 block of the level below),
// built once per picture so that a small view of any part of it costs about the view's size,
// whatever the size of the picture.
class PicturePyramid
{
public:
    explicit PicturePyramid(const QImage &picture);

    bool isNull() const { return levels.isEmpty(); }

    // The level from which `area` (in picture pixels) still spans `target` several times over
    // across and down; 0 when only the picture itself is fine enough.
    int levelFor(const QSize &area, const QSize &target) const;

    // `area` of the picture (in picture pixels) scaled down to `target` by the Resampler, read
    // from the level that `levelFor` names for `levelTarget` (empty: `target`): close to what
    // the Resampler makes of the picture itself, at a cost that follows the target.
    QImage resampled(const QRect &area, const QSize &target,
                     const QSize &levelTarget = QSize()) const;
    // `area` of `picture`, its edges anywhere between pixels, averaged down to `target` in the
    // same way. Each mean is cut to a whole level as Qt's
    // smooth scaling cuts it, or `rounded` to the nearest.
    static QImage averaged(const QImage &picture, const QRectF &area, const QSize &target,
                           bool rounded = false);

    // The 2x2 rounded mean of a 32-bit picture, odd last row and column dropped.
    static QImage halved(const QImage &picture);

private:
    // Level 0 is the picture itself (as 32-bit pixels), level n is halved n times.
    QList<QImage> levels;
};
