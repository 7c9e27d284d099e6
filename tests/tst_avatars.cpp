// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "avatarfiles.h"
#include "avatarsizes.h"
#include "deadline.h"
#include "dialogdriver.h"
#include "fixtures.h"
#include "imagewidget.h"
#include "reference.h"
#include "wdtmain.h"

#include <QClipboard>
#include <QColorSpace>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {
// The sizes of the four avatar previews, img48 to img128. This is also the set that Save All Sizes
// writes while settings are cleared.
const QList<int> avatarSizes = {48, 56, 73, 128};

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage rgb(const QPixmap &pixmap)
{
    return rgb(pixmap.toImage());
}

// The object name of a preview; 48 gives "img48".
QString previewName(int size)
{
    return QStringLiteral("img%1").arg(size);
}

// What a right click on `preview` shows, read while the menu is open; `pick` is then triggered.
struct MenuReading
{
    // Each action's text in menu order; a separator shows as an empty string.
    QStringList texts;
    bool roundCheckable = false;
};

// Sends the context menu event that a right click brings, then reads the menu from a 10 ms timer,
// which fires from whatever event loop runs while the menu is up. The tick that finds an active
// popup records it, closes it and triggers `pick`. If `pick` is not in the menu, nothing is
// triggered. If no menu shows before conditionDeadline, only a warning is given and the reading
// comes back empty.
MenuReading rightClick(ImageWidget *preview, const QString &pick)
{
    MenuReading reading;
    QTimer poll;
    // The lambda holds `poll` and `reading` by reference. Both outlive it, because this function
    // waits below until the timer stops or the deadline passes. With `preview` as context, the
    // connection goes away if the preview is destroyed.
    QObject::connect(&poll, &QTimer::timeout, preview, [&]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped first, so a menu is read only once and the wait below can end.
        poll.stop();
        QAction *chosen = nullptr;
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            reading.texts << action->text();
            if (action->text() == QStringLiteral("Round Previews"))
                reading.roundCheckable = action->isCheckable();
            if (action->text() == pick)
                chosen = action;
        }
        // As a menu does: closed first, then the action, while the menu and its actions live.
        menu->close();
        if (chosen)
            chosen->trigger();
    });
    poll.start(10);
    // What the window system makes of a right click; QTest's clicks bypass that step.
    const QPoint centre = preview->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre, preview->mapToGlobal(centre));
    QApplication::sendEvent(preview, &event);
    if (!QTest::qWaitFor([&poll]() { return !poll.isActive(); }, conditionDeadline))
        qWarning("No menu showed");
    // Lets events queued by the closing menu or the triggered action run before the caller checks
    // their results.
    QCoreApplication::processEvents();
    return reading;
}
} // namespace

// Checks the avatar previews: set names, Save All Sizes with its question and failure report,
// saving, copying and dragging single previews, full-resolution saves, round previews, and where
// the open and save dialogs start.
class TestAvatars : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void names_data();
    void names();
    void saveAll_data();
    void saveAll();
    void saveAllAsksOnce_data();
    void saveAllAsksOnce();
    void saveAllReportsFailure();
    void saveAllOwnSizes();
    void menuCopyIsWhatSaveWrites_data();
    void menuCopyIsWhatSaveWrites();
    void fullResolution_data();
    void fullResolution();
    void copyShortcut_data();
    void copyShortcut();
    void dragData_data();
    void dragData();
    void dragStartsPastDistance();
    void roundPreviews();
    void saveDialog_data();
    void saveDialog();
    void openDialogStart_data();
    void openDialogStart();

private:
    ImageWidget *canvas(const QString &name) const;
    void selectSquare();
    QString freshFolder(const QString &name);

    QTemporaryDir dir;
    QString photoPath;
    // The working folder at the start. init restores it, because saveDialog and openDialogStart
    // change it.
    QString startDir;
    // One window per test, made in init. Some tests replace it or reset it.
    std::unique_ptr<WdtMain> window;
};

void TestAvatars::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir.isValid());
    startDir = QDir::currentPath();
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("photos")));
    photoPath = dir.filePath(QStringLiteral("photos/portrait.png"));
    // A 900x700 photo in its own "photos" folder, so the dialog tests can tell the photo's folder
    // from the others.
    QVERIFY(Fixtures::photo(QSize(900, 700), 5).save(photoPath));
}

void TestAvatars::init()
{
    // Each test starts with nothing remembered and a window of its own.
    QSettings().clear();
    QDir::setCurrent(startDir);
    window = std::make_unique<WdtMain>();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->openImage(photoPath);
    // Every test starts from the same selection and previews.
    selectSquare();
}

ImageWidget *TestAvatars::canvas(const QString &name) const
{
    return window->findChild<ImageWidget *>(name);
}

// Removes `name` inside dir and creates it again empty, so leftovers from an earlier row neither
// bring questions nor count as files.
QString TestAvatars::freshFolder(const QString &name)
{
    const QString path = dir.filePath(name);
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

void TestAvatars::selectSquare()
{
    // A square off the centre, so that every avatar is a full square of distinct content.
    ImageWidget *imgMain = canvas(QStringLiteral("imgMain"));
    // In canvas coordinates. The grabs render the canvas and then each preview, so all of them
    // show the new cut before any check.
    imgMain->setSelection(QRect(100, 120, 200, 200));
    imgMain->grab();
    for (const char *name : {"imgFree", "img48", "img56", "img73", "img128"})
        canvas(QLatin1String(name))->grab();
}

// Each row gives the name chosen in the dialog and the four names written for it.
void TestAvatars::names_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("png") << QStringLiteral("/a/me-avatar.png")
                         << QStringList {QStringLiteral("/a/me-avatar-48.png"),
                                         QStringLiteral("/a/me-avatar-56.png"),
                                         QStringLiteral("/a/me-avatar-73.png"),
                                         QStringLiteral("/a/me-avatar-128.png")};
    // Only the last suffix is split off, and it keeps its case; the dot in the folder name is not
    // taken for a suffix.
    QTest::newRow("dots in the name") << QStringLiteral("/a.b/me.v2.JPG")
                                      << QStringList {QStringLiteral("/a.b/me.v2-48.JPG"),
                                                      QStringLiteral("/a.b/me.v2-56.JPG"),
                                                      QStringLiteral("/a.b/me.v2-73.JPG"),
                                                      QStringLiteral("/a.b/me.v2-128.JPG")};
    QTest::newRow("no suffix") << QStringLiteral("/a.b/me")
                               << QStringList {QStringLiteral("/a.b/me-48"),
                                               QStringLiteral("/a.b/me-56"),
                                               QStringLiteral("/a.b/me-73"),
                                               QStringLiteral("/a.b/me-128")};
}

void TestAvatars::names()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, names);
    QCOMPARE(AvatarFiles::setNames(chosen, avatarSizes), names);
    // stem drops the folder and the last suffix and appends a dash and the tag. A resource path
    // gives its base name, and an empty path falls back to "avatar".
    QCOMPARE(AvatarFiles::stem(QStringLiteral("/x/holiday.photo.jpg"), QStringLiteral("48")),
             QStringLiteral("holiday.photo-48"));
    QCOMPARE(AvatarFiles::stem(QStringLiteral(":/images/P3"), QStringLiteral("avatar")),
             QStringLiteral("P3-avatar"));
    QCOMPARE(AvatarFiles::stem(QString(), QStringLiteral("128")), QStringLiteral("avatar-128"));
}

// Rows: the filter to choose, the name typed, the name the dialog must suggest, the pattern of the
// written files and the format their content must have.
void TestAvatars::saveAll_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("suggested name")
            << QString() << QString() << QStringLiteral("portrait-avatar.png")
            << QStringLiteral("portrait-avatar-%1.png") << QByteArray("png");
    QTest::newRow("bare name, BMP filter")
            << QStringLiteral("BMP Windows Bitmap(*.bmp)") << QStringLiteral("set")
            << QStringLiteral("portrait-avatar.bmp") << QStringLiteral("set-%1.bmp")
            << QByteArray("bmp");
    // A typed suffix wins over the filter. QImageReader reports a JPEG file as "jpeg".
    QTest::newRow("own suffix wins")
            << QString() << QStringLiteral("set.jpg") << QStringLiteral("portrait-avatar.png")
            << QStringLiteral("set-%1.jpg") << QByteArray("jpeg");
}

void TestAvatars::saveAll()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, suggested);
    QFETCH(QString, pattern);
    QFETCH(QByteArray, format);
    const QString photos = QFileInfo(photoPath).absolutePath();

    // The driver answers the dialogs opened while it lives, using the values set on it, and
    // records what they showed.
    DialogDriver driver;
    driver.filter = filter;
    driver.fileName = typed;
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
    QCOMPARE(driver.caption, QStringLiteral("save all avatar sizes"));
    QCOMPARE(driver.directory, photos);
    QCOMPARE(driver.suggested, suggested);
    // No file of the set exists yet, so there is nothing to ask about and nothing fails.
    QCOMPARE(driver.questions, QStringList());
    QCOMPARE(driver.warnings, QStringList());

    for (int size : avatarSizes) {
        const QString path = QDir(photos).filePath(pattern.arg(size));
        QImageReader reader(path);
        QCOMPARE(reader.format(), format);
        const QImage written = reader.read();
        // Size is checked for every format, but pixels only for lossless ones, since JPEG changes
        // them.
        QCOMPARE(written.size(), QSize(size, size));
        // Exactly what saving that preview alone writes.
        if (format != "jpeg")
            QCOMPARE(rgb(written), rgb(canvas(previewName(size))->scaledPixmap()));
        // Removed so that the next row finds no file here to ask about.
        QVERIFY(QFile::remove(path));
    }
    // The folder of this save is remembered for the next save dialog.
    QCOMPARE(QSettings().value(QStringLiteral("folders/lastSave")).toString(), photos);
}

void TestAvatars::saveAllAsksOnce_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("replace") << true;
    QTest::newRow("keep") << false;
}

void TestAvatars::saveAllAsksOnce()
{
    QFETCH(bool, replace);
    const QString folder = freshFolder(QStringLiteral("asks"));
    // The chosen name itself is never written, so it must not bring a question of its own.
    const QString chosen = folder + QStringLiteral("/q.png");
    QVERIFY(Fixtures::writeFile(chosen, "chosen"));
    const QStringList names = AvatarFiles::setNames(chosen, avatarSizes);
    // Index 1 is the 56 name and index 3 the 128 name; the 48 and 73 names stay free.
    QVERIFY(Fixtures::writeFile(names.at(1), "old 56"));
    QVERIFY(Fixtures::writeFile(names.at(3), "old 128"));

    DialogDriver driver;
    driver.fileName = chosen;
    driver.replace = replace;
    window->saveAllSizes();
    QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
    // One question covers both clashes, naming them and neither free name.
    QCOMPARE(driver.questions.size(), 1);
    const QString question = driver.questions.first();
    QVERIFY2(question.contains(names.at(1)) && question.contains(names.at(3)),
             qPrintable(question));
    QVERIFY2(!question.contains(names.at(0)) && !question.contains(names.at(2)),
             qPrintable(question));
    QCOMPARE(Fixtures::readFile(chosen), QByteArray("chosen"));

    if (replace) {
        for (int i = 0; i < avatarSizes.size(); ++i)
            QCOMPARE(QImage(names.at(i)).size(), QSize(avatarSizes.at(i), avatarSizes.at(i)));
    } else {
        QCOMPARE(Fixtures::readFile(names.at(1)), QByteArray("old 56"));
        QCOMPARE(Fixtures::readFile(names.at(3)), QByteArray("old 128"));
        QVERIFY(!QFileInfo::exists(names.at(0)));
        QVERIFY(!QFileInfo::exists(names.at(2)));
    }
}

void TestAvatars::saveAllReportsFailure()
{
    const QString folder = freshFolder(QStringLiteral("fails"));
    const QString chosen = folder + QStringLiteral("/f.png");
    const QStringList names = AvatarFiles::setNames(chosen, avatarSizes);
    // A folder where the 73 avatar should go: it cannot be replaced by a file.
    QVERIFY(QDir().mkpath(names.at(2)));

    DialogDriver driver;
    driver.fileName = chosen;
    window->saveAllSizes();
    QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
    QCOMPARE(driver.questions.size(), 1);
    QCOMPARE(driver.warnings.size(), 1);
    QCOMPARE(driver.warningIcon, QMessageBox::Warning);
    const QString warning = driver.warnings.first();
    const qsizetype notWritten = warning.indexOf(QStringLiteral("Not written:"));
    QVERIFY2(notWritten > 0, qPrintable(warning));
    for (int i : {0, 1, 3}) {
        QCOMPARE(QImage(names.at(i)).size(), QSize(avatarSizes.at(i), avatarSizes.at(i)));
        const qsizetype at = warning.indexOf(names.at(i));
        QVERIFY2(at >= 0 && at < notWritten, qPrintable(warning));
    }
    QVERIFY2(warning.indexOf(names.at(2)) > notWritten, qPrintable(warning));
    QVERIFY(QFileInfo(names.at(2)).isDir());
    // Nothing half-written is left beside them.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 4);
}

// Sizes chosen in the settings: the previews stay the four, the set follows the choice.
void TestAvatars::saveAllOwnSizes()
{
    // Only 48 is also a preview size; the other sizes have no preview of their own.
    const QList<int> sizes {48, 96, 256, 512};
    // Stored in the settings, which init clears again for the next test.
    AvatarSizes::remember(sizes);
    const QString folder = freshFolder(QStringLiteral("own"));
    DialogDriver driver;
    driver.fileName = folder + QStringLiteral("/me.png");
    window->saveAllSizes();
    QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
    QCOMPARE(driver.questions, QStringList());
    const QStringList names = AvatarFiles::setNames(driver.fileName, sizes);
    // One file for each chosen size and nothing else in the fresh folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), sizes.size());
    const QImage shown128 = rgb(canvas(previewName(128))->scaledPixmap());
    for (int i = 0; i < sizes.size(); ++i) {
        const QImage written = rgb(QImage(names.at(i)));
        QCOMPARE(written.size(), QSize(sizes.at(i), sizes.at(i)));
        // 48 has its own preview, so it must match that preview exactly.
        if (sizes.at(i) == 48) {
            QCOMPARE(written, rgb(canvas(previewName(48))->scaledPixmap()));
            continue;
        }
        // The same cut: brought to 128 pixels it is the 128 preview, but for rounding.
        const QImage at128
                = written.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        qint64 difference = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const QColor a = at128.pixelColor(x, y);
                const QColor b = shown128.pixelColor(x, y);
                difference += qAbs(a.red() - b.red()) + qAbs(a.green() - b.green())
                        + qAbs(a.blue() - b.blue());
            }
        // The sum over 128 * 128 * 3 = 49152 channel values gives the mean difference per channel,
        // which must stay under 12 of 255.
        QVERIFY2(difference / (128 * 128 * 3) < 12, qPrintable(QString::number(difference)));
    }
    // The four previews are the design's whatever the set.
    for (int size : avatarSizes)
        QCOMPARE(canvas(previewName(size))->minimumWidth(), size);
}

void TestAvatars::menuCopyIsWhatSaveWrites_data()
{
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QSize>("size");
    for (int size : avatarSizes)
        QTest::newRow(qPrintable(previewName(size))) << previewName(size) << QSize(size, size);
    // The free preview is written at the selection's size on screen.
    QTest::newRow("imgFree") << QStringLiteral("imgFree") << QSize(200, 200);
}

void TestAvatars::menuCopyIsWhatSaveWrites()
{
    QFETCH(QString, preview);
    QFETCH(QSize, size);
    ImageWidget *target = canvas(preview);
    const QString saved = freshFolder(QStringLiteral("menu")) + QStringLiteral("/one.png");

    DialogDriver driver;
    driver.fileName = saved;
    const MenuReading reading = rightClick(target, QStringLiteral("Save As…"));
    // The menu texts in order; QString() stands for the separator.
    QStringList texts {QStringLiteral("Save As…"), QStringLiteral("Save All Sizes…"),
                       QStringLiteral("Copy")};
    // Only the free preview has a picture larger than it shows.
    if (preview == QLatin1String("imgFree"))
        texts << QStringLiteral("Save at Full Resolution…");
    texts << QString() << QStringLiteral("Round Previews");
    // The submenu that turns and mirrors the photo.
    texts << QStringLiteral("Photo");
    QCOMPARE(reading.texts, texts);
    QVERIFY(reading.roundCheckable);
    // The file may appear only after the triggered save has run, so the check retries until
    // conditionDeadline.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(saved), conditionDeadline);
    QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
    QCOMPARE(driver.caption, QStringLiteral("save an image file"));

    // Cleared so that an image left from before cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    rightClick(target, QStringLiteral("Copy"));
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), size);
    // The copy and the saved file hold the same picture.
    QCOMPARE(rgb(copied), rgb(QImage(saved)));
}

void TestAvatars::fullResolution_data()
{
    QTest::addColumn<bool>("wide");
    QTest::addColumn<QColorSpace>("space");
    QTest::newRow("no profile") << false << QColorSpace();
    QTest::newRow("sRGB") << false << QColorSpace(QColorSpace::SRgb);
    QTest::newRow("Display P3") << false << QColorSpace(QColorSpace::DisplayP3);
    QTest::newRow("Adobe RGB, wide selection") << true << QColorSpace(QColorSpace::AdobeRgb);
}

void TestAvatars::fullResolution()
{
    QFETCH(bool, wide);
    QFETCH(QColorSpace, space);
    // A photo larger than the canvas shows it, so the full resolution is more than the free
    // preview's save gives.
    QImage photo = Fixtures::photo(QSize(1800, 1400), 9);
    photo.setColorSpace(space);
    const QString path = dir.filePath(QStringLiteral("photos/big.png"));
    QVERIFY(photo.save(path));
    window->openImage(path);
    ImageWidget *imgMain = canvas(QStringLiteral("imgMain"));
    // In canvas coordinates; the wide selection is 300x120.
    imgMain->setSelection(wide ? QRect(40, 100, 300, 120) : QRect(100, 120, 200, 200));
    imgMain->grab();
    ImageWidget *imgFree = canvas(QStringLiteral("imgFree"));
    imgFree->grab();

    const QString saved = freshFolder(QStringLiteral("full")) + QStringLiteral("/full.png");
    DialogDriver driver;
    driver.fileName = saved;
    const MenuReading reading = rightClick(imgFree, QStringLiteral("Save at Full Resolution…"));
    QVERIFY(reading.texts.contains(QStringLiteral("Save at Full Resolution…")));
    QTRY_VERIFY(QFileInfo::exists(saved));
    QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));

    // The cut at the photo's own pixels, more than the selection on screen, in sRGB.
    const QImage written(saved);
    // The written picture has the size of cutPart(), the cut in the photo's own pixels.
    QCOMPARE(written.size(), imgMain->cutPart().size());
    QVERIFY(written.width() > imgMain->selectionSize().width());
    QImage expected = imgMain->cutPixmap().toImage();
    QCOMPARE(expected.colorSpace(), space);
    // For a profile other than sRGB, the written pixels differ from the unconverted cut, which
    // shows the save converted them; once the cut is converted as well, they must match. With no
    // profile or with sRGB they are compared directly.
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb)) {
        QVERIFY(rgb(written) != rgb(expected));
        expected.convertToColorSpace(QColorSpace::SRgb);
    }
    QCOMPARE(rgb(written), rgb(expected));
}

void TestAvatars::copyShortcut_data()
{
    QTest::addColumn<QString>("pointerOver");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QSize>("size");
    for (int size : avatarSizes)
        QTest::newRow(qPrintable(previewName(size)))
                << previewName(size) << previewName(size) << QSize(size, size);
    QTest::newRow("imgFree") << QStringLiteral("imgFree") << QStringLiteral("imgFree")
                             << QSize(200, 200);
    // With the pointer over the main canvas, Ctrl+C copies the 128 preview.
    QTest::newRow("main canvas: the 128 one")
            << QStringLiteral("imgMain") << QStringLiteral("img128") << QSize(128, 128);
}

void TestAvatars::copyShortcut()
{
    QFETCH(QString, pointerOver);
    QFETCH(QString, copied);
    QFETCH(QSize, size);
    QWidget *under = canvas(pointerOver);
    QCursor::setPos(under->mapToGlobal(under->rect().center()));
    // The copy depends on where the pointer is, so the row stops here if the pointer could not be
    // placed.
    QCOMPARE(QCursor::pos(), under->mapToGlobal(under->rect().center()));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    const QImage image = QGuiApplication::clipboard()->image();
    QCOMPARE(image.size(), size);
    // What saving that preview writes: as shown for an avatar, at the selection's size for the
    // free one.
    ImageWidget *source = canvas(copied);
    // The free preview is expected at the selection's size, and the others as their scaled pixmap.
    const QPixmap saved = copied == QLatin1String("imgFree")
            ? Reference::freePicture(source->pixmap(), size)
            : source->scaledPixmap();
    QCOMPARE(rgb(image), rgb(saved));
}

void TestAvatars::dragData_data()
{
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("size");
    for (int size : avatarSizes)
        QTest::newRow(qPrintable(previewName(size)))
                << previewName(size) << QStringLiteral("portrait-%1.png").arg(size)
                << QSize(size, size);
    QTest::newRow("imgFree") << QStringLiteral("imgFree") << QStringLiteral("portrait-200x200.png")
                             << QSize(200, 200);
}

void TestAvatars::dragData()
{
    QFETCH(QString, preview);
    QFETCH(QString, fileName);
    QFETCH(QSize, size);
    // The test takes the returned object and deletes it when the row ends.
    const std::unique_ptr<QMimeData> data(window->dragData(canvas(preview)));
    QVERIFY(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    QCOMPARE(image.size(), size);

    QCOMPARE(data->urls().size(), 1);
    const QUrl url = data->urls().first();
    QVERIFY(url.isLocalFile());
    const QFileInfo file(url.toLocalFile());
    QCOMPARE(file.fileName(), fileName);
    // The file sits in a folder of its own, not beside the photo.
    QVERIFY(file.absolutePath() != QFileInfo(photoPath).absolutePath());
    // Only this user may read the folder or put anything in it.
    const QFileInfo folder(file.absolutePath());
    // No group or other permission bits may be set on that folder.
    QCOMPARE(folder.permissions()
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                        | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    QImageReader reader(file.absoluteFilePath());
    QCOMPARE(reader.format(), QByteArray("png"));
    QCOMPARE(rgb(reader.read()), rgb(image));

    // The files go with the window.
    window.reset();
    QVERIFY(!file.exists());
    QVERIFY(!QFileInfo::exists(folder.absoluteFilePath()));
}

void TestAvatars::dragStartsPastDistance()
{
    // A lone preview: a 64x64 red picture in a 128x128 widget, apart from any window.
    ImageWidget preview;
    preview.resize(128, 128);
    preview.setPixmap(QPixmap::fromImage(Fixtures::solid(QSize(64, 64), Qt::red)));
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QSignalSpy dragStart(&preview, &ImageWidget::sigDragStart);
    QSignalSpy doubleClick(&preview, &ImageWidget::sigDoubleClick);
    const int distance = QApplication::startDragDistance();
    const auto moveTo = [&preview](const QPoint &pos) {
        QMouseEvent event(QEvent::MouseMove, pos, preview.mapToGlobal(pos), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&preview, &event);
    };

    // Not draggable yet: nothing.
    QTest::mousePress(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    moveTo(QPoint(20 + 3 * distance, 20));
    QTest::mouseRelease(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(20 + 3 * distance, 20));
    QCOMPARE(dragStart.count(), 0);

    preview.setDraggable(true);
    QTest::mousePress(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // One pixel short of the distance starts nothing. Exactly the distance starts the drag, and
    // further moves in the same press start no second one.
    moveTo(QPoint(20 + distance - 1, 20));
    QCOMPARE(dragStart.count(), 0);
    moveTo(QPoint(20 + distance, 20));
    QCOMPARE(dragStart.count(), 1);
    moveTo(QPoint(20 + 2 * distance, 20));
    QCOMPARE(dragStart.count(), 1);
    QTest::mouseRelease(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(20 + 2 * distance, 20));

    // A double click stays a double click.
    QTest::mouseDClick(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    // The double click comes through and starts no drag.
    QCOMPARE(doubleClick.count(), 1);
    QCOMPARE(dragStart.count(), 1);
}

void TestAvatars::roundPreviews()
{
    ImageWidget *img128 = canvas(QStringLiteral("img128"));
    ImageWidget *imgFree = canvas(QStringLiteral("imgFree"));
    // The 128 preview as drawn before rounding.
    const QImage square = rgb(img128->grab());
    QVERIFY(!window->roundPreviews());

    const MenuReading reading = rightClick(img128, QStringLiteral("Round Previews"));
    QVERIFY(reading.roundCheckable);
    QVERIFY(window->roundPreviews());
    QCOMPARE(QSettings().value(QStringLiteral("previews/round")).toBool(), true);
    // Each avatar preview turns round, while the free preview stays square.
    for (int size : avatarSizes)
        QVERIFY(canvas(previewName(size))->isRound());
    QVERIFY(!imgFree->isRound());

    const QImage round = rgb(img128->grab());
    // Each corner point lies three pixels in from a corner; (3, 3) is about 86 pixels from the
    // centre (64, 64), more than half of 128.
    const QRgb background = window->palette().color(QPalette::Window).rgb();
    // The corners show the window's background; the middle the picture as before.
    for (const QPoint &corner : {QPoint(3, 3), QPoint(124, 3), QPoint(3, 124), QPoint(124, 124)})
        QCOMPARE(round.pixel(corner), background);
    for (const QPoint &inside : {QPoint(64, 64), QPoint(30, 64), QPoint(64, 100)})
        QCOMPARE(round.pixel(inside), square.pixel(inside));
    // Before rounding, that corner was not the background, so the change is real.
    QVERIFY(square.pixel(QPoint(3, 3)) != background);
    // The square frame along the edges is gone with the corners.
    QVERIFY(square.pixel(QPoint(3, 0)) != background);
    QCOMPARE(round.pixel(QPoint(3, 0)), background);

    // Saved and copied pictures stay square.
    QCOMPARE(img128->scaledPixmap().size(), QSize(128, 128));
    QGuiApplication::clipboard()->clear();
    window->copyPreview(img128);
    const QImage copied = QGuiApplication::clipboard()->image();
    // The copied corner pixel comes from the picture, not the background.
    QCOMPARE(rgb(copied).pixel(3, 3), rgb(img128->scaledPixmap()).pixel(3, 3));
    QVERIFY(rgb(copied).pixel(3, 3) != background);

    // The choice outlives the window.
    window = std::make_unique<WdtMain>();
    QVERIFY(window->roundPreviews());
    QVERIFY(canvas(QStringLiteral("img48"))->isRound());
    // Turning rounding off reaches both the previews and the settings at once.
    window->setRoundPreviews(false);
    QVERIFY(!canvas(QStringLiteral("img48"))->isRound());
    QCOMPARE(QSettings().value(QStringLiteral("previews/round")).toBool(), false);
}

void TestAvatars::saveDialog_data()
{
    // Rows: the preview to double-click, the filter, the remembered last-save folder, whether the
    // photo from disk is open, and the folder and name the dialog must show.
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<bool>("photo");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("suggested");
    // Folders: "photos" holds the photo, "saved" is the last save's, "work" the working one.
    QTest::newRow("photo's folder")
            << QStringLiteral("img48") << QString() << QString() << true << QStringLiteral("photos")
            << QStringLiteral("portrait-48.png");
    QTest::newRow("last save wins")
            << QStringLiteral("img73") << QString() << QStringLiteral("saved") << true
            << QStringLiteral("saved") << QStringLiteral("portrait-73.png");
    // A remembered folder that no longer exists is passed over in favour of the photo's folder.
    QTest::newRow("last save gone")
            << QStringLiteral("img56") << QString() << QStringLiteral("gone") << true
            << QStringLiteral("photos") << QStringLiteral("portrait-56.png");
    QTest::newRow("sample photo: working folder")
            << QStringLiteral("img128") << QString() << QString() << false << QStringLiteral("work")
            << QStringLiteral("P%1-128.png");
    QTest::newRow("suffix follows the filter")
            << QStringLiteral("img128")
            << QStringLiteral("JPG Joint Photographic Experts Group(*.jpg)") << QString() << true
            << QStringLiteral("photos") << QStringLiteral("portrait-128.jpg");
    QTest::newRow("All Files keeps png")
            << QStringLiteral("img128") << QStringLiteral("All Files(*.*)") << QString() << true
            << QStringLiteral("photos") << QStringLiteral("portrait-128.png");
    QTest::newRow("free preview") << QStringLiteral("imgFree") << QString() << QString() << true
                                  << QStringLiteral("photos")
                                  << QStringLiteral("portrait-200x200.png");
}

void TestAvatars::saveDialog()
{
    QFETCH(QString, preview);
    QFETCH(QString, filter);
    QFETCH(QString, remembered);
    QFETCH(bool, photo);
    QFETCH(QString, folder);
    QFETCH(QString, suggested);
    // "saved" exists, "gone" does not, and "work" becomes the working folder.
    freshFolder(QStringLiteral("saved"));
    QDir(dir.filePath(QStringLiteral("gone"))).removeRecursively();
    QVERIFY(QDir::setCurrent(freshFolder(QStringLiteral("work"))));
    if (!remembered.isEmpty())
        QSettings().setValue(QStringLiteral("folders/lastSave"), dir.filePath(remembered));
    if (!photo) {
        // A fresh window with no photo opened shows a sample from the resources.
        window = std::make_unique<WdtMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The sample on show is one of P1 to P6.
        const QString sample = window->currentFileName();
        QVERIFY(sample.startsWith(QStringLiteral(":/images/P")));
        // The last character of the sample's name; ":/images/P3" gives 3.
        suggested = suggested.arg(sample.back());
    }

    DialogDriver driver;
    driver.filter = filter;
    // The dialog is cancelled, so nothing is written.
    driver.cancel = true;
    QTest::mouseDClick(canvas(preview), Qt::LeftButton);
    QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
    // Canonical paths, so the same folder matches however it is spelled.
    QCOMPARE(QFileInfo(driver.directory).canonicalFilePath(),
             QFileInfo(dir.filePath(folder)).canonicalFilePath());
    QCOMPARE(driver.suggested, suggested);
}

void TestAvatars::openDialogStart_data()
{
    // Rows: whether the photo from disk is open, the remembered last-open folder, and the folder
    // the open dialog must start in.
    QTest::addColumn<bool>("photo");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("folder");
    // With a photo open, its folder wins over the remembered one.
    QTest::newRow("photo's folder") << true << QStringLiteral("saved") << QStringLiteral("photos");
    QTest::newRow("sample: last folder opened from")
            << false << QStringLiteral("saved") << QStringLiteral("saved");
    QTest::newRow("sample: working folder") << false << QString() << QStringLiteral("work");
}

void TestAvatars::openDialogStart()
{
    QFETCH(bool, photo);
    QFETCH(QString, remembered);
    QFETCH(QString, folder);
    freshFolder(QStringLiteral("saved"));
    QVERIFY(QDir::setCurrent(freshFolder(QStringLiteral("work"))));
    const QString chosen = dir.filePath(QStringLiteral("saved/chosen.png"));
    QVERIFY(Fixtures::photo(QSize(40, 30)).save(chosen));
    if (!remembered.isEmpty())
        QSettings().setValue(QStringLiteral("folders/lastOpen"), dir.filePath(remembered));
    if (!photo) {
        window = std::make_unique<WdtMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    QString directory;
    // Reads the folder the dialog starts in, types the chosen file and accepts. The reject after
    // 20 s closes the dialog if accepting does not.
    FileDialogAnswer answer([&](QFileDialog *dialog) {
        directory = dialog->directory().absolutePath();
        QTimer::singleShot(20000, dialog, &QDialog::reject);
        // Typed, as selectFile() finds nothing in a folder that the dialog is still reading.
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(chosen);
        static_cast<QDialog *>(dialog)->accept();
    });
    // A double click on the main canvas opens the open dialog.
    QTest::mouseDClick(canvas(QStringLiteral("imgMain")), Qt::LeftButton);
    QCOMPARE(QFileInfo(directory).canonicalFilePath(),
             QFileInfo(dir.filePath(folder)).canonicalFilePath());
    QCOMPARE(window->currentFileName(), chosen);
    // Opening a file from "saved" makes it the remembered last-open folder.
    QCOMPARE(QSettings().value(QStringLiteral("folders/lastOpen")).toString(),
             dir.filePath(QStringLiteral("saved")));
}

QTEST_MAIN(TestAvatars)
#include "tst_avatars.moc"
