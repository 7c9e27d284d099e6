// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "colourconvert.h"
#include "fixtures.h"

#include <QColorSpace>
#include <QTest>

#include <cmath>

namespace {
double toLinear(int level)
{
    const double v = level / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

int fromLinear(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    const double encoded = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return int(std::lround(encoded * 255));
}

// Display P3 to sRGB, both D65 with the sRGB curve: the published 3x3 matrix between their
// linear values.
QRgb p3ToSrgb(QRgb pixel)
{
    const double r = toLinear(qRed(pixel));
    const double g = toLinear(qGreen(pixel));
    const double b = toLinear(qBlue(pixel));
    return qRgb(fromLinear(1.2249 * r - 0.2247 * g),
                fromLinear(-0.0420 * r + 1.0419 * g + 0.0000 * b),
                fromLinear(-0.0197 * r - 0.0786 * g + 1.0979 * b));
}
} // namespace

class TestColourConvert : public QObject
{
    Q_OBJECT

private slots:
    void leftAsItIs_data();
    void leftAsItIs();
    void displayP3_data();
    void displayP3();
    void plainSrgb_data();
    void plainSrgb();
};

void TestColourConvert::leftAsItIs_data()
{
    QTest::addColumn<QColorSpace>("space");
    QTest::newRow("no profile") << QColorSpace();
    QTest::newRow("sRGB") << QColorSpace(QColorSpace::SRgb);
}

// A photo without a profile is taken as sRGB: its pixels are not touched, nor an sRGB one's.
void TestColourConvert::leftAsItIs()
{
    QFETCH(QColorSpace, space);
    QImage picture = Fixtures::photo(QSize(64, 48), 2).convertToFormat(QImage::Format_RGB32);
    picture.setColorSpace(space);
    QVERIFY(!ColourConvert::needsConversion(picture));
    const QImage converted = ColourConvert::toSrgb(picture);
    QCOMPARE(converted, picture);
    QCOMPARE(converted.colorSpace(), space);
}

void TestColourConvert::displayP3_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::newRow("saturated red") << QColor(200, 40, 40);
    QTest::newRow("green") << QColor(60, 180, 70);
    QTest::newRow("sky") << QColor(90, 150, 230);
    QTest::newRow("skin") << QColor(225, 170, 140);
    QTest::newRow("grey") << QColor(128, 128, 128);
}

// A Display P3 photo's colours are converted, not merely relabelled: each comes out as the
// matrix between the two spaces gives it, to a level or two.
void TestColourConvert::displayP3()
{
    QFETCH(QColor, colour);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(colour);
    picture.setColorSpace(QColorSpace::DisplayP3);
    QVERIFY(ColourConvert::needsConversion(picture));
    const QImage converted = ColourConvert::toSrgb(picture);
    QCOMPARE(converted.colorSpace(), QColorSpace(QColorSpace::SRgb));
    const QRgb got = converted.pixel(3, 3);
    const QRgb expected = p3ToSrgb(colour.rgb());
    QVERIFY2(std::abs(qRed(got) - qRed(expected)) <= 2
                     && std::abs(qGreen(got) - qGreen(expected)) <= 2
                     && std::abs(qBlue(got) - qBlue(expected)) <= 2,
             qPrintable(QStringLiteral("%1 %2 %3, not %4 %5 %6")
                                .arg(qRed(got))
                                .arg(qGreen(got))
                                .arg(qBlue(got))
                                .arg(qRed(expected))
                                .arg(qGreen(expected))
                                .arg(qBlue(expected))));
}

void TestColourConvert::plainSrgb_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QImage::Format>("result");
    QTest::newRow("16-bit") << QImage::Format_RGBX64 << QImage::Format_RGB32;
    QTest::newRow("16-bit with an opaque alpha channel")
            << QImage::Format_RGBA64 << QImage::Format_RGB32;
    QTest::newRow("grey") << QImage::Format_Grayscale8 << QImage::Format_RGB32;
    QTest::newRow("palette") << QImage::Format_Indexed8 << QImage::Format_RGB32;
    QTest::newRow("opaque ARGB32") << QImage::Format_ARGB32 << QImage::Format_RGB32;
}

// The full-resolution picture is 8-bit sRGB whatever the photo held.
void TestColourConvert::plainSrgb()
{
    QFETCH(QImage::Format, format);
    QFETCH(QImage::Format, result);
    QImage picture = Fixtures::photo(QSize(40, 30), 4).convertToFormat(format);
    picture.setColorSpace(QColorSpace::AdobeRgb);
    const QImage plain = ColourConvert::plainSrgb(picture);
    QCOMPARE(plain.format(), result);
    QCOMPARE(plain.size(), picture.size());
    QCOMPARE(plain.colorSpace(), QColorSpace(QColorSpace::SRgb));
    // Adobe RGB's green is far wider than sRGB's: a mid green gets more saturated.
    QImage green(1, 1, QImage::Format_RGB32);
    green.fill(QColor(60, 160, 60));
    if (format != QImage::Format_Grayscale8)
        green = green.convertToFormat(format);
    green.setColorSpace(QColorSpace::AdobeRgb);
    const QRgb pixel = ColourConvert::plainSrgb(green).pixel(0, 0);
    QVERIFY(qRed(pixel) < 50 && qGreen(pixel) > 160);
}

QTEST_GUILESS_MAIN(TestColourConvert)
#include "tst_colourconvert.moc"
