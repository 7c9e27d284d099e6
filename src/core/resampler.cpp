// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "resampler.h"

#include "picturepyramid.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
constexpr int lobes = 3;
constexpr int alphaByte = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;

double lanczos(double x)
{
    x = std::abs(x);
    if (x < 1e-9)
        return 1.0;
    if (x >= lobes)
        return 0.0;
    const double px = M_PI * x;
    return lobes * std::sin(px) * std::sin(px / lobes) / (px * px);
}

// For each target pixel along one axis: the first source pixel it reads and the weights of the
// pixels from there on. Pixels beyond the area stand in as its edge pixels, so that only the
// area is read.
struct Taps
{
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> offset;
    std::vector<float> weight;

    Taps(double start, double length, int target, int lowest, int end)
    {
        const double scale = length / target;
        const double widening = std::max(scale, 1.0);
        const double support = lobes * widening;
        first.resize(target);
        count.resize(target);
        offset.resize(target);
        std::vector<double> sums;
        for (int i = 0; i < target; ++i) {
            const double centre = start + (i + 0.5) * scale;
            const int from = int(std::ceil(centre - support - 0.5));
            const int to = int(std::floor(centre + support - 0.5));
            const int lo = std::clamp(from, lowest, end - 1);
            const int hi = std::clamp(to, lowest, end - 1);
            sums.assign(size_t(hi - lo + 1), 0.0);
            double total = 0;
            for (int p = from; p <= to; ++p) {
                const double w = lanczos((p + 0.5 - centre) / widening);
                sums[size_t(std::clamp(p, lo, hi) - lo)] += w;
                total += w;
            }
            first[i] = lo;
            count[i] = hi - lo + 1;
            offset[i] = int(weight.size());
            for (double w : sums)
                weight.push_back(float(total != 0 ? w / total : 1.0 / sums.size()));
        }
    }
};

bool isPlain32(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

// out[0..3] = the weighted sum of `count` pixels of 8-bit channels.
inline void sumPixels(const uchar *pixels, const float *weights, int count, float out[4])
{
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    __m128 sum = _mm_setzero_ps();
    for (int k = 0; k < count; ++k) {
        const __m128i bytes = _mm_cvtsi32_si128(*reinterpret_cast<const int *>(pixels + 4 * k));
        const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_cvtepi32_ps(wide), _mm_set1_ps(weights[k])));
    }
    _mm_storeu_ps(out, sum);
#else
    out[0] = out[1] = out[2] = out[3] = 0;
    for (int k = 0; k < count; ++k) {
        for (int c = 0; c < 4; ++c)
            out[c] += weights[k] * float(pixels[4 * k + c]);
    }
#endif
}

// out[0..target) += weight * row[0..target), four floats per pixel.
inline void addRow(float *out, const float *row, float weight, int floats)
{
    int c = 0;
#ifdef __SSE2__
    const __m128 w = _mm_set1_ps(weight);
    for (; c + 4 <= floats; c += 4)
        _mm_storeu_ps(out + c,
                      _mm_add_ps(_mm_loadu_ps(out + c), _mm_mul_ps(w, _mm_loadu_ps(row + c))));
#endif
    for (; c < floats; ++c)
        out[c] += weight * row[c];
}

bool opaqueAlpha(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (line[4 * x + alphaByte] != 255)
                return false;
        }
    }
    return true;
}

uchar toByte(float value)
{
    return uchar(std::clamp(int(std::lround(value)), 0, 255));
}
} // namespace

QImage Resampler::scaled(const QImage &picture, const QSize &target)
{
    return scaled(picture, QRectF(picture.rect()), target);
}

QImage Resampler::scaled(const QImage &picture, const QRectF &area, const QSize &target,
                         int oversampling)
{
    const QRectF within = area.intersected(QRectF(picture.rect()));
    if (picture.isNull() || within.isEmpty() || target.isEmpty())
        return QImage();
    // The pixels the area touches, read in place, and the area within them: the same pixels cut
    // out first scale the same to the last bit.
    const int left = int(std::floor(within.left()));
    const int top = int(std::floor(within.top()));
    const QRect touched(left, top, int(std::ceil(within.right())) - left,
                        int(std::ceil(within.bottom())) - top);
    const QImage whole = isPlain32(picture.format())
            ? picture
            : (touched == picture.rect() ? picture : picture.copy(touched))
                      .convertToFormat(picture.hasAlphaChannel()
                                               ? QImage::Format_ARGB32_Premultiplied
                                               : QImage::Format_RGB32);
    if (whole.isNull())
        return whole;
    const QPoint origin = whole.size() == touched.size() ? QPoint(0, 0) : touched.topLeft();
    QImage source(whole.constScanLine(origin.y()) + qsizetype(origin.x()) * 4, touched.width(),
                  touched.height(), whole.bytesPerLine(), whole.format());
    QRectF from = within.translated(-touched.topLeft());

    // A large reduction is averaged down first, to a picture `oversampling` times the target or
    // a little more, by a whole factor on each axis.
    oversampling = std::max(oversampling, 1);
    const int byX = std::max(1, int(from.width() / (oversampling * target.width())));
    const int byY = std::max(1, int(from.height() / (oversampling * target.height())));
    if (byX > 1 || byY > 1) {
        const QSize reduced(std::max(target.width(), int(std::lround(from.width() / byX))),
                            std::max(target.height(), int(std::lround(from.height() / byY))));
        QImage averaged = PicturePyramid::averaged(source, from, reduced, true);
        if (averaged.isNull())
            return averaged;
        source = averaged;
        from = QRectF(source.rect());
    }

    const int lowestX = std::clamp(int(std::floor(from.left())), 0, source.width() - 1);
    const int endX = std::clamp(int(std::ceil(from.right())), lowestX + 1, source.width());
    const int lowestY = std::clamp(int(std::floor(from.top())), 0, source.height() - 1);
    const int endY = std::clamp(int(std::ceil(from.bottom())), lowestY + 1, source.height());
    const Taps across(from.x(), from.width(), target.width(), lowestX, endX);
    const Taps down(from.y(), from.height(), target.height(), lowestY, endY);

    QImage result(target, source.format());
    if (result.isNull())
        return result;
    const bool opaque = source.format() == QImage::Format_RGB32;

    // Across first, on the rows that the target rows read; then down.
    const int rowFirst = down.first.front();
    const int rowEnd = down.first.back() + down.count.back();
    const int floats = target.width() * 4;
    std::vector<float> rows(size_t(rowEnd - rowFirst) * size_t(floats));
    for (int y = rowFirst; y < rowEnd; ++y) {
        const uchar *line = source.constScanLine(y);
        float *out = rows.data() + size_t(y - rowFirst) * size_t(floats);
        for (int i = 0; i < target.width(); ++i)
            sumPixels(line + 4 * across.first[i], across.weight.data() + across.offset[i],
                      across.count[i], out + 4 * i);
    }
    std::vector<float> line(static_cast<size_t>(floats));
    for (int j = 0; j < target.height(); ++j) {
        std::fill(line.begin(), line.end(), 0.0f);
        const float *weights = down.weight.data() + down.offset[j];
        for (int k = 0; k < down.count[j]; ++k)
            addRow(line.data(), rows.data() + size_t(down.first[j] + k - rowFirst) * size_t(floats),
                   weights[k], floats);
        uchar *out = result.scanLine(j);
        for (int i = 0; i < target.width(); ++i) {
            const float *sum = line.data() + 4 * i;
            const uchar alpha = opaque ? uchar(255) : toByte(sum[alphaByte]);
            // Premultiplied colour never exceeds its alpha.
            for (int c = 0; c < 4; ++c)
                out[4 * i + c] = c == alphaByte ? alpha : std::min(toByte(sum[c]), alpha);
        }
    }

    // Opaque pixels in a picture with an alpha channel come out as an opaque picture, as a
    // pixmap holds them, so that a picture gives the same result however it was held.
    if (!opaque && opaqueAlpha(result))
        result.reinterpretAsFormat(QImage::Format_RGB32);
    result.setColorSpace(picture.colorSpace());
    result.setDotsPerMeterX(picture.dotsPerMeterX());
    result.setDotsPerMeterY(picture.dotsPerMeterY());
    result.setOffset(picture.offset());
    const QStringList keys = picture.textKeys();
    for (const QString &key : keys)
        result.setText(key, picture.text(key));
    return result;
}
