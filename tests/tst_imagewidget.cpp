// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"
#include "imagewidget.h"
#include "picturedecode.h"
#include "pipeguard.h"

#include <QDir>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Tests ImageWidget by painting it and checking pixels: a pure blue background and a pure red
// picture make each pixel show which one it belongs to. initTestCase writes the fixture files into
// the shared temporary directory `dir` once, and the load tests then open them by name. Most cases
// turn the frame off so that it does not cover the edge pixels, grab the widget, and compare the
// grab with an image built from the expected rectangles. Data functions feed the table-driven
// cases one row at a time.
const QColor background(0, 0, 255);
const QColor pictureColor(255, 0, 0);

// A canvas on its own, painting over a known background.
void paintOver(ImageWidget &canvas, const QColor &color)
{
    // Sets the palette's Window colour, which the tests then expect wherever the picture does not
    // cover the canvas.
    QPalette palette = canvas.palette();
    palette.setColor(QPalette::Window, color);
    canvas.setPalette(palette);
}

QImage shot(ImageWidget &canvas)
{
    // grab renders the widget into a pixmap without showing it on screen; converting to RGB32
    // gives every grab one format, so pixel() values compare exactly with the expected images.
    return canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where the two images first differ, or an empty string.
QString difference(const QImage &actual, const QImage &expected)
{
    // Sizes are checked first so that the pixel loop never reads past the edge of either image.
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
                .arg(actual.width())
                .arg(actual.height())
                .arg(expected.width())
                .arg(expected.height());
    // Scans row by row and reports only the first mismatch; an empty result means the images are
    // equal, which is what QVERIFY2 tests for.
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel (%1,%2) is %3, expected %4")
                        .arg(x)
                        .arg(y)
                        .arg(QColor(actual.pixel(x, y)).name(),
                             QColor(expected.pixel(x, y)).name());
    return QString();
}
} // namespace

// Qt Test runs initTestCase before the other slots, so every case can rely on the fixture files in
// `dir`.
class TestImageWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fitting_data();
    void fitting();
    void scaling_data();
    void scaling();
    void frame_data();
    void frame();
    void setPixmap();
    void loadFailure_data();
    void loadFailure();
    void loadPhoto_data();
    void loadPhoto();
    void selectionSizeBeforeSelection();
    void scaledPixmapBeforePaint();
    void paintWhileDecoding();

private:
    // Removed together with the test object, and with it every fixture file.
    QTemporaryDir dir;
};

void TestImageWidget::initTestCase()
{
    QVERIFY(dir.isValid());
    // A readable picture that loadFailure loads first, so a failed load can be shown to keep it.
    QVERIFY(Fixtures::writeImage(dir.filePath(QStringLiteral("plain.png")),
                                 Fixtures::solid(QSize(30, 20), Qt::green), "png"));
    QVERIFY(Fixtures::writeExifRotatedJpeg(dir.filePath(QStringLiteral("rotated.jpg"))));
    QVERIFY(Fixtures::writeImage(dir.filePath(QStringLiteral("avatar@2x.png")),
                                 Fixtures::solid(QSize(40, 20), Qt::green), "png"));
    // Used for the row that goes beyond Qt's default image size limit.
    QVERIFY(Fixtures::writeLargeJpeg(dir.filePath(QStringLiteral("large.jpg")), Qt::green));
    // Text under a picture suffix: the suffix alone must not make it load.
    QVERIFY(Fixtures::writeFile(dir.filePath(QStringLiteral("notes.png")), "not a picture\n"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    // Opening a FIFO for reading waits for a writer, which is why loadFailure sets up a PipeGuard.
    QVERIFY(Fixtures::makeFifo(dir.filePath(QStringLiteral("pipe.png"))));
}

// The picture keeps its aspect ratio and is scaled up or down to fit, then centred. A 100x50
// picture on a 560x560 canvas scales by 5.6 to 560x280, leaving (560-280)/2 = 140 above it. A
// 300x600 picture on 200x200 becomes 100x200 at x = 50. A 100x50 picture on 161x101 gets a height
// of 80, leaving 21 spare rows: 10 go above and 11 below.
void TestImageWidget::fitting_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QRect>("drawn");
    QTest::newRow("wide picture enlarged")
            << QSize(100, 50) << QSize(560, 560) << QRect(0, 140, 560, 280);
    QTest::newRow("tall picture reduced")
            << QSize(300, 600) << QSize(200, 200) << QRect(50, 0, 100, 200);
    QTest::newRow("odd vertical margin goes down")
            << QSize(100, 50) << QSize(161, 101) << QRect(0, 10, 161, 80);
    QTest::newRow("odd horizontal margin goes right")
            << QSize(50, 100) << QSize(101, 161) << QRect(10, 0, 80, 161);
    // A 10x10 picture is enlarged to 48x48, so fitting is not capped at the picture's own size.
    QTest::newRow("small picture fills the canvas")
            << QSize(10, 10) << QSize(48, 48) << QRect(0, 0, 48, 48);
}

void TestImageWidget::fitting()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, canvas);
    QFETCH(QRect, drawn);

    ImageWidget widget;
    paintOver(widget, background);
    widget.setFrame(false, Qt::white);
    widget.resize(canvas);
    // setPixmap returns true when it accepts a non-null pixmap.
    QVERIFY(widget.setPixmap(QPixmap::fromImage(Fixtures::solid(picture, pictureColor))));

    QImage expected = Fixtures::solid(canvas, background);
    QPainter(&expected).fillRect(drawn, pictureColor);
    const QString diff = difference(shot(widget), expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // The cached scaled copy has the size of the drawn rectangle, so what is painted is that copy
    // at 1:1.
    QCOMPARE(widget.scaledPixmap().size(), drawn.size());
}

void TestImageWidget::scaling_data()
{
    QTest::addColumn<bool>("smooth");
    QTest::newRow("smooth") << true;
    QTest::newRow("fast") << false;
}

// A black and a white pixel side by side, stretched: fast scaling keeps two hard halves,
// smooth scaling shades the seam.
void TestImageWidget::scaling()
{
    QFETCH(bool, smooth);
    ImageWidget widget;
    // Smooth scaling is on by default.
    QVERIFY(widget.smoothTransformation());
    widget.setSmoothTransformation(smooth);
    QCOMPARE(widget.smoothTransformation(), smooth);
    widget.setFrame(false, Qt::white);
    widget.resize(200, 100);
    // A 2x1 picture scales exactly into 200x100, so both halves fill the canvas and only the seam
    // between them can show blending.
    QImage picture = Fixtures::solid(QSize(2, 1), Qt::black);
    picture.setPixel(1, 0, qRgb(255, 255, 255));
    widget.setPixmap(QPixmap::fromImage(picture));

    const QImage image = shot(widget);
    int shaded = 0;
    for (int x = 0; x < image.width(); ++x) {
        // The picture is grey, so the red channel alone tells black, white and any shade between.
        const int value = qRed(image.pixel(x, 50));
        if (value != 0 && value != 255)
            ++shaded;
    }
    // Fast scaling yields only 0 or 255 on the row; smooth scaling must yield at least one value
    // in between.
    QCOMPARE(shaded > 0, smooth);
    // The outer ends stay pure in both modes.
    QCOMPARE(qRed(image.pixel(0, 50)), 0);
    QCOMPARE(qRed(image.pixel(199, 50)), 255);
}

void TestImageWidget::frame_data()
{
    QTest::addColumn<bool>("configure");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("withPicture");
    QTest::addColumn<QColor>("ring");
    QTest::addColumn<QColor>("corner");
    QTest::addColumn<QColor>("inside");
    // With the default half-transparent white over black, one layer gives about 127. A corner gets
    // a second layer: 127 + (255 - 127) / 2 ≈ 191.
    const QColor green(0, 255, 0);
    // Two of the four lines meet at each corner, so a translucent colour is laid on twice there.
    QTest::newRow("default: half-transparent white")
            << false << true << false << QColor(127, 127, 127) << QColor(191, 191, 191)
            << QColor(Qt::black);
    QTest::newRow("drawn in its colour")
            << true << true << false << green << green << QColor(Qt::black);
    // A 4x3 picture fills a 40x30 canvas exactly, so every inner pixel is picture colour.
    QTest::newRow("drawn over the picture")
            << true << true << true << green << green << pictureColor;
    QTest::newRow("not drawn") << true << false << true << pictureColor << pictureColor
                               << pictureColor;
}

void TestImageWidget::frame()
{
    QFETCH(bool, configure);
    QFETCH(bool, enabled);
    QFETCH(bool, withPicture);
    QFETCH(QColor, ring);
    QFETCH(QColor, corner);
    QFETCH(QColor, inside);

    ImageWidget widget;
    // A black background makes a translucent frame show up as grey.
    paintOver(widget, Qt::black);
    widget.resize(40, 30);
    if (configure)
        widget.setFrame(enabled, QColor(0, 255, 0));
    if (withPicture)
        widget.setPixmap(QPixmap::fromImage(Fixtures::solid(QSize(4, 3), pictureColor)));

    const QImage image = shot(widget);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool side = x == 0 || x == image.width() - 1;
            const bool end = y == 0 || y == image.height() - 1;
            // A pixel on both an outer column and an outer row is a corner, a pixel on either one
            // is on the one-pixel ring, and any other pixel is inside.
            const QColor expected = side && end ? corner : side || end ? ring : inside;
            const QColor actual = image.pixelColor(x, y);
            // One step of tolerance absorbs rounding in alpha blending.
            QVERIFY2(Fixtures::near(actual, expected, 1),
                     qPrintable(QStringLiteral("pixel (%1,%2) is %3")
                                        .arg(x)
                                        .arg(y)
                                        .arg(actual.name())));
        }
    }
}

void TestImageWidget::setPixmap()
{
    ImageWidget widget;
    const QPixmap first = QPixmap::fromImage(Fixtures::solid(QSize(3, 2), Qt::red));
    QVERIFY(widget.pixmap().isNull());
    QVERIFY(widget.setPixmap(first));
    // The same cache key shows that the widget holds the very pixmap it was given.
    QCOMPARE(widget.pixmap().cacheKey(), first.cacheKey());
    // A null pixmap is refused with false, and the earlier picture stays.
    QVERIFY(!widget.setPixmap(QPixmap()));
    QCOMPARE(widget.pixmap().cacheKey(), first.cacheKey());
}

void TestImageWidget::loadFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty name") << QString();
    QTest::newRow("missing file") << QStringLiteral("gone.png");
    QTest::newRow("not a picture") << QStringLiteral("notes.png");
    QTest::newRow("folder") << QStringLiteral("folder.png");
    QTest::newRow("named pipe") << QStringLiteral("pipe.png");
}

void TestImageWidget::loadFailure()
{
    QFETCH(QString, name);
    // An empty name stays empty instead of being joined to the directory, so the widget gets an
    // empty path.
    const QString path = name.isEmpty() ? name : dir.filePath(name);

    ImageWidget widget;
    // A loaded picture first, so that each failure can be shown to leave it in place.
    QVERIFY(widget.loadPixmap(dir.filePath(QStringLiteral("plain.png"))));
    const qint64 before = widget.pixmap().cacheKey();

    // Silent for the user, but the reason goes to the log.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(path.isEmpty() ? QStringLiteral("^Cannot read")
                                                           : QRegularExpression::escape(path)));
    // Set up for every row, including those that never touch the pipe.
    Fixtures::PipeGuard guard(dir.filePath(QStringLiteral("pipe.png")));
    const bool loaded = widget.loadPixmap(path);
    QVERIFY2(guard.release(), "loadPixmap blocked on the file");
    QVERIFY(!loaded);
    QCOMPARE(widget.pixmap().cacheKey(), before);
}

void TestImageWidget::loadPhoto_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("probe");
    QTest::addColumn<QColor>("color");
    QTest::newRow("EXIF orientation applied")
            << QStringLiteral("rotated.jpg") << QSize(32, 64) << QPoint(31, 0) << QColor(Qt::red);
    QTest::newRow("@2x in the name changes nothing")
            << QStringLiteral("avatar@2x.png") << QSize(40, 20) << QPoint(39, 19)
            << QColor(Qt::green);
    QTest::newRow("48 megapixels, over Qt's default limit")
            << QStringLiteral("large.jpg") << QSize(8000, 6000) << QPoint(7999, 5999)
            << QColor(Qt::green);
}

void TestImageWidget::loadPhoto()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QPoint, probe);
    QFETCH(QColor, color);

    ImageWidget widget;
    QVERIFY(widget.loadPixmap(dir.filePath(name)));
    const QPixmap picture = widget.pixmap();
    QCOMPARE(picture.size(), size);
    // A ratio of 1 makes the size above count real pixels.
    QCOMPARE(picture.devicePixelRatio(), 1.0);
    // Copying one pixel avoids converting the whole 48-megapixel pixmap to an image.
    const QColor actual = picture.copy(QRect(probe, QSize(1, 1))).toImage().pixelColor(0, 0);
    QVERIFY2(Fixtures::near(actual, color), qPrintable(actual.name()));

    // Painted at its full size, upright: on a canvas of its own size the probe is in place.
    if (size.width() <= 100) {
        widget.setFrame(false, Qt::white);
        paintOver(widget, background);
        // On a canvas of the picture's own size the scale is 1, so the probe has the same
        // coordinates on screen.
        widget.resize(size);
        const QColor shown = shot(widget).pixelColor(probe);
        QVERIFY2(Fixtures::near(shown, color), qPrintable(shown.name()));
    }
}

void TestImageWidget::selectionSizeBeforeSelection()
{
    ImageWidget widget;
    // Before any selection is painted, the size reported is 640x480.
    QCOMPARE(widget.selectionSize(), QSize(640, 480));
    // Laying the canvas out and painting it does not change it; only a painted selection does.
    widget.setSelectable(true);
    widget.resize(200, 100);
    widget.setPixmap(QPixmap::fromImage(Fixtures::solid(QSize(20, 10), Qt::red)));
    widget.grab();
    QCOMPARE(widget.selectionSize(), QSize(640, 480));
}

void TestImageWidget::scaledPixmapBeforePaint()
{
    ImageWidget widget;
    widget.resize(50, 50);
    QVERIFY(widget.setPixmap(QPixmap::fromImage(Fixtures::solid(QSize(10, 5), Qt::red))));
    // The scaled copy is made only when painting, so it is null until the first grab.
    QVERIFY(widget.scaledPixmap().isNull());
    widget.grab();
    // A 10x5 picture on 50x50 scales by 5 to 50x25.
    QCOMPARE(widget.scaledPixmap().size(), QSize(50, 25));
}

// A paint while a new picture is on its way keeps the old one on show, fitted anew to a new
// canvas size, and never decodes the new one on the GUI thread.
void TestImageWidget::paintWhileDecoding()
{
    // A local directory that hides the member, so this case's file is gone when it ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("next.jpg"));
    QVERIFY(Fixtures::writeFile(path, Fixtures::encode(Fixtures::photo(QSize(400, 300)), "jpeg")));
    ImageWidget widget;
    widget.resize(100, 100);
    widget.setPixmap(QPixmap::fromImage(Fixtures::solid(QSize(20, 10), Qt::red)));
    // The red picture is painted and fitted before the new one arrives.
    widget.grab();
    // No loader: nothing decodes this unless the widget does.
    const PictureDecode decode(path, QSize(400, 300), QSize(100, 75), QSize(100, 75));
    // Accepted at once, although nothing has been decoded yet.
    QVERIFY(widget.setPixmap(decode));
    // A new size makes the next paint fit the old picture again.
    widget.resize(60, 60);
    const QImage shown = shot(widget);
    // After the paint the decode is still unfinished and the widget reports that it is not showing
    // the current picture, while red sits at the centre: painting neither waited for the decode
    // nor went blank.
    QVERIFY(!decode.isFinished());
    QVERIFY(!widget.showsCurrentPicture());
    QCOMPARE(shown.pixelColor(30, 30), QColor(Qt::red));
    // Asked for, the new picture is decoded and taken.
    QCOMPARE(widget.pixmap().size(), QSize(400, 300));
    QVERIFY(decode.isFinished());
}

QTEST_MAIN(TestImageWidget)
#include "tst_imagewidget.moc"
