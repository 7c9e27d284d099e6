// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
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

// The plain-text forms of PBM (1), PGM (2) and PPM (3), which Qt reads but does not write.
QByteArray pnmText(const QImage &image, int kind);
// A JPEG of `image` with EXIF data giving `orientation` as one value of the TIFF field type
// `type` (1 BYTE, 3 SHORT, 4 LONG, 9 SLONG), in big- or little-endian order.
QByteArray exifJpeg(const QImage &image, int orientation, int type = 3, bool bigEndian = true);
// A JPEG whose frame declares `size` and whose scan holds only `scanBytes` bytes before the
// end-of-image marker: a file cut inside its scan with the marker put back.
QByteArray jpegDeclaring(const QSize &size, int scanBytes);
// A whole grey JPEG of `size` in the fewest bytes a JPEG can take: every block is a DC
// difference of zero and an end-of-block, each a one-bit code. With three components, each
// has a scan of its own.
QByteArray flatJpeg(const QSize &size, int components = 1);
// An ICNS file whose one element, a 128x128 picture, is cut to `elementBytes` bytes.
QByteArray icnsCut(int elementBytes);
// A TGA 2.0 file of 44 bytes: header and footer, declaring `size` and holding no pixels.
QByteArray tgaDeclaring(const QSize &size);
// An animated WebP whose canvas is `canvas` and whose one frame is 1x1.
QByteArray animatedWebp(const QSize &canvas);

// The scans that `data` holds, counted with a plain search for the marker.
int countJpegScans(const QByteArray &data);

bool writeFile(const QString &path, const QByteArray &data);
QByteArray readFile(const QString &path);

// Pictures and files for the widget and window tests.
QImage solid(const QSize &size, const QColor &color);
bool writeImage(const QString &path, const QImage &image, const char *format);
// A 64x32 JPEG, red in its top-left 32x16 block and blue elsewhere, whose EXIF orientation
// (6: turn 90 degrees clockwise) makes it 32x64 with the red block at the top right.
bool writeExifRotatedJpeg(const QString &path);
// An 8000x6000 JPEG: 192 MB once decoded, over Qt's default limit of 128 MiB.
bool writeLargeJpeg(const QString &path, const QColor &color);
// A 1x1 GIF: Qt reads GIF but cannot write it.
bool writeTinyGif(const QString &path);
bool makeFifo(const QString &path);
// `image` encoded by an encoder program of the system (heif-enc, avifenc), given as a PNG file
// (16 bits per channel for a 64-bit image, with the image's colour profile) and followed by
// `arguments` and the input and output file names; `suffix` names the output's format. Empty
// when the program is not installed or fails.
QByteArray encodeWith(const QString &program, const QStringList &arguments, const QImage &image,
                      const QString &suffix);
// The same from a file of `input` bytes in the format that `inputSuffix` names.
QByteArray encodeFileWith(const QString &program, const QStringList &arguments,
                          const QByteArray &input, const QString &inputSuffix,
                          const QString &suffix);
// Whether `program` is installed.
bool hasProgram(const QString &program);
// `data` with the size of every "ispe" box (a HEIF or AVIF picture's declared size) replaced.
QByteArray withDeclaredSize(QByteArray data, const QSize &size);

// Colours equal within `tolerance` per channel, as lossy formats keep them.
bool near(const QColor &a, const QColor &b, int tolerance = 24);

} // namespace Fixtures
