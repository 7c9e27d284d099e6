// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagewidget.h"

#include "geometry.h"
#include "imagefile.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cstdlib>

namespace {
// A release this close to the press, on both axes, still counts as a click.
constexpr int clickTolerance = 5;
constexpr int hintInterval = 1000;
const QColor veilColor(255, 255, 255, 127);

bool leftAlone(Qt::MouseButtons buttons)
{
    return buttons == Qt::LeftButton;
}

bool counts(const QPoint &pos)
{
    return pos.x() > 0 && pos.y() > 0;
}
} // namespace

ImageWidget::ImageWidget(QWidget *parent)
    : QWidget(parent)
    , hintTimer(new QTimer(this))
{
    // A parentless widget is 640x480 until it is laid out; that is the size reported before
    // the first selection.
    selSize = size();
    setAttribute(Qt::WA_MouseTracking);
    connect(hintTimer, &QTimer::timeout, this, &ImageWidget::hintVanish);
}

bool ImageWidget::loadPixmap(const QString &fileName)
{
    QString error;
    QImage image = ImageFile::read(fileName, &error);
    if (image.isNull()) {
        qWarning("Cannot read %s: %s", qUtf8Printable(fileName), qUtf8Printable(error));
        return false;
    }
    sourcePix = QPixmap::fromImage(std::move(image));
    update();
    return true;
}

bool ImageWidget::setPixmap(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return false;
    sourcePix = pixmap;
    update();
    return true;
}

QPixmap ImageWidget::pixmap() const
{
    return sourcePix;
}

QPixmap ImageWidget::scaledPixmap() const
{
    return scaledPix;
}

QPixmap ImageWidget::cutPixmap() const
{
    return cutPix;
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

void ImageWidget::sltKeyShift(bool down)
{
    squareMode = down;
    update();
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

void ImageWidget::mousePressEvent(QMouseEvent *event)
{
    released = false;
    pressButtons = event->buttons();
    if (leftAlone(event->buttons())) {
        pressPos = event->position().toPoint();
    } else {
        // Any other button cancels the selection; the cut and what the owner made of it stay.
        selectionShown = false;
        update();
    }
}

void ImageWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (std::abs(pos.x() - pressPos.x()) <= clickTolerance
        && std::abs(pos.y() - pressPos.y()) <= clickTolerance)
        emit sigSingleClick(this);
    if (leftAlone(pressButtons)) {
        released = true;
        releasePos = pos;
        // Shift often goes up before anything repaints; fix the square's corners now so that
        // the square shown at the release is the one that stays.
        if (squareMode) {
            const QRect square = Geometry::selectionRect(pressPos, releasePos, true);
            pressPos = square.topLeft();
            releasePos = square.topLeft() + QPoint(square.width(), square.height());
        }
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
    if (selectable && leftAlone(event->buttons()))
        selectionShown = true;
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

    scaledPix = sourcePix.isNull()
            ? QPixmap()
            : sourcePix.scaled(size(), Qt::KeepAspectRatio,
                               smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    const QPoint offset = Geometry::fitOffset(size(), scaledPix.size());
    painter.drawPixmap(offset, scaledPix);

    if (frameEnabled) {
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

void ImageWidget::paintSelection(QPainter &painter, const QPoint &offset)
{
    const QPoint end = released ? releasePos : currentPos;
    const QRect selection = Geometry::selectionRect(pressPos, end, squareMode);
    if (squareMode && released) {
        // Keep both corners: a square finished after a drag up or to the left has its top-left
        // corner on the pointer's side, and later paints must rebuild that same square.
        pressPos = selection.topLeft();
        releasePos = QPoint(selection.left() + selection.width(),
                            selection.top() + selection.height());
    }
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
    painter.drawPixmap(offset, scaledPix);
    painter.restore();

    selSize = selection.size();
    if (sourcePix.isNull() || scaledPix.isNull()) {
        cutPix = QPixmap();
    } else {
        const QRect source
                = Geometry::sourceRect(selection, offset, sourcePix.height(), scaledPix.height());
        cutPix = sourcePix.copy(source);
    }
    emit sigCutChange(this);

    painter.setPen(QColor(Qt::green));
    painter.drawText(
            QPoint(selection.left() + selection.width(), selection.top() + selection.height()),
            QStringLiteral(" %1x%2").arg(selection.width()).arg(selection.height()));
}
