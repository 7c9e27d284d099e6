// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagecheck.h"

#include "imagefile.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QIODevice>
#include <QImageReader>
#include <QList>
#include <QSet>

#include <cstring>
#include <limits>
#include <typeinfo>

namespace ImageCheck {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("ImageCheck", text);
}

// Reads a device from its start in large chunks and seeks over what a check does not need to
// see; puts the device back where it was when it goes. A plain buffer's bytes are walked where
// they are: copying a photo of many megabytes piece by piece costs more than the walk itself.
class ByteReader
{
public:
    explicit ByteReader(QIODevice *device)
        : device(device)
        , start(device->pos())
    {
        auto *held = qobject_cast<QBuffer *>(device);
        if (held && typeid(*held) == typeid(QBuffer)) {
            direct = true;
            data = held->data().constData();
            filled = held->data().size();
        } else {
            copied.resize(64 * 1024);
            data = copied.constData();
        }
        device->seek(0);
    }
    ~ByteReader() { device->seek(start); }
    ByteReader(const ByteReader &) = delete;
    ByteReader &operator=(const ByteReader &) = delete;

    // The next byte, or -1 at the end.
    int get()
    {
        if (pos == filled && !refill())
            return -1;
        return uchar(data[pos++]);
    }

    int peek()
    {
        if (pos == filled && !refill())
            return -1;
        return uchar(data[pos]);
    }

    // False when the data ends before `count` more bytes.
    bool skip(qint64 count)
    {
        if (count <= filled - pos) {
            pos += count;
            return true;
        }
        if (direct) {
            pos = filled;
            return false;
        }
        const qint64 target = base + pos + count;
        if (target > device->size()) {
            seek(device->size());
            return false;
        }
        return seek(target);
    }

    // Moves past the next occurrence of `byte`; false when there is none.
    bool skipPast(char byte)
    {
        for (;;) {
            const void *hit = std::memchr(data + pos, byte, size_t(filled - pos));
            if (hit) {
                pos = static_cast<const char *>(hit) - data + 1;
                return true;
            }
            pos = filled;
            if (!refill())
                return false;
        }
    }

    // Where the next byte comes from.
    qint64 position() const { return base + pos; }

    // False when `offset` lies past the end.
    bool seek(qint64 offset)
    {
        if (direct) {
            if (offset > filled)
                return false;
            pos = offset;
            return true;
        }
        pos = filled = 0;
        base = offset;
        return offset <= device->size() && device->seek(offset);
    }

    // Little-endian, as BMP stores its numbers; -1 at the end.
    qint64 getLittle(int bytes)
    {
        qint64 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const int byte = get();
            if (byte < 0)
                return -1;
            value |= qint64(byte) << (8 * i);
        }
        return value;
    }

private:
    bool refill()
    {
        if (direct)
            return false;
        base = device->pos();
        pos = 0;
        filled = qMax<qint64>(device->read(copied.data(), copied.size()), 0);
        return filled > 0;
    }

    QIODevice *device;
    qint64 start;
    bool direct = false;
    QByteArray copied;
    // The bytes at hand: all of a buffer's, or the last chunk read, which begins at `base`.
    const char *data = nullptr;
    qint64 base = 0;
    qint64 pos = 0;
    qint64 filled = 0;
};

// Skips a chain of GIF data sub-blocks up to and including its zero-length terminator.
bool skipGifSubBlocks(ByteReader &in)
{
    for (;;) {
        const int size = in.get();
        if (size < 0)
            return false;
        if (size == 0)
            return true;
        if (!in.skip(size))
            return false;
    }
}

// Follows BMP run-length codes as Qt's reader does: the picture is whole when the end-of-bitmap
// code comes, or when the rows are done, before the data runs out.
Extent runLengthExtent(ByteReader &in, qint64 bitsPerPixel, qint64 rows)
{
    qint64 row = 0;
    while (row < rows) {
        const int count = in.get();
        const int value = in.get();
        if (value < 0)
            return Extent::Cut;
        if (count != 0) // a run of one value
            continue;
        switch (value) {
        case 0: // end of the row
            ++row;
            break;
        case 1: // end of the bitmap
            return Extent::Whole;
        case 2: { // a jump right and down
            in.get();
            const int down = in.get();
            if (down < 0)
                return Extent::Cut;
            row = qMin(row + down, rows - 1);
            break;
        }
        default: { // that many pixels given one by one, padded to 16 bits
            const qint64 bytes = bitsPerPixel == 8 ? value : (value + 1) / 2;
            if (!in.skip((bytes + 1) / 2 * 2))
                return Extent::Cut;
        }
        }
    }
    return Extent::Whole;
}
} // namespace

namespace {
// What a frame header declares, and what the scans so far need at the least.
struct JpegFrame
{
    struct Component
    {
        int id = 0;
        int h = 1;
        int v = 1;
    };
    qint64 width = 0;
    qint64 height = 0;
    bool progressive = false;
    QList<Component> components;
    int hMax = 1;
    int vMax = 1;

    bool read(ByteReader &in, int code, int length)
    {
        progressive = code == 0xC2 || code == 0xC6 || code == 0xCA || code == 0xCE;
        if (length < 8)
            return false;
        int header[6]; // precision, height, width, component count
        for (int &byte : header) {
            byte = in.get();
            if (byte < 0)
                return false;
        }
        height = header[1] << 8 | header[2];
        width = header[3] << 8 | header[4];
        const int count = header[5];
        if (count < 1 || count > 4 || length < 8 + 3 * count)
            return false;
        components.clear();
        hMax = vMax = 1;
        for (int i = 0; i < count; ++i) {
            Component c;
            c.id = in.get();
            const int factors = in.get();
            if (in.get() < 0) // quantisation table
                return false;
            c.h = qMax(1, factors >> 4);
            c.v = qMax(1, factors & 15);
            hMax = qMax(hMax, c.h);
            vMax = qMax(vMax, c.v);
            components << c;
        }
        return in.skip(length - 8 - 3 * count);
    }

    static qint64 up(qint64 value, qint64 step) { return (value + step - 1) / step; }

    // Blocks of 8x8 samples that a scan of these components codes.
    qint64 blocks(const QList<int> &ids) const
    {
        if (ids.size() == 1) {
            for (const Component &c : components) {
                if (c.id == ids.front())
                    return up(up(width * c.h, hMax), 8) * up(up(height * c.v, vMax), 8);
            }
            return 0;
        }
        const qint64 units = up(width, 8 * hMax) * up(height, 8 * vMax);
        qint64 perUnit = 0;
        for (const Component &c : components) {
            if (ids.contains(c.id))
                perUnit += c.h * c.v;
        }
        return units * perUnit;
    }
};

// The fewest bits of Huffman-coded data a scan can take: every code is at least one bit, a
// sequential scan codes a DC difference and an end-of-block for each block, and a progressive
// DC scan one code or bit for each block. Progressive AC scans can code long runs of empty
// blocks in a few bits.
qint64 leastScanBits(const JpegFrame &frame, const QList<int> &ids, int spectralStart)
{
    if (frame.width <= 0 || frame.height <= 0) // a height given later, by a DNL segment
        return 0;
    const qint64 blocks = frame.blocks(ids);
    if (!frame.progressive)
        return 2 * blocks;
    return spectralStart == 0 ? blocks : 0;
}
} // namespace

JpegLayout jpegLayout(QIODevice *device, int stopAfterScans)
{
    JpegLayout layout;
    ByteReader in(device);
    if (in.get() != 0xFF || in.get() != 0xD8)
        return layout;
    layout.startsLikeJpeg = true;

    JpegFrame frame;
    QSet<int> coded; // components whose DC values a scan has coded
    // The scan whose data is being walked: where it started and what it must hold.
    qint64 scanStart = -1;
    qint64 scanBits = 0;
    const auto endScan = [&](qint64 markerAt) {
        if (scanStart >= 0 && (markerAt - scanStart) * 8 < scanBits)
            layout.scanTooShort = true;
        scanStart = -1;
    };

    // Segments carry their length; the entropy-coded data after a scan header does not, and a
    // marker ends it: 0xFF followed by a byte other than 0x00 (a stuffed data byte) or a restart
    // marker. Bytes between segments that are no marker are skipped, as libjpeg does.
    for (;;) {
        if (!in.skipPast(char(0xFF)))
            return layout;
        const qint64 markerAt = in.position() - 1;
        int code = in.get();
        while (code == 0xFF) // fill bytes
            code = in.get();
        if (code < 0)
            return layout;
        if (code == 0x00 || (code >= 0xD0 && code <= 0xD7) || code == 0x01 || code == 0xD8)
            continue;
        endScan(markerAt);
        if (code == 0xD9) {
            layout.ended = true;
            return layout;
        }
        const int high = in.get();
        const int low = in.get();
        if (low < 0)
            return layout;
        const int length = high << 8 | low;
        // Start-of-frame markers: C0 to CF but for C4 (Huffman tables), C8 and CC (arithmetic
        // coding conditions).
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
            layout.arithmetic = layout.arithmetic || code >= 0xC9;
            if (!frame.read(in, code, length))
                return layout;
            continue;
        }
        if (code == 0xDA) {
            if (++layout.scans > stopAfterScans)
                return layout;
            const int count = in.get();
            QList<int> ids;
            for (int i = 0; i < count && i < 4; ++i) {
                ids << in.get();
                in.get(); // table selectors
            }
            const int spectralStart = in.get();
            const qint64 used = 1 + 2 * qMin(count, 4) + 1;
            if (count < 1 || count > 4 || length < 2 + used || !in.skip(length - 2 - used))
                return layout;
            scanStart = in.position();
            scanBits = leastScanBits(frame, ids, spectralStart);
            if (spectralStart == 0) {
                for (const int id : std::as_const(ids))
                    coded.insert(id);
            }
            layout.componentsCoded = !frame.components.isEmpty();
            for (const JpegFrame::Component &component : std::as_const(frame.components))
                layout.componentsCoded = layout.componentsCoded && coded.contains(component.id);
            continue;
        }
        if (length > 2 && !in.skip(length - 2))
            return layout;
    }
}

Extent gifExtent(QIODevice *device)
{
    ByteReader in(device);
    char signature[6];
    for (char &byte : signature) {
        const int value = in.get();
        if (value < 0)
            return Extent::Unknown;
        byte = char(value);
    }
    if (std::memcmp(signature, "GIF87a", 6) != 0 && std::memcmp(signature, "GIF89a", 6) != 0)
        return Extent::Unknown;

    // The logical screen: width and height, flags, background colour, aspect ratio.
    if (!in.skip(4))
        return Extent::Cut;
    const int screenFlags = in.get();
    if (screenFlags < 0 || !in.skip(2))
        return Extent::Cut;
    if ((screenFlags & 0x80) && !in.skip(3 << ((screenFlags & 7) + 1)))
        return Extent::Cut;

    for (;;) {
        switch (in.get()) {
        case -1:
            return Extent::Cut;
        case 0x21: // an extension: its label, then sub-blocks
            if (in.get() < 0 || !skipGifSubBlocks(in))
                return Extent::Cut;
            break;
        case 0x2C: { // the first frame: position and size, flags, colours, LZW data
            if (!in.skip(8))
                return Extent::Cut;
            const int frameFlags = in.get();
            if (frameFlags < 0)
                return Extent::Cut;
            if ((frameFlags & 0x80) && !in.skip(3 << ((frameFlags & 7) + 1)))
                return Extent::Cut;
            if (in.get() < 0)
                return Extent::Cut;
            return skipGifSubBlocks(in) ? Extent::Whole : Extent::Cut;
        }
        default: // the trailer before any frame, or a byte that starts no block
            return Extent::Unknown;
        }
    }
}

Extent pngExtent(QIODevice *device)
{
    ByteReader in(device);
    static const uchar signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const uchar byte : signature) {
        if (in.get() != byte)
            return Extent::Unknown;
    }
    for (;;) {
        qint64 length = 0;
        char type[4];
        for (int i = 0; i < 4; ++i) {
            const int byte = in.get();
            if (byte < 0)
                return Extent::Cut;
            length = length << 8 | byte;
        }
        for (char &byte : type) {
            const int value = in.get();
            if (value < 0)
                return Extent::Cut;
            byte = char(value);
        }
        if (std::memcmp(type, "IEND", 4) == 0)
            return Extent::Whole;
        if (!in.skip(length + 4)) // the data and its CRC
            return Extent::Cut;
    }
}

Extent bmpExtent(QIODevice *device)
{
    ByteReader in(device);
    if (in.get() != 'B' || in.get() != 'M' || !in.skip(8))
        return Extent::Unknown;
    const qint64 dataOffset = in.getLittle(4);
    const qint64 headerSize = in.getLittle(4);
    if (headerSize < 0)
        return Extent::Unknown;

    // Qt reads these four header sizes as Windows headers and any other one as the OS/2 1.x
    // header, with 16-bit sizes and no compression.
    const bool windows
            = headerSize == 40 || headerSize == 64 || headerSize == 108 || headerSize == 124;
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitsPerPixel = 0;
    qint64 compression = 0;
    qint64 coloursUsed = 0;
    if (windows) {
        width = qint32(in.getLittle(4));
        height = qint32(in.getLittle(4));
        in.getLittle(2);
        bitsPerPixel = in.getLittle(2);
        compression = in.getLittle(4);
        in.skip(12); // data size, resolution
        coloursUsed = in.getLittle(4);
    } else {
        width = qint16(in.getLittle(2));
        height = qint16(in.getLittle(2));
        in.getLittle(2);
        bitsPerPixel = in.getLittle(2);
    }
    if (width <= 0 || height == 0 || height == std::numeric_limits<qint32>::min()
        || bitsPerPixel <= 0 || compression < 0 || coloursUsed < 0 || dataOffset < 0)
        return Extent::Unknown;
    // An offset past the end leaves the rows to be read from nothing.
    if (dataOffset > device->size())
        return Extent::Cut;

    const qint64 rows = qAbs(height);
    const qint64 headerEnd = 14 + headerSize;
    constexpr qint64 rgb = 0, runLength8 = 1, runLength4 = 2, bitFields = 3;
    if (compression == rgb || compression == bitFields) {
        // The rows start at the declared offset, or no earlier than the header's end.
        const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
        const qint64 available = device->size() - qMax(dataOffset, headerEnd);
        if (available < 0)
            return Extent::Cut;
        return rowBytes <= available / rows ? Extent::Whole : Extent::Cut;
    }
    if ((compression == runLength8 && bitsPerPixel == 8)
        || (compression == runLength4 && bitsPerPixel == 4)) {
        const qint64 colours = coloursUsed ? coloursUsed : qint64(1) << bitsPerPixel;
        if (colours > 256 || !in.seek(qMax(dataOffset, headerEnd + 4 * colours)))
            return Extent::Cut;
        return runLengthExtent(in, bitsPerPixel, rows);
    }
    return Extent::Unknown;
}

Extent xbmExtent(QIODevice *device, int width, int height)
{
    if (width <= 0 || height <= 0)
        return Extent::Unknown;
    const qint64 needed = qint64(width + 7) / 8 * height;
    ByteReader in(device);
    qint64 found = 0;
    while (in.skipPast('0')) {
        if (in.peek() == 'x' && ++found == needed)
            return Extent::Whole;
    }
    return Extent::Cut;
}

QString refusal(QImageReader &reader, JpegLayout *layout)
{
    QIODevice *device = reader.device();
    if (!device || device->isSequential())
        return QString();
    const QByteArray format = reader.format();
    const QString cut = tr("the file ends before the picture does");
    if (ImageFile::isJpeg(format)) {
        const JpegLayout walked = jpegLayout(device);
        if (layout)
            *layout = walked;
        if (walked.scans > maxJpegScans)
            return tr("the JPEG file has more than %1 scans").arg(maxJpegScans);
        if (walked.arithmetic)
            return tr("arithmetic-coded JPEG files are not read");
        // A file without scans, or a scan too short for its blocks, was cut (its end marker
        // may have been put back).
        if (walked.startsLikeJpeg && (walked.scanTooShort || walked.scans == 0))
            return cut;
        // Without an end marker the file may have been cut between scans.
        if (walked.startsLikeJpeg && !walked.ended && !walked.componentsCoded)
            return cut;
    } else if (format == "gif") {
        if (gifExtent(device) == Extent::Cut)
            return cut;
    } else if (format == "png") {
        if (pngExtent(device) == Extent::Cut)
            return cut;
    } else if (format == "bmp") {
        if (bmpExtent(device) == Extent::Cut)
            return cut;
    } else if (format == "xbm") {
        const QSize size = reader.size();
        if (xbmExtent(device, size.width(), size.height()) == Extent::Cut)
            return cut;
    }
    return QString();
}

} // namespace ImageCheck
