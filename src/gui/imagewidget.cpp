// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagewidget.h"

#include "geometry.h"
#include "imagefile.h"
#include "picturepyramid.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// A release this close to the press, on both axes, still counts as a click.
constexpr int clickTolerance = 5;
constexpr int hintInterval = 1000;
// A moving cut counts as resting once no new one has come for this long; the exact picture
// then replaces the draft.
constexpr int settleInterval = 150;
// A Ctrl-press this close to an edge of the selection, on either side, resizes from that edge.
constexpr int edgeMargin = 4;
const QColor veilColor(255, 255, 255, 127);
// Where the keyboard focus is: the yellow-green of the window's texts, plain on any picture.
const QColor focusColor(154, 205, 50);
// The deepest zoom shows a picture pixel as this many screen pixels across: enough to place an
// edge on a single pixel, not so much that the picture turns into blocks.
constexpr qreal maxDevicePixels = 4.0;
// One notch of the wheel zooms by this factor, as a zoom key does.
constexpr qreal zoomNotch = 1.25;

bool leftAlone(Qt::MouseButtons buttons)
{
    return buttons == Qt::LeftButton;
}

bool counts(const QPoint &pos)
{
    return pos.x() > 0 && pos.y() > 0;
}

Qt::CursorShape cursorFor(Geometry::Handle handle)
{
    switch (handle) {
    case Geometry::Handle::Move:
        return Qt::SizeAllCursor;
    case Geometry::Handle::Left:
    case Geometry::Handle::Right:
        return Qt::SizeHorCursor;
    case Geometry::Handle::Top:
    case Geometry::Handle::Bottom:
        return Qt::SizeVerCursor;
    case Geometry::Handle::TopLeft:
    case Geometry::Handle::BottomRight:
        return Qt::SizeFDiagCursor;
    case Geometry::Handle::TopRight:
    case Geometry::Handle::BottomLeft:
        return Qt::SizeBDiagCursor;
    case Geometry::Handle::None:
        break;
    }
    return Qt::ArrowCursor;
}
} // namespace

ImageWidget::ImageWidget(QWidget *parent)
    : QWidget(parent)
    , hintTimer(new QTimer(this))
    , settleTimer(new QTimer(this))
{
    // A parentless widget is 640x480 until it is laid out; that is the size reported before
    // the first selection.
    selSize = size();
    setAttribute(Qt::WA_MouseTracking);
    connect(hintTimer, &QTimer::timeout, this, &ImageWidget::hintVanish);
    settleTimer->setSingleShot(true);
    settleTimer->setInterval(settleInterval);
    connect(settleTimer, &QTimer::timeout, this, &ImageWidget::settle);
}

bool ImageWidget::loadPixmap(const QString &fileName)
{
    QString error;
    QImage image = ImageFile::read(fileName, &error);
    if (image.isNull()) {
        qWarning("Cannot read %s: %s", qUtf8Printable(fileName), qUtf8Printable(error));
        return false;
    }
    return setPixmap(PicturePart(QPixmap::fromImage(std::move(image))));
}

bool ImageWidget::setPixmap(const QPixmap &pixmap)
{
    return setPixmap(PicturePart(pixmap));
}

bool ImageWidget::setPixmap(const PicturePart &part)
{
    if (part.isNull())
        return false;
    if (!part.sharesPicture(sourcePix)) {
        sourcePix.release(std::move(pyramid));
        // Another picture is shown whole, whatever part of the last one was zoomed into.
        zoomView.fit();
        photoKept = false;
    } else if (!part.isSameAs(sourcePix)) {
        pyramid.reset();
    }
    sourcePix = part;
    pending = PictureDecode();
    shownDecode = PictureDecode();
    reducedPix = PicturePart();
    update();
    return true;
}

bool ImageWidget::setPixmap(const PictureDecode &decode)
{
    if (decode.isNull())
        return false;
    if (!pending.isNull() && pendingShown)
        shownDecode = pending;
    pending = decode;
    pendingShown = false;
    zoomView.fit();
    photoKept = false;
    update();
    return true;
}

void ImageWidget::takeArrived()
{
    if (pending.isNull())
        return;
    if (pending.isFinished()) {
        takeWhole();
        return;
    }
    if (pendingShown || !pending.hasReduced())
        return;
    pendingShown = true;
    shownDecode = PictureDecode();
    reducedPix = PicturePart(QPixmap::fromImage(pending.reduced()));
    // The new picture can be shown, so the old one goes: only the picture on show is held at
    // full size. The cut keeps its own pixels.
    sourcePix.release(std::move(pyramid));
    scaledPix = QPixmap();
    if (!cutPix.isNull())
        cutPix = PicturePart(cutPix.pixmap());
}

void ImageWidget::takeWhole() const
{
    if (pending.isNull())
        return;
    const auto wholeOfPending = [this]() {
        QString error;
        const QImage whole = pending.picture(&error);
        if (whole.isNull())
            qWarning("Cannot read %s: %s", qUtf8Printable(pending.path()), qUtf8Printable(error));
        return whole;
    };
    QImage whole = wholeOfPending();
    // The old picture stays unless the reduced new one has taken its place already. The old one
    // may itself be only a reduced picture, whose whole one was still being decoded when the new
    // one was asked for: it is then decoded here.
    if (whole.isNull() && !pendingShown && !shownDecode.isNull()) {
        pending = shownDecode;
        pendingShown = true;
        whole = wholeOfPending();
    }
    shownDecode = PictureDecode();
    if (!whole.isNull()) {
        // The fit on show stays the one made from the reduced picture: it looks the same and
        // fitting the whole picture would cost the GUI thread a decode's time again.
        if (!pendingShown)
            reducedPix = pending.hasReduced() ? PicturePart(QPixmap::fromImage(pending.reduced()))
                                              : PicturePart();
        sourcePix.release(std::move(pyramid));
        sourcePix = PicturePart(QPixmap::fromImage(whole));
        scaledPix = QPixmap();
    }
    pending = PictureDecode();
}

QPixmap ImageWidget::pixmap() const
{
    takeWhole();
    return sourcePix.pixmap();
}

QPixmap ImageWidget::scaledPixmap() const
{
    takeWhole();
    if (scaledPix.isNull() && !fittedFrom.isNull() && !sourcePix.isNull())
        scaledPix = sourcePix.scaled(
                fittedFor, fittedSmooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    return scaledPix;
}

QPixmap ImageWidget::cutPixmap() const
{
    cutWhole();
    return cutPix.pixmap();
}

PicturePart ImageWidget::cutPart() const
{
    cutWhole();
    return cutPix;
}

bool ImageWidget::showsExactPicture() const
{
    return fittedFrom.isNull() || (shownFinal && reducedPix.isNull());
}

QSize ImageWidget::selectionSize() const
{
    return selSize;
}

void ImageWidget::setSelectable(bool on)
{
    selectable = on;
}

void ImageWidget::setSmoothTransformation(bool on)
{
    smooth = on;
}

bool ImageWidget::smoothTransformation() const
{
    return smooth;
}

void ImageWidget::setFrame(bool enabled, const QColor &color)
{
    frameEnabled = enabled;
    frameColor = color;
}

void ImageWidget::setHint(bool enabled, const QString &text, const QColor &textColor, int width,
                          int height, const QColor &background)
{
    hintEnabled = enabled;
    hintText = text;
    hintTextColor = textColor;
    hintSize = QSize(width, height);
    hintBackground = background;
}

bool ImageWidget::isHintEnabled() const
{
    return hintEnabled;
}

QRect ImageWidget::selection() const
{
    if (!selectionShown || !released)
        return QRect();
    return drawnSelection();
}

void ImageWidget::setSelection(const QRect &rect)
{
    keepCorners(rect);
    released = true;
    selectionShown = true;
    update();
}

void ImageWidget::clearSelection()
{
    selectionShown = false;
    cutOwed = false;
    update();
}

void ImageWidget::selectCentredSquare()
{
    const QRect area = pictureArea();
    if (selectable && !area.isEmpty())
        setSelection(Geometry::centredSquare(area));
}

void ImageWidget::moveSelection(const QPoint &delta)
{
    const QRect current = selection();
    if (current.isEmpty())
        return;
    const QRect area = pictureArea();
    const QRect moved = current.translated(delta);
    setSelection(area.isEmpty() ? moved : Geometry::keptWithin(moved, area));
}

void ImageWidget::moveSelectionEdges(const QPoint &delta)
{
    const QRect current = selection();
    if (current.isEmpty())
        return;
    const bool square = current.width() == current.height();
    QRect adjusted = current;
    if (delta.x() != 0)
        adjusted = Geometry::adjustRect(adjusted, Geometry::Handle::Right, QPoint(delta.x(), 0),
                                        square);
    if (delta.y() != 0)
        adjusted = Geometry::adjustRect(adjusted, Geometry::Handle::Bottom, QPoint(0, delta.y()),
                                        square);
    if (!adjusted.isEmpty())
        setSelection(adjusted);
}

void ImageWidget::setDraggable(bool on)
{
    draggable = on;
}

void ImageWidget::setRound(bool on)
{
    roundShape = on;
}

bool ImageWidget::isRound() const
{
    return roundShape;
}

QRect ImageWidget::pictureArea() const
{
    syncView();
    if (!zoomView.isFitted())
        return zoomView.pictureArea();
    // While the whole picture is still being decoded, its size is known all the same.
    const QSize fitted = fittedSize();
    if (fitted.isEmpty())
        return QRect();
    return QRect(Geometry::fitOffset(size(), fitted), fitted);
}

void ImageWidget::sltKeyShift(bool down)
{
    squareMode = down;
    update();
}

void ImageWidget::sltKeyControl(bool down)
{
    controlMode = down;
    showAdjustCursor();
}

bool ImageWidget::startAdjusting(const QPoint &pos)
{
    const QRect current = selection();
    const Geometry::Handle handle = Geometry::handleAt(current, pos, edgeMargin);
    if (handle == Geometry::Handle::None)
        return false;
    adjustHandle = handle;
    adjustFrom = current;
    adjustPress = pos;
    return true;
}

void ImageWidget::showAdjustCursor()
{
    if (!selectable)
        return;
    Geometry::Handle handle = adjustHandle;
    if (handle == Geometry::Handle::None && controlMode)
        handle = Geometry::handleAt(selection(), currentPos, edgeMargin);
    if (handle == Geometry::Handle::None)
        unsetCursor();
    else
        setCursor(cursorFor(handle));
}

void ImageWidget::startDragIfMoved(const QMouseEvent *event)
{
    if (!dragPending || !leftAlone(event->buttons()))
        return;
    const QPoint travel = event->position().toPoint() - pressPos;
    if (travel.manhattanLength() < QApplication::startDragDistance())
        return;
    dragPending = false;
    emit sigDragStart(this);
}

void ImageWidget::hintVanish()
{
    if (hoverPos == lastHoverPos) {
        hoverPos = QPoint(-1, -1);
        update();
    } else {
        lastHoverPos = hoverPos;
    }
}

void ImageWidget::settle()
{
    settled = true;
    update();
}

void ImageWidget::mousePressEvent(QMouseEvent *event)
{
    pressButtons = event->buttons();
    dragPending = false;
    if (selectable && event->buttons() == Qt::MiddleButton && isZoomed()) {
        // Grabs the picture; the selection stays as it is.
        panning = true;
        panFrom = event->position().toPoint();
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (selectable && leftAlone(event->buttons())
        && event->modifiers().testFlag(Qt::ControlModifier)
        && startAdjusting(event->position().toPoint()))
        return;
    released = false;
    adjustHandle = Geometry::Handle::None;
    if (leftAlone(event->buttons())) {
        pressPos = event->position().toPoint();
        dragPending = draggable;
    } else {
        // Any other button cancels the selection; the cut and what the owner made of it stay.
        selectionShown = false;
        update();
    }
    showAdjustCursor();
}

void ImageWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (panning) {
        panning = false;
        unsetCursor();
        showAdjustCursor();
    }
    if (std::abs(pos.x() - pressPos.x()) <= clickTolerance
        && std::abs(pos.y() - pressPos.y()) <= clickTolerance)
        emit sigSingleClick(this);
    dragPending = false;
    if (adjustHandle != Geometry::Handle::None) {
        // The adjusted selection is finished already; repaint it once more so that its cut is
        // the exact one, not the moving draft.
        adjustHandle = Geometry::Handle::None;
        showAdjustCursor();
        update();
        return;
    }
    if (leftAlone(pressButtons)) {
        released = true;
        releasePos = pos;
        // Shift often goes up before anything repaints; fix the square's corners now so that
        // the square shown at the release is the one that stays.
        if (squareMode)
            keepCorners(Geometry::selectionRect(pressPos, releasePos, true));
    }
}

void ImageWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (leftAlone(event->buttons()))
        emit sigDoubleClick(this);
}

void ImageWidget::mouseMoveEvent(QMouseEvent *event)
{
    currentPos = hoverPos = event->position().toPoint();
    if (event->buttons() != Qt::NoButton)
        hintPix = QPixmap();
    else
        renderHint();
    if (panning && event->buttons().testFlag(Qt::MiddleButton)) {
        // The picture follows the pointer, so the view moves the other way.
        const QPoint moved = currentPos - panFrom;
        panFrom = currentPos;
        panBy(-moved);
        return;
    }
    if (adjustHandle != Geometry::Handle::None && leftAlone(event->buttons())) {
        const QPoint delta = currentPos - adjustPress;
        const bool square = adjustFrom.width() == adjustFrom.height() || squareMode;
        QRect adjusted = Geometry::adjustRect(adjustFrom, adjustHandle, delta, square);
        const QRect area = pictureArea();
        if (adjustHandle == Geometry::Handle::Move && !area.isEmpty())
            adjusted = Geometry::keptWithin(adjusted, area);
        setSelection(adjusted);
        return;
    }
    if (selectable && leftAlone(event->buttons()))
        selectionShown = true;
    startDragIfMoved(event);
    if (selectable) {
        controlMode = event->modifiers().testFlag(Qt::ControlModifier);
        showAdjustCursor();
    }
    update();
}

void ImageWidget::leaveEvent(QEvent *)
{
    hoverPos = QPoint(-1, -1);
    update();
}

void ImageWidget::resizeEvent(QResizeEvent *)
{
    // The selection is held in canvas pixels and means nothing at another size.
    selectionShown = false;
    photoKept = false;
}

void ImageWidget::wheelEvent(QWheelEvent *event)
{
    // Only Ctrl+wheel on a selectable canvas is the canvas's; the plain wheel goes on to the
    // window, which steps through the folder with it.
    if (!selectable || !event->modifiers().testFlag(Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    const QPoint delta = event->angleDelta();
    const int steps = delta.y() != 0 ? delta.y() : delta.x();
    // Turned away from the user it zooms in; a fine-grained wheel zooms by parts of a notch.
    if (steps != 0)
        zoomBy(std::pow(zoomNotch, steps / 120.0), event->position());
    event->accept();
}

void ImageWidget::zoomBy(qreal factor, const QPointF &at)
{
    if (!selectable)
        return;
    changeView([&](CanvasView &view) { return view.zoomAt(at, factor); });
}

void ImageWidget::zoomBy(qreal factor)
{
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    zoomBy(factor, rect().contains(pointer) ? QPointF(pointer) : QRectF(rect()).center());
}

void ImageWidget::fitView()
{
    changeView([](CanvasView &view) {
        if (view.isFitted())
            return false;
        view.fit();
        return true;
    });
}

void ImageWidget::panBy(const QPoint &delta)
{
    changeView([&](CanvasView &view) { return view.panBy(QPointF(delta)); });
}

bool ImageWidget::isZoomed() const
{
    syncView();
    return !zoomView.isFitted();
}

CanvasView ImageWidget::canvasView() const
{
    syncView();
    return zoomView;
}

QRect ImageWidget::pictureSelection() const
{
    const QRect current = selection();
    if (current.isEmpty())
        return QRect();
    syncView();
    return photoSelection(current);
}

void ImageWidget::syncView() const
{
    const QSize picture = pending.isNull() ? sourcePix.size() : pending.size();
    if (picture != zoomView.photoSize())
        photoKept = false;
    zoomView.setPhotoSize(picture);
    zoomView.setCanvasSize(size());
    zoomView.setMaxScale(maxDevicePixels / devicePixelRatioF());
}

void ImageWidget::changeView(const std::function<bool(CanvasView &)> &change)
{
    syncView();
    // A selection being resized with Ctrl is finished where it is: its handle was measured
    // in the canvas pixels of the view before.
    adjustHandle = Geometry::Handle::None;
    const bool finished = selectionShown && released;
    const bool drawing = selectionShown && !released && leftAlone(pressButtons);
    const QRect photo = finished ? photoSelection(drawnSelection()) : QRect();
    const QPointF pressPhoto = zoomView.toPhoto(QPointF(pressPos));
    if (!change(zoomView))
        return;
    if (finished) {
        keptPhoto = photo;
        keptCanvas = zoomView.canvasRect(photo);
        photoKept = true;
        keepCorners(keptCanvas);
    } else if (drawing) {
        // The corner pressed stays on its picture point; the other one is the pointer's.
        const QPointF press = zoomView.toCanvas(pressPhoto);
        pressPos = QPoint(qRound(press.x()), qRound(press.y()));
    }
    update();
}

QRect ImageWidget::photoSelection(const QRect &selection) const
{
    if (photoKept && selection == keptCanvas)
        return keptPhoto;
    return zoomView.photoRect(selection);
}

void ImageWidget::renderHint()
{
    // Rendered at the screen's pixel density, so that the text is as sharp as the window's own.
    const qreal ratio = devicePixelRatioF();
    hintPix = QPixmap(Geometry::deviceSize(hintSize, ratio));
    hintPix.setDevicePixelRatio(ratio);
    hintPix.fill(hintBackground);
    QPainter painter(&hintPix);
    painter.setPen(hintTextColor);
    painter.drawText(QPoint(14, 20), hintText);
}

void ImageWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    fitPicture(ratio);
    syncView();
    if (zoomView.isFitted()) {
        zoomPix = QPixmap();
        zoomFromKey = 0;
    } else {
        renderZoomed(ratio);
    }

    // The picture, the frame and the veil are drawn in device pixels: on a high-density screen a
    // picture drawn at canvas pixels would be blown up, and lines at fractional device
    // positions would blur or vanish.
    painter.save();
    painter.scale(1 / ratio, 1 / ratio);
    const QSize device = Geometry::deviceSize(size(), ratio);
    const QPoint deviceOffset = Geometry::fitOffset(device, shownPix.size());
    drawShown(painter, deviceOffset);
    if (frameEnabled && !roundShape) {
        // One canvas pixel wide, whole device pixels; the four bands overlap at the corners as
        // four lines would.
        const int t = std::max(1, qRound(ratio));
        const int w = device.width();
        const int h = device.height();
        painter.fillRect(QRect(0, 0, w, t), frameColor);
        painter.fillRect(QRect(0, 0, t, h), frameColor);
        painter.fillRect(QRect(0, h - t, w, t), frameColor);
        painter.fillRect(QRect(w - t, 0, t, h), frameColor);
    }
    painter.restore();
    // Drawn at canvas pixels: the painter antialiases the circle at the screen's own density.
    if (roundShape)
        paintRound(painter);

    if (counts(hoverPos)) {
        if (hintEnabled && !hintPix.isNull())
            painter.drawPixmap(hoverPos, hintPix);
        hintTimer->start(hintInterval);
    } else {
        hintTimer->stop();
    }

    if (selectable && selectionShown)
        paintSelection(painter, ratio, deviceOffset);

    if (focusShown && hasFocus()) {
        painter.setPen(QPen(focusColor, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void ImageWidget::focusInEvent(QFocusEvent *event)
{
    // Shown for the keyboard's focus only: a window that gets its focus back shows no frame
    // until Tab moves it.
    const Qt::FocusReason reason = event->reason();
    focusShown = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || (focusShown && reason == Qt::ActiveWindowFocusReason);
    update();
}

void ImageWidget::focusOutEvent(QFocusEvent *event)
{
    // Kept while a menu or dialog of the window is up, so that it is back when they go.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        focusShown = false;
    update();
}

void ImageWidget::paintRound(QPainter &painter)
{
    // Sites show avatars in a circle: outside it the window's background shows, and the frame
    // follows the circle instead of the canvas's edges.
    const int side = std::min(width(), height());
    const QRectF circle = QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side)
                                  .adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath corners;
    corners.addRect(rect());
    QPainterPath inside;
    inside.addEllipse(circle);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(corners.subtracted(inside), palette().window());
    if (frameEnabled) {
        painter.setPen(QPen(frameColor));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
    }
    painter.restore();
}

void ImageWidget::drawShown(QPainter &painter, const QPoint &deviceOffset) const
{
    if (!zoomPix.isNull()) {
        painter.drawPixmap(zoomOffset, zoomPix);
        return;
    }
    if (!shownPix.isNull())
        painter.drawPixmap(QRect(deviceOffset, shownPix.size()), shownPix, shownPix.rect());
}

QSize ImageWidget::fittedSize() const
{
    const QSize picture = pending.isNull() ? sourcePix.size() : pending.size();
    return picture.isEmpty() ? QSize() : Geometry::fitSize(picture, size());
}

void ImageWidget::fitPicture(qreal ratio)
{
    takeArrived();
    // The reduced picture stands in for the whole one only at sizes it can give without
    // enlarging (give or take a pixel of rounding); a canvas grown past it fits the whole one.
    if (!reducedPix.isNull() && pending.isNull() && !sourcePix.isNull()) {
        const QSize need = sourcePix.scaledSize(Geometry::deviceSize(size(), ratio));
        if (need.width() > reducedPix.size().width() + 1
            || need.height() > reducedPix.size().height() + 1)
            reducedPix = PicturePart();
    }
    const PicturePart &shownFrom = reducedPix.isNull() ? sourcePix : reducedPix;
    if (shownFrom.isNull()) {
        fittedFrom = PicturePart();
        shownPix = scaledPix = QPixmap();
        shownFinal = false;
        return;
    }
    // The fit is kept until the picture, the canvas size, the smooth flag or the screen's
    // pixel density changes.
    const bool samePicture
            = fittedFrom.isSameAs(shownFrom) && fittedFor == size() && fittedSmooth == smooth;
    if (!samePicture)
        scaledPix = QPixmap();
    if (!samePicture || fittedRatio != ratio) {
        shownPix = QPixmap();
        shownFinal = false;
        settled = false;
    }
    fittedFrom = shownFrom;
    fittedFor = size();
    fittedSmooth = smooth;
    fittedRatio = ratio;
    if (shownFinal)
        return;
    const QSize device = Geometry::deviceSize(size(), ratio);
    // A moving cut is drawn as a draft until it rests. Fast scaling costs no more than its
    // result and needs no draft.
    if (shownFrom.isMoving() && !settled && smooth) {
        if (!shownPix.isNull())
            return;
        const QImage draft = shownFrom.draft(device, size());
        if (!draft.isNull()) {
            shownPix = QPixmap::fromImage(draft);
            settleTimer->start();
            return;
        }
    }
    settleTimer->stop();
    // At ratio 1 the exact picture on screen is the one scaledPixmap() gives and saves write.
    // While a new picture is being decoded the old one stays on show, fitted anew if need be:
    // scaledPixmap() would wait for the new one, decoding it here if no thread has begun.
    shownPix = ratio == 1.0 && reducedPix.isNull() && pending.isNull()
            ? scaledPixmap()
            : shownFrom.scaled(device, smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    shownFinal = true;
}

void ImageWidget::renderZoomed(qreal ratio)
{
    // The whole picture once it is there; until then its reduced picture stands in.
    const bool whole = pending.isNull() && !sourcePix.isNull();
    const PicturePart &from = whole ? sourcePix : reducedPix;
    const QRectF visible = zoomView.visiblePhoto();
    if (from.isNull() || visible.isEmpty()) {
        zoomPix = QPixmap();
        zoomFromKey = 0;
        return;
    }
    const qint64 fromKey = from.pixmap().cacheKey();
    if (!zoomPix.isNull() && zoomFromKey == fromKey && zoomVisible == visible
        && zoomScale == zoomView.scale() && zoomRatio == ratio && zoomSmooth == smooth)
        return;
    zoomFromKey = fromKey;
    zoomVisible = visible;
    zoomScale = zoomView.scale();
    zoomRatio = ratio;
    zoomSmooth = smooth;

    // Whole picture pixels cover the visible part; the ones cut by the canvas's edges are drawn
    // past them and clipped.
    const QSize photo = zoomView.photoSize();
    const QRect area = visible.toAlignedRect().intersected(QRect(QPoint(0, 0), photo));
    const QRectF target = zoomView.toCanvas(QRectF(area));
    zoomOffset = QPoint(qRound(target.left() * ratio), qRound(target.top() * ratio));
    const QSize device = QSize(qRound(target.right() * ratio) - zoomOffset.x(),
                               qRound(target.bottom() * ratio) - zoomOffset.y())
                                 .expandedTo(QSize(1, 1));
    QRect fromArea = area;
    if (from.size() != photo) {
        const qreal sx = qreal(from.size().width()) / photo.width();
        const qreal sy = qreal(from.size().height()) / photo.height();
        fromArea = QRectF(area.x() * sx, area.y() * sy, area.width() * sx, area.height() * sy)
                           .toAlignedRect()
                           .intersected(QRect(QPoint(0, 0), from.size()));
    }
    zoomPix = QPixmap();
    // Reduced, the visible part is read from the pyramid at a cost that follows the canvas,
    // however much of a large picture is on show.
    if (whole && fromArea.width() > device.width()) {
        if (!pyramid)
            pyramid = sourcePix.buildPyramid();
        const QImage draft = sourcePix.part(fromArea, true, pyramid).draft(device);
        if (!draft.isNull())
            zoomPix = QPixmap::fromImage(draft);
    }
    if (zoomPix.isNull())
        zoomPix = from.part(fromArea, false)
                          .scaled(device,
                                  smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
}

void ImageWidget::keepCorners(const QRect &selection)
{
    // Both corners, not only the end point: a square finished after a drag up or to the left has
    // its top-left corner on the pointer's side, and later paints must rebuild that same square.
    pressPos = selection.topLeft();
    releasePos = selection.topLeft() + QPoint(selection.width(), selection.height());
}

QRect ImageWidget::drawnSelection() const
{
    return Geometry::selectionRect(pressPos, released ? releasePos : currentPos, squareMode);
}

void ImageWidget::paintSelection(QPainter &painter, qreal ratio, const QPoint &deviceOffset)
{
    const QRect selection = drawnSelection();
    if (squareMode && released)
        keepCorners(selection);
    if (selection.isEmpty())
        return;

    // Veil everything outside the selection; inside it the picture shows as it is, and where
    // the selection reaches past the picture the window's background shows, as in the margin.
    // The edges fall on whole device pixels, the same on both sides of them.
    painter.save();
    painter.scale(1 / ratio, 1 / ratio);
    const QRect canvas(QPoint(0, 0), Geometry::deviceSize(size(), ratio));
    const QRect inside
            = QRect(QPoint(qRound(selection.left() * ratio), qRound(selection.top() * ratio)),
                    QPoint(qRound((selection.left() + selection.width()) * ratio) - 1,
                           qRound((selection.top() + selection.height()) * ratio) - 1))
                      .intersected(canvas);
    QRegion outside(canvas);
    outside -= inside;
    painter.setClipRegion(outside);
    painter.fillRect(canvas, veilColor);
    painter.setClipRect(inside);
    painter.fillRect(inside, palette().window());
    drawShown(painter, deviceOffset);
    painter.restore();

    // Zoomed, the size is the one the selection has on the fitted canvas, so that what the
    // size text says and what the free preview saves do not change with the zoom.
    selSize = zoomView.isFitted() ? selection.size()
                                  : zoomView.fittedSize(photoSelection(selection).size());
    // The cut is made from the whole picture only; while it is being decoded the previews keep
    // what they show, and the paint after its arrival cuts it.
    if (!pending.isNull()) {
        cutOwed = true;
        return paintSizeText(painter, selection);
    }
    makeCut(selection);
    emit sigCutChange(this);
    paintSizeText(painter, selection);
}

void ImageWidget::makeCut(const QRect &selection) const
{
    cutOwed = false;
    if (sourcePix.isNull() || shownPix.isNull()) {
        cutPix = PicturePart();
        return;
    }
    syncView();
    const QRect source = photoSelection(selection);
    // While the button is down the cut moves with the pointer, and the previews draw it from
    // the pyramid; the cut itself is copied out only if someone asks for it.
    const bool moving = !released || adjustHandle != Geometry::Handle::None;
    if (moving && !pyramid)
        pyramid = sourcePix.buildPyramid();
    cutPix = sourcePix.part(source, moving, moving ? pyramid : nullptr);
}

void ImageWidget::cutWhole() const
{
    // A selection painted while the whole picture was still being decoded has no cut yet; a
    // caller asking for it waits for the picture, as for the picture itself.
    if (!cutOwed || !selectable || !selectionShown)
        return;
    takeWhole();
    makeCut(drawnSelection());
    // The previews and the size label follow the cut now, not at the next paint: whoever asked
    // may be about to save one of them.
    auto *self = const_cast<ImageWidget *>(this);
    emit self->sigCutChange(self);
    self->update();
}

void ImageWidget::paintSizeText(QPainter &painter, const QRect &selection)
{
    painter.setPen(QColor(Qt::green));
    painter.drawText(
            QPoint(selection.left() + selection.width(), selection.top() + selection.height()),
            QStringLiteral(" %1x%2").arg(selSize.width()).arg(selSize.height()));
}
