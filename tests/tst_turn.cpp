// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "deadline.h"
#include "dialogdriver.h"
#include "fixtures.h"
#include "imagewidget.h"
#include "leftpools.h"
#include "phototurn.h"
#include "phototurner.h"
#include "wdtmain.h"
#include "windowprobe.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
const QStringList previewNames
        = {QStringLiteral("img48"), QStringLiteral("img56"), QStringLiteral("img73"),
           QStringLiteral("img128"), QStringLiteral("imgFree")};

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}
} // namespace

class TestTurn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keys_data();
    void keys();
    void selectionCleared();
    void openingStartsUpright();
    void turnWhileDecoding_data();
    void turnWhileDecoding();
    void closedWhileTurning();
    void failedOpenKeepsTurn();
    void previewMenu();
    void savesTurned();

private:
    QString at(const QString &name) const { return QDir(root.path()).filePath(name); }

    QTemporaryDir root;
};

void TestTurn::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("photos")));
    // As cameras and phones name them; a small one decoded on the spot and a large one decoded
    // in the background, both wider than high, every pixel telling where it came from.
    QVERIFY(Fixtures::writeImage(at(QStringLiteral("photos/IMG_0001.png")),
                                 Fixtures::photo(QSize(300, 200), 1), "png"));
    QVERIFY(Fixtures::writeFile(
            at(QStringLiteral("photos/IMG_0002.jpg")),
            Fixtures::encode(Fixtures::photo(QSize(2400, 1600), 2), "jpeg", 90)));
    // A PNG under a camera's name: the suffix is wrong, the content decides.
    QVERIFY(Fixtures::writeFile(at(QStringLiteral("photos/IMG_0003.JPG")),
                                Fixtures::encode(Fixtures::photo(QSize(200, 120), 3), "png")));
    QVERIFY(qint64(2400) * 1600 > WdtMain::onTheSpotPixels);
}

void TestTurn::keys_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("keys");
    for (const char *file : {"IMG_0001.png", "IMG_0002.jpg", "IMG_0003.JPG"}) {
        for (const char *keys : {"R", "L", "M", "RR", "RM", "MR", "RRRR", "MM"})
            QTest::addRow("%s %s", file, keys) << QString::fromLatin1(file) << keys;
    }
}

// Each key turns the photo on show; the canvases, the previews and the size follow.
void TestTurn::keys()
{
    QFETCH(QString, file);
    QFETCH(QString, keys);
    const QString path = at(QStringLiteral("photos/") + file);
    const QImage upright = rgb(QImage(path));
    QVERIFY(!upright.isNull());
    const PhotoTurn turn = turnOf(keys);
    const QImage expected = turn.apply(upright);

    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openImage(path);
    ImageWidget *imgMain = canvas(window, QStringLiteral("imgMain"));
    QCOMPARE(rgb(imgMain->pixmap().toImage()), upright);
    const QString title = window.windowTitle();

    press(window, keys);
    QCOMPARE(window.photoTurner()->turn(), turn);
    QCOMPARE(rgb(imgMain->pixmap().toImage()), expected);
    for (const QString &name : previewNames)
        QCOMPARE(rgb(canvas(window, name)->pixmap().toImage()), expected);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblSize"))->text(),
             sizeText(expected.size()));
    // The file is not touched, and the title still names it.
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(rgb(QImage(path)), upright);
    // What is shown is the turned picture: a photo wider than high stands upright after one
    // quarter turn, in the canvas's own fit.
    imgMain->grab();
    QCOMPARE(imgMain->scaledPixmap().width() < imgMain->scaledPixmap().height(),
             turn.quarterTurns() % 2 == 1);
}

void TestTurn::selectionCleared()
{
    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString path = at(QStringLiteral("photos/IMG_0001.png"));
    window.openImage(path);
    ImageWidget *imgMain = canvas(window, QStringLiteral("imgMain"));
    ImageWidget *img128 = canvas(window, QStringLiteral("img128"));
    imgMain->setSelection(QRect(100, 100, 80, 80));
    imgMain->grab();
    QCOMPARE(imgMain->selection(), QRect(100, 100, 80, 80));
    QVERIFY(img128->pixmap().size() != imgMain->pixmap().size());

    press(window, QStringLiteral("R"));
    QVERIFY(imgMain->selection().isEmpty());
    imgMain->grab();
    QVERIFY(imgMain->selection().isEmpty());
    // The previews show the whole turned photo, as after opening it, not the old cut.
    const QImage expected = PhotoTurn::right().apply(rgb(QImage(path)));
    QCOMPARE(rgb(img128->pixmap().toImage()), expected);
    QCOMPARE(rgb(canvas(window, QStringLiteral("imgFree"))->pixmap().toImage()), expected);

    // A selection drawn after the turn cuts the turned picture.
    imgMain->setSelection(QRect(100, 100, 80, 80));
    imgMain->grab();
    const QImage cut = rgb(imgMain->cutPixmap().toImage());
    QVERIFY(!cut.isNull());
    const QRect inTurned = QRect(QPoint(0, 0), expected.size());
    QVERIFY(inTurned.contains(QRect(QPoint(0, 0), cut.size())));
    bool found = false;
    // The cut is a part of the turned picture; find where by its top-left pixel row.
    for (int y = 0; y + cut.height() <= expected.height() && !found; ++y) {
        for (int x = 0; x + cut.width() <= expected.width() && !found; ++x)
            found = expected.pixel(x, y) == cut.pixel(0, 0)
                    && expected.copy(x, y, cut.width(), cut.height()) == cut;
    }
    QVERIFY(found);
}

void TestTurn::openingStartsUpright()
{
    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList paths
            = {at(QStringLiteral("photos/IMG_0001.png")), at(QStringLiteral("photos/IMG_0002.jpg")),
               at(QStringLiteral("photos/IMG_0003.JPG"))};
    ImageWidget *imgMain = canvas(window, QStringLiteral("imgMain"));
    window.openImage(paths.at(0));
    QCOMPARE(window.imageFiles(), paths);
    for (int i = 0; i < paths.size(); ++i) {
        press(window, QStringLiteral("RM"));
        QVERIFY(!window.photoTurner()->turn().isUpright());
        // Arrows step: the next photo comes upright, and so does this one when stepped back to.
        QTest::keyClick(&window, Qt::Key_Right);
        QVERIFY(window.photoTurner()->turn().isUpright());
        const QString next = paths.at((i + 1) % paths.size());
        QCOMPARE(window.currentFileName(), next);
        QCOMPARE(rgb(imgMain->pixmap().toImage()), rgb(QImage(next)));
        QTest::keyClick(&window, Qt::Key_Left);
        QCOMPARE(rgb(imgMain->pixmap().toImage()), rgb(QImage(paths.at(i))));
        QTest::keyClick(&window, Qt::Key_Right);
    }
    // Opening, too.
    press(window, QStringLiteral("L"));
    window.openImage(paths.at(0));
    QVERIFY(window.photoTurner()->turn().isUpright());
    QCOMPARE(rgb(imgMain->pixmap().toImage()), rgb(QImage(paths.at(0))));

    // Pasting, too, and pasting the same picture again: each paste is a photo of its own.
    const QImage pasted = rgb(QImage(paths.at(1)));
    QGuiApplication::clipboard()->setImage(pasted);
    for (int paste = 0; paste < 2; ++paste) {
        press(window, QStringLiteral("R"));
        QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(window.photoTurner()->turn().isUpright());
        QCOMPARE(rgb(imgMain->pixmap().toImage()), pasted);
    }
}

void TestTurn::turnWhileDecoding_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("waitForReduced");
    QTest::newRow("right at once") << "R" << false;
    QTest::newRow("right, mirror, right at once") << "RMR" << false;
    QTest::newRow("left once the reduced picture shows") << "L" << true;
    QTest::newRow("mirror, left once the reduced picture shows") << "ML" << true;
    QTest::newRow("four rights at once") << "RRRR" << false;
}

// Turns that come while the whole picture is still being decoded end with the whole turned
// picture on the canvases, without anyone asking for it.
void TestTurn::turnWhileDecoding()
{
    QFETCH(QString, keys);
    QFETCH(bool, waitForReduced);
    const QString path = at(QStringLiteral("photos/IMG_0002.jpg"));
    const QImage expected = turnOf(keys).apply(rgb(QImage(path)));

    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ImageWidget *imgMain = canvas(window, QStringLiteral("imgMain"));
    window.openImage(path);
    if (waitForReduced)
        QTRY_VERIFY_WITH_TIMEOUT(imgMain->showsCurrentPicture(), conditionDeadline);
    const PictureDecode turned = [&] {
        press(window, keys);
        return window.photoTurner()->decode();
    }();
    QVERIFY(!turned.isNull());
    QTRY_VERIFY_WITH_TIMEOUT(turned.isFinished(), conditionDeadline);
    QVERIFY(!turned.failed());
    QCOMPARE(turned.size(), expected.size());
    // The canvases take it at their next paint, which the window asks for.
    QTRY_VERIFY_WITH_TIMEOUT(imgMain->showsCurrentPicture(), conditionDeadline);
    QCOMPARE(rgb(turned.picture()), expected);
    QCOMPARE(rgb(imgMain->pixmap().toImage()), expected);
    for (const QString &name : previewNames)
        QCOMPARE(rgb(canvas(window, name)->pixmap().toImage()), expected);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblSize"))->text(),
             sizeText(expected.size()));
}

// Closing the window while a turn is under way does not wait for it: the turn winds down on
// its own, with nobody left to tell.
void TestTurn::closedWhileTurning()
{
    const QString path = at(QStringLiteral("photos/IMG_0002.jpg"));
    auto window = std::make_unique<WdtMain>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->openImage(path);
    press(*window, QStringLiteral("R"));
    const PictureDecode turned = window->photoTurner()->decode();
    QVERIFY(!turned.isNull());
    window.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!LeftPools::instance().busy(), conditionDeadline);
    QCoreApplication::processEvents();
    if (turned.isFinished() && !turned.failed())
        QCOMPARE(rgb(turned.picture()), turnOf(QStringLiteral("R")).apply(rgb(QImage(path))));
}

// A photo that cannot be decoded leaves the one on show as it was, turned, and later turns go
// on from there.
void TestTurn::failedOpenKeepsTurn()
{
    const QString folder = at(QStringLiteral("broken"));
    QVERIFY(QDir().mkpath(folder));
    const QString good = folder + QStringLiteral("/DSC01234.JPG");
    QVERIFY(Fixtures::writeFile(
            good, Fixtures::encode(Fixtures::photo(QSize(2400, 1600), 4), "jpeg", 90)));
    // Every chunk in place, the pixel data garbled: only decoding finds it out.
    QByteArray garbled = Fixtures::encode(Fixtures::photo(QSize(2400, 1600), 5), "png");
    for (qsizetype i = garbled.size() / 2; i < garbled.size() / 2 + 64; ++i)
        garbled[i] = char(~garbled.at(i));
    const QString broken = folder + QStringLiteral("/DSC01235.png");
    QVERIFY(Fixtures::writeFile(broken, garbled));
    const QImage upright = rgb(QImage(good));

    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ImageWidget *imgMain = canvas(window, QStringLiteral("imgMain"));
    window.openImage(good);
    QTRY_VERIFY_WITH_TIMEOUT(imgMain->showsCurrentPicture(), conditionDeadline);
    const QString title = window.windowTitle();
    press(window, QStringLiteral("R"));
    const PictureDecode turned = window.photoTurner()->decode();
    QTRY_VERIFY_WITH_TIMEOUT(turned.isFinished(), conditionDeadline);
    QTRY_VERIFY_WITH_TIMEOUT(imgMain->showsCurrentPicture(), conditionDeadline);
    imgMain->grab();
    window.openImage(broken);
    QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), title, conditionDeadline);
    QCOMPARE(window.photoTurner()->turn(), PhotoTurn::right());
    QCOMPARE(rgb(imgMain->pixmap().toImage()), PhotoTurn::right().apply(upright));
    press(window, QStringLiteral("R"));
    const PhotoTurn half = PhotoTurn::right().then(PhotoTurn::right());
    QCOMPARE(window.photoTurner()->turn(), half);
    QCOMPARE(rgb(imgMain->pixmap().toImage()), half.apply(upright));
}

void TestTurn::previewMenu()
{
    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString path = at(QStringLiteral("photos/IMG_0001.png"));
    window.openImage(path);
    const QImage upright = rgb(QImage(path));
    for (const QString &name : previewNames) {
        const std::unique_ptr<QMenu> menu(window.previewMenu(canvas(window, name)));
        QMenu *photo = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->menu() && action->text() == QStringLiteral("Photo"))
                photo = action->menu();
        }
        QVERIFY2(photo, qPrintable(name));
        const QList<QAction *> actions = photo->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions.at(0)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        QCOMPARE(actions.at(1)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
        QCOMPARE(actions.at(2)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
        // Each does what its key does.
        const PhotoTurn steps[] = {PhotoTurn::right(), PhotoTurn::left(), PhotoTurn::mirror()};
        for (int i = 0; i < 3; ++i) {
            const PhotoTurn before = window.photoTurner()->turn();
            actions.at(i)->trigger();
            QCOMPARE(window.photoTurner()->turn(), before.then(steps[i]));
            QCOMPARE(rgb(canvas(window, QStringLiteral("imgMain"))->pixmap().toImage()),
                     before.then(steps[i]).apply(upright));
        }
    }
}

// Saving a preview writes the turned picture: a selection of the turned photo's top-left
// corner holds what was the bottom-left corner of the upright one.
void TestTurn::savesTurned()
{
    const QString folder = at(QStringLiteral("saves"));
    QVERIFY(QDir().mkpath(folder));
    // Four quarters of their own colours, so that where each one went shows after scaling.
    QImage upright = Fixtures::solid(QSize(400, 200), Qt::red);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 400; ++x) {
            if (x >= 200 && y < 100)
                upright.setPixel(x, y, qRgb(0, 255, 0));
            else if (x < 200 && y >= 100)
                upright.setPixel(x, y, qRgb(0, 0, 255));
            else if (x >= 200 && y >= 100)
                upright.setPixel(x, y, qRgb(255, 255, 0));
        }
    }
    const QString path = folder + QStringLiteral("/PXL_20260101_120000.png");
    QVERIFY(upright.save(path));

    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openImage(path);
    press(window, QStringLiteral("R"));
    ImageWidget *imgMain = canvas(window, QStringLiteral("imgMain"));
    imgMain->selectCentredSquare();
    imgMain->grab();
    const QImage cut = rgb(imgMain->cutPixmap().toImage());
    QCOMPARE(cut.size(), QSize(200, 200));
    // Turned right: the blue bottom-left quarter is now the top-left one.
    QCOMPARE(QColor(cut.pixel(10, 10)), QColor(Qt::blue));
    QCOMPARE(QColor(cut.pixel(190, 10)), QColor(Qt::red));
    QCOMPARE(QColor(cut.pixel(10, 190)), QColor(Qt::yellow));

    ImageWidget *img128 = canvas(window, QStringLiteral("img128"));
    img128->grab();
    DialogDriver driver;
    driver.fileName = folder + QStringLiteral("/me.png");
    window.sltImgClickSave(img128);
    QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
    const QImage saved = rgb(QImage(driver.fileName));
    QCOMPARE(saved.size(), QSize(128, 128));
    QCOMPARE(QColor(saved.pixel(10, 10)), QColor(Qt::blue));
    QCOMPARE(QColor(saved.pixel(118, 10)), QColor(Qt::red));
    QCOMPARE(QColor(saved.pixel(10, 118)), QColor(Qt::yellow));
    QCOMPARE(QColor(saved.pixel(118, 118)), QColor(Qt::green));
    // The photo itself is as it was.
    QCOMPARE(rgb(QImage(path)), rgb(upright));
}

QTEST_MAIN(TestTurn)
#include "tst_turn.moc"
