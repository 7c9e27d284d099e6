// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>

// The straightforward canvas, kept as the yardstick for the faster one: the whole source scaled
// at every paint, an off-screen copy of the canvas and a canvas-sized veil, the selection
// copied out at source size and each preview scaling that copy.
namespace Reference {

// A photo-like picture: soft shapes with smooth edges over a gradient, with grain.
QImage photo(const QSize &size, quint32 seed);

// What smooth scaling makes of `source` fitted into `box` with its aspect ratio kept: the
// Resampler's picture of the whole source, in sRGB.
QImage smoothFit(const QImage &source, const QSize &box);
QPixmap fitted(const QPixmap &source, const QSize &canvas, bool smooth);
QPoint offset(const QSize &canvas, const QSize &fitted);
QRect sourceRect(const QRect &selection, const QPoint &offset, int sourceHeight, int fittedHeight);
// The cut of `selection` (canvas pixels) out of `source` shown on a canvas of `canvas` size.
QPixmap cut(const QPixmap &source, const QSize &canvas, const QRect &selection, bool smooth);
// What an avatar preview of `side` pixels shows and saves.
QPixmap avatar(const QPixmap &cut, int side, bool smooth);
// What saving the free preview writes.
QPixmap freePicture(const QPixmap &cut, const QSize &selection);

struct Canvas
{
    QPixmap *target;
    QColor frame;
};

// One paint of the main canvas with `selection` shown, on `mainCanvas` filled with the window's
// colour, and of the previews fed with its cut, each on its own pixmap. Returns the cut.
QPixmap paintFrame(const QPixmap &source, const Canvas &mainCanvas, const QRect &selection,
                   bool smooth, const QColor &window, const QFont &font,
                   const QList<Canvas> &previews);

struct Difference
{
    double mean = 0;
    int max = 0;
};

// Per channel, over every pixel of two pictures of one size.
Difference difference(const QImage &a, const QImage &b);

} // namespace Reference
