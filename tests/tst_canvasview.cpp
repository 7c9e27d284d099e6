// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvasview.h"
#include "geometry.h"

#include <QTest>

#include <cmath>

class TestCanvasView : public QObject
{
    Q_OBJECT

private slots:
    void fittedAsBefore_data();
    void fittedAsBefore();
    void zoomKeepsPointUnderPointer_data();
    void zoomKeepsPointUnderPointer();
    void limits_data();
    void limits();
    void panStaysOnPhoto_data();
    void panStaysOnPhoto();
    void roundTrips_data();
    void roundTrips();
    void selectionAtSeveralZooms_data();
    void selectionAtSeveralZooms();
    void resizeKeepsCentre();
};

namespace {
// Each coordinate is checked on its own, which is a square tolerance rather than a distance.
bool near(const QPointF &a, const QPointF &b, qreal tolerance = 1e-6)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

QString text(const QPointF &point)
{
    return QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y());
}
} // namespace

void TestCanvasView::fittedAsBefore_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QRect>("selection");
    QTest::newRow("48 MP landscape")
            << QSize(8000, 6000) << QSize(560, 560) << QRect(100, 170, 200, 150);
    QTest::newRow("portrait phone photo")
            << QSize(3024, 4032) << QSize(560, 560) << QRect(93, 10, 300, 300);
    QTest::newRow("small picture enlarged")
            << QSize(100, 50) << QSize(560, 560) << QRect(10, 150, 40, 40);
    QTest::newRow("selection in the margin")
            << QSize(8000, 6000) << QSize(560, 560) << QRect(10, 10, 50, 50);
    QTest::newRow("odd canvas") << QSize(1632, 1224) << QSize(561, 401) << QRect(0, 0, 561, 401);
}

void TestCanvasView::fittedAsBefore()
{
    // Fitted, the view draws and cuts exactly as the canvas did before it could zoom.
    QFETCH(QSize, photo);
    QFETCH(QSize, canvas);
    QFETCH(QRect, selection);
    // The view is built straight from the photo and canvas sizes, and must start fitted.
    const CanvasView view(photo, canvas);
    const QSize fitted = Geometry::fitSize(photo, canvas);
    const QPoint offset = Geometry::fitOffset(canvas, fitted);
    QVERIFY(view.isFitted());
    QCOMPARE(view.origin(), QPointF(offset));
    QCOMPARE(view.pictureArea(), QRect(offset, fitted));
    // The cut is derived from the heights alone, as Geometry::sourceRect takes them.
    QCOMPARE(view.photoRect(selection),
             Geometry::sourceRect(selection, offset, photo.height(), fitted.height()));
    // fittedSize uses the fitted scale: a square of photo height maps to the fitted height, for
    // example 6000 to 420 at 0.07.
    QCOMPARE(view.fittedSize(QSize(photo.height(), photo.height())).height(), fitted.height());
}

void TestCanvasView::zoomKeepsPointUnderPointer_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<QList<qreal>>("factors");
    QTest::newRow("centre, in") << QSize(8000, 6000) << QPointF(280, 280)
                                << QList<qreal> {1.25, 1.25, 2};
    QTest::newRow("near the left edge, in")
            << QSize(8000, 6000) << QPointF(30, 280) << QList<qreal> {1.5, 3, 7};
    QTest::newRow("near the bottom-right corner, in")
            << QSize(8000, 6000) << QPointF(540, 470) << QList<qreal> {5, 2, 2};
    QTest::newRow("in, then partly out")
            << QSize(8000, 6000) << QPointF(200, 300) << QList<qreal> {8, 0.5, 0.8};
    QTest::newRow("portrait, off centre")
            << QSize(3024, 4032) << QPointF(150, 400) << QList<qreal> {2, 1.25, 4};
    QTest::newRow("off centre, still letterboxed")
            << QSize(8000, 6000) << QPointF(350, 250) << QList<qreal> {1.25, 1.25, 1.25};
    QTest::newRow("square photo") << QSize(2000, 2000) << QPointF(11, 549) << QList<qreal> {2, 1.1};
}

void TestCanvasView::zoomKeepsPointUnderPointer()
{
    QFETCH(QSize, photo);
    QFETCH(QPointF, pointer);
    QFETCH(QList<qreal>, factors);
    CanvasView view(photo, QSize(560, 560));
    QVERIFY(view.pictureArea().contains(pointer.toPoint()));
    // This photo point lies under the pointer before any zooming and must stay there at every
    // step.
    const QPointF held = view.toPhoto(pointer);
    qreal zoom = 1;
    for (qreal factor : factors) {
        QVERIFY(view.zoomAt(pointer, factor));
        // The zoom factor is the running product of the factors; for the row {8, 0.5, 0.8} it goes
        // 8, 4, 3.2.
        zoom *= factor;
        QCOMPARE(view.zoomFactor(), zoom);
        QVERIFY2(near(view.toCanvas(held), pointer, 1e-6),
                 qPrintable(text(view.toCanvas(held)) + QStringLiteral(" at zoom ")
                            + QString::number(zoom)));
    }
}

void TestCanvasView::limits_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<qreal>("maxScale");
    QTest::addColumn<qreal>("maxZoom");
    // 560 canvas pixels for 6000 photo rows: 0.07 per photo pixel fitted.
    QTest::newRow("48 MP, 4 per photo pixel") << QSize(8000, 6000) << 4.0 << 4.0 / 0.07;
    QTest::newRow("48 MP at device ratio 2") << QSize(8000, 6000) << 2.0 << 2.0 / 0.07;
    QTest::newRow("photo smaller than the canvas") << QSize(280, 140) << 4.0 << 2.0;
    QTest::newRow("tiny photo already past the limit") << QSize(70, 35) << 4.0 << 1.0;
}

void TestCanvasView::limits()
{
    QFETCH(QSize, photo);
    QFETCH(qreal, maxScale);
    QFETCH(qreal, maxZoom);
    CanvasView view(photo, QSize(560, 560), maxScale);
    QVERIFY(qFuzzyCompare(view.maxZoom(), maxZoom));
    // Zooming out from the fitted view changes nothing, so zoomAt returns false.
    QVERIFY(!view.zoomAt(QPointF(280, 280), 0.5));
    QVERIFY(view.isFitted());
    const bool canZoom = maxZoom > 1;
    // A factor of 1000 is clamped to maxZoom. It returns true only if any zooming in was possible.
    QCOMPARE(view.zoomAt(QPointF(280, 280), 1000), canZoom);
    QVERIFY(qFuzzyCompare(view.zoomFactor(), maxZoom));
    // The scale stays at or below maxScale, unless the fitted scale is already above it, as with
    // the tiny photo at 8.
    QVERIFY(view.scale() <= std::max(maxScale, view.fitScale()) + 1e-9);
    // At the limit further zooming in changes nothing.
    QVERIFY(!view.zoomAt(QPointF(100, 100), 2));
    // Out past the fitted view is the fitted view, with the fitted origin.
    QCOMPARE(view.zoomAt(QPointF(100, 100), 0.0001), canZoom);
    QVERIFY(view.isFitted());
    QCOMPARE(view.origin(),
             QPointF(Geometry::fitOffset(QSize(560, 560), Geometry::fitSize(photo, {560, 560}))));
    QVERIFY(!view.panBy(QPointF(50, 0)));
}

void TestCanvasView::panStaysOnPhoto_data()
{
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<QPointF>("visibleCorner");
    // The view shows 1/4 of the photo across and 1/3 down at zoom 4 (8000x6000 into 560).
    QTest::newRow("far left and up") << QPointF(-1e6, -1e6) << QPointF(0, 0);
    // At zoom 4 the scale is 0.28, so the view spans 2000x2000 photo pixels around the centre
    // (4000, 3000). The corner is clamped at 8000 - 2000 = 6000 and 6000 - 2000 = 4000. Going
    // right only keeps y at 3000 - 1000 = 2000.
    QTest::newRow("far right and down") << QPointF(1e6, 1e6) << QPointF(6000, 4000);
    QTest::newRow("right only") << QPointF(1e6, 0) << QPointF(6000, 2000);
    // A delta of (70, -35) canvas pixels at scale 0.28 is (250, -125) photo pixels, which moves
    // the corner from (3000, 2000) to (3250, 1875).
    QTest::newRow("a little") << QPointF(70, -35) << QPointF(3250, 1875);
}

void TestCanvasView::panStaysOnPhoto()
{
    QFETCH(QPointF, delta);
    QFETCH(QPointF, visibleCorner);
    CanvasView view(QSize(8000, 6000), QSize(560, 560));
    QVERIFY(view.zoomAt(QPointF(280, 280), 4));
    QVERIFY(near(view.centre(), QPointF(4000, 3000)));
    QVERIFY(view.panBy(delta));
    const QRectF visible = view.visiblePhoto();
    QVERIFY2(near(visible.topLeft(), visibleCorner, 1e-6), qPrintable(text(visible.topLeft())));
    QVERIFY(near(QPointF(visible.width(), visible.height()), QPointF(2000, 2000), 1e-6));
    // The photo covers the whole canvas wherever the pan took it.
    QCOMPARE(view.pictureArea(), QRect(0, 0, 560, 560));
    // Panning further the same way at the edge changes nothing.
    if (std::abs(delta.x()) >= 1e6)
        QVERIFY(!view.panBy(QPointF(delta.x(), 0)));
}

void TestCanvasView::roundTrips_data()
{
    QTest::addColumn<qreal>("zoom");
    QTest::newRow("fitted") << 1.0;
    QTest::newRow("zoom 1.25") << 1.25;
    QTest::newRow("zoom 3") << 3.0;
    // At zoom 6000/420, about 14.29, the scale is exactly 1.
    QTest::newRow("one canvas pixel per photo pixel") << 6000.0 / 420;
    // This is the maxZoom the limits test gives for maxScale 4.
    QTest::newRow("deepest") << 4 / 0.07;
}

void TestCanvasView::roundTrips()
{
    QFETCH(qreal, zoom);
    CanvasView view(QSize(8000, 6000), QSize(560, 560));
    if (zoom > 1)
        QVERIFY(view.zoomAt(QPointF(200, 250), zoom));
    for (const QPointF canvasPoint : {QPointF(0, 0), QPointF(17.5, 300), QPointF(559, 559)}) {
        const QPointF back = view.toCanvas(view.toPhoto(canvasPoint));
        QVERIFY2(near(back, canvasPoint, 1e-9), qPrintable(text(back)));
    }
    const QRect canvasSelection(100, 150, 120, 90);
    const QRect photoSelection = view.photoRect(canvasSelection);
    QVERIFY(!photoSelection.isEmpty());
    // Example: fitted, the scale is 0.07. A photo rectangle maps back to canvas coordinates within
    // 1 pixel on the left and 2 on the right.
    if (view.scale() <= 1.0) {
        // Canvas pixels are no smaller than photo pixels: the rectangle comes back as it was.
        // (Fitted, the cut truncates, as it always has, which may cost a pixel.)
        const QRect back = view.canvasRect(photoSelection);
        QVERIFY2(std::abs(back.left() - canvasSelection.left()) <= (view.isFitted() ? 1 : 0)
                         && std::abs(back.right() - canvasSelection.right())
                                 <= (view.isFitted() ? 2 : 0),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(back.x())
                                    .arg(back.y())
                                    .arg(back.width())
                                    .arg(back.height())));
    }
    if (view.scale() >= 1.0) {
        // Photo pixels are no smaller than canvas pixels: the photo rectangle comes back.
        const QRect detail(3990, 2990, 13, 7);
        QCOMPARE(view.photoRect(view.canvasRect(detail)), detail);
    }
}

void TestCanvasView::selectionAtSeveralZooms_data()
{
    QTest::addColumn<QRect>("detail");
    QTest::newRow("a face") << QRect(3900, 2880, 200, 240);
    QTest::newRow("a few photo pixels") << QRect(4001, 3002, 5, 4);
}

void TestCanvasView::selectionAtSeveralZooms()
{
    // The selection belongs to the photo: drawn on the canvas at one zoom and shown at others,
    // it covers the same photo pixels, at the size the zoom gives it.
    QFETCH(QRect, detail);
    CanvasView view(QSize(8000, 6000), QSize(560, 560));
    // At this zoom the scale is 4, so the 200x240 face is drawn as 800x960.
    QVERIFY(view.zoomAt(QPointF(280, 280), 4 / 0.07));
    const QRect drawn = view.canvasRect(detail);
    QCOMPARE(drawn.size(), detail.size() * 4);
    const QRect photo = view.photoRect(drawn);
    QCOMPARE(photo, detail);
    const QPointF centre = view.toCanvas(QRectF(photo).center());
    // Zooming about the selection's centre by these factors takes the zoom from about 57.1 to
    // 28.6, then 7.1, then 3.6. The selection keeps its centre, and its size follows the scale.
    for (qreal factor : {0.5, 0.25, 0.5}) {
        QVERIFY(view.zoomAt(centre, factor));
        const QRectF shown = view.toCanvas(QRectF(photo));
        QVERIFY(near(QPointF(shown.width(), shown.height()),
                     QPointF(photo.width(), photo.height()) * view.scale(), 1e-9));
        QVERIFY(near(shown.center(), centre, 1e-6));
        // fittedSize does not depend on the zoom. For 200x240 at 0.07 it gives 14x17, since 16.8
        // rounds to 17. For 5x4 both sides round below 1 and are raised to 1.
        QCOMPARE(view.fittedSize(photo.size()),
                 QSize(std::max(1, qRound(photo.width() * 0.07)),
                       std::max(1, qRound(photo.height() * 0.07))));
    }
}

void TestCanvasView::resizeKeepsCentre()
{
    CanvasView view(QSize(8000, 6000), QSize(560, 560));
    // Resizing the canvas keeps the zoomed view and the photo point at its centre. Setting a new
    // photo size resets the view to fitted.
    QVERIFY(view.zoomAt(QPointF(400, 300), 10));
    const QPointF centre = view.centre();
    view.setCanvasSize(QSize(600, 580));
    QVERIFY(!view.isFitted());
    QVERIFY(near(view.centre(), centre, 1e-9));
    view.setPhotoSize(QSize(4000, 3000));
    QVERIFY(view.isFitted());
}

QTEST_GUILESS_MAIN(TestCanvasView)
#include "tst_canvasview.moc"
