// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

// Where the photo lies on the main canvas at any zoom and pan, and the mapping between canvas
// and photo pixels. At zoom 1 the photo is fitted as the canvas always fitted it: the same
// offset and the same cut as Geometry gives. Deeper in, the view keeps the photo point at the
// canvas's centre as far as it can without a margin beside a photo larger than the canvas or
// a photo smaller than it leaving the canvas.
class CanvasView
{
public:
    CanvasView() = default;
    CanvasView(const QSize &photo, const QSize &canvas, qreal maxScale = 4.0);

    // A photo of another size is shown fitted.
    void setPhotoSize(const QSize &size);
    // The zoom and the photo point at the centre stay, within the limits of the new size.
    void setCanvasSize(const QSize &size);
    // Canvas pixels per photo pixel at the deepest zoom; a photo fitted larger than that is
    // not zoomed at all.
    void setMaxScale(qreal scale);
    QSize photoSize() const { return photo; }
    QSize canvasSize() const { return canvas; }

    void fit();
    bool isFitted() const { return zoom <= 1.0; }
    // The zoom relative to the fitted view, 1 when fitted.
    qreal zoomFactor() const { return zoom; }
    qreal maxZoom() const;
    // Canvas pixels per photo pixel, fitted and now.
    qreal fitScale() const;
    qreal scale() const { return fitScale() * zoom; }
    // Where the photo's top-left corner lies on the canvas.
    QPointF origin() const;
    // The photo point at the canvas's centre.
    QPointF centre() const { return middle; }

    QPointF toPhoto(const QPointF &canvasPoint) const;
    QPointF toCanvas(const QPointF &photoPoint) const;
    QRectF toCanvas(const QRectF &photoRect) const;
    // The photo pixels a selection on the canvas covers. Fitted, the truncated mapping the cut
    // has always had; zoomed, each edge goes to the nearest edge between photo pixels.
    QRect photoRect(const QRect &selection) const;
    // The canvas rectangle of a rectangle of photo pixels, each edge rounded to the nearest
    // canvas pixel.
    QRect canvasRect(const QRect &photoRect) const;
    // The size a rectangle of photo pixels has on the fitted canvas, at least a pixel a side
    // when it is not empty.
    QSize fittedSize(const QSize &photoSize) const;
    // The part of the canvas the photo covers.
    QRect pictureArea() const;
    // The part of the photo on the canvas.
    QRectF visiblePhoto() const;

    // Zooms by `factor` keeping the photo point under `canvasPoint` where it is, as far as the
    // limits let it. Returns whether the view changed.
    bool zoomAt(const QPointF &canvasPoint, qreal factor);
    // Moves the view over the photo by `delta` canvas pixels (to the right and down when
    // positive). Returns whether the view changed.
    bool panBy(const QPointF &delta);

private:
    void keepInside();

    QSize photo;
    QSize canvas;
    qreal maxScale = 4.0;
    qreal zoom = 1.0;
    QPointF middle;
};
