// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturepyramid.h"

#include "hugepages.h"
#include "resampler.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
// Levels stop once they are this small across or down: previews are never smaller.
constexpr int smallestLevel = 16;
// A view is read from a level on which its area spans at least this many times its own width
// and height: at eight, the errors of partly covered edge pixels stay within a few levels.
constexpr int spanFactor = 8;
// Sums of whole numbers in float can land a hair below them; the scaler they stand in for
// truncates.
constexpr float truncation = 0.01f;
constexpr int alphaByte = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;

bool isPlain32(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

// Four 8-bit channels spread into four 16-bit lanes, so that sums of four pixels do not carry
// into each other.
inline quint64 spread(quint32 pixel)
{
    const quint64 wide = pixel;
    return (wide | (wide << 24)) & 0x00ff00ff00ff00ffULL;
}

inline quint32 pack(quint64 lanes)
{
    return quint32(lanes | (lanes >> 24));
}

// For each target pixel along one axis: the first source pixel its footprint touches and the
// share of the footprint each touched pixel covers.
struct Footprints
{
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> offset;
    std::vector<float> weight;

    Footprints(double start, double length, int target, int limit)
    {
        const double step = length / target;
        first.resize(target);
        count.resize(target);
        offset.resize(target);
        for (int i = 0; i < target; ++i) {
            const double a = std::clamp(start + i * step, 0.0, double(limit));
            const double b = std::clamp(start + (i + 1) * step, 0.0, double(limit));
            int lo = std::min(int(std::floor(a)), limit - 1);
            const int hi = std::max(lo + 1, std::min(int(std::ceil(b)), limit));
            first[i] = lo;
            count[i] = hi - lo;
            offset[i] = int(weight.size());
            const double span = b - a;
            for (int p = lo; p < hi; ++p) {
                const double covered = std::min(b, p + 1.0) - std::max(a, double(p));
                weight.push_back(span > 0 ? float(std::max(covered, 0.0) / span)
                                          : 1.0f / float(hi - lo));
            }
        }
    }
};
// Weights in fixed point, each footprint's summing to exactly one.
constexpr int weightBits = 14;

std::vector<qint16> fixedWeights(const Footprints &footprints)
{
    std::vector<qint16> fixed(footprints.weight.size());
    for (size_t i = 0; i < footprints.first.size(); ++i) {
        const int offset = footprints.offset[i];
        const int count = footprints.count[i];
        int total = 0;
        int largest = offset;
        for (int k = offset; k < offset + count; ++k) {
            fixed[k] = qint16(std::lround(footprints.weight[k] * (1 << weightBits)));
            total += fixed[k];
            if (footprints.weight[k] > footprints.weight[largest])
                largest = k;
        }
        fixed[largest] = qint16(fixed[largest] + (1 << weightBits) - total);
    }
    return fixed;
}

// sum[c] += the weighted sum of four rows' bytes c, for `count` bytes. Four rows at a time,
// so that the sums are read and written once for four rows.
void addRows(qint32 *sum, const uchar *const rows[4], const qint16 weights[4], int count)
{
    int c = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const auto pairOf = [](qint16 a, qint16 b) {
        return _mm_set1_epi32(int(quint32(quint16(a)) | (quint32(quint16(b)) << 16)));
    };
    const __m128i first = pairOf(weights[0], weights[1]);
    const __m128i second = pairOf(weights[2], weights[3]);
    const auto products
            = [zero](const uchar *upper, const uchar *lower, __m128i pair, __m128i out[4]) {
                  const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i *>(upper));
                  const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lower));
                  const __m128i uLow = _mm_unpacklo_epi8(u, zero);
                  const __m128i uHigh = _mm_unpackhi_epi8(u, zero);
                  const __m128i lLow = _mm_unpacklo_epi8(l, zero);
                  const __m128i lHigh = _mm_unpackhi_epi8(l, zero);
                  out[0] = _mm_madd_epi16(_mm_unpacklo_epi16(uLow, lLow), pair);
                  out[1] = _mm_madd_epi16(_mm_unpackhi_epi16(uLow, lLow), pair);
                  out[2] = _mm_madd_epi16(_mm_unpacklo_epi16(uHigh, lHigh), pair);
                  out[3] = _mm_madd_epi16(_mm_unpackhi_epi16(uHigh, lHigh), pair);
              };
    for (; c + 16 <= count; c += 16) {
        __m128i a[4];
        __m128i b[4];
        products(rows[0] + c, rows[1] + c, first, a);
        products(rows[2] + c, rows[3] + c, second, b);
        for (int q = 0; q < 4; ++q) {
            auto *at = reinterpret_cast<__m128i *>(sum + c + 4 * q);
            _mm_storeu_si128(at, _mm_add_epi32(_mm_loadu_si128(at), _mm_add_epi32(a[q], b[q])));
        }
    }
#endif
    for (; c < count; ++c) {
        sum[c] += weights[0] * rows[0][c] + weights[1] * rows[1][c] + weights[2] * rows[2][c]
                + weights[3] * rows[3][c];
    }
}
// Runs `task` on bands of `rows` rows, on threads of Qt's pool when the work is large enough to
// gain from them and threads are free; the calling thread takes the bands no thread took.
void inBands(int rows, qint64 work, const std::function<void(int, int)> &task)
{
    constexpr qint64 worthSharing = 1 << 20;
    const int bands = work < worthSharing
            ? 1
            : std::clamp(QThread::idealThreadCount(), 1, std::max(1, rows / 16));
    if (bands <= 1) {
        task(0, rows);
        return;
    }
    QSemaphore done;
    int started = 0;
    for (int b = 1; b < bands; ++b) {
        const int from = int(qint64(rows) * b / bands);
        const int to = int(qint64(rows) * (b + 1) / bands);
        const bool took = QThreadPool::globalInstance()->tryStart([&task, &done, from, to] {
            task(from, to);
            done.release();
        });
        if (took)
            ++started;
        else
            task(from, to);
    }
    task(0, rows / bands);
    done.acquire(started);
}
} // namespace

PicturePyramid::PicturePyramid(const QImage &picture)
{
    if (picture.isNull())
        return;
    QImage level = picture;
    if (!isPlain32(level.format()))
        level = level.convertToFormat(level.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    // Short of memory, the pyramid ends at the last level that could be allocated: the views
    // are then read from a finer level, or from the picture itself.
    if (level.isNull())
        return;
    levels.append(level);
    while (level.width() / 2 >= smallestLevel && level.height() / 2 >= smallestLevel) {
        level = halved(level);
        if (level.isNull())
            break;
        levels.append(level);
    }
}

QImage PicturePyramid::halved(const QImage &picture)
{
    const int w = picture.width() / 2;
    const int h = picture.height() / 2;
    // Large levels ask for huge pages: a halving writes every byte once, and faulting in the pages
    // one by one can cost more than the averaging.
    QImage half = HugePages::image(QSize(w, h), picture.format());
    if (half.isNull())
        return half;
    // Halves round up and down in a checkerboard, so that the levels do not drift brighter.
    constexpr quint64 roundings[2] = {0x0001000100010001ULL, 0x0002000200020002ULL};
    constexpr quint64 lanes = 0x00ff00ff00ff00ffULL;
    for (int y = 0; y < h; ++y) {
        const auto *upper = reinterpret_cast<const quint32 *>(picture.constScanLine(2 * y));
        const auto *lower = reinterpret_cast<const quint32 *>(picture.constScanLine(2 * y + 1));
        auto *out = reinterpret_cast<quint32 *>(half.scanLine(y));
        int x = 0;
#ifdef __SSE2__
        // Two target pixels at a time, from four source pixels of each row.
        const __m128i zero = _mm_setzero_si128();
        const __m128i up = _mm_set1_epi16(2);
        const __m128i down = _mm_set1_epi16(1);
        const __m128i rounding
                = y & 1 ? _mm_unpacklo_epi64(up, down) : _mm_unpacklo_epi64(down, up);
        for (; x + 2 <= w; x += 2) {
            const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i *>(upper + 2 * x));
            const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lower + 2 * x));
            const __m128i left
                    = _mm_add_epi16(_mm_unpacklo_epi8(u, zero), _mm_unpacklo_epi8(l, zero));
            const __m128i right
                    = _mm_add_epi16(_mm_unpackhi_epi8(u, zero), _mm_unpackhi_epi8(l, zero));
            __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(left, right),
                                        _mm_unpackhi_epi64(left, right));
            sum = _mm_srli_epi16(_mm_add_epi16(sum, rounding), 2);
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + x), _mm_packus_epi16(sum, sum));
        }
#endif
        for (; x < w; ++x) {
            const quint64 sum = spread(upper[2 * x]) + spread(upper[2 * x + 1])
                    + spread(lower[2 * x]) + spread(lower[2 * x + 1]) + roundings[(x ^ y) & 1];
            out[x] = pack((sum >> 2) & lanes);
        }
    }
    return half;
}

int PicturePyramid::levelFor(const QSize &area, const QSize &target) const
{
    int n = 0;
    while (n + 1 < levels.size() && (area.width() >> (n + 1)) >= spanFactor * target.width()
           && (area.height() >> (n + 1)) >= spanFactor * target.height())
        ++n;
    return n;
}

QImage PicturePyramid::resampled(const QRect &area, const QSize &target,
                                 const QSize &levelTarget) const
{
    if (isNull() || area.isEmpty() || target.isEmpty())
        return QImage();
    const int n = levelFor(area.size(), levelTarget.isEmpty() ? target : levelTarget);
    const double scale = 1.0 / double(1 << n);
    return Resampler::scaled(
            levels.at(n),
            QRectF(area.x() * scale, area.y() * scale, area.width() * scale, area.height() * scale),
            target, Resampler::draftOversampling);
}

QImage PicturePyramid::averaged(const QImage &picture, const QRectF &area, const QSize &target,
                                bool rounded)
{
    if (picture.isNull() || area.isEmpty() || target.isEmpty())
        return QImage();
    const QImage source = isPlain32(picture.format())
            ? picture
            : picture.convertToFormat(picture.hasAlphaChannel()
                                              ? QImage::Format_ARGB32_Premultiplied
                                              : QImage::Format_RGB32);
    const Footprints across(area.x(), area.width(), target.width(), source.width());
    const Footprints down(area.y(), area.height(), target.height(), source.height());

    // Down first: each target row is the weighted sum of whole source rows, which runs along
    // memory, in integers with weights of 14 bits; then across, on that one row.
    const int columnFirst = across.first.front();
    const int columnEnd = across.first.back() + across.count.back();
    const int span = (columnEnd - columnFirst) * 4;
    const std::vector<qint16> downWeights = fixedWeights(down);
    QImage result(target, source.format());
    if (result.isNull())
        return result;
    const bool opaque = source.format() == QImage::Format_RGB32;
    const float bias = rounded ? 0.5f : truncation;
    const auto channel = [bias](float value) -> uchar {
        return uchar(std::clamp(int(value + bias), 0, 255));
    };
    constexpr float unit = 1.0f / float(1 << weightBits);
    uchar *const bits = result.bits();
    const qsizetype bytesPerLine = result.bytesPerLine();
    const auto rowsFrom = [&](int firstRow, int endRow) {
        std::vector<qint32> row(size_t(span) + 16, 0);
        for (int j = firstRow; j < endRow; ++j) {
            std::fill(row.begin(), row.end(), 0);
            const qint16 *wy = downWeights.data() + down.offset[j];
            const int count = down.count[j];
            for (int k = 0; k < count; k += 4) {
                // Missing rows of the last four stand in as the first one at weight 0.
                const uchar *rows[4];
                qint16 weights[4];
                for (int r = 0; r < 4; ++r) {
                    const bool there = k + r < count;
                    rows[r] = source.constScanLine(down.first[j] + (there ? k + r : k))
                            + columnFirst * 4;
                    weights[r] = there ? wy[k + r] : qint16(0);
                }
                addRows(row.data(), rows, weights, span);
            }
            uchar *out = bits + j * bytesPerLine;
            for (int i = 0; i < target.width(); ++i) {
                const float *wx = across.weight.data() + across.offset[i];
                const qint32 *p = row.data() + (across.first[i] - columnFirst) * 4;
                float sum[4] = {0, 0, 0, 0};
                for (int k = 0; k < across.count[i]; ++k) {
                    for (int c = 0; c < 4; ++c)
                        sum[c] += wx[k] * float(p[4 * k + c]);
                }
                for (float &value : sum)
                    value *= unit;
                const uchar alpha = opaque ? uchar(255) : channel(sum[alphaByte]);
                // Premultiplied colour never exceeds its alpha.
                for (int c = 0; c < 4; ++c)
                    out[4 * i + c] = c == alphaByte ? alpha : std::min(channel(sum[c]), alpha);
            }
        }
    };
    inBands(target.height(), qint64(columnEnd - columnFirst) * qint64(source.height()), rowsFrom);
    return result;
}
