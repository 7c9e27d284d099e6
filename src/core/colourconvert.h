// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// Pictures leave the tool in sRGB, the colours that screens without colour management and web
// sites that strip profiles assume. Converting is done on the small picture after scaling, not
// on the photo.
namespace ColourConvert {

// `picture` from the colour space it carries to sRGB, labelled sRGB. A picture without a colour
// space is taken as sRGB already and comes back as it is, as does one that is sRGB already or
// whose colour space cannot be converted from.
QImage toSrgb(const QImage &picture);

// `picture` as 8-bit pixels (RGB32, or ARGB32_Premultiplied when some are not opaque) in sRGB.
QImage plainSrgb(const QImage &picture);

// Whether toSrgb() would change the pixels of a picture in `picture`'s colour space.
bool needsConversion(const QImage &picture);

} // namespace ColourConvert
