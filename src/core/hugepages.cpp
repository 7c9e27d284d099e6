// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "hugepages.h"

#include <memory>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace HugePages {

#ifdef Q_OS_LINUX
namespace {
// Owns one anonymous mapping and unmaps it when deleted, so the image's cleanup hook frees the
// pixels by deleting this.
struct Mapping
{
    Mapping(void *address, size_t length)
        : address(address)
        , length(length)
    { }
    Mapping(const Mapping &) = delete;
    Mapping &operator=(const Mapping &) = delete;
    ~Mapping() { munmap(address, length); }

    void *address;
    size_t length;
};

void unmap(void *info)
{
    // QImage calls this when the last copy of its pixels goes; handing the pointer back to a
    // unique_ptr deletes the Mapping and so unmaps the memory.
    std::unique_ptr<Mapping>(static_cast<Mapping *>(info)).reset();
}
} // namespace

void ask(void *data, qsizetype size)
{
    constexpr quintptr huge = quintptr(2) << 20;
    // Rounds the start up and the end down to 2 MiB, so that only whole huge pages are asked for:
    // 5 MiB at 1 MiB gives 2 MiB to 6 MiB, two huge pages.
    const quintptr first = (quintptr(data) + huge - 1) & ~(huge - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(huge - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), size_t(end - first), MADV_HUGEPAGE);
}

QImage image(const QSize &size, QImage::Format format)
{
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats)
        return QImage();
    if (size.isEmpty())
        return QImage(size, format);
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (depth <= 0)
        return QImage(size, format);
    // Rows aligned to 32 bits, as QImage lays them out itself.
    const qsizetype bytesPerLine = (qsizetype(size.width()) * depth + 31) / 32 * 4;
    // For example, 8000 by 6000 at 32 bits gives 32000-byte rows and 192 MB in all.
    const size_t length = size_t(bytesPerLine) * size_t(size.height());
    if (length < size_t(worthAsking))
        return QImage(size, format);
    void *address
            = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // A failed mapping falls back to QImage's own memory.
    if (address == MAP_FAILED)
        return QImage(size, format);
    ask(address, qsizetype(length));
    auto mapping = std::make_unique<Mapping>(address, length);
    QImage room(static_cast<uchar *>(address), size.width(), size.height(), bytesPerLine, format,
                unmap, mapping.get());
    // If the image is null, the unique_ptr still owns the mapping and unmaps it on return.
    if (room.isNull())
        return QImage(size, format);
    // From here the unmap hook owns the mapping.
    mapping.release();
    return room;
}
#else
void ask(void *, qsizetype) { }

QImage image(const QSize &size, QImage::Format format)
{
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats)
        return QImage();
    return QImage(size, format);
}
#endif

} // namespace HugePages
