// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Picture files made on the spot for tests and for the fuzzer's seeds: whole files of every
// format that Zavrix reads, and the damaged and hostile ones that it must refuse.
namespace Fixtures {

// A colourful picture with detail, so that compressed formats do not shrink it to nothing.
QImage photo(const QSize &size, int seed = 0);

// The picture encoded by Qt's own writer for `format`.
QByteArray encode(const QImage &image, const char *format, int quality = -1,
                  bool progressive = false);

// Formats that Qt reads but does not write, encoded here.
QByteArray gif(const QImage &image);
QByteArray tga(const QImage &image);
QByteArray mng(const QImage &image);

// A PNG whose header declares `size` and whose data holds only a few rows.
QByteArray pngDeclaring(const QSize &size);
// A PNG of `size` RGBA pixels, every one zero: a small file that decodes huge.
QByteArray pngBomb(const QSize &size);
// A small progressive JPEG whose last scan is repeated until there are `scans` scans (at least
// the ten that Qt's encoder writes).
QByteArray manyScanJpeg(int scans);

// The scans that `data` holds, counted with a plain search for the marker.
int countJpegScans(const QByteArray &data);

bool writeFile(const QString &path, const QByteArray &data);
QByteArray readFile(const QString &path);

} // namespace Fixtures
