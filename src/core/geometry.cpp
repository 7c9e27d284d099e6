// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry.h"

#include <algorithm>
#include <cmath>

namespace Geometry {

QPoint fitOffset(const QSize &canvas, const QSize &fitted)
{
    const int ox = fitted.width() < canvas.width() ? (canvas.width() - fitted.width()) / 2 : 0;
    const int oy = fitted.height() < canvas.height() ? (canvas.height() - fitted.height()) / 2 : 0;
    return QPoint(ox, oy);
}

QSize fitSize(const QSize &picture, const QSize &canvas)
{
    return picture.scaled(canvas, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QSize deviceSize(const QSize &canvas, qreal ratio)
{
    return QSize(qRound(canvas.width() * ratio), qRound(canvas.height() * ratio));
}

QRect selectionRect(const QPoint &press, const QPoint &end, bool square)
{
    const int left = std::min(press.x(), end.x());
    const int top = std::min(press.y(), end.y());
    int width = std::abs(press.x() - end.x());
    int height = std::abs(press.y() - end.y());
    if (square)
        width = height = std::min(width, height);
    return QRect(left, top, width, height);
}

QRect sourceRect(const QRect &selection, const QPoint &offset, int sourceHeight, int fittedHeight)
{
    if (fittedHeight <= 0)
        return QRect();
    const double ratio = static_cast<float>(double(sourceHeight) / double(fittedHeight));
    const auto map = [ratio](int value) {
        return static_cast<int>(std::trunc(ratio * value));
    };
    return QRect(map(selection.left() - offset.x()), map(selection.top() - offset.y()),
                 map(selection.width()), map(selection.height()));
}

} // namespace Geometry
