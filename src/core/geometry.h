// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The canvas arithmetic, kept apart from the widget so that it can be tested on its own.
namespace Geometry {

// Where a picture of `fitted` size is drawn on a canvas: centred, an odd margin going one pixel
// more to the right and bottom.
QPoint fitOffset(const QSize &canvas, const QSize &fitted);

// The size a picture of `picture` size takes when fitted into `canvas` with its aspect ratio
// kept: what QImage::scaled gives, never less than one pixel a side.
QSize fitSize(const QSize &picture, const QSize &canvas);

// The canvas's size in device pixels at `ratio`.
QSize deviceSize(const QSize &canvas, qreal ratio);

// The rectangle spanned by a press and an end point. Edges are coordinates, so (10,10)-(20,20)
// is 10x10. The square form keeps the top-left corner whatever the direction of the drag.
QRect selectionRect(const QPoint &press, const QPoint &end, bool square);

// Maps a selection on the canvas to source pixels. The ratio comes from the heights alone and
// is held as a float; products are truncated toward zero. Returns an empty rectangle when the
// fitted picture has no height.
QRect sourceRect(const QRect &selection, const QPoint &offset, int sourceHeight, int fittedHeight);

// What a press at a point does to a finished selection: moves it from inside, resizes it from an
// edge or a corner, or misses it.
enum class Handle {
    None,
    Move,
    Left,
    Right,
    Top,
    Bottom,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};

// A press within `margin` pixels either side of an edge takes that edge; near two edges, the
// corner. Further inside it moves the selection. An empty selection has no handles.
Handle handleAt(const QRect &selection, const QPoint &pos, int margin);

// The selection after its handle has been dragged by `delta`. Edges dragged across each other
// swap sides. A square stays square: dragged by an edge it keeps its top or left side and the other
// side follows; dragged by a corner it keeps the opposite corner and takes the longer side.
QRect adjustRect(const QRect &selection, Handle handle, const QPoint &delta, bool square);

// `rect` moved by as little as possible to lie within `bounds`; a rectangle larger than `bounds`
// on one axis is aligned with its top or left edge.
QRect keptWithin(const QRect &rect, const QRect &bounds);

// The largest square centred in `area`; an odd leftover goes one pixel more to the right or
// bottom, as the fitted picture's margin does.
QRect centredSquare(const QRect &area);

} // namespace Geometry
