// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference.h"

#include "colourconvert.h"
#include "resampler.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Reference {

// Draws a gradient and 80 random shapes at half size, enlarges the result smoothly, then adds
// grain to every channel. Both random generators start from `seed`, so the same seed and size
// always give the same picture.
QImage photo(const QSize &size, quint32 seed)
{
    // Drawn at half size and enlarged, so that edges are a few pixels soft, as a lens makes
    // them.
    QImage half(size / 2, QImage::Format_RGB32);
    QPainter painter(&half);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, half.width(), half.height());
    gradient.setColorAt(0, QColor(30, 80, 160));
    gradient.setColorAt(0.5, QColor(200, 180, 90));
    gradient.setColorAt(1, QColor(40, 120, 60));
    painter.fillRect(half.rect(), gradient);
    // Starting from seed + 1 keeps the shapes' random stream apart from the grain's stream, which
    // starts from `seed`.
    QRandomGenerator shapes(seed + 1);
    for (int i = 0; i < 80; ++i) {
        const QColor fill(shapes.bounded(256), shapes.bounded(256), shapes.bounded(256));
        const int w = half.width() / 30 + shapes.bounded(half.width() / 5);
        const int h = half.height() / 30 + shapes.bounded(half.height() / 5);
        // The fractional offsets put every edge between pixels, so antialiasing softens them.
        const QRectF box(shapes.bounded(half.width()) + 0.3, shapes.bounded(half.height()) + 0.6, w,
                         h);
        painter.setBrush(fill);
        painter.setPen(QPen(QColor(shapes.bounded(256), 0, 0), 1.5));
        // Odd passes draw rounded rectangles and even passes draw ellipses: 40 of each.
        if (i % 2)
            painter.drawRoundedRect(box, w / 5.0, h / 5.0);
        else
            painter.drawEllipse(box);
    }
    // The painter is ended before `half` is read by the scaling below.
    painter.end();

    QImage picture = half.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QRandomGenerator grain(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // A single 32-bit draw feeds all three channels: bits 0 to 3 go to red, 8 to 11 to
            // green and 16 to 19 to blue.
            const quint32 noise = grain.generate();
            const auto add = [noise](int value, int shift) {
                // The nibble, 0 to 15, minus 8 shifts a channel by −8 to +7, clamped to 0..255.
                // For example, 250 with a nibble of 15 gives 257, which is kept at 255.
                return qBound(0, value + int((noise >> shift) & 15) - 8, 255);
            };
            const QRgb pixel = line[x];
            line[x] = qRgb(add(qRed(pixel), 0), add(qGreen(pixel), 8), add(qBlue(pixel), 16));
        }
    }
    return picture;
}

// The target size comes from QSize::scaled, which truncates: a 300x200 source in a 100x100 box
// gives 100x66. The source's device pixel ratio is set on the result.
QImage smoothFit(const QImage &source, const QSize &box)
{
    QImage result = ColourConvert::toSrgb(
            Resampler::scaled(source, source.size().scaled(box, Qt::KeepAspectRatio)));
    result.setDevicePixelRatio(source.devicePixelRatio());
    return result;
}

// The smooth path goes through the Resampler. The other uses Qt's fast nearest-pixel scaling. Both
// end in sRGB.
QPixmap fitted(const QPixmap &source, const QSize &canvas, bool smooth)
{
    if (smooth)
        return QPixmap::fromImage(smoothFit(source.toImage(), canvas));
    return QPixmap::fromImage(ColourConvert::toSrgb(
            source.toImage().scaled(canvas, Qt::KeepAspectRatio, Qt::FastTransformation)));
}

// Centres the fitted picture on each axis where it is smaller than the canvas, and gives 0 where
// it fills the canvas. For example, 100x66 on 100x100 gives (0, 17).
QPoint offset(const QSize &canvas, const QSize &fitted)
{
    return QPoint(fitted.width() < canvas.width() ? (canvas.width() - fitted.width()) / 2 : 0,
                  fitted.height() < canvas.height() ? (canvas.height() - fitted.height()) / 2 : 0);
}

// Uses the ratio of heights for both axes, which holds because fitting keeps the aspect ratio. The
// ratio is held at float precision, multiplied in double and truncated. For example, source height
// 200 over fitted 66 is about 3.03, so a selection left of 10 with offset 0 maps to 30. Width and
// height are scaled without the offset.
QRect sourceRect(const QRect &selection, const QPoint &offset, int sourceHeight, int fittedHeight)
{
    const float ratio = float(double(sourceHeight) / double(fittedHeight));
    const auto map = [ratio](int value) {
        return int(std::trunc(double(ratio) * value));
    };
    return QRect(map(selection.left() - offset.x()), map(selection.top() - offset.y()),
                 map(selection.width()), map(selection.height()));
}

// What QPixmap::copy() gives, with the picture's colour space and texts, which it drops.
QPixmap copied(const QPixmap &source, const QRect &rect)
{
    // A selection wholly outside the picture gives back the whole source.
    const QRect within = rect.intersected(source.rect());
    return within.isEmpty() ? source : QPixmap::fromImage(source.toImage().copy(within));
}

QPixmap cut(const QPixmap &source, const QSize &canvas, const QRect &selection, bool smooth)
{
    const QPixmap scaled = fitted(source, canvas, smooth);
    const QPoint at = offset(canvas, scaled.size());
    return copied(source, sourceRect(selection, at, source.height(), scaled.height()));
}

QPixmap avatar(const QPixmap &cut, int side, bool smooth)
{
    return fitted(cut, QSize(side, side), smooth);
}

QPixmap freePicture(const QPixmap &cut, const QSize &selection)
{
    return fitted(cut, selection, true);
}

namespace {
// The top line runs to `w`, one past the last column. The bottom and right lines sit on the last
// row and column, at h − 1 and w − 1.
void drawFrame(QPainter &painter, const QSize &size, const QColor &color)
{
    const int w = size.width();
    const int h = size.height();
    painter.setPen(QPen(color));
    painter.drawLine(0, 0, w, 0);
    painter.drawLine(0, 0, 0, h);
    painter.drawLine(w - 1, h - 1, 0, h - 1);
    painter.drawLine(w - 1, h - 1, w - 1, 0);
}
} // namespace

QPixmap paintFrame(const QPixmap &source, const Canvas &mainCanvas, const QRect &selection,
                   bool smooth, const QColor &window, const QFont &font,
                   const QList<Canvas> &previews)
{
    // `mainCanvas.target` must point to a pixmap; it is painted in place.
    QPixmap &canvas = *mainCanvas.target;
    const QSize size = canvas.size();
    canvas.fill(window);
    QPainter painter(&canvas);
    const QPixmap scaled = fitted(source, size, smooth);
    const QPoint at = offset(size, scaled.size());
    painter.drawPixmap(at, scaled);
    drawFrame(painter, size, mainCanvas.frame);

    // A clean copy of the fitted picture, without veil or frame, from which the selected area is
    // taken to be drawn back over the veil.
    QPixmap offscreen(size);
    offscreen.fill(window);
    QPainter offscreenPainter(&offscreen);
    offscreenPainter.drawPixmap(at, scaled);
    const QPixmap unveiled = offscreen.copy(selection.intersected(QRect(QPoint(0, 0), size)));
    offscreenPainter.end();
    QPixmap veil(size);
    // Half-transparent white lightens the whole canvas, frame included, since the frame is drawn
    // first. Only the selection is then restored.
    veil.fill(QColor(255, 255, 255, 127));
    painter.drawPixmap(0, 0, veil);
    painter.drawPixmap(selection.intersected(QRect(QPoint(0, 0), size)).topLeft(), unveiled);

    // The cut comes from the full-size source, and each preview scales that cut to its own pixmap.
    const QPixmap cut = copied(source, sourceRect(selection, at, source.height(), scaled.height()));
    for (const Canvas &preview : previews) {
        QPixmap &target = *preview.target;
        target.fill(window);
        QPainter previewPainter(&target);
        const QPixmap picture = fitted(cut, target.size(), smooth);
        previewPainter.drawPixmap(offset(target.size(), picture.size()), picture);
        drawFrame(previewPainter, target.size(), preview.frame);
    }

    painter.setFont(font);
    painter.setPen(QColor(Qt::green));
    // The size label starts at the selection's bottom-right corner, with that point as its
    // baseline, after a leading space.
    painter.drawText(
            QPoint(selection.left() + selection.width(), selection.top() + selection.height()),
            QStringLiteral(" %1x%2").arg(selection.width()).arg(selection.height()));
    return cut;
}

// Both pictures are compared as ARGB32 byte by byte, alpha included, and are taken to be the same
// size. `max` is the largest byte difference and `mean` is the average over every byte.
Difference difference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    Difference result;
    qint64 sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar *p = x.constScanLine(row);
        const uchar *q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 4; ++i) {
            const int d = std::abs(int(p[i]) - int(q[i]));
            sum += d;
            result.max = std::max(result.max, d);
        }
    }
    // For example, two 2x1 pictures that differ by 8 in one byte give a mean of 8 / 8 = 1 and a
    // max of 8.
    result.mean = double(sum) / (double(x.width()) * x.height() * 4);
    return result;
}

} // namespace Reference
