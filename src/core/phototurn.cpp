// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "phototurn.h"

#include <QTransform>

PhotoTurn::PhotoTurn(int quarterTurns, bool mirror)
    : turns(((quarterTurns % 4) + 4) % 4)
    , mirrored(mirror)
{ }

PhotoTurn PhotoTurn::right()
{
    return PhotoTurn(1, false);
}

PhotoTurn PhotoTurn::left()
{
    return PhotoTurn(3, false);
}

PhotoTurn PhotoTurn::mirror()
{
    return PhotoTurn(0, true);
}

PhotoTurn PhotoTurn::byDegrees(int degrees)
{
    return degrees % 90 == 0 ? PhotoTurn(degrees / 90, false) : PhotoTurn();
}

PhotoTurn PhotoTurn::then(const PhotoTurn &next) const
{
    // A mirror after a turn is the opposite turn after the mirror: the turns run the other way
    // in a mirrored picture.
    return PhotoTurn(next.turns + (next.mirrored ? -turns : turns), mirrored != next.mirrored);
}

PhotoTurn PhotoTurn::inverse() const
{
    // A mirror followed by a turn is a mirror about another line, which undoes itself.
    return mirrored ? *this : PhotoTurn(-turns, false);
}

QSize PhotoTurn::size(const QSize &upright) const
{
    return turns % 2 == 0 ? upright : upright.transposed();
}

QImage PhotoTurn::apply(const QImage &upright) const
{
    if (upright.isNull() || isUpright())
        return upright;
    // Half a turn is both mirrors at once, and mirrored too it is the mirror top to bottom:
    // one pass over the picture instead of two.
    if (turns == 2)
        return upright.mirrored(!mirrored, true);
    QImage image = mirrored ? upright.mirrored(true, false) : upright;
    // Qt turns by whole quarters with its own exact rotations, pixel for pixel.
    if (turns != 0)
        image = image.transformed(QTransform().rotate(90 * turns));
    return image;
}

QRectF PhotoTurn::mapRect(const QRectF &rect, const QSize &upright) const
{
    const qreal width = upright.width();
    const qreal height = upright.height();
    QRectF mapped = rect;
    if (mirrored)
        mapped.moveLeft(width - rect.right());
    const QRectF before = mapped;
    switch (turns) {
    case 1:
        return QRectF(height - before.bottom(), before.left(), before.height(), before.width());
    case 2:
        return QRectF(width - before.right(), height - before.bottom(), before.width(),
                      before.height());
    case 3:
        return QRectF(before.top(), width - before.right(), before.height(), before.width());
    default:
        return mapped;
    }
}

QRect PhotoTurn::mapRect(const QRect &rect, const QSize &upright) const
{
    // Whole pixels go to whole pixels: the edges are mapped, not the last pixel's centre.
    return mapRect(QRectF(rect), upright).toRect();
}

QRect PhotoTurn::uprightRect(const QRect &turned, const QSize &upright) const
{
    return inverse().mapRect(turned, size(upright));
}
