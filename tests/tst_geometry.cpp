// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry.h"

#include <QTest>

// Each _data slot fills a table of inputs and the expected result, and its partner slot runs the
// Geometry function once per row and compares with QCOMPARE.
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
    void handleAt_data();
    void handleAt();
    void adjustRect_data();
    void adjustRect();
    void keptWithin_data();
    void keptWithin();
    void centredSquare_data();
    void centredSquare();
};

// Each offset is half the spare room on its axis, cut down by integer division. The tall row
// leaves 560 - 373 = 187 and expects 93. The odd row leaves 61 across and 51 down, so 30 and 25 go
// left and above and the extra pixel lands right and below. An empty picture sits at the canvas
// centre.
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

// Without square, the rectangle spans press and end in either order and is not clamped: the last
// row keeps y = -30. With square, the side is the shorter of the two spans and the corner stays
// the minimum of press and end. From (10, 100) to (40, 20) the spans are 30 and 80, so the square
// is 30 wide at (10, 20). A drag with no height gives a 0x0 square.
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

// Each of x, y, width and height is taken from the selection less the offset, scaled by
// sourceHeight over fittedHeight, and truncated on its own. In the half size row the ratio is 2,
// so (10, 150) less (0, 140) is (10, 10) and becomes (20, 20). Left of the picture, x is 90 - 93 =
// -3, and -3 * 1000/560 is about -5.36, kept as -5. The width 20 becomes 35 and the height 10
// becomes 17.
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
    // A fitted height of zero gives a null rectangle rather than a scaled one.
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

// The reach is inclusive on both sides of an edge: 4 pixels away still grabs it and 5 does not. So
// (105, 125) falls through to Move and (95, 125) to None. Near two edges at once a corner wins, as
// at (203, 97), 3 past the right and 3 above the top.
void TestGeometry::handleAt_data()
{
    using H = Geometry::Handle;
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<H>("handle");
    // Edges at x = 100 and 200, y = 100 and 150; a press reaches 4 pixels either side.
    const QRect wide(100, 100, 100, 50);
    QTest::newRow("inside") << wide << QPoint(150, 125) << H::Move;
    QTest::newRow("inside, just past the margin") << wide << QPoint(105, 125) << H::Move;
    QTest::newRow("on the left edge") << wide << QPoint(100, 125) << H::Left;
    QTest::newRow("just outside the left edge") << wide << QPoint(96, 125) << H::Left;
    QTest::newRow("too far left") << wide << QPoint(95, 125) << H::None;
    QTest::newRow("right edge, outside") << wide << QPoint(204, 125) << H::Right;
    QTest::newRow("too far right") << wide << QPoint(205, 125) << H::None;
    QTest::newRow("top edge, outside") << wide << QPoint(150, 96) << H::Top;
    QTest::newRow("bottom edge, inside") << wide << QPoint(150, 147) << H::Bottom;
    QTest::newRow("below, past the margin") << wide << QPoint(150, 155) << H::None;
    QTest::newRow("top-left corner") << wide << QPoint(100, 100) << H::TopLeft;
    QTest::newRow("top-right corner") << wide << QPoint(203, 97) << H::TopRight;
    QTest::newRow("bottom-left corner") << wide << QPoint(98, 152) << H::BottomLeft;
    QTest::newRow("bottom-right corner") << wide << QPoint(200, 150) << H::BottomRight;
    QTest::newRow("far away") << wide << QPoint(10, 10) << H::None;
    // A zero-width selection offers no handle, even for a point on its edge.
    QTest::newRow("empty selection") << QRect(100, 100, 0, 50) << QPoint(100, 125) << H::None;
    // Both edges of a narrow selection are in reach: the nearer one, the left on a tie.
    QTest::newRow("narrow, tie") << QRect(100, 100, 6, 50) << QPoint(103, 125) << H::Left;
    QTest::newRow("narrow, nearer right") << QRect(100, 100, 6, 50) << QPoint(104, 125) << H::Right;
}

void TestGeometry::handleAt()
{
    QFETCH(QRect, selection);
    QFETCH(QPoint, pos);
    QFETCH(Geometry::Handle, handle);
    QCOMPARE(Geometry::handleAt(selection, pos, 4), handle);
}

// A dragged edge moves by its own axis of the delta and ignores the other, as the right edge's dy
// of 7 shows; corners take both. The result is normalised, so a left edge pushed from 100 to 250,
// past the right edge at 200, yields x 200 and width 50.
void TestGeometry::adjustRect_data()
{
    using H = Geometry::Handle;
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<H>("handle");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<bool>("square");
    QTest::addColumn<QRect>("adjusted");
    const QRect wide(100, 100, 100, 50);
    QTest::newRow("move") << wide << H::Move << QPoint(10, -5) << false << QRect(110, 95, 100, 50);
    QTest::newRow("no handle") << wide << H::None << QPoint(10, -5) << false << wide;
    QTest::newRow("right edge") << wide << H::Right << QPoint(20, 7) << false
                                << QRect(100, 100, 120, 50);
    QTest::newRow("left edge") << wide << H::Left << QPoint(30, 7) << false
                               << QRect(130, 100, 70, 50);
    QTest::newRow("left edge across the right one")
            << wide << H::Left << QPoint(150, 0) << false << QRect(200, 100, 50, 50);
    QTest::newRow("top edge") << wide << H::Top << QPoint(3, -10) << false
                              << QRect(100, 90, 100, 60);
    QTest::newRow("bottom-right corner")
            << wide << H::BottomRight << QPoint(10, 20) << false << QRect(100, 100, 110, 70);
    QTest::newRow("top-left corner")
            << wide << H::TopLeft << QPoint(-10, -10) << false << QRect(90, 90, 110, 60);
    QTest::newRow("top-right corner")
            << wide << H::TopRight << QPoint(-10, 10) << false << QRect(100, 110, 90, 40);

    // With square on, a corner keeps the opposite corner and the longer of the two new sides wins.
    // The top-left drag by (10, 30) would give 70 by 50, so a 70 square still ends at (180, 180).
    // The left edge pushed by 20 gives width 60, which the height follows, keeping the top and
    // right. A bottom-right corner dragged by (-100, -100) crosses to (80, 80) and normalises to a
    // 20-pixel square.
    const QRect square(100, 100, 80, 80);
    QTest::newRow("square, right edge")
            << square << H::Right << QPoint(20, 0) << true << QRect(100, 100, 100, 100);
    QTest::newRow("square, bottom edge")
            << square << H::Bottom << QPoint(0, -30) << true << QRect(100, 100, 50, 50);
    QTest::newRow("square, left edge")
            << square << H::Left << QPoint(20, 0) << true << QRect(120, 100, 60, 60);
    QTest::newRow("square, bottom-right takes the longer side")
            << square << H::BottomRight << QPoint(30, 10) << true << QRect(100, 100, 110, 110);
    QTest::newRow("square, top-left keeps the bottom-right")
            << square << H::TopLeft << QPoint(10, 30) << true << QRect(110, 110, 70, 70);
    QTest::newRow("square, corner across the opposite one")
            << square << H::BottomRight << QPoint(-100, -100) << true << QRect(80, 80, 20, 20);
    QTest::newRow("square, moved")
            << square << H::Move << QPoint(-5, 5) << true << QRect(95, 105, 80, 80);
}

void TestGeometry::adjustRect()
{
    QFETCH(QRect, selection);
    QFETCH(Geometry::Handle, handle);
    QFETCH(QPoint, delta);
    QFETCH(bool, square);
    QFETCH(QRect, adjusted);
    QCOMPARE(Geometry::adjustRect(selection, handle, delta, square), adjusted);
}

// The rectangle is shifted, never resized, to lie within the picture from (0, 140) to (560, 420).
// At x 500 its right edge at 600 overshoots by 40, so x becomes 460. One taller than the picture
// is aligned to the top at 140 and still spills below.
void TestGeometry::keptWithin_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("kept");
    // A 560x280 picture centred on a 560x560 canvas.
    QTest::newRow("inside") << QRect(10, 150, 100, 100) << QRect(10, 150, 100, 100);
    QTest::newRow("past the right") << QRect(500, 150, 100, 100) << QRect(460, 150, 100, 100);
    QTest::newRow("past the top-left") << QRect(-20, 100, 100, 100) << QRect(0, 140, 100, 100);
    QTest::newRow("past the bottom") << QRect(10, 400, 100, 100) << QRect(10, 320, 100, 100);
    QTest::newRow("taller than the picture")
            << QRect(10, 100, 100, 300) << QRect(10, 140, 100, 300);
    QTest::newRow("exactly the picture") << QRect(0, 140, 560, 280) << QRect(0, 140, 560, 280);
}

void TestGeometry::keptWithin()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, kept);
    QCOMPARE(Geometry::keptWithin(rect, QRect(0, 140, 560, 280)), kept);
}

// The side is the shorter one, and the square is centred along the longer axis with integer
// halving. For the wide row, 560 - 280 = 280 gives x 140. For the odd row, 101 - 50 = 51 gives 25,
// leaving 26 on the right. A null area gives an empty rectangle at the origin.
void TestGeometry::centredSquare_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("square");
    QTest::newRow("wide picture") << QRect(0, 140, 560, 280) << QRect(140, 140, 280, 280);
    QTest::newRow("tall picture") << QRect(93, 0, 373, 560) << QRect(93, 93, 373, 373);
    QTest::newRow("odd leftover goes right") << QRect(0, 0, 101, 50) << QRect(25, 0, 50, 50);
    QTest::newRow("square already") << QRect(5, 5, 48, 48) << QRect(5, 5, 48, 48);
    QTest::newRow("nothing") << QRect() << QRect(0, 0, 0, 0);
}

void TestGeometry::centredSquare()
{
    QFETCH(QRect, area);
    QFETCH(QRect, square);
    QCOMPARE(Geometry::centredSquare(area), square);
}

// QTEST_APPLESS_MAIN builds no application object; these slots only call Geometry functions on
// plain values.
QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
