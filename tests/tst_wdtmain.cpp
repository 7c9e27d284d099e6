// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "deadline.h"
#include "dialogdriver.h"
#include "fixtures.h"
#include "geometry.h"
#include "imagefile.h"
#include "imagewidget.h"
#include "pipeguard.h"
#include "wdtmain.h"
#include "weblinks.h"
#include "windowprobe.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
// The window title a test expects is this prefix followed by the path exactly as it was passed in.
// Comparisons use titlePrefix + path with no trimming, so the spaces at both ends are part of the
// expected text.
const QString titlePrefix = QStringLiteral(" Zavrix 1.0 >> ");

// Finds the size label by object name anywhere below the window and returns null when there is
// none. window() checks that it exists; the other tests dereference it directly.
QLabel *sizeLabel(const WdtMain &window)
{
    return window.findChild<QLabel *>(QStringLiteral("lblSize"));
}

// Object names of the five canvases that must hold the very same pixmap as imgMain. open,
// largeInBackground and openFailure check this by comparing cacheKey values, so a copy of the
// picture would not pass.
const QStringList previewNames
        = {QStringLiteral("img48"), QStringLiteral("img73"), QStringLiteral("img128"),
           QStringLiteral("img56"), QStringLiteral("imgFree")};

// The sizes of the sample photos carried in the program.
QSize sampleSize(const QString &path)
{
    // The keys are the resource paths that WdtMain::samplePath returns. For any other path,
    // value() gives a default, invalid QSize, so a wrong path shows up as a failed size comparison
    // rather than a crash.
    static const QHash<QString, QSize> sizes = {{QStringLiteral(":/images/P1"), QSize(1920, 1040)},
                                                {QStringLiteral(":/images/P2"), QSize(1245, 950)},
                                                {QStringLiteral(":/images/P3"), QSize(800, 800)},
                                                {QStringLiteral(":/images/P4"), QSize(1920, 1200)},
                                                {QStringLiteral(":/images/P5"), QSize(1920, 1200)},
                                                {QStringLiteral(":/images/P6"), QSize(500, 750)}};
    return sizes.value(path);
}

// Delivers a wheel turn straight to the widget at its centre. Only the angle delta is set: the
// pixel delta is empty and the event is not inverted. By the rows below, (0, 120) is one notch
// away from the user and (0, -120) is one notch towards them.
void sendWheel(QWidget *target, const QPoint &angle)
{
    // The centre is worked out in the widget's own coordinates, and the global position is mapped
    // from the same point. That way a handler reading either position sees the same place.
    const QPointF pos(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// A move with no button held, as a hover, sent straight to the widget so no real pointer is
// needed. canvases() uses it to make a preview draw its hint box at (5, 5).
void sendMove(QWidget *target, const QPoint &pos)
{
    QMouseEvent event(QEvent::MouseMove, pos, target->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Renders the widget as it would appear on screen and converts it to RGB32. This gives one fixed
// pixel format for the pixel-by-pixel comparisons in canvases() and layout().
QImage shot(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What a canvas looks like on the black window with the given frame colour (none when
// invalid) and no hint: its fitted picture centred, then the four border lines.
QImage expectedCanvas(ImageWidget *canvas, const QColor &frame)
{
    // The background starts as solid black at the canvas size, matching the black window palette
    // checked in window().
    QImage image = Fixtures::solid(canvas->size(), Qt::black);
    QPainter painter(&image);
    const QPixmap fitted = canvas->scaledPixmap();
    // The picture is the canvas's own scaledPixmap, placed at the offset Geometry::fitOffset
    // gives. The comparison therefore checks where the picture sits and what surrounds it, not how
    // it was scaled.
    painter.drawPixmap(Geometry::fitOffset(canvas->size(), fitted.size()), fitted);
    if (frame.isValid()) {
        // The top and left lines run from the origin to w and h, one pixel past the edge, and are
        // clipped. The bottom and right lines use w - 1 and h - 1 so they land on the last row and
        // column. For a 48 by 48 preview, the right line is drawn at x = 47. Each corner is
        // covered by two lines, so a translucent frame is blended there twice. The expected image
        // only matches if the canvas draws these four lines the same way.
        const int w = image.width();
        const int h = image.height();
        painter.setPen(QPen(frame));
        painter.drawLine(0, 0, w, 0);
        painter.drawLine(0, 0, 0, h);
        painter.drawLine(w - 1, h - 1, 0, h - 1);
        painter.drawLine(w - 1, h - 1, w - 1, 0);
    }
    return image;
}
} // namespace

// Qt Test runs each private slot as a test. initTestCase runs once before all others, and every
// function with a matching _data slot runs once per data row. cleanup runs after each test
// function, data rows included.
class TestWdtMain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void window();
    void canvases_data();
    void canvases();
    void layout();
    void samplePath_data();
    void samplePath();
    void startUp();
    void samples_data();
    void samples();
    void open_data();
    void open();
    void openFailure_data();
    void openFailure();
    void largeInBackground();
    void refusedPhoto_data();
    void refusedPhoto();
    void folderList();
    void stepping_data();
    void stepping();
    void keysAndWheel_data();
    void keysAndWheel();
    void singleImage_data();
    void singleImage();
    void shiftKey();
    void dragEnter_data();
    void dragEnter();
    void drop_data();
    void drop();
    void openDialog_data();
    void openDialog();

private:
    // Joins a relative path onto the temporary root that holds every fixture written by
    // initTestCase.
    QString at(const QString &relative) const { return root.filePath(relative); }
    // The list imageFiles() must return for the photos folder: the three pictures in name order
    // with case ignored (A, b, C). The paths are joined with a plain "/", so they only match if
    // the window builds its paths the same way.
    QStringList photos(const QString &folder) const;

    // Created when the test object is constructed and removed together with everything inside it
    // when the object goes away.
    QTemporaryDir root;
    // The working directory at start, restored by cleanup(). open, stepping and openDialog all
    // change it, and relative paths in later tests would otherwise resolve elsewhere.
    QString startDir;
};

QStringList TestWdtMain::photos(const QString &folder) const
{
    return {folder + QStringLiteral("/A.jpg"), folder + QStringLiteral("/b.PNG"),
            folder + QStringLiteral("/C.gif")};
}

void TestWdtMain::initTestCase()
{
    // The open dialog remembers its folder; keep that away from the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    // Taken before any test has moved the working directory.
    startDir = QDir::currentPath();
    QVERIFY(root.isValid());
    QDir dir(root.path());
    // "photos/x.png" is a folder named like a picture. It must be left out of the folder list, and
    // openFailure and drop use it as a path that cannot be opened as a picture.
    for (const char *folder : {"photos", "photos/x.png", "single", "shapes", "dialog"})
        QVERIFY(dir.mkpath(QLatin1String(folder)));
    QVERIFY(Fixtures::writeImage(at(QStringLiteral("photos/A.jpg")),
                                 Fixtures::solid(QSize(30, 20), Qt::red), "jpeg"));
    QVERIFY(Fixtures::writeImage(at(QStringLiteral("photos/b.PNG")),
                                 Fixtures::solid(QSize(40, 20), Qt::green), "png"));
    // folderList expects this GIF to report a size of 1 by 1.
    QVERIFY(Fixtures::writeTinyGif(at(QStringLiteral("photos/C.gif"))));
    QVERIFY(Fixtures::writeFile(at(QStringLiteral("photos/notes.txt")), "not a picture\n"));
    // A named pipe with a picture name. Opening it for reading can wait until a writer appears,
    // which is why openFailure surrounds the open with a PipeGuard.
    QVERIFY(Fixtures::makeFifo(at(QStringLiteral("photos/pipe.png"))));
    QVERIFY(Fixtures::writeImage(at(QStringLiteral("single/only.png")),
                                 Fixtures::solid(QSize(24, 24), Qt::blue), "png"));
    // open_data expects this photo at its upright size of 32 by 64.
    QVERIFY(Fixtures::writeExifRotatedJpeg(at(QStringLiteral("shapes/rotated.jpg"))));
    // A name carrying "@2x". open_data expects the picture at its full 40 by 20, not at a size
    // reduced by the suffix.
    QVERIFY(Fixtures::writeImage(at(QStringLiteral("shapes/avatar@2x.png")),
                                 Fixtures::solid(QSize(40, 20), Qt::green), "png"));
    // All black like the window, so in canvases() the picture itself adds nothing visible. What
    // the screenshot comparison mostly checks is the border and that no hint box is drawn.
    QVERIFY(Fixtures::writeImage(at(QStringLiteral("shapes/black.png")),
                                 Fixtures::solid(QSize(10, 10), Qt::black), "png"));
    // The file openDialog types into the dialog; its 50 by 10 size confirms in the size label that
    // this file is the one that got opened.
    QVERIFY(Fixtures::writeImage(at(QStringLiteral("dialog/pick.png")),
                                 Fixtures::solid(QSize(50, 10), Qt::yellow), "png"));
}

void TestWdtMain::cleanup()
{
    // Runs after every test function and data row, so a changed working directory never leaks into
    // the next test.
    QDir::setCurrent(startDir);
}

void TestWdtMain::window()
{
    WdtMain window;
    QVERIFY(window.acceptDrops());
    QVERIFY(!window.windowIcon().pixmap(32, 32).isNull());
    // The window is black in all three colour groups, so it looks the same when inactive or
    // disabled.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(window.palette().color(group, QPalette::Window), QColor(0, 0, 0, 255));

    // Ten canvases and the size label, all children of the window itself.
    QStringList names;
    // Direct children only: the canvases must sit right in the window, not inside container
    // widgets. Sorting fixes the order so the list can be compared.
    const auto children = window.findChildren<ImageWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (const ImageWidget *child : children)
        names << child->objectName();
    names.sort();
    QCOMPARE(names,
             QStringList({"img128", "img48", "img56", "img73", "imgDonate", "imgFree", "imgHelp",
                          "imgMain", "imgSettings", "imgWebsite"}));
    QLabel *label = sizeLabel(window);
    QVERIFY(label);
    QCOMPARE(label->parentWidget(), &window);
    // The label must not paint a background of its own, so the black window shows through behind
    // its text.
    QVERIFY(!label->autoFillBackground());
}

void TestWdtMain::canvases_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QColor>("frame");
    QTest::addColumn<bool>("hint");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("drops");

    // faint is the frame of imgMain and imgFree, half is the frame of the square previews, and the
    // invalid none means no border at all in expectedCanvas.
    const QColor faint(255, 255, 255, 20);
    const QColor half(255, 255, 255, 127);
    const QColor none;
    QTest::newRow("imgMain") << "imgMain" << QString() << QSize(560, 560) << false << faint << false
                             << QString() << true;
    QTest::newRow("imgFree") << "imgFree"
                             << "free" << QSize(160, 160) << true << faint << false << QString()
                             << false;
    // Each square preview is named after its side, has that side as its fixed minimum size, a
    // translucent frame, and the hint turned on.
    for (const int side : {48, 56, 73, 128}) {
        const QString name = QStringLiteral("img%1").arg(side);
        QTest::newRow(qPrintable(name)) << name << QString() << QSize(side, side) << true << half
                                        << true << QString() << false;
    }
    // The website button's tool tip embeds WebLinks::host(). Because of that, it is the only
    // button whose tool tip differs from its tag.
    QTest::newRow("imgWebsite") << "imgWebsite"
                                << "website" << QSize(20, 20) << true << none << false
                                << QStringLiteral("goto %1 , more simple and practic applications")
                                           .arg(WebLinks::host())
                                << false;
    // The other three buttons use their tag as the tool tip.
    const std::pair<const char *, const char *> buttons[]
            = {{"imgDonate", "donate"}, {"imgSettings", "settings"}, {"imgHelp", "help"}};
    for (const auto &[name, tag] : buttons)
        QTest::newRow(name) << name << tag << QSize(20, 20) << true << none << false
                            << QString::fromLatin1(tag) << false;
}

void TestWdtMain::canvases()
{
    QFETCH(QString, name);
    QFETCH(QString, tag);
    QFETCH(QSize, minimum);
    QFETCH(bool, fixed);
    QFETCH(QColor, frame);
    QFETCH(bool, hint);
    QFETCH(QString, toolTip);
    QFETCH(bool, drops);

    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Every canvas gets a known, small, all-black picture. That keeps the expected screenshot
    // independent of which start-up sample the clock picked.
    window.openImage(at(QStringLiteral("shapes/black.png")));
    ImageWidget *widget = canvas(window, name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), &window);

    QCOMPARE(widget->windowTitle(), tag);
    QCOMPARE(widget->minimumSize(), minimum);
    // Canvases of fixed size must be Fixed in both directions; the others, here only imgMain, must
    // be Preferred.
    const QSizePolicy::Policy policy = fixed ? QSizePolicy::Fixed : QSizePolicy::Preferred;
    QCOMPARE(widget->sizePolicy().horizontalPolicy(), policy);
    QCOMPARE(widget->sizePolicy().verticalPolicy(), policy);
    QVERIFY(widget->smoothTransformation());
    QCOMPARE(widget->isHintEnabled(), hint);
    QCOMPARE(widget->toolTip(), toolTip);
    // A canvas counts as a button exactly when it has a tool tip. A button sets its own
    // pointing-hand cursor (so WA_SetCursor is on); every other canvas sets none and falls back to
    // the arrow.
    const bool button = !toolTip.isEmpty();
    QCOMPARE(widget->testAttribute(Qt::WA_SetCursor), button);
    QCOMPARE(widget->cursor().shape(), button ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QCOMPARE(widget->acceptDrops(), drops);
    QVERIFY(!widget->pixmap().isNull());

    // The canvas as painted: its picture on black and its border, no hint yet.
    const QImage before = shot(widget);
    QCOMPARE(before, expectedCanvas(widget, frame));

    // A hint box shows at the pointer only on the avatar previews, in their green.
    sendMove(widget, QPoint(5, 5));
    const QImage after = shot(widget);
    // Counts the pixels the hover changed, and requires each changed pixel to be mostly green. The
    // hint must change at least one pixel on the previews and none on the other canvases.
    int changed = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) == before.pixel(x, y))
                continue;
            ++changed;
            const QColor color = after.pixelColor(x, y);
            QVERIFY2(color.green() > color.red() && color.green() > color.blue(),
                     qPrintable(color.name()));
        }
    }
    QCOMPARE(changed > 0, hint);
}

void TestWdtMain::layout()
{
    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ImageWidget *main = canvas(window, QStringLiteral("imgMain"));
    ImageWidget *free = canvas(window, QStringLiteral("imgFree"));
    QLabel *label = sizeLabel(window);
    // Gives a child's rectangle in window coordinates, so canvases with different
    // parents-in-layout can still be compared with each other.
    const auto rect = [&window](QWidget *widget) {
        return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    };

    // A QVERIFY or QCOMPARE inside the lambda only returns from the lambda. That is why each call
    // is followed by a currentTestFailed() check that stops the test.
    const auto check = [&]() {
        QVERIFY(main->width() >= 560 && main->height() >= 560);
        // The preview column: right of the main canvas, each preview at its own size,
        // top to bottom, centred on one vertical line.
        const QRect mainRect = rect(main);
        const int centre = rect(free).center().x();
        QCOMPARE(free->size(), QSize(160, 160));
        // The free canvas must keep a gap of at least 20 pixels to the right of the main canvas.
        QVERIFY(rect(free).left() >= mainRect.right() + 20);
        QVERIFY(rect(label).top() > rect(free).bottom());
        // The label is centred under the free canvas. One pixel of slack allows for rounding when
        // the two widths differ by an odd number.
        QVERIFY(qAbs(rect(label).center().x() - centre) <= 1);
        // The previews must come below the label in the order 48, 56, 73, 128, each starting below
        // the bottom of the one before it.
        int top = rect(label).bottom();
        for (const int side : {48, 56, 73, 128}) {
            ImageWidget *preview = canvas(window, QStringLiteral("img%1").arg(side));
            const QRect r = rect(preview);
            QCOMPARE(r.size(), QSize(side, side));
            QVERIFY2(qAbs(r.center().x() - centre) <= 1, qPrintable(preview->objectName()));
            QVERIFY(r.top() > top);
            top = r.bottom();
        }
        QVERIFY(top < window.height());
        // The buttons: a row of 20x20 pictures above the main canvas, at its right end.
        int left = mainRect.center().x();
        for (const char *name : {"imgWebsite", "imgDonate", "imgSettings", "imgHelp"}) {
            const QRect r = rect(canvas(window, QLatin1String(name)));
            QCOMPARE(r.size(), QSize(20, 20));
            QVERIFY2(r.left() > left, name);
            QVERIFY(r.bottom() < mainRect.top());
            left = r.right();
        }
        QVERIFY(left <= mainRect.right());
        // Black between the canvases.
        const QImage image = shot(&window);
        // Sample points 10 pixels right of the main canvas at mid height, and 10 pixels above it
        // near its left edge, must show the black background.
        QCOMPARE(image.pixelColor(mainRect.right() + 10, mainRect.center().y()), QColor(Qt::black));
        QCOMPARE(image.pixelColor(mainRect.left() + 10, mainRect.top() - 10), QColor(Qt::black));
    };

    check();
    if (QTest::currentTestFailed())
        return;
    // 560 for the main canvas, plus the 20-pixel gap, plus the 160-pixel free canvas, gives a
    // minimum width of at least 740.
    QVERIFY(window.minimumWidth() >= 560 + 20 + 160);
    QVERIFY(window.minimumHeight() >= 560);

    // A 10 by 10 request is clamped to the minimum size. QTRY waits because the window system may
    // apply the resize later.
    window.resize(10, 10);
    QTRY_COMPARE_WITH_TIMEOUT(window.size(), window.minimumSize(), conditionDeadline);
    // Forces the layout to place its children right away, so check() reads the new geometry rather
    // than the old one.
    window.layout()->activate();
    check();
    if (QTest::currentTestFailed())
        return;

    // 600 pixels wider and 300 pixels taller than the minimum.
    window.resize(window.minimumWidth() + 600, window.minimumHeight() + 300);
    QTRY_COMPARE_WITH_TIMEOUT(window.width(), window.minimumWidth() + 600, conditionDeadline);
    window.layout()->activate();
    check();
    if (QTest::currentTestFailed())
        return;
    // The main column takes the new width almost alone and the new height.
    QVERIFY(main->width() >= 560 + 590);
    QVERIFY(main->height() >= 560 + 300);
}

void TestWdtMain::samplePath_data()
{
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("path");
    // The rows fit a cycle of six on the second: 0 and 6 give P1, and 5 and 59 give P6, since 59 =
    // 9 * 6 + 5.
    QTest::newRow("0") << 0 << QStringLiteral(":/images/P1");
    QTest::newRow("5") << 5 << QStringLiteral(":/images/P6");
    QTest::newRow("6") << 6 << QStringLiteral(":/images/P1");
    QTest::newRow("59") << 59 << QStringLiteral(":/images/P6");
}

void TestWdtMain::samplePath()
{
    QFETCH(int, second);
    QFETCH(QString, path);
    QCOMPARE(WdtMain::samplePath(second), path);
}

void TestWdtMain::startUp()
{
    WdtMain window;
    // The window opens a sample as soon as it is built, chosen by the clock. The test accepts any
    // of P1 to P6 and checks the title, label and picture size against whichever one came up.
    const QString sample = window.currentFileName();
    QVERIFY2(QRegularExpression(QStringLiteral("^:/images/P[1-6]$")).match(sample).hasMatch(),
             qPrintable(sample));
    QCOMPARE(window.windowTitle(), titlePrefix + sample);
    QCOMPARE(sizeLabel(window)->text(), sizeText(sampleSize(sample)));
    QCOMPARE(canvas(window, QStringLiteral("imgMain"))->pixmap().size(), sampleSize(sample));
    // A resource path gives no folder list, so stepping keys and wheel turns must leave the sample
    // and the title unchanged.
    QVERIFY(window.imageFiles().isEmpty());

    // Nothing to step through in the resource folder.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Space, Qt::Key_Down})
        QTest::keyClick(&window, key);
    sendWheel(&window, QPoint(0, 120));
    sendWheel(&window, QPoint(0, -120));
    QCOMPARE(window.currentFileName(), sample);
    QCOMPARE(window.windowTitle(), titlePrefix + sample);
}

void TestWdtMain::samples_data()
{
    QTest::addColumn<QString>("path");
    for (int n = 1; n <= 6; ++n)
        QTest::newRow(qPrintable(QStringLiteral("P%1").arg(n)))
                << QStringLiteral(":/images/P%1").arg(n);
}

void TestWdtMain::samples()
{
    QFETCH(QString, path);
    WdtMain window;
    // A real file is opened first, so the sample is tested as a switch away from a file and not
    // only as the start-up state.
    window.openImage(at(QStringLiteral("single/only.png")));
    window.openImage(path);
    QCOMPARE(window.windowTitle(), titlePrefix + path);
    QCOMPARE(sizeLabel(window)->text(), sizeText(sampleSize(path)));
}

void TestWdtMain::open_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("picture") << at(QStringLiteral("photos/b.PNG")) << QSize(40, 20);
    QTest::newRow("EXIF-rotated photo: upright size")
            << at(QStringLiteral("shapes/rotated.jpg")) << QSize(32, 64);
    QTest::newRow("@2x in the name: full size")
            << at(QStringLiteral("shapes/avatar@2x.png")) << QSize(40, 20);
    // This row resolves against the working directory that open() sets to "photos". The title and
    // currentFileName must keep "b.PNG" exactly as written.
    QTest::newRow("relative path kept as written") << QStringLiteral("b.PNG") << QSize(40, 20);
    // The ".." must stay in the title as passed; the path is not cleaned up before being shown.
    QTest::newRow("path with ..") << at(QStringLiteral("shapes/../photos/b.PNG")) << QSize(40, 20);
}

void TestWdtMain::open()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    // Makes the relative row resolve to photos/b.PNG.
    QVERIFY(QDir::setCurrent(at(QStringLiteral("photos"))));

    WdtMain window;
    window.openImage(path);
    QCOMPARE(window.windowTitle(), titlePrefix + path);
    QCOMPARE(sizeLabel(window)->text(), sizeText(size));
    QCOMPARE(window.currentFileName(), path);
    const QPixmap picture = canvas(window, QStringLiteral("imgMain"))->pixmap();
    QCOMPARE(picture.size(), size);
    // Every preview gets the whole picture.
    for (const QString &name : previewNames)
        QCOMPARE(canvas(window, name)->pixmap().cacheKey(), picture.cacheKey());
}

// A picture over the on-the-spot size is decoded in the background: the title and the size
// label follow at once, the canvases show it once its reduced decode is there, and whoever asks
// for the picture after openImage(), nextImage() or previousImage() gets the whole new one.
// One whose decode fails leaves the window as it was.
void TestWdtMain::largeInBackground()
{
    const QSize size(2400, 1600);
    // The product is formed in qint64 so it cannot overflow. Here 2400 * 1600 = 3,840,000 must
    // exceed WdtMain::onTheSpotPixels, otherwise nothing would go to the background.
    QVERIFY(qint64(size.width()) * size.height() > WdtMain::onTheSpotPixels);
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("large")));
    QStringList paths;
    // Three JPEGs built from different seeds, so each one has a picture that can be told apart
    // from the others.
    for (int i = 0; i < 3; ++i) {
        paths << at(QStringLiteral("large/p%1.jpg").arg(i));
        QVERIFY(Fixtures::writeFile(paths.last(),
                                    Fixtures::encode(Fixtures::photo(size, i), "jpeg", 90)));
    }
    // "q-broken.png" sorts after p0 to p2, so stepping forward from p2 lands on it.
    const QString broken = at(QStringLiteral("large/q-broken.png"));
    const QByteArray png = Fixtures::encode(Fixtures::photo(size, 7), "png");
    // Every chunk in place, the pixel data garbled: only decoding finds it out.
    QByteArray garbled = png;
    // Inverts 64 bytes in the middle of the PNG data. The file still looks valid up front, and
    // only decoding it fails.
    for (qsizetype i = png.size() / 2; i < png.size() / 2 + 64; ++i)
        garbled[i] = char(~garbled.at(i));
    QVERIFY(Fixtures::writeFile(broken, garbled));
    // The reference picture: a full, direct decode of the file, converted to RGB32 for comparison.
    const auto whole = [](const QString &path) {
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    };

    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ImageWidget *imgMain = canvas(window, QStringLiteral("imgMain"));
    // The title, label and current name must be right the moment the call returns. The main pixmap
    // must already be the whole picture, shared with all the previews. After that, the test waits
    // for the canvas to actually show it.
    const auto check = [&](const QString &path) {
        QCOMPARE(window.windowTitle(), titlePrefix + path);
        QCOMPARE(sizeLabel(window)->text(), sizeText(size));
        QCOMPARE(window.currentFileName(), path);
        QCOMPARE(imgMain->pixmap().toImage().convertToFormat(QImage::Format_RGB32), whole(path));
        for (const QString &name : previewNames)
            QCOMPARE(canvas(window, name)->pixmap().cacheKey(), imgMain->pixmap().cacheKey());
        QTRY_VERIFY_WITH_TIMEOUT(imgMain->showsCurrentPicture(), conditionDeadline);
    };

    window.openImage(paths.at(0));
    check(paths.at(0));
    window.nextImage();
    check(paths.at(1));
    window.previousImage();
    check(paths.at(0));
    // Steps faster than the decodes: the title follows each, and they end on a file whose
    // header is whole and whose data is not. The window goes back to the picture it showed.
    window.nextImage();
    QCOMPARE(window.windowTitle(), titlePrefix + paths.at(1));
    // p1, then p2, then the broken file.
    window.nextImage();
    window.nextImage();
    QCOMPARE(window.windowTitle(), titlePrefix + broken);
    QCOMPARE(window.currentFileName(), broken);
    // Right after these steps, the main canvas still holds p0's whole picture; neither p1 nor p2
    // was ever put on show. Once the broken decode fails, the title returns to p0. currentFileName
    // stays on the broken file, so stepping goes on from there.
    QCOMPARE(imgMain->pixmap().toImage().convertToFormat(QImage::Format_RGB32), whole(paths.at(0)));
    QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), titlePrefix + paths.at(0), conditionDeadline);
    QCOMPARE(sizeLabel(window)->text(), sizeText(size));
    QCOMPARE(window.currentFileName(), broken);
}

void TestWdtMain::openFailure_data()
{
    QTest::addColumn<QString>("name");
    // Each name sits under photos/, where the files were laid out in initTestCase.
    QTest::newRow("missing file") << QStringLiteral("gone.png");
    QTest::newRow("named pipe") << QStringLiteral("pipe.png");
    QTest::newRow("folder") << QStringLiteral("x.png");
    QTest::newRow("not a picture") << QStringLiteral("notes.txt");
}

void TestWdtMain::openFailure()
{
    QFETCH(QString, name);
    const QString path = at(QStringLiteral("photos/") + name);

    WdtMain window;
    // A known good state is set up first. Its title, label and the six canvases' pixmap keys must
    // all survive the failed open.
    window.openImage(at(QStringLiteral("single/only.png")));
    const QString title = window.windowTitle();
    const QString label = sizeLabel(window)->text();
    QHash<QString, qint64> pictures;
    for (const QString &canvasName : previewNames + QStringList {QStringLiteral("imgMain")})
        pictures.insert(canvasName, canvas(window, canvasName)->pixmap().cacheKey());

    // Silent: a message box that shows up is noted and closed, so that it cannot hang the test.
    QString box;
    // The timer only fires while an event loop runs during openImage, which is what a modal
    // dialog's exec would provide. The box it finds is recorded so the failure can name it.
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&box]() {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            box = modal->metaObject()->className();
            modal->close();
        }
    });
    watch.start(10);
    // Exactly one warning whose text contains the path is expected. The path is escaped because
    // temporary paths can hold characters that are special in a regular expression.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(path)));
    Fixtures::PipeGuard guard(at(QStringLiteral("photos/pipe.png")));
    window.openImage(path);
    // The message ties a false result from release() to openImage having blocked on the pipe.
    QVERIFY2(guard.release(), "openImage blocked on the file");
    QVERIFY2(box.isEmpty(), qPrintable(box));

    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(sizeLabel(window)->text(), label);
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
        QVERIFY2(canvas(window, it.key())->pixmap().cacheKey() == it.value(), qPrintable(it.key()));
    // Even though nothing new is shown, the failed path becomes the current name, and the folder
    // list is rebuilt from its folder, which is photos in every row.
    QCOMPARE(window.currentFileName(), path);
    QCOMPARE(window.imageFiles(), photos(at(QStringLiteral("photos"))));
}

void TestWdtMain::refusedPhoto_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("askAtOnce");
    QTest::addColumn<bool>("wholeFirst");
    // The base JPEG is 2400 by 1600. Cutting it in half keeps its header intact, so only the
    // background decode fails. The 20000 by 15000 flat JPEG is 300,000,000 pixels.
    const QByteArray whole = Fixtures::encode(Fixtures::photo(QSize(2400, 1600), 3), "jpeg", 90);
    // A valid header and half the file: only decoding it in the background finds it out.
    const QByteArray cut = whole.left(whole.size() / 2);
    // Fine reduced, over the allocation limit whole.
    const QByteArray huge = Fixtures::flatJpeg(QSize(20000, 15000));
    // askAtOnce asks for drag data straight after the step, without first waiting for the title to
    // come back. wholeFirst decides whether the good photo is small enough to be whole already
    // when the step comes.
    QTest::newRow("cut photo, named after the failure") << cut << false << true;
    QTest::newRow("cut photo, named at once") << cut << true << true;
    QTest::newRow("whole picture too large, named after the failure") << huge << false << true;
    QTest::newRow("whole picture too large, named at once") << huge << true << true;
    // Stepped on while the photo on show is still being decoded whole.
    QTest::newRow("cut photo, before the one on show is whole") << cut << false << false;
    QTest::newRow("cut photo, named at once, before the one on show is whole")
            << cut << true << false;
}

// A photo that is refused leaves everything named after the photo as it was: the title, and the
// names of saves and drags, which follow the photo whose picture they write.
void TestWdtMain::refusedPhoto()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, askAtOnce);
    QFETCH(bool, wholeFirst);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString good = folder.filePath(QStringLiteral("1.jpg"));
    const QString refused = folder.filePath(QStringLiteral("2.jpg"));
    // Large enough that its whole decode is still under way when the step comes.
    const QSize goodSize = wholeFirst ? QSize(2400, 1600) : QSize(6000, 4000);
    QVERIFY(Fixtures::writeFile(good, Fixtures::encode(Fixtures::photo(goodSize, 1), "jpeg", 90)));
    QVERIFY(Fixtures::writeFile(refused, content));

    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ImageWidget *imgMain = canvas(window, QStringLiteral("imgMain"));
    window.openImage(good);
    QImage picture;
    // With the small photo, the whole picture can be read at once. With the large one, the test
    // waits for the reduced picture to be on show and takes the expected picture from a direct
    // read of the file instead.
    if (wholeFirst) {
        picture = imgMain->pixmap().toImage();
    } else {
        // Its reduced picture on show, and then the step.
        QTRY_VERIFY_WITH_TIMEOUT(imgMain->showsCurrentPicture(), conditionDeadline);
        picture = ImageFile::read(good).convertToFormat(QImage::Format_RGB32);
    }
    QTRY_COMPARE(window.shownFileName(), good);
    const QString title = window.windowTitle();
    const QString label = sizeLabel(window)->text();

    // Exactly one warning naming the refused file is expected.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(refused)));
    window.nextImage();
    QCOMPARE(window.currentFileName(), refused);
    if (!askAtOnce)
        QTRY_COMPARE(window.windowTitle(), title);
    ImageWidget *img48 = canvas(window, QStringLiteral("img48"));
    const std::unique_ptr<QMimeData> data(window.dragData(img48));
    // The drag file name is the shown photo's base name plus the preview side: "1.jpg" becomes
    // "1-48.png". This proves the name comes from the good photo, not from "2.jpg".
    QCOMPARE(QFileInfo(data->urls().value(0).toLocalFile()).fileName(), QStringLiteral("1-48.png"));
    QCOMPARE(window.shownFileName(), good);
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(sizeLabel(window)->text(), label);
    QCOMPARE(imgMain->pixmap().toImage(), picture);
    // What the drag carries is the photo it is named after.
    QCOMPARE(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32),
             img48->scaledPixmap().toImage().convertToFormat(QImage::Format_RGB32));
    // The photo on show can be saved: its whole picture is there, or comes.
    QTRY_VERIFY_WITH_TIMEOUT(!imgMain->pixmap().isNull(), conditionDeadline);
    QCOMPARE(imgMain->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             picture.convertToFormat(QImage::Format_RGB32));
    // Stepping goes on from the refused photo.
    QCOMPARE(window.currentFileName(), refused);
}

// Name order ignoring case; the text file, the folder named like a picture and the named
// pipe are left out.
void TestWdtMain::folderList()
{
    WdtMain window;
    const QString folder = at(QStringLiteral("photos"));
    window.openImage(folder + QStringLiteral("/C.gif"));
    QCOMPARE(window.imageFiles(), photos(folder));
    // The size label reports the opened GIF's 1 by 1.
    QCOMPARE(sizeLabel(window)->text(), sizeText(QSize(1, 1)));
}

void TestWdtMain::stepping_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("end");
    const QString folder = at(QStringLiteral("photos"));
    const QString a = folder + QStringLiteral("/A.jpg");
    const QString b = folder + QStringLiteral("/b.PNG");
    const QString c = folder + QStringLiteral("/C.gif");
    // Each row names a start path, a run of 'n' (next) and 'p' (previous) steps, and the current
    // name expected at the end, with the list being A.jpg, b.PNG, C.gif.
    QTest::newRow("next") << a << "n" << b;
    QTest::newRow("next wraps from the last") << c << "n" << a;
    QTest::newRow("previous") << b << "p" << a;
    QTest::newRow("previous wraps from the first") << a << "p" << c;
    QTest::newRow("round trip") << b << "nnnppp" << b;
    // A current file that is not in the list counts as position 0. So next goes to index 1
    // (b.PNG), and previous wraps from 0 to index 2 (C.gif).
    QTest::newRow("absent current: next opens the second")
            << folder + QStringLiteral("/gone.png") << "n" << b;
    QTest::newRow("absent current: previous opens the last")
            << folder + QStringLiteral("/gone.png") << "p" << c;
    // The match is case-sensitive: "B.png" is not "b.PNG", so it counts as position 0 and next
    // again lands on b.PNG.
    QTest::newRow("other letter case counts as absent")
            << folder + QStringLiteral("/B.png") << "n" << b;
    // "b.PNG" is listed as "./b.PNG": position 0, then stepping goes on from the list entry.
    QTest::newRow("relative path: previous opens the last")
            << QStringLiteral("b.PNG") << "p" << QStringLiteral("./C.gif");
    // "C.gif" does not match "./C.gif", so it starts at position 0. The first next gives ./b.PNG
    // and the second gives ./C.gif.
    QTest::newRow("relative path: next, next")
            << QStringLiteral("C.gif") << "nn" << QStringLiteral("./C.gif");
}

void TestWdtMain::stepping()
{
    QFETCH(QString, start);
    QFETCH(QString, steps);
    QFETCH(QString, end);
    QVERIFY(QDir::setCurrent(at(QStringLiteral("photos"))));

    WdtMain window;
    // A start path that is not a file produces one warning naming it.
    if (!QFileInfo(start).isFile())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(start)));
    window.openImage(start);
    for (const QChar step : steps) {
        if (step == QLatin1Char('n'))
            window.nextImage();
        else
            window.previousImage();
    }
    QCOMPARE(window.currentFileName(), end);
    QCOMPARE(window.windowTitle(), titlePrefix + end);
}

void TestWdtMain::keysAndWheel_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("wheel");
    QTest::addColumn<QString>("end");
    // Starting from b.PNG, the middle entry: Left and Up go back to A.jpg, while Right, Down and
    // Space go forward to C.gif. A key of 0 means the row turns the wheel instead.
    QTest::newRow("Left") << int(Qt::Key_Left) << QPoint() << "A.jpg";
    QTest::newRow("Up") << int(Qt::Key_Up) << QPoint() << "A.jpg";
    QTest::newRow("Right") << int(Qt::Key_Right) << QPoint() << "C.gif";
    QTest::newRow("Down") << int(Qt::Key_Down) << QPoint() << "C.gif";
    QTest::newRow("Space") << int(Qt::Key_Space) << QPoint() << "C.gif";
    QTest::newRow("other key") << int(Qt::Key_Return) << QPoint() << "b.PNG";
    // Turning the wheel away, or to the right, goes forward, and the opposite directions go back.
    // Two notches (240) still make one step, and a zero turn does nothing.
    QTest::newRow("wheel away") << 0 << QPoint(0, 120) << "C.gif";
    QTest::newRow("wheel towards") << 0 << QPoint(0, -120) << "A.jpg";
    QTest::newRow("a long turn is one step") << 0 << QPoint(0, 240) << "C.gif";
    QTest::newRow("horizontal wheel right") << 0 << QPoint(120, 0) << "C.gif";
    QTest::newRow("horizontal wheel left") << 0 << QPoint(-120, 0) << "A.jpg";
    QTest::newRow("no turn") << 0 << QPoint(0, 0) << "b.PNG";
}

// Qt passes a wheel event sent by a test to no parent, so it goes to the window itself; the
// real-window test turns the wheel over the main canvas.
void TestWdtMain::keysAndWheel()
{
    QFETCH(int, key);
    QFETCH(QPoint, wheel);
    QFETCH(QString, end);
    const QString folder = at(QStringLiteral("photos"));

    WdtMain window;
    window.openImage(folder + QStringLiteral("/b.PNG"));
    if (key)
        QTest::keyClick(&window, Qt::Key(key));
    else
        sendWheel(&window, wheel);
    // The expected path is built with the same folder-plus-slash form as the path that was opened.
    QCOMPARE(window.currentFileName(), folder + QLatin1Char('/') + end);
}

void TestWdtMain::singleImage_data()
{
    QTest::addColumn<QString>("current");
    QTest::newRow("current is the image") << at(QStringLiteral("single/only.png"));
    QTest::newRow("current is not listed") << at(QStringLiteral("single/gone.png"));
}

void TestWdtMain::singleImage()
{
    QFETCH(QString, current);
    WdtMain window;
    // only.png is opened first, so the list is the single folder with just one picture. The second
    // open is either that same file or an absent name in the same folder.
    window.openImage(at(QStringLiteral("single/only.png")));
    if (!QFileInfo(current).isFile())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(current)));
    window.openImage(current);
    QCOMPARE(window.imageFiles(), QStringList {at(QStringLiteral("single/only.png"))});
    const QString title = window.windowTitle();

    // With a single picture listed, no key, wheel turn or step moves away. This holds even when
    // the current name is the absent file.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Space, Qt::Key_Up})
        QTest::keyClick(&window, key);
    sendWheel(&window, QPoint(0, 120));
    sendWheel(&window, QPoint(0, -120));
    window.nextImage();
    window.previousImage();
    QCOMPARE(window.currentFileName(), current);
    QCOMPARE(window.windowTitle(), title);
}

void TestWdtMain::shiftKey()
{
    WdtMain window;
    QSignalSpy spy(&window, &WdtMain::sigKeyShift);
    // Each press of Shift, auto-repeats included, must emit sigKeyShift(true), and its release
    // must emit false. Other keys, Control among them, emit nothing, which makes the expected list
    // true, true, true, false.
    QTest::keyPress(&window, Qt::Key_Shift);
    // Auto-repeated presses count like the first one.
    for (int i = 0; i < 2; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, QString(), true);
        QApplication::sendEvent(&window, &repeat);
    }
    QTest::keyClick(&window, Qt::Key_A);
    QTest::keyRelease(&window, Qt::Key_Shift);
    QTest::keyClick(&window, Qt::Key_Control);

    QList<bool> states;
    for (const QList<QVariant> &arguments : std::as_const(spy))
        states << arguments.at(0).toBool();
    QCOMPARE(states, (QList<bool> {true, true, true, false}));
}

void TestWdtMain::dragEnter_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("accepted");
    const QList<QUrl> file {QUrl::fromLocalFile(at(QStringLiteral("photos/A.jpg")))};
    // Any drag carrying URLs is accepted, whether local or web, over the window or any canvas.
    // Plain text without URLs is refused.
    QTest::newRow("file over the window") << file << "" << true;
    QTest::newRow("file over the main canvas") << file << "imgMain" << true;
    QTest::newRow("file over a preview") << file << "img73" << true;
    QTest::newRow("file over a button") << file << "imgHelp" << true;
    QTest::newRow("web link") << QList<QUrl> {QUrl(QStringLiteral("https://example.com/a.png"))}
                              << "imgMain" << true;
    QTest::newRow("plain text") << QList<QUrl>() << "imgMain" << false;
}

void TestWdtMain::dragEnter()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, target);
    QFETCH(bool, accepted);

    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // An empty target means the event goes to the window itself.
    QWidget *receiver = target.isEmpty() ? static_cast<QWidget *>(&window) : canvas(window, target);
    QMimeData data;
    if (urls.isEmpty())
        data.setText(QStringLiteral("A.jpg"));
    else
        data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(receiver, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    // An accepted enter must keep the proposed action as its drop action.
    if (accepted)
        QCOMPARE(enter.dropAction(), enter.proposedAction());
}

void TestWdtMain::drop_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("listed");
    const QString folder = at(QStringLiteral("photos"));
    const QString only = at(QStringLiteral("single/only.png"));
    // Of three dropped files, only the first one given (b.PNG) opens, and the list becomes its
    // folder.
    QTest::newRow("three files open the first")
            << QList<QUrl> {QUrl::fromLocalFile(folder + QStringLiteral("/b.PNG")),
                            QUrl::fromLocalFile(folder + QStringLiteral("/A.jpg")),
                            QUrl::fromLocalFile(folder + QStringLiteral("/C.gif"))}
            << folder + QStringLiteral("/b.PNG") << true << photos(folder);
    // A dropped folder named like a picture becomes the current name and has its parent listed,
    // but the title and picture stay as they were.
    QTest::newRow("folder: picture kept, parent listed")
            << QList<QUrl> {QUrl::fromLocalFile(folder + QStringLiteral("/x.png"))}
            << folder + QStringLiteral("/x.png") << false << photos(folder);
    // A web link changes nothing: only.png stays current and remains the only entry in the list.
    QTest::newRow("web link does nothing")
            << QList<QUrl> {QUrl(QStringLiteral("https://example.com/b.png"))} << only << false
            << QStringList {only};
}

void TestWdtMain::drop()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, current);
    QFETCH(bool, opens);
    QFETCH(QStringList, listed);

    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openImage(at(QStringLiteral("single/only.png")));
    const QString title = window.windowTitle();
    const qint64 picture = canvas(window, QStringLiteral("imgMain"))->pixmap().cacheKey();

    // Dropped on the main canvas, handled by the window.
    ImageWidget *main = canvas(window, QStringLiteral("imgMain"));
    QMimeData data;
    data.setUrls(urls);
    // The drop follows an accepted enter, as a real drag would.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &enter);
    QVERIFY(enter.isAccepted());
    // The folder row produces one warning naming the path that could not be opened.
    if (!QFileInfo(current).isFile())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(current)));
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &drop);

    QCOMPARE(window.currentFileName(), current);
    QCOMPARE(window.windowTitle(), opens ? titlePrefix + current : title);
    // The main pixmap's key changes exactly when a new picture opens.
    QCOMPARE(main->pixmap().cacheKey() != picture, opens);
    QCOMPARE(window.imageFiles(), listed);
}

void TestWdtMain::openDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("file chosen") << true;
    QTest::newRow("cancelled") << false;
}

void TestWdtMain::openDialog()
{
    QFETCH(bool, accept);
    const QString folder = at(QStringLiteral("dialog"));
    const QString chosen = folder + QStringLiteral("/pick.png");
    // The working directory is the dialog folder, so the test can tell that the dialog starts in
    // the shown photo's folder ("single") rather than in the working directory.
    QVERIFY(QDir::setCurrent(folder));

    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString only = at(QStringLiteral("single/only.png"));
    window.openImage(only);

    QString caption;
    QString directory;
    QString filter;
    QStringList preselected;
    // The answer records the dialog's caption, folder, filter and preselection. It then either
    // types the chosen path into the name field and accepts, or rejects.
    FileDialogAnswer answer([&](QFileDialog *dialog) {
        caption = dialog->windowTitle();
        directory = dialog->directory().absolutePath();
        filter = dialog->selectedNameFilter();
        preselected = dialog->selectedFiles();
        if (accept) {
            // selectFile() leaves the name field alone once it has the focus.
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(chosen);
            static_cast<QDialog *>(dialog)->accept();
        } else {
            dialog->reject();
        }
    });
    ImageWidget *main = canvas(window, QStringLiteral("imgMain"));
    // Double-clicking the main canvas is what opens the dialog.
    QTest::mouseDClick(main, Qt::LeftButton, Qt::NoModifier, main->rect().center());

    QCOMPARE(caption, QStringLiteral("open an image file"));
    // Starts in the folder of the photo on show, not the working directory, with no file name
    // filled in.
    QCOMPARE(QFileInfo(directory).canonicalFilePath(),
             QFileInfo(at(QStringLiteral("single"))).canonicalFilePath());
    QCOMPARE(filter, QStringLiteral("All Files(*.*)"));
    QCOMPARE(preselected, QStringList());
    // Accepting opens pick.png at 50 by 10; cancelling leaves only.png at 24 by 24.
    if (accept) {
        QCOMPARE(window.currentFileName(), chosen);
        QCOMPARE(window.windowTitle(), titlePrefix + chosen);
        QCOMPARE(sizeLabel(window)->text(), sizeText(QSize(50, 10)));
    } else {
        QCOMPARE(window.currentFileName(), only);
        QCOMPARE(window.windowTitle(), titlePrefix + only);
        QCOMPARE(sizeLabel(window)->text(), sizeText(QSize(24, 24)));
    }
}

// QTEST_MAIN builds the application object and runs the slots. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestWdtMain)
#include "tst_wdtmain.moc"
