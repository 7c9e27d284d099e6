// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QImageReader;
class QIODevice;

// Cheap looks at a picture's structure before it is decoded, for the files that Qt's readers
// would spend minutes on or would show as whole although they were cut short. Each check reads
// the device from its start, leaves it where it was and decodes nothing.
namespace ImageCheck {

// libjpeg-turbo's own high-level interface stops at this many scans; a photo has 1 (baseline) to
// about 12 (progressive), while each extra scan of a crafted file costs a pass over every block.
constexpr int maxJpegScans = 500;

struct JpegLayout
{
    bool startsLikeJpeg = false; // FF D8
    bool ended = false;          // an end-of-image marker follows the last scan
    int scans = 0;           // start-of-scan markers seen; counting stops once it passes the limit
    bool arithmetic = false; // arithmetic-coded: no lower bound on the data holds
    // A scan holds fewer bytes than the shortest Huffman coding of the blocks it covers.
    bool scanTooShort = false;
    // Each component of the frame has a scan that codes its DC values: without that, a file
    // cut between scans shows missing colour planes as flat grey.
    bool componentsCoded = false;
};

// Walks the marker segments and the entropy-coded data between them without decoding.
JpegLayout jpegLayout(QIODevice *device, int stopAfterScans = maxJpegScans);

enum class Extent { Whole, Cut, Unknown };

// Whether the file holds all the data of the first frame (the one that is shown).
Extent gifExtent(QIODevice *device);
// Whether the chunks run whole up to the end chunk (the pixel data itself is checked by libpng).
Extent pngExtent(QIODevice *device);
// Whether the file is long enough for the uncompressed pixel rows its header declares.
Extent bmpExtent(QIODevice *device);
// Whether the text holds a hex byte for every byte of a `width` x `height` bitmap.
Extent xbmExtent(QIODevice *device, int width, int height);

// Why the picture behind `reader` must not be decoded, or an empty string. Qt's readers show a
// cut JPEG, GIF, BMP or XBM file with the missing part blank, and damaged content is to be
// treated as an unreadable file; a PNG whose chunks stop short is refused before libpng sees
// it. A JPEG whose last scan is not followed by an end marker passes here as long as its scans
// are long enough and code every colour plane: only decoding tells whether the last scan is
// whole (see ImageFile). The walk of a JPEG file goes to `layout`.
QString refusal(QImageReader &reader, JpegLayout *layout = nullptr);

} // namespace ImageCheck
