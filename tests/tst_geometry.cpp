// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry.h"

#include <QTest>

class TestGeometry : public QObject
{
    Q_OBJECT

private slots:
    void fitOffset_data();
    void fitOffset();
    void selectionRect_data();
    void selectionRect();
    void sourceRect_data();
    void sourceRect();
};

void TestGeometry::fitOffset_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QSize>("fitted");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("wide picture centred vertically")
            << QSize(560, 560) << QSize(560, 280) << QPoint(0, 140);
    QTest::newRow("tall picture centred horizontally")
            << QSize(560, 560) << QSize(373, 560) << QPoint(93, 0);
    QTest::newRow("odd margins go right and down")
            << QSize(161, 101) << QSize(100, 50) << QPoint(30, 25);
    QTest::newRow("exact fit") << QSize(48, 48) << QSize(48, 48) << QPoint(0, 0);
    QTest::newRow("no picture") << QSize(560, 560) << QSize(0, 0) << QPoint(280, 280);
}

void TestGeometry::fitOffset()
{
    QFETCH(QSize, canvas);
    QFETCH(QSize, fitted);
    QFETCH(QPoint, offset);
    QCOMPARE(Geometry::fitOffset(canvas, fitted), offset);
}

void TestGeometry::selectionRect_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<bool>("square");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("down right") << QPoint(10, 10) << QPoint(20, 20) << false
                                << QRect(10, 10, 10, 10);
    QTest::newRow("up left") << QPoint(100, 100) << QPoint(50, 20) << false
                             << QRect(50, 20, 50, 80);
    QTest::newRow("square down right")
            << QPoint(10, 10) << QPoint(60, 30) << true << QRect(10, 10, 20, 20);
    QTest::newRow("square up left keeps the top-left corner")
            << QPoint(100, 100) << QPoint(50, 20) << true << QRect(50, 20, 50, 50);
    QTest::newRow("square up right")
            << QPoint(10, 100) << QPoint(40, 20) << true << QRect(10, 20, 30, 30);
    QTest::newRow("square down left")
            << QPoint(100, 10) << QPoint(20, 40) << true << QRect(20, 10, 30, 30);
    QTest::newRow("square of a flat drag is empty")
            << QPoint(10, 10) << QPoint(90, 10) << true << QRect(10, 10, 0, 0);
    QTest::newRow("past the canvas")
            << QPoint(500, 500) << QPoint(700, -30) << false << QRect(500, -30, 200, 530);
}

void TestGeometry::selectionRect()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, end);
    QFETCH(bool, square);
    QFETCH(QRect, rect);
    QCOMPARE(Geometry::selectionRect(press, end, square), rect);
}

void TestGeometry::sourceRect_data()
{
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("sourceHeight");
    QTest::addColumn<int>("fittedHeight");
    QTest::addColumn<QRect>("source");
    QTest::newRow("half size") << QRect(10, 150, 100, 50) << QPoint(0, 140) << 560 << 280
                               << QRect(20, 20, 200, 100);
    QTest::newRow("enlarged") << QRect(0, 140, 560, 280) << QPoint(0, 140) << 50 << 280
                              << QRect(0, 0, 100, 50);
    // 1000/560 rounds to the float 1.78571427..., so 560 maps to 999, not 1000.
    QTest::newRow("float ratio truncates")
            << QRect(0, 0, 560, 560) << QPoint(0, 0) << 1000 << 560 << QRect(0, 0, 999, 999);
    QTest::newRow("left of the picture truncates toward zero")
            << QRect(90, 0, 20, 10) << QPoint(93, 0) << 1000 << 560 << QRect(-5, 0, 35, 17);
    QTest::newRow("no fitted picture") << QRect(0, 0, 10, 10) << QPoint(0, 0) << 10 << 0 << QRect();
}

void TestGeometry::sourceRect()
{
    QFETCH(QRect, selection);
    QFETCH(QPoint, offset);
    QFETCH(int, sourceHeight);
    QFETCH(int, fittedHeight);
    QFETCH(QRect, source);
    QCOMPARE(Geometry::sourceRect(selection, offset, sourceHeight, fittedHeight), source);
}

QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
