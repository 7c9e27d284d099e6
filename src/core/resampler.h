// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

// Scaling made for avatars: a separable Lanczos filter with three lobes, widened by the
// reduction, which keeps the detail an avatar can hold and lets through little of what it
// cannot. A large reduction first averages the picture down to a few times the target, which
// costs about a read of the picture and leaves the filter a few dozen pixels per target pixel.
// Only pixels inside the area are read, so that an area cut out first scales the same.
class Resampler
{
public:
    // `area` of `picture` (its edges anywhere between pixels) scaled to `target`, as 8-bit
    // pixels (RGB32 for an opaque picture, ARGB32_Premultiplied otherwise), with the picture's
    // colour space, resolution and texts. Null for a null picture or an empty area or target.
    // A large reduction is averaged down first to no less than `oversampling` times the target
    // across and down; fewer times costs less and lets through a little more false detail.
    static QImage scaled(const QImage &picture, const QRectF &area, const QSize &target,
                         int oversampling = finalOversampling);
    static QImage scaled(const QImage &picture, const QSize &target);

    // For the avatars at rest and every save; drafts drawn while a selection moves use
    // `draftOversampling`.
    static constexpr int finalOversampling = 4;
    static constexpr int draftOversampling = 3;
};
