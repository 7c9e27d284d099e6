// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagewidget.h"

#include "geometry.h"
#include "imagefile.h"
#include "picturepyramid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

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
    if (!part.isSameAs(sourcePix))
        pyramid.reset();
    sourcePix = part;
    update();
    return true;
}

QPixmap ImageWidget::pixmap() const
{
    return sourcePix.pixmap();
}

QPixmap ImageWidget::scaledPixmap() const
{
    if (scaledPix.isNull() && !fittedFrom.isNull())
        scaledPix = fittedFrom.scaled(
                fittedFor, fittedSmooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    return scaledPix;
}

QPixmap ImageWidget::cutPixmap() const
{
    return cutPix.pixmap();
}

PicturePart ImageWidget::cutPart() const
{
    return cutPix;
}

bool ImageWidget::showsExactPicture() const
{
    return fittedFrom.isNull()
            || (!shownPix.isNull() && shownPix.cacheKey() == scaledPix.cacheKey());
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
    return Geometry::selectionRect(pressPos, releasePos, squareMode);
}

void ImageWidget::setSelection(const QRect &rect)
{
    pressPos = rect.topLeft();
    releasePos = rect.topLeft() + QPoint(rect.width(), rect.height());
    released = true;
    selectionShown = true;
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
    if (sourcePix.isNull())
        return QRect();
    const QSize fitted = sourcePix.scaledSize(size());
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
}

void ImageWidget::renderHint()
{
    hintPix = QPixmap(hintSize);
    hintPix.fill(hintBackground);
    QPainter painter(&hintPix);
    painter.setPen(hintTextColor);
    painter.drawText(QPoint(14, 20), hintText);
}

void ImageWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();

    fitPicture();
    const QPoint offset = Geometry::fitOffset(size(), shownPix.size());
    painter.drawPixmap(offset, shownPix);

    if (roundShape) {
        paintRound(painter);
    } else if (frameEnabled) {
        painter.setPen(QPen(frameColor));
        painter.drawLine(0, 0, w, 0);
        painter.drawLine(0, 0, 0, h);
        painter.drawLine(w - 1, h - 1, 0, h - 1);
        painter.drawLine(w - 1, h - 1, w - 1, 0);
    }

    if (counts(hoverPos)) {
        if (hintEnabled && !hintPix.isNull())
            painter.drawPixmap(hoverPos, hintPix);
        hintTimer->start(hintInterval);
    } else {
        hintTimer->stop();
    }

    if (selectable && selectionShown)
        paintSelection(painter, offset);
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

void ImageWidget::fitPicture()
{
    if (sourcePix.isNull()) {
        fittedFrom = PicturePart();
        shownPix = scaledPix = QPixmap();
        return;
    }
    // The fit is kept until the picture, the canvas size or the smooth flag changes.
    if (!fittedFrom.isSameAs(sourcePix) || fittedFor != size() || fittedSmooth != smooth) {
        shownPix = scaledPix = QPixmap();
        settled = false;
    }
    fittedFrom = sourcePix;
    fittedFor = size();
    fittedSmooth = smooth;
    if (showsExactPicture())
        return;
    // A moving cut is drawn as a draft until it rests. Fast scaling costs no more than its
    // result and needs no draft.
    if (sourcePix.isMoving() && !settled && smooth) {
        if (!shownPix.isNull())
            return;
        const QImage draft = sourcePix.draft(size());
        if (!draft.isNull()) {
            shownPix = QPixmap::fromImage(draft);
            settleTimer->start();
            return;
        }
    }
    settleTimer->stop();
    shownPix = scaledPixmap();
}

void ImageWidget::keepCorners(const QRect &square)
{
    // Both corners, not only the end point: a square finished after a drag up or to the left has
    // its top-left corner on the pointer's side, and later paints must rebuild that same square.
    pressPos = square.topLeft();
    releasePos = square.topLeft() + QPoint(square.width(), square.height());
}

void ImageWidget::paintSelection(QPainter &painter, const QPoint &offset)
{
    const QPoint end = released ? releasePos : currentPos;
    const QRect selection = Geometry::selectionRect(pressPos, end, squareMode);
    if (squareMode && released)
        keepCorners(selection);
    if (selection.isEmpty())
        return;

    // Veil everything outside the selection; inside it the picture shows as it is, and where
    // the selection reaches past the picture the window's background shows, as in the margin.
    const QRect canvas = rect();
    const QRect inside = selection.intersected(canvas);
    painter.save();
    QRegion outside(canvas);
    outside -= inside;
    painter.setClipRegion(outside);
    painter.fillRect(canvas, veilColor);
    painter.setClipRect(inside);
    painter.fillRect(inside, palette().window());
    painter.drawPixmap(offset, shownPix);
    painter.restore();

    selSize = selection.size();
    if (sourcePix.isNull() || shownPix.isNull()) {
        cutPix = PicturePart();
    } else {
        const QRect source = Geometry::sourceRect(selection, offset, sourcePix.size().height(),
                                                  shownPix.height());
        // While the button is down the cut moves with the pointer, and the previews draw it
        // from the pyramid; the cut itself is copied out only if someone asks for it.
        const bool moving = !released || adjustHandle != Geometry::Handle::None;
        if (moving && !pyramid)
            pyramid = sourcePix.buildPyramid();
        cutPix = sourcePix.part(source, moving, moving ? pyramid : nullptr);
    }
    emit sigCutChange(this);

    painter.setPen(QColor(Qt::green));
    painter.drawText(
            QPoint(selection.left() + selection.width(), selection.top() + selection.height()),
            QStringLiteral(" %1x%2").arg(selection.width()).arg(selection.height()));
}
