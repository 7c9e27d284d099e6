// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// AVIF pictures read with libavif. The picture comes out upright as the container's rotation and
// mirror boxes say; the EXIF orientation inside such a file is not applied again.
namespace AvifReader {

// The upright size of the first picture, from the boxes of the file, without decoding it.
// Invalid, with `error` filled, when the boxes cannot be read.
QSize header(const QByteArray &bytes, QString *error);

// Decodes the first picture to 8 bits per channel, with its colour profile as the image's colour
// space. `maxPixels` is the most the stored picture may hold: libavif refuses a larger one
// before decoding. A file cut short and a decoder error give a null image and a reason in
// `error`.
QImage read(const QByteArray &bytes, qint64 maxPixels, QString *error);

} // namespace AvifReader
