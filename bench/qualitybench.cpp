// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// How good the avatars' scaling is and what it costs: a zone plate and a photo-like picture
// scaled to 128 and 48 pixels by Qt's smooth scaling (what avatars had before), by the
// Resampler, and by libvips and ImageMagick when they are installed; then the four avatars of a
// large photo at rest, before and now, and the drafts drawn while a selection moves.
//
//   qualitybench [--picture FILE] [--cost]
//   FILE: the side-by-side picture for the README; --cost: the cost alone

#include "colourconvert.h"
#include "picturepyramid.h"
#include "reference.h"
#include "resampler.h"

#include <QColorSpace>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The zone plate's local frequency, as a multiple of the target's Nyquist frequency, rises
// from `lowest` at the centre to the source's own limit at the edges, geometrically, so that
// every band from the pass band to far above the target's limit covers a fair area.
constexpr double lowest = 0.2;
// The source is this many times the target.
constexpr int zoneFactor = 16;

// A grey radial cosine whose local frequency rises geometrically with the radius. For a 128-pixel
// target, source = 2048, nyquist = 64 / 2048 = 0.03125 cycles per pixel, highest = 0.5 / 0.03125 =
// 16 (the source's own Nyquist limit) and radius = 1024, so the top frequency is reached at the
// middle of each edge and holds out into the corners.
struct ZonePlate
{
    int source;
    int target;
    double nyquist; // the target's, in cycles per source pixel
    double highest; // in multiples of `nyquist`
    double radius;  // where `highest` is reached

    ZonePlate(int target)
        : source(target * zoneFactor)
        , target(target)
        , nyquist(0.5 * target / (target * zoneFactor))
        , highest(0.5 / nyquist)
        , radius(0.5 * target * zoneFactor)
    { }

    // Frequency at radius r, in multiples of `nyquist`.
    double rho(double r) const
    {
        // Geometric between lowest and highest: for the 128 plate, the ratio is 16 / 0.2 = 80, so
        // at r = 512 rho = 0.2 * sqrt(80), about 1.79.
        return r >= radius ? highest : lowest * std::pow(highest / lowest, r / radius);
    }

    // The phase is the integral of the local frequency nyquist * rho(r) along the radius, so the
    // wave's frequency at each radius is exactly rho(r) times nyquist and the pattern has no
    // jumps.
    double phase(double r) const
    {
        const double growth = std::log(highest / lowest) / radius;
        const double inside = std::min(r, radius);
        // The integral of nyquist * lowest * exp(growth * r) from 0 to r; growth is chosen so that
        // exp(growth * radius) equals highest / lowest.
        double cycles = nyquist * lowest * (std::exp(growth * inside) - 1.0) / growth;
        // Beyond the radius the frequency stays at highest, so the cycles grow linearly,
        // continuing from their value at the radius.
        if (r > radius)
            cycles += nyquist * highest * (r - radius);
        return 2 * M_PI * cycles;
    }

    QImage picture() const
    {
        QImage image(source, source, QImage::Format_RGB32);
        const double c = source / 2.0;
        for (int y = 0; y < source; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < source; ++x) {
                // Radius measured from the pixel's centre, the same convention measureZone uses
                // when it maps target pixels back.
                const double r = std::hypot(x + 0.5 - c, y + 0.5 - c);
                // The full range 0 to 255 around the mid-grey 127.5; at the centre the phase is 0,
                // so the middle pixels are close to white.
                const int v = int(std::lround(127.5 + 127.5 * std::cos(phase(r))));
                line[x] = qRgb(v, v, v);
            }
        }
        return image;
    }
};

struct ZoneFigures
{
    double passBand = 0;  // gain for rho <= 0.5
    double nearLimit = 0; // gain for 0.7 <= rho <= 0.9
    double aliasing = 0;  // what is left of contrast where rho >= 1.5, 0 ideally
};

// Maps each target pixel's centre back to its radius on the source, (i + 0.5) * step, and compares
// the pixel with the ideal wave there. The pass band excludes nothing; the bands 0.5 to 0.7 and
// 0.9 to 1.5 lie between the ones measured and are left out.
ZoneFigures measureZone(const ZonePlate &plate, const QImage &scaled)
{
    const QImage grey = scaled.convertToFormat(QImage::Format_RGB32);
    double passIn = 0, passNorm = 0, nearIn = 0, nearNorm = 0, aliasSum = 0;
    int aliasCount = 0;
    const double step = double(plate.source) / plate.target;
    const double c = plate.source / 2.0;
    for (int j = 0; j < grey.height(); ++j) {
        const auto *line = reinterpret_cast<const QRgb *>(grey.constScanLine(j));
        for (int i = 0; i < grey.width(); ++i) {
            const double r = std::hypot((i + 0.5) * step - c, (j + 0.5) * step - c);
            const double rho = plate.rho(r);
            // The signed deviation from mid-grey, which is what the wave of amplitude 127.5 swings
            // around.
            const double value = qGray(line[i]) - 127.5;
            const double wave = std::cos(plate.phase(r));
            // Gain is the projection onto the wave: if a pixel equals g * 127.5 * wave, then value
            // * wave over 127.5 * wave * wave is g, so 1 keeps full contrast and 0 removes it.
            if (rho <= 0.5) {
                passIn += value * wave;
                passNorm += 127.5 * wave * wave;
            } else if (rho >= 0.7 && rho <= 0.9) {
                nearIn += value * wave;
                nearNorm += 127.5 * wave * wave;
            } else if (rho >= 1.5) {
                aliasSum += value * value;
                ++aliasCount;
            }
        }
    }
    ZoneFigures figures;
    figures.passBand = passIn / passNorm;
    figures.nearLimit = nearIn / nearNorm;
    // Relative to a full-contrast wave, whose mean square is half its amplitude squared.
    figures.aliasing = std::sqrt(aliasSum / aliasCount) / (127.5 / std::sqrt(2.0));
    // The aliasing is the root mean square over the full-contrast root mean square, 127.5 / sqrt
    // 2, about 90.2; so 1 means as strong as the original wave.
    return figures;
}

// The ideal low-pass at the target's limit: a sinc windowed wide enough to stand for it, in
// double precision, separable, from the whole picture.
QImage idealLowPass(const QImage &picture, const QSize &target)
{
    // The kernel is sin(pi x) / (pi x) weighted by a wider sinc that falls to zero at 12 lobes,
    // i.e. Lanczos with 12 lobes; x near zero returns 1 to avoid dividing zero by zero.
    constexpr int window = 12;
    const auto kernel = [](double x) {
        x = std::abs(x);
        if (x < 1e-12)
            return 1.0;
        if (x >= window)
            return 0.0;
        return std::sin(M_PI * x) / (M_PI * x) * std::sin(M_PI * x / window) / (M_PI * x / window);
    };
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    // A one-dimensional resample, run for each of `lines` rows or columns; read and write take the
    // line and the position along it, so the same code serves both directions.
    const auto pass = [&](int length, int out, const std::function<double(int, int)> &read,
                          int lines, const std::function<void(int, int, double)> &write) {
        // The kernel is stretched by the scale, so it cuts at the target's limit. From 2048 to
        // 128, scale is 16 and output 0 is centred at 8, taking source 8 - 192 = -184 to 8 + 192 =
        // 200, which is 385 taps.
        const double scale = double(length) / out;
        for (int o = 0; o < out; ++o) {
            const double centre = (o + 0.5) * scale;
            const int from = int(std::floor(centre - window * scale));
            const int to = int(std::ceil(centre + window * scale));
            std::vector<double> weights;
            double total = 0;
            // Positions outside the picture are clamped to the nearest edge pixel below, which
            // repeats the border.
            for (int p = from; p <= to; ++p) {
                const double w = kernel((p + 0.5 - centre) / scale);
                weights.push_back(w);
                total += w;
            }
            for (int l = 0; l < lines; ++l) {
                double sum = 0;
                for (int p = from; p <= to; ++p)
                    sum += weights[size_t(p - from)] * read(l, std::clamp(p, 0, length - 1));
                // The sum is divided by the weights' own total, so a flat area keeps its value
                // even though the truncated taps do not sum to one.
                write(l, o, sum / total);
            }
        }
    };
    QImage result(target, QImage::Format_RGB32);
    for (int channel = 0; channel < 3; ++channel) {
        // Shifts 16, 8 and 0 select red, green and blue in the 0xAARRGGBB word.
        const int shift = 16 - 8 * channel;
        // The horizontal pass is kept in doubles, so each channel is rounded only once, after the
        // vertical pass.
        std::vector<double> across(size_t(source.height()) * size_t(target.width()));
        pass(
                source.width(), target.width(),
                [&](int y, int x) {
                    return double(
                            (reinterpret_cast<const QRgb *>(source.constScanLine(y))[x] >> shift)
                            & 0xff);
                },
                source.height(),
                [&](int y, int x, double v) { across[size_t(y) * target.width() + x] = v; });
        pass(
                source.height(), target.height(),
                [&](int x, int y) { return across[size_t(y) * target.width() + x]; },
                target.width(),
                [&](int x, int y, double v) {
                    auto *pixel = reinterpret_cast<QRgb *>(result.scanLine(y)) + x;
                    // Red is the first channel to be written, so its pass starts from black
                    // instead of reading the uninitialised result; green and blue keep the bytes
                    // already there. Alpha is always set opaque.
                    const QRgb old = channel == 0 ? qRgb(0, 0, 0) : *pixel;
                    // The sinc's ringing can overshoot, so values are clamped to 0 to 255 after
                    // rounding.
                    const uint byte = uint(std::clamp(int(std::lround(v)), 0, 255));
                    *pixel = (old & ~(0xffu << shift)) | (byte << shift) | 0xff000000u;
                });
    }
    return result;
}

// Mean structural similarity of the luma of two pictures of one size, over 8x8 windows.
double similarity(const QImage &a, const QImage &b)
{
    // Luma with the 0.299, 0.587 and 0.114 weights of BT.601.
    const auto luma = [](const QImage &image) {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        std::vector<double> values(size_t(rgb.width()) * size_t(rgb.height()));
        for (int y = 0; y < rgb.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x)
                values[size_t(y) * rgb.width() + x]
                        = 0.299 * qRed(line[x]) + 0.587 * qGreen(line[x]) + 0.114 * qBlue(line[x]);
        }
        return values;
    };
    const std::vector<double> x = luma(a);
    const std::vector<double> y = luma(b);
    // b is read with a's width and height, so both must be one size.
    const int w = a.width();
    const int h = a.height();
    constexpr int n = 8;
    // The usual SSIM constants for an 8-bit range: 6.5025 and 58.5225; they keep the ratio finite
    // in flat windows.
    constexpr double c1 = (0.01 * 255) * (0.01 * 255);
    constexpr double c2 = (0.03 * 255) * (0.03 * 255);
    double total = 0;
    int windows = 0;
    // The windows step one pixel at a time, so they overlap: a 128x128 pair gives 121 * 121 =
    // 14641 windows.
    for (int top = 0; top + n <= h; ++top) {
        for (int left = 0; left + n <= w; ++left) {
            double mx = 0, my = 0, sxx = 0, syy = 0, sxy = 0;
            for (int j = top; j < top + n; ++j) {
                for (int i = left; i < left + n; ++i) {
                    const double p = x[size_t(j) * w + i];
                    const double q = y[size_t(j) * w + i];
                    mx += p;
                    my += q;
                    sxx += p * p;
                    syy += q * q;
                    sxy += p * q;
                }
            }
            const double count = n * n;
            mx /= count;
            my /= count;
            // Variance and covariance as the mean of products minus the product of means.
            const double vx = sxx / count - mx * mx;
            const double vy = syy / count - my * my;
            const double cov = sxy / count - mx * my;
            // Both factors approach 1 as the means, contrasts and correlation agree; identical
            // windows give exactly 1.
            total += (2 * mx * my + c1) * (2 * cov + c2)
                    / ((mx * mx + my * my + c1) * (vx + vy + c2));
            ++windows;
        }
    }
    return total / windows;
}

// A named way of scaling a picture to an exact size; main expects the name prefixes Resampler and
// libvips when it picks the figures for its targets.
struct Scaler
{
    QString name;
    std::function<QImage(const QImage &, const QSize &)> scale;
};

QImage runPeer(const QString &program, const QStringList &arguments, const QString &output)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 300 seconds. A timeout, a failed start or a nonzero exit prints the tool's error
    // output and returns a null image, which main's size test then rejects.
    if (!process.waitForFinished(300000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        return QImage();
    }
    return QImage(output);
}

// Qt and the Resampler always take part; libvips and ImageMagick take part only when their
// programs are found on PATH. Both peers save the source into the same in.png and read back their
// own output file, so their calls must not overlap, and here they run one after another.
QList<Scaler> scalers(const QString &folder)
{
    QList<Scaler> list;
    list.append({QStringLiteral("Qt smooth (before)"), [](const QImage &image, const QSize &size) {
                     return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                 }});
    list.append({QStringLiteral("Resampler (now)"), [](const QImage &image, const QSize &size) {
                     return Resampler::scaled(image, size);
                 }});
    const QString input = folder + QStringLiteral("/in.png");
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
    if (!vips.isEmpty()) {
        list.append(
                {QStringLiteral("libvips lanczos3"), [=](const QImage &image, const QSize &size) {
                     image.save(input);
                     const QString output = folder + QStringLiteral("/vips.png");
                     // Separate horizontal and vertical factors, so the output has exactly the
                     // requested width and height even if the input is not square.
                     const double scale = double(size.width()) / image.width();
                     const double vscale = double(size.height()) / image.height();
                     return runPeer(vips,
                                    {QStringLiteral("resize"), input, output,
                                     QString::number(scale, 'g', 17), QStringLiteral("--vscale"),
                                     QString::number(vscale, 'g', 17), QStringLiteral("--kernel"),
                                     QStringLiteral("lanczos3")},
                                    output);
                 }});
    } else {
        std::fprintf(stderr, "vips is not installed (scripts/deps bench installs it)\n");
    }
    // The convert program found on PATH is taken to be ImageMagick.
    const QString magick = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (!magick.isEmpty()) {
        list.append({QStringLiteral("ImageMagick default"),
                     [=](const QImage &image, const QSize &size) {
                         image.save(input);
                         const QString output = folder + QStringLiteral("/magick.png");
                         // The "!" after the geometry makes ImageMagick scale to that exact size
                         // regardless of the aspect ratio.
                         return runPeer(
                                 magick,
                                 {input, QStringLiteral("-resize"),
                                  QStringLiteral("%1x%2!").arg(size.width()).arg(size.height()),
                                  output},
                                 output);
                     }});
    } else {
        std::fprintf(stderr, "ImageMagick is not installed (scripts/deps bench installs it)\n");
    }
    return list;
}

// Medians of `runs` runs of each, the two taking turns so that a change in the machine's load
// falls on both alike.
std::pair<double, double> medianMs(int runs, const std::function<void()> &before,
                                   const std::function<void()> &now)
{
    // Each run times before and then now, one after the other.
    std::vector<double> times[2];
    for (int i = 0; i < runs; ++i) {
        for (int which = 0; which < 2; ++which) {
            QElapsedTimer timer;
            timer.start();
            (which == 0 ? before : now)();
            times[which].push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    for (auto &list : times)
        std::sort(list.begin(), list.end());
    // Index runs / 2 of the sorted times: with 9 runs it is the fifth, the middle one; with an
    // even count it is the upper of the two middle ones.
    return {times[0][size_t(runs / 2)], times[1][size_t(runs / 2)]};
}

QImage zoomed(const QImage &image, int by)
{
    // FastTransformation is nearest-neighbour, so each pixel becomes a hard-edged block of by x by
    // pixels.
    return image.scaled(image.size() * by, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Index 0 is the program itself, so --picture counts only from index 1 on, and only when a
    // file name follows it.
    const qsizetype pictureAt = arguments.indexOf(QStringLiteral("--picture"));
    const QString picturePath = pictureAt > 0 && pictureAt + 1 < arguments.size()
            ? arguments.at(pictureAt + 1)
            : QString();

    const bool costOnly = arguments.contains(QStringLiteral("--cost"));
    QTemporaryDir folder;
    // With --cost there are no scalers, and the quality loop below runs over an empty list of
    // sides.
    const QList<Scaler> list = costOnly ? QList<Scaler>() : scalers(folder.path());
    const QImage photo = Reference::photo(QSize(2048, 2048), 21);
    bool met = true;
    // The 1e-9 tolerance lets values equal up to rounding count as met; one miss clears met for
    // the closing line, but the exit code is 0 either way.
    const auto target = [&met](const char *name, double value, double limit, bool atMost) {
        const bool ok = atMost ? value <= limit + 1e-9 : value >= limit - 1e-9;
        met = met && ok;
        std::printf("  %-58s %.3f %s %.3f  %s\n", name, value, atMost ? "<=" : ">=", limit,
                    ok ? "met" : "NOT MET");
    };

    QList<QImage> sideBySide;
    std::printf("quality: zone plate (pass band rho<=0.5, near the limit 0.7-0.9, aliasing "
                "rho>=1.5; rho = frequency / target's Nyquist) and a photo-like picture "
                "(similarity to an ideal low-pass, mean SSIM)\n");
    for (int side : costOnly ? QList<int>() : QList<int> {128, 48}) {
        // The plate is 16 times the target: 2048 pixels for 128 and 768 for 48.
        const ZonePlate plate(side);
        const QImage zone = plate.picture();
        const QSize size(side, side);
        const QImage ideal = idealLowPass(photo, size);
        std::printf("\n%d px (zone plate %d px, photo %d px)\n", side, plate.source, photo.width());
        std::printf("  %-22s %10s %10s %10s %12s\n", "scaler", "pass band", "near limit",
                    "aliasing", "similarity");
        // Stay zero unless the Resampler row produced pictures of the right size.
        ZoneFigures mine;
        double mySimilarity = 0;
        ZoneFigures vipsFigures;
        // -1 means no libvips row was measured, and the targets against libvips are skipped.
        double vipsSimilarity = -1;
        for (const Scaler &scaler : list) {
            const QImage scaledZone = scaler.scale(zone, size);
            const QImage scaledPhoto = scaler.scale(photo, size);
            // A peer that failed returns a null picture, which fails this size test and is listed
            // without figures.
            if (scaledZone.size() != size || scaledPhoto.size() != size) {
                std::printf("  %-22s gave no %dx%d picture\n", qPrintable(scaler.name), side, side);
                continue;
            }
            const ZoneFigures figures = measureZone(plate, scaledZone);
            const double similar = similarity(scaledPhoto, ideal);
            std::printf("  %-22s %10.3f %10.3f %10.3f %12.4f\n", qPrintable(scaler.name),
                        figures.passBand, figures.nearLimit, figures.aliasing, similar);
            if (scaler.name.startsWith(QLatin1String("Resampler"))) {
                mine = figures;
                mySimilarity = similar;
            }
            if (scaler.name.startsWith(QLatin1String("libvips"))) {
                vipsFigures = figures;
                vipsSimilarity = similar;
            }
            // The first two scalers to succeed at 128 fill the sheet: Qt smooth's zone plate and
            // photo, then the Resampler's, which is the order the sheet expects.
            if (side == 128 && sideBySide.size() < 4)
                sideBySide << scaledZone << scaledPhoto;
        }
        if (side == 128)
            target("pass band at 128 px", mine.passBand, 0.95, false);
        if (vipsSimilarity >= 0) {
            target("aliasing at most libvips'", mine.aliasing, vipsFigures.aliasing, true);
            if (side == 48)
                target("pass band at 48 px at least libvips'", mine.passBand, vipsFigures.passBand,
                       false);
            target("similarity at least libvips'", mySimilarity, vipsSimilarity, false);
        }
    }

    // The four avatars at rest from a large photo's centred square, and the drafts while it
    // moves, before and now; a Display P3 photo adds its conversion to sRGB.
    std::printf("\ncost (medians of 9 runs, ms)\n");
    std::printf("  %-36s %10s %10s %8s\n", "", "before", "now", "ratio");
    const QList<int> sides {48, 56, 73, 128};
    // 24 and 48 megapixels.
    for (const QSize &photoSize : {QSize(6000, 4000), QSize(8000, 6000)}) {
        QImage large = Reference::photo(photoSize, 3);
        // Only tags the picture as Display P3 and leaves its pixels unchanged, so the now path's
        // toSrgb has a conversion to make.
        large.setColorSpace(QColorSpace::DisplayP3);
        // The centred square of full height: for 6000x4000 it is 4000 pixels wide at x = 1000.
        const QRect cut((photoSize.width() - photoSize.height()) / 2, 0, photoSize.height(),
                        photoSize.height());
        // A view over large's own memory with no copy: it starts cut.x() pixels into the first
        // row, at 4 bytes per pixel, and steps whole rows of the photo. This holds only while
        // large is 32-bit per pixel and stays alive.
        const QImage view(large.constScanLine(0) + qsizetype(cut.x()) * 4, cut.width(),
                          cut.height(), large.bytesPerLine(), large.format());
        const auto [before, now] = medianMs(
                9,
                [&]() {
                    // The before cost: Qt's smooth scaling of the cropped view. With a square
                    // view, KeepAspectRatio gives exactly side x side, and the result is
                    // discarded.
                    for (int side : sides)
                        static_cast<void>(view.scaled(QSize(side, side), Qt::KeepAspectRatio,
                                                      Qt::SmoothTransformation));
                },
                [&]() {
                    for (int side : sides)
                        ColourConvert::toSrgb(
                                Resampler::scaled(large, QRectF(cut), QSize(side, side)));
                });
        const QString label
                = QStringLiteral("four avatars at rest, %1 MP")
                          .arg(qint64(photoSize.width()) * photoSize.height() / 1000000);
        std::printf("  %-36s %10.2f %10.2f %8.2f\n", qPrintable(label), before, now, now / before);
        // Now may cost at most twice what before did.
        target(qPrintable(label + QStringLiteral(" <= 2x before")), now / before, 2.0, true);

        // A draft reads the pyramid level on which the cut spans at least eight times the
        // preview; before, it was averaged from there, now it is filtered from there.
        const PicturePyramid pyramid(large);
        // Rebuilds the level that levelFor picks by halving the photo n times, and scales the cut
        // to it: with n = 3 the factor is 0.125, and a cut of 4000 at x = 1000 becomes 500 at 125.
        const auto level = [&](int side) {
            const int n = pyramid.levelFor(cut.size(), QSize(side, side));
            QImage picture = large;
            for (int i = 0; i < n; ++i)
                picture = PicturePyramid::halved(picture);
            const double scale = 1.0 / (1 << n);
            return std::make_pair(picture,
                                  QRectF(cut.x() * scale, cut.y() * scale, cut.width() * scale,
                                         cut.height() * scale));
        };
        QList<std::pair<QImage, QRectF>> levels;
        // The levels are built ahead of time, so the halving is not counted in the before timing.
        for (int side : sides)
            levels << level(side);
        // Before averages each prepared level; now asks the pyramid, which was built before
        // timing, to resample the cut, and converts the result to sRGB.
        const auto [draftBefore, draftNow] = medianMs(
                9,
                [&]() {
                    for (int i = 0; i < sides.size(); ++i)
                        PicturePyramid::averaged(levels[i].first, levels[i].second,
                                                 QSize(sides[i], sides[i]));
                },
                [&]() {
                    for (int i = 0; i < sides.size(); ++i)
                        ColourConvert::toSrgb(pyramid.resampled(cut, QSize(sides[i], sides[i])));
                });
        const QString draftLabel
                = QStringLiteral("four drafts, %1 MP")
                          .arg(qint64(photoSize.width()) * photoSize.height() / 1000000);
        std::printf("  %-36s %10.2f %10.2f %8.2f\n", qPrintable(draftLabel), draftBefore, draftNow,
                    draftNow / draftBefore);
    }

    // The sheet is drawn only when a path was given and the 128-pixel pass collected four
    // pictures, which never happens with --cost.
    if (!picturePath.isEmpty() && sideBySide.size() == 4) {
        // Before and now side by side: the zone plate and the photo at 128 px, zoomed three
        // times with hard edges so that each avatar pixel shows.
        constexpr int zoom = 3;
        constexpr int gap = 8;
        const int cell = 128 * zoom;
        // Two 384-pixel cells each way with 8-pixel gaps around and between them: 2 * 384 + 3 * 8
        // = 792 pixels square.
        QImage sheet(2 * cell + 3 * gap, 2 * cell + 3 * gap, QImage::Format_RGB32);
        sheet.fill(Qt::black);
        QPainter painter(&sheet);
        // sideBySide holds zone plate and photo for before, then for now, so i / 2 picks the
        // column and i % 2 the row.
        for (int i = 0; i < 4; ++i) {
            // Columns: before, now; rows: zone plate, photo.
            const int column = i / 2;
            const int row = i % 2;
            painter.drawImage(QPoint(gap + column * (cell + gap), gap + row * (cell + gap)),
                              zoomed(sideBySide[i], zoom));
        }
        painter.end();
        if (sheet.save(picturePath))
            std::printf("\nwrote %s (left: before, right: now)\n", qPrintable(picturePath));
    }
    // The summary covers every target checked above; main returns 0 whether or not they were met.
    std::printf("\n%s\n", met ? "all targets met" : "some targets NOT met");
    return 0;
}
