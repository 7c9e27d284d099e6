// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"
#include "imagewidget.h"
#include "wdtmain.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// A 2:1 picture on a 560x560 canvas fits as 560x280 at (0, 140).
constexpr QSize canvasSize(560, 560);
const QRect pictureOnCanvas(0, 140, 560, 280);

// Builds a shown canvas of canvasSize holding `picture`, with selection turned on. Each test makes
// its own canvas, so no selection carries over, and the unique_ptr closes it when the test ends. A
// canvas that is never exposed ends the run with qFatal, because every later coordinate and grab
// needs its real geometry.
std::unique_ptr<ImageWidget> makeCanvas(const QImage &picture)
{
    auto canvas = std::make_unique<ImageWidget>();
    canvas->resize(canvasSize);
    canvas->setSelectable(true);
    // The hint box follows the pointer, which ends in different places in the tests.
    canvas->setHint(false, QString(), Qt::red, 20, 20, Qt::white);
    canvas->setPixmap(QPixmap::fromImage(picture));
    canvas->show();
    if (!QTest::qWaitForWindowExposed(canvas.get()))
        qFatal("The canvas was never shown");
    return canvas;
}

// QTest's mouse functions drop the modifiers of moves; these carry them.
void mouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers)
{
    // Only a press or a release names the button that changed. A move names none and reports the
    // held buttons in `buttons`, as Qt's own mouse events do.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The global position is mapped from the widget, so a handler that reads either coordinate
    // sees the same point.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, modifiers);
    // sendEvent delivers at once, so the widget has handled the event by the time this returns.
    QApplication::sendEvent(widget, &event);
}

// Presses at `from`, moves to the midpoint and then to `to`, and releases there, all with the same
// modifiers, so Ctrl or Shift stays held through the whole gesture. From (100, 200) to (200, 250)
// it passes through (150, 225).
void drag(QWidget *widget, const QPoint &from, const QPoint &to,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
    mouse(widget, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, modifiers);
    // grab() renders the widget between steps, so whatever the widget does while painting happens
    // between moves, as it would during a real drag.
    widget->grab();
    mouse(widget, QEvent::MouseMove, to, Qt::LeftButton, modifiers);
    widget->grab();
    // After a release no button is held, hence NoButton.
    mouse(widget, QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
    widget->grab();
}

// Both sides of a comparison go through this, so QCOMPARE looks at colours rather than at the
// format each image is stored in.
QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage rgb(const QPixmap &pixmap)
{
    return rgb(pixmap.toImage());
}

// One past the bottom-right corner, unlike QRect::bottomRight(). For (100, 200, 100, 50) it gives
// (200, 250), and a drag to that point draws exactly that rectangle back, which ctrlPress checks
// first.
QPoint endOf(const QRect &rect)
{
    return rect.topLeft() + QPoint(rect.width(), rect.height());
}
} // namespace

// Checks adjusting a selection: a Ctrl drag inside it moves it and on an edge or corner resizes
// it. It also checks the pointer shape shown at each place, Ctrl with the arrow keys, Ctrl+A, and
// squaring with Shift.
class TestAdjust : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ctrlPress_data();
    void ctrlPress();
    void followsLikeADrag();
    void cursor_data();
    void cursor();
    void keys_data();
    void keys();
    void selectAllIsCentredSquare();
    void ctrlShiftDoesNotSquare();

private:
    // Shows `window` active, with the test picture saved as `name` open in it.
    bool openActive(WdtMain &window, const QString &name);

    // A 1120x560 photo, made once in initTestCase, twice the canvas width, so each canvas pixel
    // stands for 2x2 picture pixels.
    QImage picture;
    QTemporaryDir dir;
};

// Saves `picture` under `name`, shows and activates the window so that key clicks reach it, then
// opens the saved file. Returns false at the first failing step, and true only when the window
// reports that very path as its current file.
bool TestAdjust::openActive(WdtMain &window, const QString &name)
{
    const QString photo = dir.filePath(name);
    if (!picture.save(photo))
        return false;
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    window.openImage(photo);
    return window.currentFileName() == photo;
}

void TestAdjust::initTestCase()
{
    // Settings are cleared before any window exists, so nothing remembered from an earlier run
    // changes what the window shows.
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    QVERIFY(dir.isValid());
    picture = Fixtures::photo(QSize(1120, 560), 3);
}

// Each row draws `drawn`, then drags from `press` to `release` (with Ctrl when `ctrl` is set) and
// expects `result`.
void TestAdjust::ctrlPress_data()
{
    QTest::addColumn<QRect>("drawn");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QRect>("result");
    const QRect wide(100, 200, 100, 50);
    // The drag offset is (30, -10), so (100, 200) moves to (130, 190) and the size is kept.
    QTest::newRow("inside moves") << wide << QPoint(150, 225) << QPoint(180, 215) << true
                                  << QRect(130, 190, 100, 50);
    // The offset (550, 375) would put it at (650, 575). It stops at the picture's right edge, 560,
    // and its bottom, 140 + 280 = 420, so it lands at (460, 370).
    QTest::newRow("moved past the picture stays on it")
            << wide << QPoint(150, 225) << QPoint(700, 600) << true << QRect(460, 370, 100, 50);
    // The offset (-50, -225) would put the top at -25, so it stops at the picture's top, y 140.
    QTest::newRow("moved up past the picture")
            << wide << QPoint(150, 225) << QPoint(100, 0) << true << QRect(50, 140, 100, 50);
    // The press at x 202 is two pixels past the right edge at 200 and still takes that edge. The
    // 40-pixel move widens the selection to 140.
    QTest::newRow("right edge resizes")
            << wide << QPoint(202, 225) << QPoint(242, 240) << true << QRect(100, 200, 140, 50);
    // The press is within two pixels of the top-left corner, so the move of (-20, -20) moves that
    // corner and grows both sides by 20.
    QTest::newRow("top-left corner resizes")
            << wide << QPoint(98, 201) << QPoint(78, 181) << true << QRect(80, 180, 120, 70);
    QTest::newRow("bottom edge resizes")
            << wide << QPoint(150, 250) << QPoint(150, 270) << true << QRect(100, 200, 100, 70);
    const QRect square(100, 200, 60, 60);
    // The press is on the right edge of a 60x60 square. Adding 30 pixels of width brings the
    // height along to 90.
    QTest::newRow("a square stays square")
            << square << QPoint(160, 230) << QPoint(190, 250) << true << QRect(100, 200, 90, 90);
    // The press is on the bottom-right corner. Moves of 10 and 30 pixels would give 70 and 90, and
    // the square takes the longer side, 90.
    QTest::newRow("square corner takes the longer side")
            << square << QPoint(160, 260) << QPoint(170, 290) << true << QRect(100, 200, 90, 90);
    QTest::newRow("ctrl outside starts a new one")
            << wide << QPoint(300, 300) << QPoint(350, 320) << true << QRect(300, 300, 50, 20);
    QTest::newRow("inside without ctrl starts a new one")
            << wide << QPoint(150, 225) << QPoint(180, 245) << false << QRect(150, 225, 30, 20);
}

void TestAdjust::ctrlPress()
{
    QFETCH(QRect, drawn);
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(bool, ctrl);
    QFETCH(QRect, result);
    auto canvas = makeCanvas(picture);
    // The first drag has no modifiers. Checking the starting selection here means the second drag
    // is judged from a known state.
    drag(canvas.get(), drawn.topLeft(), endOf(drawn));
    QCOMPARE(canvas->selection(), drawn);
    drag(canvas.get(), press, release, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(canvas->selection(), result);
    QCOMPARE(canvas->selectionSize(), result.size());
}

void TestAdjust::followsLikeADrag()
{
    // An adjusted selection must look and cut exactly as the same rectangle drawn afresh.
    auto adjusted = makeCanvas(picture);
    auto drawn = makeCanvas(picture);
    // The spy records cut changes of the adjusted canvas only.
    QSignalSpy cutChange(adjusted.get(), &ImageWidget::sigCutChange);
    drag(adjusted.get(), QPoint(100, 200), QPoint(200, 250));
    // Cleared so that only the changes from the Ctrl drag are counted.
    cutChange.clear();
    drag(adjusted.get(), QPoint(150, 225), QPoint(187, 213), Qt::ControlModifier);
    // At least two signals over the two moves and the release: the cut follows the selection while
    // it moves, not just once at the end.
    QVERIFY(cutChange.count() >= 2);
    // The offset (37, -12) moves (100, 200) to (137, 188).
    const QRect result(137, 188, 100, 50);
    QCOMPARE(adjusted->selection(), result);
    drag(drawn.get(), result.topLeft(), endOf(result));

    QCOMPARE(rgb(adjusted->cutPixmap()), rgb(drawn->cutPixmap()));
    // In picture pixels, x is 137 * 2 = 274 and y is (188 - 140) * 2 = 96, and 100x50 becomes
    // 200x100.
    QCOMPARE(rgb(adjusted->cutPixmap()), rgb(picture.copy(274, 96, 200, 100)));
    // The whole rendering, selection frame included, must match as well.
    QCOMPARE(rgb(adjusted->grab()), rgb(drawn->grab()));
}

// Positions around the selection (100, 200, 100, 50) that cursor() draws, each with the shape
// expected there.
void TestAdjust::cursor_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<Qt::CursorShape>("shape");
    QTest::newRow("inside") << QPoint(150, 225) << true << Qt::SizeAllCursor;
    QTest::newRow("left edge") << QPoint(97, 225) << true << Qt::SizeHorCursor;
    QTest::newRow("bottom edge") << QPoint(150, 252) << true << Qt::SizeVerCursor;
    // The top-left and bottom-right corners share one diagonal shape; the other two corners share
    // the other.
    QTest::newRow("top-left") << QPoint(100, 200) << true << Qt::SizeFDiagCursor;
    QTest::newRow("bottom-right") << QPoint(200, 250) << true << Qt::SizeFDiagCursor;
    QTest::newRow("top-right") << QPoint(200, 200) << true << Qt::SizeBDiagCursor;
    QTest::newRow("bottom-left") << QPoint(100, 250) << true << Qt::SizeBDiagCursor;
    QTest::newRow("outside") << QPoint(300, 300) << true << Qt::ArrowCursor;
    QTest::newRow("inside without ctrl") << QPoint(150, 225) << false << Qt::ArrowCursor;
}

void TestAdjust::cursor()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, ctrl);
    QFETCH(Qt::CursorShape, shape);
    auto canvas = makeCanvas(picture);
    drag(canvas.get(), QPoint(100, 200), QPoint(200, 250));
    mouse(canvas.get(), QEvent::MouseMove, pos, Qt::NoButton,
          ctrl ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(canvas->cursor().shape(), shape);

    // Ctrl going down or up while the pointer rests shows or takes back the same shape.
    mouse(canvas.get(), QEvent::MouseMove, pos, Qt::NoButton, Qt::NoModifier);
    QCOMPARE(canvas->cursor().shape(), Qt::ArrowCursor);
    // Rows without Ctrl pass false here, and the arrow they expect stays.
    canvas->sltKeyControl(ctrl);
    QCOMPARE(canvas->cursor().shape(), shape);
    canvas->sltKeyControl(false);
    QCOMPARE(canvas->cursor().shape(), Qt::ArrowCursor);
}

void TestAdjust::keys_data()
{
    QTest::addColumn<QRect>("drawn");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QRect>("result");
    const QRect wide(100, 200, 100, 50);
    // Ctrl with an arrow moves the selection one pixel.
    QTest::newRow("ctrl+right") << wide << int(Qt::Key_Right) << false << QRect(101, 200, 100, 50);
    QTest::newRow("ctrl+left") << wide << int(Qt::Key_Left) << false << QRect(99, 200, 100, 50);
    QTest::newRow("ctrl+up") << wide << int(Qt::Key_Up) << false << QRect(100, 199, 100, 50);
    QTest::newRow("ctrl+down") << wide << int(Qt::Key_Down) << false << QRect(100, 201, 100, 50);
    // y 140 is the picture's top, so Ctrl+Up leaves the selection where it is.
    QTest::newRow("ctrl+up at the picture's top")
            << QRect(100, 140, 100, 50) << int(Qt::Key_Up) << false << QRect(100, 140, 100, 50);
    // With Shift the top-left stays put: Right or Down grows the width or height by one, and Left
    // or Up shrinks it.
    QTest::newRow("ctrl+shift+right")
            << wide << int(Qt::Key_Right) << true << QRect(100, 200, 101, 50);
    QTest::newRow("ctrl+shift+left")
            << wide << int(Qt::Key_Left) << true << QRect(100, 200, 99, 50);
    QTest::newRow("ctrl+shift+down")
            << wide << int(Qt::Key_Down) << true << QRect(100, 200, 100, 51);
    QTest::newRow("ctrl+shift+up") << wide << int(Qt::Key_Up) << true << QRect(100, 200, 100, 49);
    // A square grows or shrinks on both sides together.
    QTest::newRow("ctrl+shift+right keeps a square")
            << QRect(100, 200, 60, 60) << int(Qt::Key_Right) << true << QRect(100, 200, 61, 61);
    QTest::newRow("ctrl+shift+up keeps a square")
            << QRect(100, 200, 60, 60) << int(Qt::Key_Up) << true << QRect(100, 200, 59, 59);
}

void TestAdjust::keys()
{
    QFETCH(QRect, drawn);
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(QRect, result);

    // Two pictures in the folder: a plain arrow would step to the other one.
    for (const char *name : {"a.png", "b.png"})
        QVERIFY(picture.save(dir.filePath(QLatin1String(name))));
    const QString photo = dir.filePath(QStringLiteral("a.png"));
    WdtMain window;
    QVERIFY(openActive(window, QStringLiteral("a.png")));
    auto *imgMain = window.findChild<ImageWidget *>(QStringLiteral("imgMain"));
    auto *img128 = window.findChild<ImageWidget *>(QStringLiteral("img128"));
    auto *label = window.findChild<QLabel *>(QStringLiteral("lblSize"));
    // findChild gives null for a missing name, so all three are checked before use.
    QVERIFY(imgMain && img128 && label);
    // The main canvas must have canvasSize, so the data's coordinates land on the picture just as
    // they do in makeCanvas.
    QCOMPARE(imgMain->size(), canvasSize);
    drag(imgMain, drawn.topLeft(), endOf(drawn));

    const Qt::KeyboardModifiers modifiers
            = shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
    // Ctrl first: QTest presses Shift before Ctrl, and Shift alone would square the selection.
    if (shift)
        QTest::keyPress(&window, Qt::Key_Control);
    QTest::keyClick(&window, Qt::Key(key), modifiers);
    imgMain->grab();
    QCOMPARE(imgMain->selection(), result);
    // The window still shows a.png, so the arrow with Ctrl did not step to b.png.
    QCOMPARE(window.currentFileName(), photo);
    QCOMPARE(label->text(),
             QStringLiteral("<font size=16 color='yellowgreen'>%1x%2</font>")
                     .arg(result.width())
                     .arg(result.height()));
    // The 128 preview shows the cut of the adjusted selection.
    QCOMPARE(rgb(img128->pixmap()), rgb(imgMain->cutPixmap()));
}

void TestAdjust::selectAllIsCentredSquare()
{
    WdtMain window;
    QVERIFY(openActive(window, QStringLiteral("wide.png")));
    auto *imgMain = window.findChild<ImageWidget *>(QStringLiteral("imgMain"));
    auto *img56 = window.findChild<ImageWidget *>(QStringLiteral("img56"));
    QVERIFY(imgMain && img56);
    QSignalSpy cutChange(imgMain, &ImageWidget::sigCutChange);
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    imgMain->grab();
    // The picture sits on the canvas as 560x280 at y 140, so the square is 280 wide, at x (560 -
    // 280) / 2 = 140.
    QCOMPARE(imgMain->selection(), QRect(140, 140, 280, 280));
    QVERIFY(cutChange.count() > 0);
    // The middle of the picture, a square of its full height.
    QCOMPARE(rgb(imgMain->cutPixmap()), rgb(picture.copy(280, 0, 560, 560)));
    // The 56 preview holds that cut at the picture's own pixels, 560x560, not shrunk to 56.
    QCOMPARE(rgb(img56->pixmap()), rgb(picture.copy(280, 0, 560, 560)));
}

void TestAdjust::ctrlShiftDoesNotSquare()
{
    // Pressing Shift while Ctrl is down is the start of Ctrl+Shift+arrow, not a square.
    WdtMain window;
    QVERIFY(openActive(window, QStringLiteral("wide.png")));
    auto *imgMain = window.findChild<ImageWidget *>(QStringLiteral("imgMain"));
    QVERIFY(imgMain);
    drag(imgMain, QPoint(100, 200), QPoint(200, 250));
    // Ctrl goes down first, then Shift with Ctrl already held, then the arrow; Shift and Ctrl are
    // released in reverse order.
    QTest::keyPress(&window, Qt::Key_Control);
    QTest::keyPress(&window, Qt::Key_Shift, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyRelease(&window, Qt::Key_Shift, Qt::ControlModifier);
    QTest::keyRelease(&window, Qt::Key_Control);
    imgMain->grab();
    // Only the width grew, by one; the height stays 50.
    QCOMPARE(imgMain->selection(), QRect(100, 200, 101, 50));

    // Shift alone still squares, as it always has.
    QTest::keyPress(&window, Qt::Key_Shift);
    imgMain->grab();
    // Shift alone makes a square of the shorter side, 50, at the same top-left.
    QCOMPARE(imgMain->selection(), QRect(100, 200, 50, 50));
    QTest::keyRelease(&window, Qt::Key_Shift);
}

QTEST_MAIN(TestAdjust)
#include "tst_adjust.moc"
