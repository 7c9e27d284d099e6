// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QSize>
#include <QString>

// HEIF pictures with HEVC-coded content, as phones save them (.heic, .heif), read with libheif.
// The picture comes out upright as the container's rotation and mirror boxes say; the EXIF
// orientation inside such a file repeats those boxes and is not applied again.
namespace HeifReader {

// What the first bytes of an ISO base media file say it holds: "avif" for AV1-coded pictures
// (by the AVIF brand, or by the metadata's AV1 configuration), "heic" for a HEIF picture, "heif"
// for a file naming only the HEIF structure's brand; empty for anything else.
QByteArray containerFormat(const QByteArray &bytes);

struct Header
{
    // Upright, as the decoded primary picture will be.
    QSize size;
    // The upright size of the embedded thumbnail; empty when there is none.
    QSize thumbnailSize;
};

// Reads the boxes of the file without decoding any picture. False, with `error` filled, when
// they cannot be read or hold no primary picture.
bool header(const QByteArray &bytes, Header *header, QString *error);

// Decodes the primary picture (or, with `thumbnail`, the embedded thumbnail) to 8 bits per
// channel, with its colour profile as the image's colour space. `maxPixels` is the most the
// stored picture may hold: a larger one is refused before it is decoded. A file cut short, a
// grid with missing tiles and a decoder error give a null image and a reason in `error`.
QImage read(const QByteArray &bytes, qint64 maxPixels, bool thumbnail, QString *error);

// The colour space of an nclx colour box (ITU-T H.273): `primaries` as red, green, blue and white
// x and y, `transfer` the transfer characteristics code. Invalid for curves Qt cannot convert
// (PQ, HLG): the picture is then taken as sRGB.
QColorSpace nclxColorSpace(const float primaries[8], int transfer);

} // namespace HeifReader
