// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "deadline.h"
#include "imagewidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
// Window colour of every canvas; veil() expects exactly this value in margin pixels inside a
// selection, where no picture lies.
const QColor background(0, 0, 80);
// Fill colour of the hint box, chosen to match no pixel of positionPicture, whose blue never drops
// below 160 while its green and red vary.
const QRgb hintColor = qRgb(255, 0, 255);
// Pen colour of the size text; only pixels the glyphs cover fully keep exactly this value, since
// antialiased edges blend with what lies beneath.
const QRgb pureGreen = qRgb(0, 255, 0);

// Every pixel tells where it is, and blue stays far from the pure green of the size text.
QImage positionPicture(const QSize &size)
{
    // Worked pixel: at (300,10) red is 300 % 256 = 44, green 10, blue 160 + 4*(300/256 % 8) +
    // 10/256 % 4 = 164, so blue stays within 160..191 and can never be the 0 of pure green.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 160 + 4 * (x / 256 % 8) + y / 256 % 4));
    return image;
}

// A selectable canvas, shown: grabbing a hidden widget sends it a resize event first, and a
// resize drops the selection.
std::unique_ptr<ImageWidget> makeCanvas(const QSize &size, const QImage &picture = QImage())
{
    // Each test owns its canvas through the pointer, so the widget and its hint timer go away when
    // the test returns.
    auto canvas = std::make_unique<ImageWidget>();
    QPalette palette = canvas->palette();
    palette.setColor(QPalette::Window, background);
    canvas->setPalette(palette);
    // The size is set before show(), so showing does not resize a canvas that already has a
    // selection.
    canvas->resize(size);
    canvas->setSelectable(true);
    if (!picture.isNull())
        canvas->setPixmap(QPixmap::fromImage(picture));
    canvas->show();
    // QVERIFY cannot be used here because it returns from a void function, so a canvas that never
    // appears aborts the run instead.
    if (!QTest::qWaitForWindowExposed(canvas.get()))
        qFatal("The canvas was never shown");
    return canvas;
}

// grab() paints the widget, so a shot also runs the paint-time work, such as the sigCutChange
// emissions the tests count; RGB32 matches positionPicture's format for exact comparisons.
QImage shot(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage cutImage(const ImageWidget *canvas)
{
    // Converted to RGB32 so QCOMPARE against picture.copy() compares pixels and not formats.
    return canvas->cutPixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// QTest::mouseMove drops modifiers and cannot hover without moving the real cursor.
void move(QWidget *widget, const QPoint &pos, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A move carries no button of its own, so the event's button is NoButton and `buttons` gives
    // the held state; sendEvent delivers it before the function returns.
    QMouseEvent event(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, buttons,
                      modifiers);
    QApplication::sendEvent(widget, &event);
}

void drag(QWidget *widget, const QPoint &from, const QPoint &to)
{
    // The midway move gives the widget at least one move before the end point, as a real drag
    // would.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(widget, (from + to) / 2);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

// What the veil, (255,255,255,127) drawn over the whole canvas, makes of a pixel.
QRgb veiled(QRgb under)
{
    // Source-over of white at alpha 127: v*(1 - 127/255) + 255*127/255 = 127 + v*128/255, so 0
    // gives 127, 255 gives 255 and the background blue 80 gives qRound(167.16) = 167.
    const auto channel = [](int value) {
        return qRound(127 + value * 128 / 255.0);
    };
    return qRgb(channel(qRed(under)), channel(qGreen(under)), channel(qBlue(under)));
}

QTimer *hintTimer(ImageWidget *canvas)
{
    // Takes the first QTimer child found; the hint tests treat it as the hint timer.
    return canvas->findChild<QTimer *>();
}

// A canvas whose hint is an opaque magenta 20x20 box, easy to find in a grab.
std::unique_ptr<ImageWidget> makeHintCanvas()
{
    auto canvas = makeCanvas(QSize(200, 100));
    // Selection is switched off again, so the press and drag in hintHiddenWhileButtonHeld draw no
    // selection or veil over the box.
    canvas->setSelectable(false);
    canvas->setFrame(false, Qt::white);
    // Empty text with a 20x20 size and an opaque fill leaves a plain magenta square to look for.
    canvas->setHint(true, QString(), Qt::red, 20, 20, QColor(hintColor));
    return canvas;
}

bool hintShownAt(ImageWidget *canvas, const QPoint &pos)
{
    // One grabbed pixel 10 px right of and below the cursor must be exactly magenta; any blend or
    // background there counts as no hint.
    return shot(canvas).pixel(pos + QPoint(10, 10)) == hintColor;
}
} // namespace

// Each slot makes its own canvas, so no selection, hint or timer state carries over from one test
// to the next.
class TestSelection : public QObject
{
    Q_OBJECT

private slots:
    void dragShowsSizeText();
    // QTest runs the slot of the same name once per row that its _data slot adds, fetching the
    // columns with QFETCH.
    void veil_data();
    void veil();
    void cut_data();
    void cut();
    void cutChangeOncePerPaint();
    void rightClickCancels();
    void newPictureUnderSelection();
    void resizeDropsSelection();
    void square_data();
    void square();
    void flatSquarePaintsNothing();
    void click_data();
    void click();
    void doubleClick();
    void hintLifetime();
    void hintGoesAtLeave();
    void hintOnEdges_data();
    void hintOnEdges();
    void hintHiddenWhileButtonHeld();
    void hintDisabledKeepsTimer();
};

void TestSelection::dragShowsSizeText()
{
    const QImage picture = positionPicture(QSize(1000, 1000));
    auto canvas = makeCanvas(QSize(560, 560), picture);
    // A 10 px drag on a 560 canvas showing a 1000x1000 picture, so canvas and source sizes differ.
    drag(canvas.get(), QPoint(10, 10), QPoint(20, 20));
    const QImage image = shot(canvas.get());

    // The reported size stays in canvas pixels, not source pixels.
    QCOMPARE(canvas->selectionSize(), QSize(10, 10));
    // 1000/560 held as a float is 1.7857143: 10 canvas pixels are 17 source pixels.
    QCOMPARE(cutImage(canvas.get()), picture.copy(17, 17, 17, 17));

    // The fully covered pixels of " 10x10" drawn at (20,20) are the only pure green ones.
    QImage text(image.size(), QImage::Format_RGB32);
    // A reference drawn on black with the canvas font and the same pen, so its pure green pixels
    // mark the glyphs the canvas must show.
    text.fill(Qt::black);
    QPainter painter(&text);
    painter.setFont(canvas->font());
    painter.setPen(QColor(Qt::green));
    painter.drawText(QPoint(20, 20), QStringLiteral(" 10x10"));
    painter.end();
    int greens = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool expected = text.pixel(x, y) == pureGreen;
            // Both ways: every expected pixel must be pure green in the grab, and no other pixel
            // may be, which the picture's blue of 160 or more never is.
            QVERIFY2((image.pixel(x, y) == pureGreen) == expected,
                     qPrintable(QStringLiteral("pixel (%1,%2)").arg(x).arg(y)));
            greens += expected;
        }
    }
    // Without this the loop would pass on a grab with no text at all.
    QVERIFY(greens > 10);
}

void TestSelection::veil_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<QPoint>("hover");
    // The 100x100 picture sits between 50-pixel margins; the rows reach into a margin and over
    // the border ring, with the hint box inside the selection.
    QTest::newRow("picture, margin and top border")
            << QPoint(30, 0) << QPoint(80, 60) << QPoint(35, 5);
    // The end lies outside the 200x100 widget on both axes, so the selection is clipped by the
    // widget.
    QTest::newRow("past the right and bottom edges")
            << QPoint(120, 40) << QPoint(260, 140) << QPoint(125, 45);
}

void TestSelection::veil()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, end);
    QFETCH(QPoint, hover);
    const QImage picture = positionPicture(QSize(100, 100));
    auto canvas = makeCanvas(QSize(200, 100), picture);
    // The hint is on here so the test sees whether it shows over the selection.
    canvas->setHint(true, QString(), Qt::red, 20, 20, QColor(hintColor));
    // Taken before any drag or hover, so the expected veil is computed over a grab without
    // selection or hint.
    const QImage plain = shot(canvas.get());

    drag(canvas.get(), press, end);
    move(canvas.get(), hover, Qt::NoButton);
    const QImage image = shot(canvas.get());

    // QRect(press, end) includes the end pixel; dropping one column and row gives the dragged
    // area, e.g. (30,0)-(80,60) becomes x 30..79, y 0..59, and normalized() handles drags up or
    // left.
    const QRect selection = QRect(press, end).normalized().adjusted(0, 0, -1, -1);
    // The size text is drawn from the end point, so a generous box around it is exempt from both
    // checks.
    const QRect sizeText(end.x(), end.y() - 20, 200, 26);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb actual = image.pixel(x, y);
            const QString where = QStringLiteral("pixel (%1,%2) is %3")
                                          .arg(x)
                                          .arg(y)
                                          .arg(actual, 8, 16, QLatin1Char('0'));
            if (selection.contains(x, y)) {
                // The 100-pixel picture starts at x 50, so source column is x - 50; no pixel is
                // exempted for the hint box, which lies inside the selection in both rows, so the
                // hint must not show over it.
                const QRgb expected
                        = x >= 50 && x < 150 ? picture.pixel(x - 50, y) : background.rgb();
                QVERIFY2(actual == expected, qPrintable(where));
            } else if (!sizeText.contains(x, y)) {
                // Outside the selection every pixel is the plain grab seen through the veil.
                QVERIFY2(actual == veiled(plain.pixel(x, y)), qPrintable(where));
            }
        }
    }
}

void TestSelection::cut_data()
{
    QTest::addColumn<QSize>("canvasSize");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<QSize>("selection");
    QTest::addColumn<QRect>("cut"); // a null rectangle: a null cut

    // Picture and canvas are both 200x100, one source pixel per canvas pixel; the selection keeps
    // its full 110x90 while the cut is clipped to the 50x50 that lies on the picture.
    QTest::newRow("past the right and bottom edges")
            << QSize(200, 100) << QSize(200, 100) << QPoint(150, 50) << QPoint(260, 140)
            << QSize(110, 90) << QRect(150, 50, 50, 50);
    // A drag from (20,20) up and left to (-30,-40) gives a 50x60 selection, but only the 20x20
    // part at the origin covers the picture.
    QTest::newRow("past the left and top edges")
            << QSize(200, 100) << QSize(200, 100) << QPoint(20, 20) << QPoint(-30, -40)
            << QSize(50, 60) << QRect(0, 0, 20, 20);
    // A 400x200 picture in a 200x100 canvas has two source pixels per canvas pixel: (30,10) sized
    // 40x20 maps to (60,20) sized 80x40.
    QTest::newRow("half size") << QSize(200, 100) << QSize(400, 200) << QPoint(30, 10)
                               << QPoint(70, 30) << QSize(40, 20) << QRect(60, 20, 80, 40);
    // QPixmap::copy gives the whole picture for a rectangle that misses it and for an empty one.
    QTest::newRow("wholly in the margin")
            << QSize(200, 100) << QSize(100, 100) << QPoint(5, 5) << QPoint(40, 90) << QSize(35, 85)
            << QRect(0, 0, 100, 100);
    // 50x25 fits the canvas at four canvas pixels per source pixel, so a 3-pixel width maps to
    // 0.75 and truncates to 0; the empty rectangle makes QPixmap::copy give the whole picture.
    QTest::newRow("source width truncates to 0")
            << QSize(200, 100) << QSize(50, 25) << QPoint(10, 10) << QPoint(13, 60) << QSize(3, 50)
            << QRect(0, 0, 50, 25);
    // No valid size gives a null image, so the canvas has no pixmap and the cut must be null.
    QTest::newRow("no picture") << QSize(200, 100) << QSize() << QPoint(10, 10) << QPoint(60, 40)
                                << QSize(50, 30) << QRect();
    // Qt fits a 10000x1 picture into 560x1, never 560x0, so its cut is an ordinary one.
    QTest::newRow("10000x1 fitted one pixel high")
            << QSize(560, 560) << QSize(10000, 1) << QPoint(10, 270) << QPoint(110, 290)
            << QSize(100, 20) << QRect(10, 0, 100, 1);
}

void TestSelection::cut()
{
    QFETCH(QSize, canvasSize);
    QFETCH(QSize, pictureSize);
    QFETCH(QPoint, press);
    QFETCH(QPoint, end);
    QFETCH(QSize, selection);
    QFETCH(QRect, cut);
    // An invalid picture size selects the no-picture case, and makeCanvas then skips setPixmap.
    const QImage picture = pictureSize.isValid() ? positionPicture(pictureSize) : QImage();
    auto canvas = makeCanvas(canvasSize, picture);
    QSignalSpy cutChange(canvas.get(), &ImageWidget::sigCutChange);

    drag(canvas.get(), press, end);
    // The cut is reported when the canvas paints, so one grab after the drag produces it.
    canvas->grab();

    // Several moves without a paint between them still give exactly one emission.
    QCOMPARE(cutChange.count(), 1);
    QCOMPARE(canvas->selectionSize(), selection);
    if (cut.isNull())
        QVERIFY(canvas->cutPixmap().isNull());
    else
        QCOMPARE(cutImage(canvas.get()), picture.copy(cut));
}

void TestSelection::cutChangeOncePerPaint()
{
    const QImage picture = positionPicture(QSize(200, 100));
    auto canvas = makeCanvas(QSize(200, 100), picture);
    QSignalSpy cutChange(canvas.get(), &ImageWidget::sigCutChange);
    QList<QSize> sizesSeen;
    QList<QImage> cutsSeen;
    connect(canvas.get(), &ImageWidget::sigCutChange, this, [&](ImageWidget *sender) {
        sizesSeen << sender->selectionSize();
        cutsSeen << cutImage(sender);
    });

    QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QTest::mouseMove(canvas.get(), QPoint(50, 30));
    // Grabbing mid-drag reports the selection so far, 30x20 from (20,10).
    canvas->grab();
    QTest::mouseMove(canvas.get(), QPoint(80, 50));
    canvas->grab();
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, Qt::NoModifier, QPoint(80, 50));
    // Both grabs after the release emit again, so a finished nonempty selection is reported on
    // every paint: four emissions in all.
    canvas->grab();
    canvas->grab();
    QCOMPARE(cutChange.count(), 4);
    // The signal carries the canvas that emitted it.
    QCOMPARE(cutChange.at(0).at(0).value<ImageWidget *>(), canvas.get());
    QCOMPARE(sizesSeen, QList<QSize>({QSize(30, 20), QSize(60, 40), QSize(60, 40), QSize(60, 40)}));
    QCOMPARE(cutsSeen.at(0), picture.copy(20, 10, 30, 20));
    QCOMPARE(cutsSeen.at(3), picture.copy(20, 10, 60, 40));

    // A plain click leaves an empty finished selection: not painted, not reported, cut kept.
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 70));
    canvas->grab();
    QCOMPARE(cutChange.count(), 4);
    QCOMPARE(canvas->selectionSize(), QSize(60, 40));
    QCOMPARE(cutImage(canvas.get()), picture.copy(20, 10, 60, 40));

    // A canvas that is not selectable draws no selection at all.
    auto preview = makeCanvas(QSize(200, 100), picture);
    // Turned off after makeCanvas turned it on, so the same drag runs on a non-selectable canvas.
    preview->setSelectable(false);
    QSignalSpy previewCutChange(preview.get(), &ImageWidget::sigCutChange);
    const QImage plain = shot(preview.get());
    drag(preview.get(), QPoint(20, 10), QPoint(80, 50));
    QCOMPARE(shot(preview.get()), plain);
    QCOMPARE(previewCutChange.count(), 0);
}

void TestSelection::rightClickCancels()
{
    const QImage picture = positionPicture(QSize(200, 100));
    auto canvas = makeCanvas(QSize(200, 100), picture);
    const QImage plain = shot(canvas.get());
    drag(canvas.get(), QPoint(20, 10), QPoint(80, 50));
    // The grab reports the dragged cut before the spy exists, so the spy sees only what the right
    // click causes.
    canvas->grab();
    QSignalSpy cutChange(canvas.get(), &ImageWidget::sigCutChange);

    QTest::mouseClick(canvas.get(), Qt::RightButton, Qt::NoModifier, QPoint(100, 60));
    // The right click removes the drawn selection, yet the size and cut checked below stay as they
    // were.
    QCOMPARE(shot(canvas.get()), plain);
    QCOMPARE(cutChange.count(), 0);
    QCOMPARE(canvas->selectionSize(), QSize(60, 40));
    QCOMPARE(cutImage(canvas.get()), picture.copy(20, 10, 60, 40));
}

void TestSelection::newPictureUnderSelection()
{
    const QImage picture = positionPicture(QSize(200, 100));
    auto canvas = makeCanvas(QSize(200, 100), picture);
    drag(canvas.get(), QPoint(20, 10), QPoint(80, 50));
    canvas->grab();
    QSignalSpy cutChange(canvas.get(), &ImageWidget::sigCutChange);

    // Mirrored on both axes, so the same rectangle holds other pixels and a stale cut would not
    // compare equal.
    const QImage other = picture.mirrored(true, true);
    QVERIFY(canvas->setPixmap(QPixmap::fromImage(other)));
    canvas->grab();
    // A new pixmap under a kept selection is reported once, with the cut taken from the new
    // picture.
    QCOMPARE(cutChange.count(), 1);
    QCOMPARE(cutImage(canvas.get()), other.copy(20, 10, 60, 40));
}

void TestSelection::resizeDropsSelection()
{
    const QImage picture = positionPicture(QSize(200, 100));
    auto canvas = makeCanvas(QSize(200, 100), picture);
    drag(canvas.get(), QPoint(20, 10), QPoint(80, 50));
    canvas->grab();
    QSignalSpy cutChange(canvas.get(), &ImageWidget::sigCutChange);

    // The resize removes the drawn selection; the fresh canvas of the new size shows how an
    // unselected canvas looks.
    canvas->resize(300, 120);
    auto fresh = makeCanvas(QSize(300, 120), picture);
    QCOMPARE(shot(canvas.get()), shot(fresh.get()));
    QCOMPARE(cutChange.count(), 0);
    // Only the drawing goes: the size and cut remain, and nothing is emitted.
    QCOMPARE(canvas->selectionSize(), QSize(60, 40));
    QCOMPARE(cutImage(canvas.get()), picture.copy(20, 10, 60, 40));
}

void TestSelection::square_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<bool>("paintBeforeShiftUp");
    QTest::addColumn<QRect>("square");
    // Each square takes the top-left corner of the dragged rectangle and the shorter side: "up
    // left" from (150,90) to (60,30) spans 90x60, giving (60,30) with side 60.
    const struct
    {
        const char *name;
        QPoint press;
        QPoint end;
        QRect square;
    } drags[] = {
            {"down right", {50, 20}, {120, 60}, {50, 20, 40, 40}},
            {"up left", {150, 90}, {60, 30}, {60, 30, 60, 60}},
            {"up right", {50, 90}, {150, 40}, {50, 40, 50, 50}},
            {"down left", {150, 10}, {80, 70}, {80, 10, 60, 60}},
    };
    for (const auto &row : drags) {
        // Each drag runs twice, so both orders of release, paint and Shift going up are covered.
        QTest::addRow("%s, painted before Shift goes up", row.name)
                << row.press << row.end << true << row.square;
        QTest::addRow("%s, Shift up before any paint", row.name)
                << row.press << row.end << false << row.square;
    }
}

void TestSelection::square()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, end);
    QFETCH(bool, paintBeforeShiftUp);
    QFETCH(QRect, square);
    const QImage picture = positionPicture(QSize(200, 100));
    auto canvas = makeCanvas(QSize(200, 100), picture);

    // The widget learns of Shift through this slot as well as through the events' modifiers, and
    // both are set here.
    canvas->sltKeyShift(true);
    QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::ShiftModifier, press);
    // move() is used because QTest::mouseMove would drop the Shift modifier.
    move(canvas.get(), (press + end) / 2, Qt::LeftButton, Qt::ShiftModifier);
    move(canvas.get(), end, Qt::LeftButton, Qt::ShiftModifier);
    canvas->grab();
    QCOMPARE(canvas->selectionSize(), square.size());
    QCOMPARE(cutImage(canvas.get()), picture.copy(square));
    // What the canvas shows while Shift is still held, the reference for both rows.
    const QImage shown = shot(canvas.get());

    QTest::mouseRelease(canvas.get(), Qt::LeftButton, Qt::ShiftModifier, end);
    // Only the first row paints between the release and Shift going up; the other checks that
    // Shift up before any paint changes nothing.
    if (paintBeforeShiftUp)
        QCOMPARE(shot(canvas.get()), shown);
    canvas->sltKeyShift(false);
    QCOMPARE(shot(canvas.get()), shown);
    QCOMPARE(canvas->selectionSize(), square.size());
    QCOMPARE(cutImage(canvas.get()), picture.copy(square));
}

void TestSelection::flatSquarePaintsNothing()
{
    const QImage picture = positionPicture(QSize(200, 100));
    auto canvas = makeCanvas(QSize(200, 100), picture);
    const QImage plain = shot(canvas.get());
    drag(canvas.get(), QPoint(20, 10), QPoint(80, 50));
    canvas->grab();
    QSignalSpy cutChange(canvas.get(), &ImageWidget::sigCutChange);

    canvas->sltKeyShift(true);
    // A horizontal Shift drag has height 0, so its square has side 0.
    QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 50));
    move(canvas.get(), QPoint(150, 50), Qt::LeftButton, Qt::ShiftModifier);
    // The zero square draws nothing, and the earlier selection is no longer drawn either.
    QCOMPARE(shot(canvas.get()), plain);
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(150, 50));
    canvas->sltKeyShift(false);
    QCOMPARE(shot(canvas.get()), plain);
    QCOMPARE(cutChange.count(), 0);
    // The zero square neither reports nor replaces the earlier selection's size and cut.
    QCOMPARE(canvas->selectionSize(), QSize(60, 40));
    QCOMPARE(cutImage(canvas.get()), picture.copy(20, 10, 60, 40));
}

void TestSelection::click_data()
{
    // The release is a click when it lies within 5 px of the last left press on each axis; 6 px on
    // either axis is not.
    QTest::addColumn<QPoint>("leftPress"); // (-1,-1): no left press before the release
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("clicked");
    const QPoint none(-1, -1);
    QTest::newRow("left, 5 px on both axes")
            << QPoint(100, 50) << Qt::LeftButton << QPoint(105, 45) << true;
    QTest::newRow("left, 6 px on x")
            << QPoint(100, 50) << Qt::LeftButton << QPoint(106, 50) << false;
    QTest::newRow("left, 6 px on y")
            << QPoint(100, 50) << Qt::LeftButton << QPoint(100, 44) << false;
    QTest::newRow("right, 5 px from the left press")
            << QPoint(100, 50) << Qt::RightButton << QPoint(95, 55) << true;
    QTest::newRow("right, 6 px from the left press")
            << QPoint(100, 50) << Qt::RightButton << QPoint(94, 55) << false;
    // Before any left press the reference point is (-1,-1): (4,4) is 5 px from it on both axes,
    // (5,4) is 6 px on x.
    QTest::newRow("right before any left press, 5 px from (-1,-1)")
            << none << Qt::RightButton << QPoint(4, 4) << true;
    QTest::newRow("right before any left press, 6 px from (-1,-1)")
            << none << Qt::RightButton << QPoint(5, 4) << false;
}

void TestSelection::click()
{
    QFETCH(QPoint, leftPress);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, release);
    QFETCH(bool, clicked);
    auto canvas = makeCanvas(QSize(200, 100));
    QSignalSpy singleClick(canvas.get(), &ImageWidget::sigSingleClick);

    if (button == Qt::LeftButton) {
        QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::NoModifier, leftPress);
    } else {
        // For right-button rows a left click first sets the point the right release is measured
        // from.
        if (leftPress != QPoint(-1, -1))
            QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, leftPress);
        // Drops the single click the left click itself may have emitted.
        singleClick.clear();
        // The right press is at the release point, so the distance that counts is from the last
        // left press, not from this press.
        QTest::mousePress(canvas.get(), Qt::RightButton, Qt::NoModifier, release);
    }
    QTest::mouseRelease(canvas.get(), button, Qt::NoModifier, release);
    QCOMPARE(singleClick.count(), clicked ? 1 : 0);
    if (clicked)
        QCOMPARE(singleClick.at(0).at(0).value<ImageWidget *>(), canvas.get());
}

void TestSelection::doubleClick()
{
    auto canvas = makeCanvas(QSize(200, 100));
    QSignalSpy singleClick(canvas.get(), &ImageWidget::sigSingleClick);
    QSignalSpy doubleClick(canvas.get(), &ImageWidget::sigDoubleClick);
    const QPoint at(40, 30);

    // Qt 6 delivers a double click as press, release, press, double-click, release.
    QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, Qt::NoModifier, at);
    // Each of the two left releases counts as a single click, besides the one double click.
    QCOMPARE(singleClick.count(), 2);
    QCOMPARE(doubleClick.count(), 1);
    QCOMPARE(doubleClick.at(0).at(0).value<ImageWidget *>(), canvas.get());

    // A right-button double click emits no sigDoubleClick.
    QTest::mouseDClick(canvas.get(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(canvas.get(), Qt::RightButton, Qt::NoModifier, at);
    QCOMPARE(doubleClick.count(), 1);
}

void TestSelection::hintLifetime()
{
    auto canvas = makeHintCanvas();
    QTimer *timer = hintTimer(canvas.get());
    // Counts the timer's ticks to tell the resting tick from the one that removes the hint.
    QSignalSpy ticks(timer, &QTimer::timeout);

    move(canvas.get(), QPoint(50, 50), Qt::NoButton);
    QVERIFY(hintShownAt(canvas.get(), QPoint(50, 50)));
    // The move that shows the hint also starts its timer.
    QVERIFY(timer->isActive());

    // The first tick only records the resting place; the second removes the hint, and the
    // paint that follows stops the timer.
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), conditionDeadline);
    QCOMPARE(ticks.count(), 2);
    QVERIFY(!hintShownAt(canvas.get(), QPoint(50, 50)));

    // A 1-pixel move after the hint went away shows it again.
    move(canvas.get(), QPoint(51, 51), Qt::NoButton);
    QVERIFY(hintShownAt(canvas.get(), QPoint(51, 51)));
}

void TestSelection::hintGoesAtLeave()
{
    auto canvas = makeHintCanvas();
    move(canvas.get(), QPoint(50, 50), Qt::NoButton);
    QVERIFY(hintShownAt(canvas.get(), QPoint(50, 50)));
    // A synthetic Leave, so the real cursor is never moved.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(canvas.get(), &leave);
    QVERIFY(!hintShownAt(canvas.get(), QPoint(50, 50)));
    // Leaving also stops the timer, not only the drawing.
    QVERIFY(!hintTimer(canvas.get())->isActive());
}

void TestSelection::hintOnEdges_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("shown");
    // On column 0 or row 0 the hint neither shows nor starts its timer; one pixel in from both
    // edges it does both.
    QTest::newRow("left column") << QPoint(0, 50) << false;
    QTest::newRow("top row") << QPoint(50, 0) << false;
    QTest::newRow("next to both") << QPoint(1, 1) << true;
}

void TestSelection::hintOnEdges()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, shown);
    auto canvas = makeHintCanvas();
    move(canvas.get(), pos, Qt::NoButton);
    QCOMPARE(hintShownAt(canvas.get(), pos), shown);
    QCOMPARE(hintTimer(canvas.get())->isActive(), shown);
}

void TestSelection::hintHiddenWhileButtonHeld()
{
    auto canvas = makeHintCanvas();
    move(canvas.get(), QPoint(50, 50), Qt::NoButton);
    QVERIFY(hintShownAt(canvas.get(), QPoint(50, 50)));

    QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    // With the left button held the hint is hidden even though the cursor moved.
    QTest::mouseMove(canvas.get(), QPoint(60, 60));
    QVERIFY(!hintShownAt(canvas.get(), QPoint(60, 60)));
    // The timer keeps running while the hint is hidden by the held button.
    QVERIFY(hintTimer(canvas.get())->isActive());
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    // The release alone does not bring the hint back; the next plain move does.
    QVERIFY(!hintShownAt(canvas.get(), QPoint(60, 60)));

    move(canvas.get(), QPoint(61, 61), Qt::NoButton);
    QVERIFY(hintShownAt(canvas.get(), QPoint(61, 61)));
}

void TestSelection::hintDisabledKeepsTimer()
{
    auto canvas = makeHintCanvas();
    // Turning the hint off keeps the timer running on moves, as checked below, while nothing is
    // drawn.
    canvas->setHint(false, QString(), Qt::red, 20, 20, QColor(hintColor));
    move(canvas.get(), QPoint(50, 50), Qt::NoButton);
    QVERIFY(!hintShownAt(canvas.get(), QPoint(50, 50)));
    QVERIFY(hintTimer(canvas.get())->isActive());
}

// Creates the QApplication the widgets need and runs every private slot of TestSelection in
// declaration order.
QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
