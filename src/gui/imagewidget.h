// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include "canvasview.h"
#include "geometry.h"
#include "picturedecode.h"
#include "picturepart.h"

#include <functional>
#include <memory>

class PicturePyramid;
class QTimer;

// The one picture widget of the tool: the main canvas, the previews and the icon buttons. It
// fits its picture into its area, draws a border and a hover hint and, when selectable, lets
// the user draw a selection whose part of the picture it reports as the cut.
class ImageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ImageWidget(QWidget *parent = nullptr);

    bool loadPixmap(const QString &fileName);
    bool setPixmap(const QPixmap &pixmap);
    // As setPixmap(part.pixmap()), without copying the part out: the canvas fits it in place,
    // and while the part moves it shows a draft until the part rests.
    bool setPixmap(const PicturePart &part);
    // The picture that `decode` brings, decoded in the background. The canvas shows what it
    // showed until the reduced picture is there, then fits that; pixmap(), scaledPixmap() and
    // the cut are made from the whole picture, and pixmap() and scaledPixmap() wait for it.
    // The owner repaints the canvas when the decode has moved on.
    bool setPixmap(const PictureDecode &decode);
    QPixmap pixmap() const;
    QPixmap scaledPixmap() const;
    QPixmap cutPixmap() const;
    // The cut as a part of the source picture, for handing on without copying it out.
    PicturePart cutPart() const;
    // A selection painted while the whole picture was still being decoded gets its cut now,
    // waiting for the picture, and sigCutChange follows; otherwise nothing happens.
    void cutWhole() const;
    // The picture shown is the exact fit, not a draft that stands in for it while it moves.
    bool showsExactPicture() const;
    // The last paint showed the picture last set, not the one before it while the new one was
    // still being decoded.
    bool showsCurrentPicture() const { return pending.isNull() || pendingShown; }
    QSize selectionSize() const;
    void setSelectable(bool on);
    void setSmoothTransformation(bool on);
    bool smoothTransformation() const;
    void setFrame(bool enabled, const QColor &color);
    void setHint(bool enabled, const QString &text, const QColor &textColor, int width, int height,
                 const QColor &background);
    bool isHintEnabled() const;

    // The finished selection in canvas pixels; empty while none is shown or one is being drawn.
    QRect selection() const;
    // Shows `rect` as a finished selection, as if it had just been drawn.
    void setSelection(const QRect &rect);
    // Shows no selection, as after a right click; a cut still owed is not made.
    void clearSelection();
    // The largest square centred on the picture, as the selection.
    void selectCentredSquare();
    // Moves the finished selection by `delta`, keeping it within the picture.
    void moveSelection(const QPoint &delta);
    // Moves the right edge by delta.x() and the bottom edge by delta.y(); a square stays square.
    void moveSelectionEdges(const QPoint &delta);
    // A draggable canvas reports a left-button press moved past the start-drag distance.
    void setDraggable(bool on);
    // A round canvas shows its picture inside a circle, on the window's background.
    void setRound(bool on);
    bool isRound() const;

    // A selectable canvas can be zoomed into its picture and panned over it; the selection
    // stays on the same part of the picture. Zooms by `factor` keeping the picture point under
    // `at` (canvas pixels) where it is.
    void zoomBy(qreal factor, const QPointF &at);
    // As above, about the pointer when it is over the canvas, else about the centre.
    void zoomBy(qreal factor);
    // Back to the whole picture fitted into the canvas.
    void fitView();
    // Moves the view over the picture by `delta` canvas pixels.
    void panBy(const QPoint &delta);
    bool isZoomed() const;
    // The view as the next paint shows it.
    CanvasView canvasView() const;
    // The finished selection in picture pixels, what the cut is made of; empty while none is
    // shown or one is being drawn.
    QRect pictureSelection() const;

signals:
    void sigDoubleClick(ImageWidget *canvas);
    void sigCutChange(ImageWidget *canvas);
    void sigSingleClick(ImageWidget *canvas);
    void sigDragStart(ImageWidget *canvas);

public slots:
    void sltKeyShift(bool down);
    // With Ctrl held a press adjusts the selection; the pointer shows how.
    void sltKeyControl(bool down);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private slots:
    void hintVanish();
    void settle();

private:
    void renderHint();
    // Takes what the decode in the background has brought so far.
    void takeArrived();
    // Takes the whole picture of the decode, waiting for it.
    void takeWhole() const;
    void fitPicture(qreal ratio);
    // The size of the exact fit in canvas pixels, which the cut is measured against.
    QSize fittedSize() const;
    void drawShown(QPainter &painter, const QPoint &deviceOffset) const;
    void keepCorners(const QRect &selection);
    // The selection as the next paint draws it: to the release, or to the pointer while the
    // button is down.
    QRect drawnSelection() const;
    void paintRound(QPainter &painter);
    QRect pictureArea() const;
    bool startAdjusting(const QPoint &pos);
    void showAdjustCursor();
    void startDragIfMoved(const QMouseEvent *event);
    void paintSelection(QPainter &painter, qreal ratio, const QPoint &deviceOffset);
    // The cut of `selection` (canvas pixels) out of the whole picture.
    void makeCut(const QRect &selection) const;
    void paintSizeText(QPainter &painter, const QRect &selection);
    // Brings the view up to date with the picture, the canvas size and the screen's density.
    void syncView() const;
    // Applies `change` to the view and, when it changed, keeps the selection on the same
    // picture pixels.
    void changeView(const std::function<bool(CanvasView &)> &change);
    // The picture pixels under `selection` (canvas pixels).
    QRect photoSelection(const QRect &selection) const;
    // The visible part of the picture at the view's scale, in device pixels, unless the last
    // one made still holds.
    void renderZoomed(qreal ratio);

    Qt::MouseButtons pressButtons = Qt::NoButton;
    QPoint pressPos {-1, -1};
    QPoint hoverPos {-1, -1};
    QPoint releasePos {-1, -1};
    QPoint lastHoverPos {-1, -1};
    QPoint currentPos {-1, -1};
    // The source picture: a whole picture, or a part of one that is copied out when asked.
    // Taken from `pending` when a caller asks for it, hence mutable.
    mutable PicturePart sourcePix;
    // The picture being decoded in the background, until its whole picture is taken.
    mutable PictureDecode pending;
    // The reduced picture of `pending` is on show, in place of the old picture.
    mutable bool pendingShown = false;
    // The decode whose reduced picture is on show while a later one is pending: should the later
    // one fail, the whole picture on show comes from it, from the bytes its reduced one came from.
    mutable PictureDecode shownDecode;
    // The reduced picture of the source (or of the pending picture), which the canvas fits
    // instead of the whole one.
    mutable PicturePart reducedPix;
    // The exact fit of `fittedFrom` at `fittedFor` in canvas pixels, what saves write; made when
    // first asked unless the paint drew it at ratio 1.
    mutable QPixmap scaledPix;
    // What the last paint drew, in device pixels: the exact fit or a draft standing in for it.
    QPixmap shownPix;
    // The fit on show needs no more work: it is exact, or fitted from the reduced picture.
    bool shownFinal = false;
    PicturePart fittedFrom;
    QSize fittedFor;
    bool fittedSmooth = true;
    qreal fittedRatio = 1.0;
    mutable PicturePart cutPix;
    // A selection was painted before the whole picture arrived, so its cut is still to be made.
    mutable bool cutOwed = false;
    // Halvings of the source picture for the drafts of the cut, built at the first drag.
    mutable std::shared_ptr<const PicturePyramid> pyramid;
    QPixmap hintPix;
    QSize selSize;
    QTimer *hintTimer = nullptr;
    // Fires once the picture has stopped moving, to replace the draft by the exact picture.
    QTimer *settleTimer = nullptr;
    bool settled = false;
    bool selectable = false;
    bool selectionShown = false;
    bool released = false;
    bool frameEnabled = true;
    QColor frameColor {255, 255, 255, 127};
    bool hintEnabled = true;
    QString hintText = QStringLiteral("hint text");
    QColor hintTextColor {255, 0, 0, 255};
    QSize hintSize {20, 20};
    QColor hintBackground {255, 127, 127, 127};
    bool smooth = true;
    bool squareMode = false;
    bool controlMode = false;
    // The part of the selection being dragged with Ctrl held, and the selection and pointer
    // position at the press.
    Geometry::Handle adjustHandle = Geometry::Handle::None;
    QRect adjustFrom;
    QPoint adjustPress;
    bool draggable = false;
    bool dragPending = false;
    bool roundShape = false;
    // The focus came by the keyboard, and a frame shows where it is.
    bool focusShown = false;
    // Where the picture lies on the canvas: fitted, or zoomed in and panned.
    mutable CanvasView zoomView;
    // The picture pixels of the finished selection, as they were before the view last changed,
    // and the canvas rectangle they were shown at then: rounding to canvas pixels at one zoom
    // must not move the selection at the next.
    QRect keptPhoto;
    QRect keptCanvas;
    mutable bool photoKept = false;
    // The middle button drags the picture while zoomed.
    bool panning = false;
    QPoint panFrom;
    // The visible part of the zoomed picture in device pixels, where it is drawn, and what it
    // was made for.
    QPixmap zoomPix;
    QPoint zoomOffset;
    QRectF zoomVisible;
    qreal zoomScale = 0;
    qreal zoomRatio = 0;
    bool zoomSmooth = true;
    qint64 zoomFromKey = 0;
};
