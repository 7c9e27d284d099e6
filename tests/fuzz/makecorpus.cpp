// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Writes the fuzzer's seeds: one small whole file per kind of picture that Zavrix reads.
// Usage: makecorpus FOLDER
#include "fixtures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>

#include <cstdio>
#include <functional>

namespace {
// Encodes `image` as TIFF into memory, passing `compression` straight to Qt's writer: the seeds
// below use 0 for the plain file and 1 for the LZW one. A picture that cannot be encoded stops the
// program with qFatal instead of leaving a seed out.
QByteArray tiff(const QImage &image, int compression)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(compression);
    if (!writer.write(image))
        qFatal("Cannot encode TIFF: %s", qPrintable(writer.errorString()));
    return data;
}
} // namespace

// Takes exactly one argument, the folder; any other count prints the usage and returns 2. It then
// makes each seed in turn, writes it under its name and prints the name with its size.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makecorpus FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates the folder and any missing parents. The result is not checked here: a folder that
    // cannot be made shows up as the first write failing.
    QDir().mkpath(folder.path());

    using Fixtures::encode;
    // Small pictures keep every seed small. The square one, drawn from another seed, feeds the
    // icon and cursor formats.
    const QImage photo = Fixtures::photo(QSize(24, 16));
    const QImage square = Fixtures::photo(QSize(16, 16), 1);
    // Palette, one-bit and grey forms of the same photo give each reader a seed for those pixel
    // types as well as for full colour.
    const QImage indexed = photo.convertToFormat(QImage::Format_Indexed8);
    const QImage mono = photo.convertToFormat(QImage::Format_Mono);
    const QImage gray = photo.convertToFormat(QImage::Format_Grayscale8);
    QImage translucent = photo;
    translucent.setPixel(3, 3, qRgba(10, 20, 30, 40));

    // Each seed pairs a file name with a function that makes its bytes only when the loop below
    // calls it. The suffix tells a person what the file holds; the fuzz target sees only the
    // content.
    const std::pair<const char *, std::function<QByteArray()>> seeds[] = {
            {"rgb.bmp",
             [&] {
                 return encode(photo.convertToFormat(QImage::Format_RGB32), "bmp");
             }},
            {"indexed.bmp",
             [&] {
                 return encode(indexed, "bmp");
             }},
            {"mono.bmp",
             [&] {
                 return encode(mono, "bmp");
             }},
            {"indexed.gif",
             [&] {
                 return Fixtures::gif(photo);
             }},
            {"baseline.jpg",
             [&] {
                 return encode(photo, "jpeg", 80);
             }},
            {"progressive.jpg",
             [&] {
                 // The same picture as the baseline seed but progressive, so the JPEG seeds
                 // include a file of several scans.
                 return encode(photo, "jpeg", 80, true);
             }},
            {"gray.jpg",
             [&] {
                 return encode(gray, "jpeg", 80);
             }},
            {"rgba.png",
             [&] {
                 return encode(translucent, "png");
             }},
            {"indexed.png",
             [&] {
                 return encode(indexed, "png");
             }},
            {"gray.png",
             [&] {
                 return encode(gray, "png");
             }},
            {"raw.pbm",
             [&] {
                 return encode(mono, "pbm");
             }},
            {"text.pbm",
             [&] {
                 // Kinds 1, 2 and 3 give the plain-text PBM, PGM and PPM forms, which pair with
                 // the raw forms that `encode` writes.
                 return Fixtures::pnmText(mono, 1);
             }},
            {"raw.pgm",
             [&] {
                 return encode(gray, "pgm");
             }},
            {"text.pgm",
             [&] {
                 return Fixtures::pnmText(gray, 2);
             }},
            {"raw.ppm",
             [&] {
                 return encode(photo, "ppm");
             }},
            {"text.ppm",
             [&] {
                 return Fixtures::pnmText(photo, 3);
             }},
            {"plain.tiff",
             [&] {
                 return tiff(photo, 0);
             }},
            {"lzw.tiff",
             [&] {
                 return tiff(translucent, 1);
             }},
            {"mono.xbm",
             [&] {
                 return encode(mono, "xbm");
             }},
            {"colours.xpm",
             [&] {
                 return encode(indexed, "xpm");
             }},
            {"frame.mng",
             [&] {
                 return Fixtures::mng(photo);
             }},
            {"lossy.webp",
             [&] {
                 // Quality 60 gives a lossy WebP. For the next seed, 100 is the value at which
                 // Qt's WebP writer switches to lossless.
                 return encode(photo, "webp", 60);
             }},
            {"lossless.webp",
             [&] {
                 return encode(translucent, "webp", 100);
             }},
            {"truecolour.tga",
             [&] {
                 return Fixtures::tga(photo);
             }},
            {"icon.ico",
             [&] {
                 return encode(square, "ico");
             }},
            {"cursor.cur",
             [&] {
                 return encode(square, "cur");
             }},
            {"mono.wbmp",
             [&] {
                 return encode(mono, "wbmp");
             }},
            {"shapes.svg",
             [] {
                 return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" "
                                   "height=\"16\"><rect width=\"12\" height=\"16\" "
                                   "fill=\"red\"/><circle cx=\"18\" cy=\"8\" r=\"5\" "
                                   "fill=\"blue\"/></svg>\n");
             }},
            {"icon.icns",
             [&] {
                 return encode(square, "icns");
             }},
    };
    // A file that cannot be written stops the program. The size is cast to long long to match %lld
    // whatever width qsizetype has, and the name is padded to 16 columns so the sizes line up.
    for (const auto &[name, make] : seeds) {
        const QByteArray data = make();
        if (!Fixtures::writeFile(folder.filePath(QLatin1String(name)), data))
            qFatal("Cannot write %s", name);
        std::printf("%-16s %6lld bytes\n", name, static_cast<long long>(data.size()));
    }
    return 0;
}
