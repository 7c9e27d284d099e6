// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry.h"

#include <algorithm>
#include <cmath>

namespace Geometry {

QPoint fitOffset(const QSize &canvas, const QSize &fitted)
{
    // Integer halving gives the odd pixel of a margin to the right or bottom. Example: canvas 801
    // and fitted 800 give offset 0, with the spare pixel on the right.
    const int ox = fitted.width() < canvas.width() ? (canvas.width() - fitted.width()) / 2 : 0;
    const int oy = fitted.height() < canvas.height() ? (canvas.height() - fitted.height()) / 2 : 0;
    return QPoint(ox, oy);
}

QSize fitSize(const QSize &picture, const QSize &canvas)
{
    // Example: 10000x1 scaled into 800x600 gives 800x0, and expandedTo turns it into 800x1.
    return picture.scaled(canvas, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QSize deviceSize(const QSize &canvas, qreal ratio)
{
    // Each side is rounded on its own: 801 at 1.5 is 1201.5, which becomes 1202.
    return QSize(qRound(canvas.width() * ratio), qRound(canvas.height() * ratio));
}

QRect selectionRect(const QPoint &press, const QPoint &end, bool square)
{
    const int left = std::min(press.x(), end.x());
    const int top = std::min(press.y(), end.y());
    int width = std::abs(press.x() - end.x());
    int height = std::abs(press.y() - end.y());
    // Example: press (20,20) and end (5,10) span (5,10) 15x10, and the square form gives (5,10)
    // 10x10.
    if (square)
        width = height = std::min(width, height);
    return QRect(left, top, width, height);
}

QRect sourceRect(const QRect &selection, const QPoint &offset, int sourceHeight, int fittedHeight)
{
    if (fittedHeight <= 0)
        return QRect();
    // The ratio is cut to float precision and then used as a double. Example: source 3000 and
    // fitted 600 give 5, so canvas x 110 with offset 10 maps to 500.
    const double ratio = static_cast<float>(double(sourceHeight) / double(fittedHeight));
    const auto map = [ratio](int value) {
        // Truncation goes toward zero, so a small negative product such as -0.4 maps to 0, the
        // same as 0.4.
        return static_cast<int>(std::trunc(ratio * value));
    };
    // The offset applies only to the corner; width and height are scaled alone.
    return QRect(map(selection.left() - offset.x()), map(selection.top() - offset.y()),
                 map(selection.width()), map(selection.height()));
}

Handle handleAt(const QRect &selection, const QPoint &pos, int margin)
{
    if (selection.isEmpty())
        return Handle::None;
    // Edges as coordinates, as the selection is drawn: (10,10)-(20,20) has its right edge at 20.
    const int left = selection.left();
    const int right = left + selection.width();
    const int top = selection.top();
    const int bottom = top + selection.height();
    // Outside the rectangle widened by the margin on all sides there is no handle.
    if (pos.x() < left - margin || pos.x() > right + margin || pos.y() < top - margin
        || pos.y() > bottom + margin)
        return Handle::None;
    const int toLeft = std::abs(pos.x() - left);
    const int toRight = std::abs(pos.x() - right);
    const int toTop = std::abs(pos.y() - top);
    const int toBottom = std::abs(pos.y() - bottom);
    // On a narrow selection both edges are in reach; the nearer one wins.
    const bool atLeft = toLeft <= margin && toLeft <= toRight;
    const bool atRight = toRight <= margin && toRight < toLeft;
    const bool atTop = toTop <= margin && toTop <= toBottom;
    const bool atBottom = toBottom <= margin && toBottom < toTop;
    if (atTop)
        return atLeft ? Handle::TopLeft : atRight ? Handle::TopRight : Handle::Top;
    if (atBottom)
        return atLeft ? Handle::BottomLeft : atRight ? Handle::BottomRight : Handle::Bottom;
    if (atLeft)
        return Handle::Left;
    if (atRight)
        return Handle::Right;
    // Within the widened rectangle but beyond the margin of every edge can only be inside the
    // selection.
    return Handle::Move;
}

QRect adjustRect(const QRect &selection, Handle handle, const QPoint &delta, bool square)
{
    if (handle == Handle::None)
        return selection;
    if (handle == Handle::Move)
        return selection.translated(delta);

    const bool left
            = handle == Handle::Left || handle == Handle::TopLeft || handle == Handle::BottomLeft;
    const bool right = handle == Handle::Right || handle == Handle::TopRight
            || handle == Handle::BottomRight;
    const bool top
            = handle == Handle::Top || handle == Handle::TopLeft || handle == Handle::TopRight;
    const bool bottom = handle == Handle::Bottom || handle == Handle::BottomLeft
            || handle == Handle::BottomRight;
    int x1 = selection.left();
    int x2 = x1 + selection.width();
    int y1 = selection.top();
    int y2 = y1 + selection.height();
    // Only the dragged edges move; the others stay where they are.
    if (left)
        x1 += delta.x();
    if (right)
        x2 += delta.x();
    if (top)
        y1 += delta.y();
    if (bottom)
        y2 += delta.y();

    if (square) {
        const bool sideways = left || right;
        const bool upright = top || bottom;
        if (sideways && upright) {
            // The corner opposite the handle stays; the dragged one goes as far as the longer
            // side, on the side of the pointer.
            const int fixedX = left ? x2 : x1;
            const int fixedY = top ? y2 : y1;
            int &movedX = left ? x1 : x2;
            int &movedY = top ? y1 : y2;
            // Example: the fixed corner at (0,0) and the dragged corner at (30,10) give side 30,
            // so the corner goes to (30,30). A drag to (-5,20) gives (-20,20) and then the
            // rectangle (-20,0) 20x20.
            const int side = std::max(std::abs(movedX - fixedX), std::abs(movedY - fixedY));
            // When the dragged corner meets the fixed one on an axis, the sign comes from the
            // handle, so the square grows toward the handle's side.
            const int signX = movedX != fixedX ? (movedX < fixedX ? -1 : 1) : (left ? -1 : 1);
            const int signY = movedY != fixedY ? (movedY < fixedY ? -1 : 1) : (top ? -1 : 1);
            movedX = fixedX + signX * side;
            movedY = fixedY + signY * side;
        } else if (sideways) {
            // Dragged by a side edge, the top stays and the height follows the new width; a top or
            // bottom edge works the other way round.
            y2 = y1 + std::abs(x2 - x1);
        } else {
            x2 = x1 + std::abs(y2 - y1);
        }
    }
    // Normalised so that edges dragged across each other swap instead of giving a negative size.
    return QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

QRect keptWithin(const QRect &rect, const QRect &bounds)
{
    const auto place = [](int start, int length, int boundStart, int boundLength) {
        // Example: bounds 0 with width 100 and a rect at 80 of length 30 give min(80, 70) = 70. A
        // rect at -5 goes to 0, and a rect of length 120 also goes to 0.
        if (length >= boundLength || start < boundStart)
            return boundStart;
        return std::min(start, boundStart + boundLength - length);
    };
    return QRect(place(rect.left(), rect.width(), bounds.left(), bounds.width()),
                 place(rect.top(), rect.height(), bounds.top(), bounds.height()), rect.width(),
                 rect.height());
}

QRect centredSquare(const QRect &area)
{
    // Example: an area of 800x601 gives side 601 and left offset 99 (199 / 2), leaving 100 on the
    // right.
    const int side = std::min(area.width(), area.height());
    return QRect(area.left() + (area.width() - side) / 2, area.top() + (area.height() - side) / 2,
                 side, side);
}

} // namespace Geometry
