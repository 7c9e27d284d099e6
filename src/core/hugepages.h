// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QtGlobal>

// Room for large pictures and files that asks the system for transparent huge pages. A photo's
// file, its decoded picture and the pyramid's levels are written once into memory the process
// has not touched yet, and faulting that in 4 KiB page by page can cost more than filling it:
// three times as much as reading a 12 MB file, as much again as decoding a 48-megapixel JPEG.
// Where the system gives huge pages only on request, this requests them; elsewhere it changes
// nothing.
namespace HugePages {

// Room smaller than this gains too little to ask.
constexpr qsizetype worthAsking = 4 << 20;

// Asks for huge pages for the whole 2 MiB stretches of `size` bytes at `data`, before they are
// first written.
void ask(void *data, qsizetype size);

// A picture of `size` and `format`, its pixels not yet written, in room of its own that asks
// for huge pages when it is at least worthAsking bytes; a plain QImage otherwise, which is null
// for a format that is no format (as a reader cancelled before the header names).
QImage image(const QSize &size, QImage::Format format);

} // namespace HugePages
