// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvasview.h"

#include "geometry.h"

#include <algorithm>
#include <cmath>

namespace {
// Where a photo of `length` pixels drawn at `scale` starts on a canvas of `canvasLength`, with
// `middle` at the canvas's centre as far as the photo lets it: a photo larger than the canvas
// leaves no margin, a smaller one does not leave the canvas.
qreal start(int length, int canvasLength, qreal scale, qreal middle)
{
    // spare is the canvas length the photo leaves over, negative when the photo is larger, so the
    // clamp range is [spare, 0] or [0, spare]. Example: canvas 800, photo 1000 at scale 1.6 is
    // 1600 long, spare -800; middle 100 gives 400 - 160 = 240, clamped to 0, so no margin opens on
    // the left. A photo of 400 at scale 1 has spare 400 and may start anywhere in 0..400.
    const qreal spare = canvasLength - length * scale;
    return std::clamp(canvasLength / 2.0 - middle * scale, std::min(0.0, spare),
                      std::max(0.0, spare));
}

// The middle that keeps a photo of `length` pixels at `scale` where start() puts it.
qreal inside(qreal middle, int length, int canvasLength, qreal scale)
{
    // Solves start()'s clamp for the middle: the start half - middle * scale lies in [lo, hi]
    // exactly when middle lies in [(half - hi) / scale, (half - lo) / scale]. Example: canvas 800,
    // photo 1000 at 1.6 gives 250..750. The scale must be above zero, which keepInside() ensures
    // by returning early on an empty photo or canvas.
    const qreal spare = canvasLength - length * scale;
    const qreal half = canvasLength / 2.0;
    return std::clamp(middle, (half - std::max(0.0, spare)) / scale,
                      (half - std::min(0.0, spare)) / scale);
}

int nearest(qreal value)
{
    // Halves go up, so 2.5 gives 3 and -2.5 gives -2. Both edges round the same way, so a
    // rectangle moved by whole pixels keeps its width.
    return int(std::floor(value + 0.5));
}
} // namespace

CanvasView::CanvasView(const QSize &photo, const QSize &canvas, qreal maxScale)
    : photo(photo)
    , canvas(canvas)
    , maxScale(maxScale)
{
    fit();
}

void CanvasView::setPhotoSize(const QSize &size)
{
    // The same size keeps the zoom and pan. Any other size refits, because the old middle is in
    // the old photo's pixels.
    if (size == photo)
        return;
    photo = size;
    fit();
}

void CanvasView::setCanvasSize(const QSize &size)
{
    if (size == canvas)
        return;
    canvas = size;
    // maxZoom() depends on the canvas through fitScale(), so the zoom is clamped to the new limit
    // first. keepInside() then clamps the middle to that zoom, or refits when the zoom has fallen
    // to 1.
    zoom = std::min(zoom, maxZoom());
    keepInside();
}

void CanvasView::setMaxScale(qreal scale)
{
    maxScale = scale;
    // The same clamping as for a new canvas size, since maxZoom() follows maxScale.
    zoom = std::min(zoom, maxZoom());
    keepInside();
}

void CanvasView::fit()
{
    zoom = 1.0;
    middle = QPointF(photo.width() / 2.0, photo.height() / 2.0);
}

qreal CanvasView::maxZoom() const
{
    const qreal fitted = fitScale();
    // Example: a photo of 4000x3000 fitted into 800x600 has fitScale 0.2, so maxScale 4 allows
    // zoom 20. A photo of 100x75 fits at 8, and 4 / 8 = 0.5 is raised to 1, so it cannot zoom.
    return fitted > 0 ? std::max(1.0, maxScale / fitted) : 1.0;
}

qreal CanvasView::fitScale() const
{
    if (photo.isEmpty() || canvas.isEmpty())
        return 0;
    // The ratio of the heights is the one Geometry::sourceRect uses, so the fitted mapping agrees
    // with the cut. After fitSize's rounding, the ratio of the widths can differ slightly.
    return qreal(Geometry::fitSize(photo, canvas).height()) / photo.height();
}

QPointF CanvasView::origin() const
{
    if (photo.isEmpty())
        return QPointF(canvas.width() / 2.0, canvas.height() / 2.0);
    // At zoom 1 the integer offset from Geometry is used, not start()'s fractional one, so the
    // fitted photo sits on the same pixel as before.
    if (isFitted())
        return Geometry::fitOffset(canvas, Geometry::fitSize(photo, canvas));
    const qreal s = scale();
    return QPointF(start(photo.width(), canvas.width(), s, middle.x()),
                   start(photo.height(), canvas.height(), s, middle.y()));
}

QPointF CanvasView::toPhoto(const QPointF &canvasPoint) const
{
    const qreal s = scale();
    // With an empty photo or canvas the scale is 0, and the point comes back as (0,0).
    if (s <= 0)
        return QPointF();
    return (canvasPoint - origin()) / s;
}

QPointF CanvasView::toCanvas(const QPointF &photoPoint) const
{
    return origin() + photoPoint * scale();
}

QRectF CanvasView::toCanvas(const QRectF &photoRect) const
{
    return QRectF(toCanvas(photoRect.topLeft()), photoRect.size() * scale());
}

QRect CanvasView::photoRect(const QRect &selection) const
{
    if (photo.isEmpty() || canvas.isEmpty())
        return QRect();
    if (isFitted()) {
        const QSize fitted = Geometry::fitSize(photo, canvas);
        // Fitted selections go through sourceRect's truncating mapping, so a cut made at zoom 1
        // gives the same pixels as before zoom existed.
        return Geometry::sourceRect(selection, Geometry::fitOffset(canvas, fitted), photo.height(),
                                    fitted.height());
    }
    // Edges as coordinates: (10,10)-(20,20) is 10x10, so the far edges are left + width.
    const QPointF first = toPhoto(QPointF(selection.topLeft()));
    const QPointF last = toPhoto(
            QPointF(selection.left() + selection.width(), selection.top() + selection.height()));
    const int left = nearest(first.x());
    const int top = nearest(first.y());
    // Example: scale 2 and origin (-100,0). The selection (10,10) 20x20 maps to (55,5) and
    // (65,15), giving the photo rectangle (55,5) 10x10.
    return QRect(left, top, nearest(last.x()) - left, nearest(last.y()) - top);
}

QRect CanvasView::canvasRect(const QRect &photoRect) const
{
    const QPointF first = toCanvas(QPointF(photoRect.topLeft()));
    const QPointF last = toCanvas(
            QPointF(photoRect.left() + photoRect.width(), photoRect.top() + photoRect.height()));
    const int left = nearest(first.x());
    const int top = nearest(first.y());
    return QRect(left, top, nearest(last.x()) - left, nearest(last.y()) - top);
}

QSize CanvasView::fittedSize(const QSize &photoSize) const
{
    if (photoSize.isEmpty())
        return QSize(0, 0);
    // The fitted scale is used whatever the current zoom. Example: at 0.2 a side of 2 pixels gives
    // 0.4, which rounds to 0 and is raised to 1.
    const qreal s = fitScale();
    return QSize(std::max(1, nearest(photoSize.width() * s)),
                 std::max(1, nearest(photoSize.height() * s)));
}

QRect CanvasView::pictureArea() const
{
    if (photo.isEmpty() || canvas.isEmpty())
        return QRect();
    // Fitted, the area is the integer origin plus fitSize. Zoomed, the photo can reach past the
    // canvas, so its rounded rectangle is cut to the canvas.
    if (isFitted())
        return QRect(origin().toPoint(), Geometry::fitSize(photo, canvas));
    return canvasRect(QRect(QPoint(0, 0), photo)).intersected(QRect(QPoint(0, 0), canvas));
}

QRectF CanvasView::visiblePhoto() const
{
    if (photo.isEmpty() || canvas.isEmpty())
        return QRectF();
    const QRectF all(QPointF(0, 0), QSizeF(photo));
    // The canvas rectangle is mapped back into photo pixels and cut to the photo, so a margin
    // beside a small photo is not counted.
    const QRectF seen(toPhoto(QPointF(0, 0)), QSizeF(canvas) / scale());
    return all.intersected(seen);
}

bool CanvasView::zoomAt(const QPointF &canvasPoint, qreal factor)
{
    // Written as !(factor > 0), the check also turns away NaN.
    if (photo.isEmpty() || canvas.isEmpty() || !(factor > 0))
        return false;
    // The zoom is clamped to [1, maxZoom()]. When the clamp leaves it unchanged, for example
    // already at the deepest zoom, nothing changes.
    const qreal next = std::clamp(zoom * factor, 1.0, maxZoom());
    if (next == zoom)
        return false;
    // Reaching zoom 1 refits and drops the pan, instead of keeping the point under the pointer.
    if (next <= 1.0) {
        fit();
        return true;
    }
    // The held point is taken at the old zoom, before zoom changes; taken after, it would be read
    // at the wrong scale.
    const QPointF held = toPhoto(canvasPoint);
    zoom = next;
    const QPointF centreOfCanvas(canvas.width() / 2.0, canvas.height() / 2.0);
    // From origin = half - middle * s and canvasPoint = origin + held * s. Example: canvas
    // 800x600, pointer (600,300), held (500,400), new scale 2 gives a middle of (400,400).
    middle = held + (centreOfCanvas - canvasPoint) / scale();
    // The clamp can then move the held point off the pointer near the photo's edges.
    keepInside();
    return true;
}

bool CanvasView::panBy(const QPointF &delta)
{
    if (isFitted() || photo.isEmpty())
        return false;
    const QPointF before = middle;
    // Dividing by the scale turns canvas pixels into photo pixels.
    middle += delta / scale();
    keepInside();
    // At an edge, keepInside() can undo the whole move, and then false comes back.
    return middle != before;
}

void CanvasView::keepInside()
{
    if (photo.isEmpty() || canvas.isEmpty())
        return;
    if (isFitted()) {
        // Fitted, the middle goes back to the photo's centre, so a later zoom starts from there.
        fit();
        return;
    }
    const qreal s = scale();
    middle = QPointF(inside(middle.x(), photo.width(), canvas.width(), s),
                     inside(middle.y(), photo.height(), canvas.height(), s));
}
