// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "deadline.h"
#include "imagewidget.h"
#include "reference.h"
#include "wdtmain.h"

#include <QColorSpace>
#include <QImageWriter>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace {
using Reference::difference;
using Reference::Difference;

QImage withoutBox(const QImage &picture, const QRect &box)
{
    QImage result = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(box, Qt::magenta);
    return result;
}

// The selection between a press and an end point, as the canvas builds it.
QRect selectionBetween(const QPoint &from, const QPoint &to)
{
    return QRect(std::min(from.x(), to.x()), std::min(from.y(), to.y()),
                 std::abs(from.x() - to.x()), std::abs(from.y() - to.y()));
}

// Grabs carry the screen's colour space, pictures made in memory none.
bool samePixels(const QImage &a, const QImage &b)
{
    return a.size() == b.size() && difference(a, b).max == 0;
}

void sendMouse(QWidget *canvas, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), canvas->mapToGlobal(QPointF(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
}
} // namespace

class TestFidelity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void dragDraftsStayClose_data();
    void dragDraftsStayClose();
    void savedPicturesMatchReference_data();
    void savedPicturesMatchReference();

private:
    void setSmooth(bool on);
    void drag(const QPoint &from, const QPoint &to);
    void release(const QPoint &at);

    QTemporaryDir dir;
    QString photoPath;
    std::unique_ptr<WdtMain> window;
    ImageWidget *imgMain = nullptr;
    QList<ImageWidget *> previews;
};

void TestFidelity::initTestCase()
{
    QVERIFY(dir.isValid());
    photoPath = dir.filePath(QStringLiteral("photo.jpg"));
    QImageWriter writer(photoPath);
    writer.setQuality(95);
    // With a colour profile and a text, which a saved avatar carries as a copy would.
    QImage photo = Reference::photo(QSize(3000, 2000), 11);
    photo.setColorSpace(QColorSpace::SRgb);
    photo.setText(QStringLiteral("Description"), QStringLiteral("fidelity"));
    QVERIFY(writer.write(photo));
}

void TestFidelity::init()
{
    window = std::make_unique<WdtMain>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    imgMain = window->findChild<ImageWidget *>(QStringLiteral("imgMain"));
    previews.clear();
    for (const char *name : {"img48", "img56", "img73", "img128", "imgFree"})
        previews << window->findChild<ImageWidget *>(QLatin1String(name));
    window->openImage(photoPath);
    // The photo is large enough to be opened reduced first, and the canvas fits the reduced
    // picture while it only shows it. What is compared here is the paint of a canvas holding the
    // whole picture, as after a cut.
    imgMain->setPixmap(imgMain->pixmap());
    QTRY_VERIFY_WITH_TIMEOUT(!imgMain->scaledPixmap().isNull(), conditionDeadline);
}

void TestFidelity::setSmooth(bool on)
{
    imgMain->setSmoothTransformation(on);
    for (ImageWidget *preview : std::as_const(previews))
        preview->setSmoothTransformation(on);
}

void TestFidelity::drag(const QPoint &from, const QPoint &to)
{
    sendMouse(imgMain, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(imgMain, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    sendMouse(imgMain, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    // Painted now, so that nothing runs in between: the previews get the moving cut.
    imgMain->repaint();
}

void TestFidelity::release(const QPoint &at)
{
    sendMouse(imgMain, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void TestFidelity::dragDraftsStayClose_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("drafted");
    // The 3000x2000 photo is shown at about a fifth of its size, so the cut of a large
    // selection is many times larger than the previews and is drafted while it moves; that of a
    // small one is not.
    QTest::newRow("half the picture") << QPoint(140, 100) << QPoint(420, 470) << true;
    QTest::newRow("wide strip") << QPoint(20, 200) << QPoint(540, 300) << true;
    QTest::newRow("tall strip") << QPoint(250, 100) << QPoint(330, 460) << true;
    QTest::newRow("past the canvas edges") << QPoint(200, 250) << QPoint(900, 900) << true;
    QTest::newRow("dragged up and left") << QPoint(500, 440) << QPoint(60, 120) << true;
    QTest::newRow("small selection") << QPoint(200, 200) << QPoint(230, 225) << false;
}

void TestFidelity::dragDraftsStayClose()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, drafted);

    drag(from, to);
    const QPixmap source = imgMain->pixmap();
    const QSize canvasSize = imgMain->size();
    const QRect selection = selectionBetween(from, to);

    // The main canvas shows the pixels of the straightforward paint, veil and all, at once.
    QPixmap referenceCanvas(canvasSize);
    Reference::paintFrame(source, {&referenceCanvas, QColor(255, 255, 255, 20)}, selection, true,
                          Qt::black, imgMain->font(), {});
    // Text is smoothed differently on a pixmap and on a window, so the size text is left out.
    const QString sizeText
            = QStringLiteral(" %1x%2").arg(selection.width()).arg(selection.height());
    const QRect textBox = QFontMetrics(imgMain->font())
                                  .boundingRect(sizeText)
                                  .translated(selection.bottomRight() + QPoint(1, 1))
                                  .adjusted(-2, -2, 2, 2);
    QVERIFY(samePixels(withoutBox(imgMain->grab().toImage(), textBox),
                       withoutBox(referenceCanvas.toImage(), textBox)));
    QCOMPARE(imgMain->cutPixmap().toImage(),
             Reference::cut(source, canvasSize, selection, true).toImage());

    QList<QImage> shown;
    for (ImageWidget *preview : std::as_const(previews))
        shown << preview->grab().toImage();
    // The smallest preview is the first to be drafted.
    QCOMPARE(!previews.first()->showsExactPicture(), drafted);

    // Once the cut rests, every preview shows the exact picture, and the drafts were close.
    const QPixmap cut = Reference::cut(source, canvasSize, selection, true);
    for (int i = 0; i < previews.size(); ++i) {
        ImageWidget *preview = previews.at(i);
        QTRY_VERIFY_WITH_TIMEOUT(preview->showsExactPicture(), conditionDeadline);
        const QImage exact = preview->grab().toImage();
        QCOMPARE(exact.size(), shown.at(i).size());
        const Difference draft = difference(shown.at(i), exact);
        QVERIFY2(draft.mean <= 1.0 && draft.max <= 8,
                 qPrintable(QStringLiteral("%1: mean %2, max %3")
                                    .arg(preview->objectName())
                                    .arg(draft.mean)
                                    .arg(draft.max)));
        QCOMPARE(preview->scaledPixmap().toImage(),
                 Reference::fitted(cut, preview->size(), true).toImage());
    }
}

void TestFidelity::savedPicturesMatchReference_data()
{
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<bool>("released");
    QTest::addColumn<bool>("square");
    QTest::newRow("while dragging") << true << false << false;
    QTest::newRow("after release") << true << true << false;
    QTest::newRow("square, after release") << true << true << true;
    QTest::newRow("fast scaling, while dragging") << false << false << false;
}

void TestFidelity::savedPicturesMatchReference()
{
    QFETCH(bool, smooth);
    QFETCH(bool, released);
    QFETCH(bool, square);

    setSmooth(smooth);
    if (square)
        emit window->sigKeyShift(true);
    const QPoint from(150, 120);
    const QPoint to(430, 400);
    drag(from, to);
    QRect selection = selectionBetween(from, to);
    if (square)
        selection.setHeight(selection.width());
    if (released) {
        release(to);
        // A pointer move repaints the finished selection.
        sendMouse(imgMain, QEvent::MouseMove, to + QPoint(1, 1), Qt::NoButton, Qt::NoButton);
        imgMain->repaint();
    }
    QCOMPARE(imgMain->selectionSize(), selection.size());

    // Saving writes an avatar preview's scaledPixmap() and the free preview's pixmap() fitted
    // into the selection's size: both must be the straightforward pictures to the pixel.
    const QPixmap cut = Reference::cut(imgMain->pixmap(), imgMain->size(), selection, smooth);
    const QList<int> sides {48, 56, 73, 128};
    for (int i = 0; i < sides.size(); ++i) {
        const QImage saved = previews.at(i)->scaledPixmap().toImage();
        const QImage expected = Reference::avatar(cut, sides.at(i), smooth).toImage();
        QCOMPARE(saved, expected);
        QCOMPARE(saved.textKeys(), expected.textKeys());
        QCOMPARE(saved.dotsPerMeterX(), expected.dotsPerMeterX());
    }
    ImageWidget *imgFree = previews.last();
    QVERIFY(samePixels(
            Reference::freePicture(imgFree->pixmap(), imgMain->selectionSize()).toImage(),
            Reference::freePicture(cut, selection.size()).toImage()));
    QCOMPARE(imgFree->pixmap().toImage().format(), cut.toImage().format());
    emit window->sigKeyShift(false);
}

QTEST_MAIN(TestFidelity)
#include "tst_fidelity.moc"
