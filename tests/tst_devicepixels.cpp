// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Run once per screen scale (QT_SCALE_FACTOR 1, 1.25, 1.5 and 2, set by CTest): the canvases
// paint in device pixels at any of them, and what is saved does not change.
#include "deadline.h"
#include "fixtures.h"
#include "geometry.h"
#include "imagewidget.h"
#include "reference.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

namespace {
// A picture whose neighbouring pixels all differ, which any blowing up would show.
QImage checkerboard(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(250, 30, 30) : qRgb(20, 20, 240));
    return image;
}

// The widget's device pixels.
QImage shot(QWidget *widget)
{
    QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    return image;
}

// A canvas on a black window, as in the tool.
struct Stage
{
    explicit Stage(const QSize &size)
    {
        QPalette black = window.palette();
        black.setColor(QPalette::Window, Qt::black);
        window.setPalette(black);
        window.resize(size + QSize(40, 40));
        canvas = new ImageWidget(&window);
        canvas->setGeometry(QRect(QPoint(20, 20), size));
        canvas->setHint(false, QString(), Qt::red, 10, 10, Qt::red);
        window.show();
    }
    QWidget window;
    ImageWidget *canvas = nullptr;
};

void sendMouse(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}
} // namespace

class TestDevicePixels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pictureIsSharp();
    void frameIsVisible_data();
    void frameIsVisible();
    void veilEdgesOnDevicePixels();
    void savesKeepTheirSize();

private:
    qreal ratio = 1;
};

void TestDevicePixels::initTestCase()
{
    Stage stage(QSize(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
    ratio = stage.canvas->devicePixelRatioF();
    const qreal asked = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
            : 1.0;
    QCOMPARE(ratio, asked);
    qInfo("device pixel ratio %g", ratio);
}

// A picture with as many pixels as the canvas has device pixels is drawn pixel for pixel.
void TestDevicePixels::pictureIsSharp()
{
    Stage stage(QSize(100, 80));
    stage.canvas->setFrame(false, Qt::white);
    const QImage picture = checkerboard(Geometry::deviceSize(QSize(100, 80), ratio));
    QVERIFY(stage.canvas->setPixmap(QPixmap::fromImage(picture)));
    QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
    const QImage shown = shot(stage.canvas);
    QCOMPARE(shown.size(), picture.size());
    QCOMPARE(shown, picture);
}

void TestDevicePixels::frameIsVisible_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("128 preview") << QSize(128, 128);
    QTest::newRow("73 preview") << QSize(73, 73);
    QTest::newRow("free preview") << QSize(160, 160);
}

// The border is one canvas pixel wide in whole device pixels, on all four sides.
void TestDevicePixels::frameIsVisible()
{
    QFETCH(QSize, size);
    Stage stage(size);
    stage.canvas->setFrame(true, QColor(255, 255, 255, 127));
    QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
    const QImage shown = shot(stage.canvas);
    const int w = shown.width();
    const int h = shown.height();
    const int band = std::max(1, qRound(ratio));
    const auto grey = [&shown](int x, int y) {
        return qGreen(shown.pixel(x, y));
    };
    for (int i = 0; i < band; ++i) {
        for (int t = band; t < std::min(w, h) - band; t += 7) {
            QVERIFY2(grey(t, i) > 100,
                     qPrintable(QStringLiteral("top row %1 at %2").arg(i).arg(t)));
            QVERIFY2(grey(i, t) > 100, qPrintable(QStringLiteral("left column %1").arg(i)));
            QVERIFY2(grey(t, h - 1 - i) > 100, qPrintable(QStringLiteral("bottom row %1").arg(i)));
            QVERIFY2(grey(w - 1 - i, t) > 100,
                     qPrintable(QStringLiteral("right column %1").arg(i)));
        }
    }
    // Inside the band the canvas shows the black window.
    QCOMPARE(grey(band, band), 0);
    QCOMPARE(grey(w / 2, h / 2), 0);
}

// The selection's edges fall on whole device pixels: the unveiled area is exactly the
// selection scaled to the device, with the veil right beside it.
void TestDevicePixels::veilEdgesOnDevicePixels()
{
    Stage stage(QSize(120, 100));
    stage.canvas->setFrame(false, Qt::white);
    stage.canvas->setSelectable(true);
    QVERIFY(stage.canvas->setPixmap(
            QPixmap::fromImage(Fixtures::solid(QSize(120, 100), QColor(0, 0, 200)))));
    QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
    sendMouse(stage.canvas, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    sendMouse(stage.canvas, QEvent::MouseMove, QPoint(31, 29), Qt::LeftButton);
    sendMouse(stage.canvas, QEvent::MouseButtonRelease, QPoint(31, 29), Qt::NoButton);
    const QImage shown = shot(stage.canvas);
    const int left = qRound(10 * ratio);
    const int top = qRound(10 * ratio);
    const int right = qRound(31 * ratio); // first device column past the selection
    const int bottom = qRound(29 * ratio);
    const auto veiled = [&shown](int x, int y) {
        return qRed(shown.pixel(x, y)) > 100;
    };
    const int midX = (left + right) / 2;
    const int midY = (top + bottom) / 2;
    QVERIFY(!veiled(left, midY));
    QVERIFY(veiled(left - 1, midY));
    QVERIFY(!veiled(right - 1, midY));
    QVERIFY(veiled(right, midY));
    QVERIFY(!veiled(midX, top));
    QVERIFY(veiled(midX, top - 1));
    QVERIFY(!veiled(midX, bottom - 1));
    // Below the selection the size text may sit; beside its left edge there is none.
    QVERIFY(veiled(left + 1, bottom + 1));
    QCOMPARE(stage.canvas->selectionSize(), QSize(21, 19));
}

// What saves write is measured in canvas pixels whatever the screen: a 200x100 picture on a
// 128x128 preview is saved at 128x64.
void TestDevicePixels::savesKeepTheirSize()
{
    Stage stage(QSize(128, 128));
    const QImage picture = Fixtures::photo(QSize(200, 100));
    QVERIFY(stage.canvas->setPixmap(QPixmap::fromImage(picture)));
    QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
    QTRY_VERIFY_WITH_TIMEOUT(!stage.canvas->scaledPixmap().isNull(), conditionDeadline);
    const QPixmap saved = stage.canvas->scaledPixmap();
    QCOMPARE(saved.size(), QSize(128, 64));
    QCOMPARE(saved.devicePixelRatio(), 1.0);
    QCOMPARE(saved.toImage(), Reference::smoothFit(picture, QSize(128, 128)));
}

QTEST_MAIN(TestDevicePixels)
#include "tst_devicepixels.moc"
