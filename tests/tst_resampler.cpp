// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"
#include "resampler.h"

#include <QColorSpace>
#include <QTest>

#include <cmath>

namespace {
double lanczos3(double x)
{
    x = std::abs(x);
    if (x < 1e-12)
        return 1.0;
    if (x >= 3)
        return 0.0;
    return 3 * std::sin(M_PI * x) * std::sin(M_PI * x / 3) / (M_PI * M_PI * x * x);
}

// The filter written out plainly: each target pixel the normalised Lanczos3 sum over the source
// pixels, the kernel widened by the reduction, edge pixels standing in beyond the picture.
QImage plainLanczos(const QImage &picture, const QSize &target)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const auto weights = [](int length, int out, int o) {
        const double scale = double(length) / out;
        const double widening = std::max(scale, 1.0);
        const double centre = (o + 0.5) * scale;
        std::vector<std::pair<int, double>> taps;
        double total = 0;
        for (int p = int(std::floor(centre - 3 * widening)); p <= int(centre + 3 * widening); ++p) {
            const double w = lanczos3((p + 0.5 - centre) / widening);
            taps.emplace_back(std::clamp(p, 0, length - 1), w);
            total += w;
        }
        for (auto &tap : taps)
            tap.second /= total;
        return taps;
    };
    QImage result(target, QImage::Format_RGB32);
    for (int j = 0; j < target.height(); ++j) {
        const auto down = weights(source.height(), target.height(), j);
        for (int i = 0; i < target.width(); ++i) {
            const auto across = weights(source.width(), target.width(), i);
            double sum[3] = {0, 0, 0};
            for (const auto &[y, wy] : down) {
                const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
                for (const auto &[x, wx] : across) {
                    sum[0] += wy * wx * qRed(line[x]);
                    sum[1] += wy * wx * qGreen(line[x]);
                    sum[2] += wy * wx * qBlue(line[x]);
                }
            }
            const auto level = [](double v) {
                return std::clamp(int(std::lround(v)), 0, 255);
            };
            reinterpret_cast<QRgb *>(result.scanLine(j))[i]
                    = qRgb(level(sum[0]), level(sum[1]), level(sum[2]));
        }
    }
    return result;
}

int largestDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int i = 0; i < x.width() * 4; ++i)
            largest = std::max(
                    largest, std::abs(int(x.constScanLine(row)[i]) - int(y.constScanLine(row)[i])));
    }
    return largest;
}

// Vertical stripes of `cycles` cycles per pixel, grey from 0 to 255.
QImage grating(const QSize &size, double cycles)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int v = int(std::lround(127.5 + 127.5 * std::cos(2 * M_PI * cycles * (x + 0.5))));
            line[x] = qRgb(v, v, v);
        }
    }
    return image;
}

// The amplitude of the stripes left in the middle row of `image`, from 0 to 1 of full contrast:
// that of a wave of the same mean square, at whatever frequency they came out.
double amplitude(const QImage &image)
{
    const int y = image.height() / 2;
    const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    // Away from the edges, where the stripes are cut off.
    const int from = 8;
    const int to = image.width() - 8;
    double mean = 0;
    for (int x = from; x < to; ++x)
        mean += qGray(line[x]);
    mean /= to - from;
    double square = 0;
    for (int x = from; x < to; ++x)
        square += (qGray(line[x]) - mean) * (qGray(line[x]) - mean);
    return std::sqrt(2 * square / (to - from)) / 127.5;
}
} // namespace

class TestResampler : public QObject
{
    Q_OBJECT

private slots:
    void flatStaysFlat_data();
    void flatStaysFlat();
    void readsOnlyTheArea_data();
    void readsOnlyTheArea();
    void matchesPlainFilter_data();
    void matchesPlainFilter();
    void keepsDetailDropsWhatCannotShow_data();
    void keepsDetailDropsWhatCannotShow();
    void formatsAndAlpha_data();
    void formatsAndAlpha();
};

void TestResampler::flatStaysFlat_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("a little smaller") << QSize(200, 150) << QSize(128, 96) << QColor(12, 200, 99);
    QTest::newRow("forty times smaller")
            << QSize(5120, 3000) << QSize(128, 75) << QColor(250, 3, 128);
    QTest::newRow("larger") << QSize(30, 20) << QSize(300, 200) << QColor(1, 2, 254);
    QTest::newRow("half transparent")
            << QSize(1000, 1000) << QSize(48, 48) << QColor(200, 100, 50, 128);
}

// Ringing must not show on a flat picture: every weight sum is one and rounding is exact.
void TestResampler::flatStaysFlat()
{
    QFETCH(QSize, size);
    QFETCH(QSize, target);
    QFETCH(QColor, colour);
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    const QImage scaled = Resampler::scaled(picture, target);
    QCOMPARE(scaled.size(), target);
    // Premultiplied, as the colour is held while it is scaled.
    QImage expected(target, QImage::Format_ARGB32_Premultiplied);
    expected.fill(colour);
    QCOMPARE(largestDifference(scaled, expected), 0);
}

void TestResampler::readsOnlyTheArea_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("target");
    QTest::newRow("reduced a little") << QRect(37, 41, 300, 200) << QSize(128, 85);
    QTest::newRow("reduced much, averaged first") << QRect(3, 5, 1900, 1400) << QSize(48, 35);
    QTest::newRow("reduced much, wide") << QRect(100, 600, 1800, 200) << QSize(128, 14);
    QTest::newRow("enlarged") << QRect(500, 500, 40, 30) << QSize(160, 120);
    QTest::newRow("one pixel") << QRect(999, 888, 1, 1) << QSize(56, 56);
}

// An area of a picture scales to the very pixels of the area cut out first, whatever lies
// around it: the window scales the part of the whole photo, the export a decoded clip.
void TestResampler::readsOnlyTheArea()
{
    QFETCH(QRect, area);
    QFETCH(QSize, target);
    QImage picture = Fixtures::photo(QSize(2000, 1500), 3).convertToFormat(QImage::Format_RGB32);
    const QImage clip = picture.copy(area);
    const QImage inPlace = Resampler::scaled(picture, QRectF(area), target);
    QCOMPARE(inPlace, Resampler::scaled(clip, target));
    // Something else around the area changes nothing.
    picture.fill(Qt::red);
    for (int y = 0; y < area.height(); ++y)
        std::copy_n(clip.constScanLine(y), area.width() * 4,
                    picture.scanLine(area.y() + y) + area.x() * 4);
    QCOMPARE(Resampler::scaled(picture, QRectF(area), target), inPlace);
}

void TestResampler::matchesPlainFilter_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("target");
    QTest::newRow("by 3") << QSize(384, 300) << QSize(128, 100);
    QTest::newRow("by 7.5, another across") << QSize(360, 300) << QSize(48, 56);
    QTest::newRow("enlarged by 2.5") << QSize(40, 30) << QSize(100, 75);
}

// Where nothing is averaged first, the filter is the plain Lanczos3 sum, to a level.
void TestResampler::matchesPlainFilter()
{
    QFETCH(QSize, size);
    QFETCH(QSize, target);
    const QImage picture = Fixtures::photo(size, 7);
    const QImage scaled = Resampler::scaled(picture, target);
    QCOMPARE(scaled.size(), target);
    QVERIFY(largestDifference(scaled, plainLanczos(picture, target)) <= 1);
}

void TestResampler::keepsDetailDropsWhatCannotShow_data()
{
    QTest::addColumn<int>("reduction");
    QTest::addColumn<double>("frequency"); // of the target's Nyquist frequency
    QTest::addColumn<double>("least");
    QTest::addColumn<double>("most");
    // Qt's area-averaging scaler keeps 0.76 at 0.8 and lets 0.3 through at 1.6.
    for (int reduction : {3, 16, 40}) {
        const QString by = QStringLiteral("by %1, ").arg(reduction);
        QTest::newRow(qPrintable(by + QStringLiteral("half the limit")))
                << reduction << 0.5 << 0.93 << 1.05;
        QTest::newRow(qPrintable(by + QStringLiteral("near the limit")))
                << reduction << 0.8 << 0.8 << 1.05;
        QTest::newRow(qPrintable(by + QStringLiteral("past the limit")))
                << reduction << 1.6 << 0.0 << 0.06;
        QTest::newRow(qPrintable(by + QStringLiteral("far past the limit")))
                << reduction << 2.7 << 0.0 << 0.06;
    }
}

// Stripes the avatar can hold keep their contrast; stripes it cannot hold are not turned into
// coarser false ones.
void TestResampler::keepsDetailDropsWhatCannotShow()
{
    QFETCH(int, reduction);
    QFETCH(double, frequency);
    QFETCH(double, least);
    QFETCH(double, most);
    const QSize target(96, 16);
    const double cycles = frequency * 0.5 / reduction;
    const QImage scaled = Resampler::scaled(grating(target * reduction, cycles), target);
    const double left = amplitude(scaled);
    QVERIFY2(left >= least && left <= most, qPrintable(QString::number(left)));
}

void TestResampler::formatsAndAlpha_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QImage::Format>("result");
    QTest::newRow("RGB32") << QImage::Format_RGB32 << false << QImage::Format_RGB32;
    QTest::newRow("opaque ARGB32") << QImage::Format_ARGB32 << false << QImage::Format_RGB32;
    QTest::newRow("ARGB32") << QImage::Format_ARGB32 << true << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("RGBA64") << QImage::Format_RGBA64 << true << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("RGBX64") << QImage::Format_RGBX64 << false << QImage::Format_RGB32;
    QTest::newRow("grey") << QImage::Format_Grayscale8 << false << QImage::Format_RGB32;
    QTest::newRow("palette") << QImage::Format_Indexed8 << false << QImage::Format_RGB32;
    QTest::newRow("one bit") << QImage::Format_Mono << false << QImage::Format_RGB32;
}

// Any picture comes out as 8-bit pixels with its colour space; colour never bleeds out of
// transparent pixels, and colour never exceeds alpha.
void TestResampler::formatsAndAlpha()
{
    QFETCH(QImage::Format, format);
    QFETCH(bool, transparent);
    QFETCH(QImage::Format, result);
    QImage picture(600, 400, QImage::Format_ARGB32);
    picture.fill(QColor(20, 200, 40));
    if (transparent) {
        // Bright red, fully transparent, on the right half.
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 300; x < 600; ++x)
                line[x] = qRgba(255, 0, 0, 0);
        }
    }
    picture = picture.convertToFormat(format);
    picture.setColorSpace(QColorSpace::DisplayP3);
    const QImage scaled = Resampler::scaled(picture, QSize(60, 40));
    QCOMPARE(scaled.format(), result);
    QCOMPARE(scaled.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
    for (int y = 0; y < scaled.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(scaled.constScanLine(y));
        for (int x = 0; x < scaled.width(); ++x) {
            QVERIFY(qRed(line[x]) <= qAlpha(line[x]) && qGreen(line[x]) <= qAlpha(line[x]));
            if (transparent && x >= 33)
                QCOMPARE(qAlpha(line[x]), 0);
            if (qAlpha(line[x]) == 255 && format != QImage::Format_Mono
                && format != QImage::Format_Grayscale8)
                QVERIFY2(qRed(line[x]) < 40,
                         qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(qRed(line[x]))));
        }
    }
}

QTEST_GUILESS_MAIN(TestResampler)
#include "tst_resampler.moc"
