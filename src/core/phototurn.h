// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>

// How the photo on show is turned and mirrored, from its upright picture: first mirrored left to
// right when `isMirrored()`, then turned clockwise by `quarterTurns()` quarter turns. Every
// combination of turns and mirrors comes down to one of these eight, and each of them moves
// whole pixels, so the turned picture has the very pixels of the upright one.
class PhotoTurn
{
public:
    PhotoTurn() = default;
    // A quarter turn clockwise, as Ctrl+R; counter-clockwise, as Ctrl+Shift+R; the mirror
    // left to right, as Ctrl+M.
    static PhotoTurn right();
    static PhotoTurn left();
    static PhotoTurn mirror();
    // `degrees` clockwise, a multiple of 90 (others give the upright picture).
    static PhotoTurn byDegrees(int degrees);

    int quarterTurns() const { return turns; }
    bool isMirrored() const { return mirrored; }
    bool isUpright() const { return turns == 0 && !mirrored; }

    // This turn followed by `next`: mirroring a turned picture is not turning a mirrored one.
    PhotoTurn then(const PhotoTurn &next) const;
    // The turn that brings the turned picture back upright.
    PhotoTurn inverse() const;

    // The size of the turned picture of an `upright` one.
    QSize size(const QSize &upright) const;
    // The upright picture turned. Keeps a 32-bit format.
    QImage apply(const QImage &upright) const;
    // Where `rect` of a picture of `upright` size lies in the turned picture; and back, where
    // `rect` of the turned picture lies in the upright one.
    QRectF mapRect(const QRectF &rect, const QSize &upright) const;
    QRect mapRect(const QRect &rect, const QSize &upright) const;
    QRect uprightRect(const QRect &turned, const QSize &upright) const;

    bool operator==(const PhotoTurn &other) const
    {
        return turns == other.turns && mirrored == other.mirrored;
    }
    bool operator!=(const PhotoTurn &other) const { return !(*this == other); }

private:
    PhotoTurn(int quarterTurns, bool mirror);

    int turns = 0;
    bool mirrored = false;
};
