// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvasview.h"
#include "deadline.h"
#include "fixtures.h"
#include "imagewidget.h"
#include "wdtmain.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>

// Zooming and panning the main canvas in the window: the wheel and the keys, the selection kept
// on the photo, and the fitted view back whenever another photo comes.
class TestZoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ctrlWheelZoomsAboutPointer_data();
    void ctrlWheelZoomsAboutPointer();
    void selectionStaysOnPhoto();
    void drawingWhileZoomed_data();
    void drawingWhileZoomed();
    void keys();
    void anotherPhotoFits_data();
    void anotherPhotoFits();
    void paintsVisiblePart();

private:
    ImageWidget *canvas(const QString &name) const
    {
        return window->findChild<ImageWidget *>(name);
    }
    ImageWidget *main() const { return canvas(QStringLiteral("imgMain")); }
    void open(const QString &path);

    QTemporaryDir folder;
    QString first;
    QString second;
    std::unique_ptr<WdtMain> window;
};

namespace {
// Where the photos below carry their detail: a small green square on a red patch.
const QRect patch(2600, 1300, 60, 40);
const QRect detail(2620, 1310, 20, 20);

// A photo as a camera makes it, with one detail that is some 5 canvas pixels wide fitted.
QImage photoWithDetail(const QSize &size, int seed)
{
    QImage photo = Fixtures::photo(size, seed).convertToFormat(QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.fillRect(patch, QColor(220, 20, 20));
    painter.fillRect(detail, QColor(20, 220, 20));
    return photo;
}

void wheel(QWidget *target, const QPointF &pos, int angle, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

void mouse(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
           Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void drag(QWidget *target, const QPoint &from, const QPoint &to,
          Qt::MouseButton button = Qt::LeftButton)
{
    mouse(target, QEvent::MouseButtonPress, from, button, button);
    mouse(target, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
    mouse(target, QEvent::MouseMove, to, Qt::NoButton, button);
    mouse(target, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

bool near(const QPointF &a, const QPointF &b, qreal tolerance)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

QImage plain(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}
} // namespace

void TestZoom::initTestCase()
{
    QVERIFY(folder.isValid());
    // Named as a camera names them; the first is large enough to be decoded in the background.
    first = folder.filePath(QStringLiteral("IMG_0001.JPG"));
    second = folder.filePath(QStringLiteral("IMG_0002.JPG"));
    QVERIFY(photoWithDetail(QSize(4000, 3000), 1).save(first, "JPEG", 92));
    QVERIFY(photoWithDetail(QSize(3200, 2400), 2).save(second, "JPEG", 92));
}

void TestZoom::init()
{
    window = std::make_unique<WdtMain>();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    open(first);
}

void TestZoom::cleanup()
{
    window.reset();
}

void TestZoom::open(const QString &path)
{
    window->openImage(path);
    // The whole picture, not the reduced one that stands in while it is decoded.
    QVERIFY(!main()->pixmap().isNull());
    QTRY_VERIFY_WITH_TIMEOUT(main()->showsCurrentPicture(), conditionDeadline);
    QCOMPARE(window->currentFileName(), path);
}

void TestZoom::ctrlWheelZoomsAboutPointer_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("notches");
    QTest::newRow("centre, one notch") << QPoint(280, 280) << 1;
    QTest::newRow("off centre, three notches") << QPoint(350, 250) << 3;
    QTest::newRow("near the left edge, to the limit") << QPoint(40, 300) << 40;
}

void TestZoom::ctrlWheelZoomsAboutPointer()
{
    QFETCH(QPoint, pointer);
    QFETCH(int, notches);
    ImageWidget *canvas = main();
    QVERIFY(!canvas->isZoomed());
    const QPointF held = canvas->canvasView().toPhoto(pointer);
    for (int i = 0; i < notches; ++i)
        wheel(canvas, pointer, 120, Qt::ControlModifier);
    const CanvasView view = canvas->canvasView();
    QVERIFY(canvas->isZoomed());
    QVERIFY(view.zoomFactor() > 1.2);
    // No deeper than 4 screen pixels to a photo pixel.
    QVERIFY(view.scale() * canvas->devicePixelRatioF() <= 4.0 + 1e-9);
    if (notches >= 40)
        QVERIFY(qFuzzyCompare(view.scale() * canvas->devicePixelRatioF(), 4.0));
    QVERIFY2(near(view.toCanvas(held), pointer, 1e-6), "the photo point left the pointer");
    // Zooming is not a step through the folder.
    QCOMPARE(window->currentFileName(), first);
    // Out again as far as it goes: fitted.
    for (int i = 0; i < notches + 2; ++i)
        wheel(canvas, pointer, -120, Qt::ControlModifier);
    QVERIFY(!canvas->isZoomed());
    QCOMPARE(window->currentFileName(), first);
}

void TestZoom::selectionStaysOnPhoto()
{
    ImageWidget *canvas = main();
    QLabel *size = window->findChild<QLabel *>(QStringLiteral("lblSize"));
    drag(canvas, QPoint(150, 160), QPoint(250, 240));
    QTRY_VERIFY_WITH_TIMEOUT(!canvas->cutPixmap().isNull(), conditionDeadline);
    const QRect photo = canvas->pictureSelection();
    QVERIFY(!photo.isEmpty());
    QCOMPARE(canvas->selectionSize(), QSize(100, 80));
    const QImage cut = plain(canvas->cutPixmap());
    QCOMPARE(cut, plain(canvas->pixmap()).copy(photo));

    const auto check = [&](const char *after) {
        const QString what = QString::fromLatin1(after);
        QCOMPARE(canvas->pictureSelection(), photo);
        // Shown where the photo pixels are now.
        const QRect shown = canvas->canvasView().canvasRect(photo);
        QVERIFY2(canvas->selection() == shown, qPrintable(what));
        canvas->repaint();
        QVERIFY2(plain(canvas->cutPixmap()) == cut, qPrintable(what));
        // The size text and what the free preview saves follow the photo, not the zoom.
        QVERIFY2(std::abs(canvas->selectionSize().width() - 100) <= 1
                         && std::abs(canvas->selectionSize().height() - 80) <= 1,
                 qPrintable(what));
        const QSize shownSize = canvas->selectionSize();
        QVERIFY2(size->text().contains(
                         QStringLiteral("%1x%2").arg(shownSize.width()).arg(shownSize.height())),
                 qPrintable(what + QStringLiteral(": ") + size->text()));
    };
    wheel(canvas, QPoint(200, 200), 120, Qt::ControlModifier);
    wheel(canvas, QPoint(200, 200), 120, Qt::ControlModifier);
    check("two notches in");
    wheel(canvas, QPoint(400, 100), 120 * 6, Qt::ControlModifier);
    check("six notches in elsewhere");
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::AltModifier);
    check("Alt+Right");
    QCOMPARE(window->currentFileName(), first);
    // The middle button drags the photo; the selection goes with it and stays.
    const QPointF before = canvas->canvasView().centre();
    drag(canvas, QPoint(300, 300), QPoint(260, 330), Qt::MiddleButton);
    QVERIFY(canvas->canvasView().centre() != before);
    check("a middle-button drag");
    wheel(canvas, QPoint(100, 500), -120 * 3, Qt::ControlModifier);
    check("three notches out");
    QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
    QVERIFY(!canvas->isZoomed());
    check("Ctrl+0");
    QCOMPARE(canvas->selection().size(), QSize(100, 80));
}

void TestZoom::drawingWhileZoomed_data()
{
    QTest::addColumn<bool>("square");
    QTest::newRow("free") << false;
    QTest::newRow("square with Shift") << true;
}

void TestZoom::drawingWhileZoomed()
{
    // The deepest zoom on the detail: a selection drawn around it cuts those photo pixels.
    QFETCH(bool, square);
    ImageWidget *canvas = main();
    const QPointF at = canvas->canvasView().toCanvas(QRectF(detail).center());
    for (int i = 0; i < 30; ++i)
        wheel(canvas, at, 120, Qt::ControlModifier);
    const CanvasView view = canvas->canvasView();
    QVERIFY(near(view.toCanvas(QRectF(detail).center()), at, 1e-6));
    const qreal perPixel = view.scale();
    QVERIFY(perPixel > 2);
    const QRect shown = view.canvasRect(detail);
    if (square)
        QTest::keyPress(window.get(), Qt::Key_Shift);
    // Square or not, the drag from corner to corner of the detail gives the detail.
    drag(canvas, shown.topLeft(), shown.topLeft() + QPoint(shown.width(), shown.height() + 7));
    if (square)
        QTest::keyRelease(window.get(), Qt::Key_Shift);
    const QRect expected = square ? detail : detail.adjusted(0, 0, 0, qRound(7 / perPixel));
    QVERIFY2(std::abs(canvas->pictureSelection().height() - expected.height()) <= 1,
             qPrintable(QString::number(canvas->pictureSelection().height())));
    if (square)
        QCOMPARE(canvas->pictureSelection(), detail);
    canvas->repaint();
    const QImage cut = plain(canvas->cutPixmap());
    QCOMPARE(cut, plain(canvas->pixmap()).copy(canvas->pictureSelection()));
    // The detail is green and fills the cut, at the size it has in the photo.
    QCOMPARE(cut.width(), detail.width());
    QVERIFY(qGreen(cut.pixel(10, 10)) > 180 && qRed(cut.pixel(10, 10)) < 80);
    // The previews show the cut, not what was on the canvas.
    ImageWidget *img128 = this->canvas(QStringLiteral("img128"));
    QTRY_VERIFY_WITH_TIMEOUT(img128->showsExactPicture(), conditionDeadline);
    const QImage preview = plain(img128->grab());
    const QRgb middle = preview.pixel(preview.width() / 2, preview.height() / 2);
    QVERIFY(qGreen(middle) > 180 && qRed(middle) < 80);
    // A right click cancels, as at any zoom.
    mouse(canvas, QEvent::MouseButtonPress, QPoint(50, 50), Qt::RightButton, Qt::RightButton);
    mouse(canvas, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::RightButton, Qt::NoButton);
    QVERIFY(canvas->selection().isEmpty());
    QVERIFY(canvas->isZoomed());
}

void TestZoom::keys()
{
    ImageWidget *canvas = main();
    const struct
    {
        QKeyCombination key;
        int direction;
    } zooms[] = {{Qt::CTRL | Qt::Key_Equal, 1},
                 {Qt::CTRL | Qt::Key_Plus, 1},
                 {QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus), 1},
                 {Qt::CTRL | Qt::Key_Minus, -1},
                 {QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus), -1}};
    for (const auto &zoom : zooms) {
        if (zoom.direction < 0)
            QTest::keyClick(window.get(), Qt::Key_Equal, Qt::ControlModifier);
        const qreal from = canvas->canvasView().zoomFactor();
        QTest::keyClick(window.get(), zoom.key.key(), zoom.key.keyboardModifiers());
        const qreal after = canvas->canvasView().zoomFactor();
        QVERIFY2(zoom.direction > 0 ? after > from : after < from,
                 qPrintable(QKeySequence(zoom.key).toString()));
    }
    QVERIFY(canvas->isZoomed());
    // Alt+arrows pan, each the way it points; plain arrows still step.
    for (const auto &[key, along] :
         {std::pair {Qt::Key_Right, QPointF(1, 0)}, std::pair {Qt::Key_Left, QPointF(-1, 0)},
          std::pair {Qt::Key_Up, QPointF(0, -1)}, std::pair {Qt::Key_Down, QPointF(0, 1)}}) {
        const QPointF before = canvas->canvasView().centre();
        QTest::keyClick(window.get(), key, Qt::AltModifier);
        const QPointF moved = canvas->canvasView().centre() - before;
        QVERIFY2(moved.x() * along.x() + moved.y() * along.y() > 0,
                 qPrintable(QKeySequence(key).toString()));
        QCOMPARE(window->currentFileName(), first);
    }
    QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
    QVERIFY(!canvas->isZoomed());
    // Fitted, Alt+arrows have nothing to pan and step nowhere.
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(window->currentFileName(), first);
    QTest::keyClick(window.get(), Qt::Key_Right);
    QTRY_COMPARE_WITH_TIMEOUT(window->currentFileName(), second, conditionDeadline);
}

void TestZoom::anotherPhotoFits_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("plain wheel") << QStringLiteral("wheel");
    QTest::newRow("space") << QStringLiteral("space");
    QTest::newRow("opened") << QStringLiteral("open");
}

void TestZoom::anotherPhotoFits()
{
    QFETCH(QString, how);
    ImageWidget *canvas = main();
    for (int i = 0; i < 5; ++i)
        wheel(canvas, QPoint(300, 300), 120, Qt::ControlModifier);
    QVERIFY(canvas->isZoomed());
    if (how == QLatin1String("wheel")) {
        // The zoomed canvas leaves the plain wheel to the window (Qt hands an ignored wheel on
        // to the parents only when it comes from the window system), which steps with it.
        const QPointF pos(300, 300);
        QWheelEvent event(pos, canvas->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &event);
        QVERIFY(!event.isAccepted());
        QVERIFY(canvas->isZoomed());
        wheel(window.get(), QPoint(300, 300), 120, Qt::NoModifier);
    } else if (how == QLatin1String("space"))
        QTest::keyClick(window.get(), Qt::Key_Space);
    else
        window->openImage(second);
    QTRY_COMPARE_WITH_TIMEOUT(window->currentFileName(), second, conditionDeadline);
    QVERIFY(!main()->pixmap().isNull());
    QVERIFY(!canvas->isZoomed());
    QCOMPARE(canvas->canvasView().photoSize(), QSize(3200, 2400));
}

void TestZoom::paintsVisiblePart()
{
    // Zoomed on the detail, the canvas shows the detail itself, large.
    ImageWidget *canvas = main();
    const QPointF at = canvas->canvasView().toCanvas(QRectF(detail).center());
    for (int i = 0; i < 30; ++i)
        wheel(canvas, at, 120, Qt::ControlModifier);
    const CanvasView view = canvas->canvasView();
    const QRect shown = view.canvasRect(detail);
    const QImage screen = plain(canvas->grab());
    const QRgb middle = screen.pixel(shown.center());
    QVERIFY(qGreen(middle) > 180 && qRed(middle) < 80);
    // Beside it, the red patch.
    const QRgb beside = screen.pixel(view.canvasRect(patch).topLeft() + QPoint(4, 4));
    QVERIFY(qRed(beside) > 180 && qGreen(beside) < 80);
    // Three canvas pixels to the right of the pointer: still the detail zoomed, the red patch
    // fitted (the detail is under three canvas pixels wide there).
    const QPoint right = at.toPoint() + QPoint(3, 0);
    QVERIFY(qGreen(screen.pixel(right)) > 180);
    QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
    const QImage fitted = plain(canvas->grab());
    QVERIFY(qRed(fitted.pixel(right)) > qGreen(fitted.pixel(right)));
}

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
