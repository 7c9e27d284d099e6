// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogdriver.h"
#include "exportrun.h"
#include "fixtures.h"
#include "geometry.h"
#include "imagefile.h"
#include "imagewidget.h"
#include "phototurn.h"
#include "reference.h"
#include "wdtmain.h"
#include "windowprobe.h"

#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Four quarters of their own colours: where each went shows in any avatar of the whole photo.
const QRgb quarterColours[]
        = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};

// Colours each pixel by its quarter: 1 is added for the right half and 2 for the lower half, so on
// a 400x200 image pixel (250,150) gets 1+2 = 3, yellow, and pixel (10,10) gets 0, red. The halves
// come from integer division, so with an odd side the right or lower quarter is one pixel wider.
QImage quarters(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int quarter = (x >= size.width() / 2 ? 1 : 0) + (y >= size.height() / 2 ? 2 : 0);
            image.setPixel(x, y, quarterColours[quarter]);
        }
    }
    return image;
}

// The square sides compared file by file in sameFileAsWindow: the window saves one preview per
// side, and the export, run there without --sizes, must write a file for each of them.
const QList<int> avatarSides {48, 56, 73, 128};
} // namespace

class TestExportTurn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void options_data();
    void options();
    void turnedPixels_data();
    void turnedPixels();
    void sameFileAsWindow_data();
    void sameFileAsWindow();

private:
    // Holds the photos and every output folder; each test removes its own output folder first, so
    // what it finds was written by the current row only.
    QTemporaryDir dir;
};

void TestExportTurn::initTestCase()
{
    // Test mode points standard paths, and so settings, at test locations rather than the user's
    // own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("photos"))));
    // A 300x200 photo: wider than tall, so a quarter turn gives the 200x300 shape the options rows
    // depend on.
    QVERIFY(Fixtures::writeFile(
            dir.filePath(QStringLiteral("photos/IMG_1000.jpg")),
            Fixtures::encode(Reference::photo(QSize(300, 200), 1), "jpeg", 90)));
    // 400x200, so a quarter turn changes the shape and a half turn or a mirror moves every
    // quarter.
    QVERIFY(quarters(QSize(400, 200)).save(dir.filePath(QStringLiteral("photos/quarters.png"))));
    // A JPEG stored on its side whose EXIF orientation (6) turns it upright: the turn comes after.
    QVERIFY(Fixtures::writeExifRotatedJpeg(dir.filePath(QStringLiteral("photos/side.jpg"))));
}

void TestExportTurn::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // The one avatar written, and its size; none when the run fails.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("message");

    // Relative paths: they resolve against dir.path(), which is passed to runExport, and options()
    // looks for the output in dir/out.
    const QString photo = QStringLiteral("photos/IMG_1000.jpg");
    // Puts the photo after the options of each row.
    const auto args = [&photo](std::initializer_list<QString> list) {
        return QStringList(list) << photo;
    };
    // A 100x250 rectangle fits the 200x300 turned photo, not the 300x200 upright one.
    QTest::newRow("rectangle of the photo upright is cut to it")
            << args({"--export", "out", "--sizes", "50", "--rect", "0,0,100,250"}) << 0
            << QSize(25, 50) << QString();
    // Turned right the photo is 200x300, so 100x250 fits whole, and 100x250 fitted into 50 gives
    // 20x50.
    QTest::newRow("rectangle of the photo turned right")
            << args({"--export", "out", "--sizes", "50", "--rect", "0,0,100,250", "--rotate", "90"})
            << 0 << QSize(20, 50) << QString();
    QTest::newRow("turned left, value after an equals sign")
            << args({"--export", "out", "--sizes", "50", "--rect", "0,0,100,250", "--rotate=270"})
            << 0 << QSize(20, 50) << QString();
    QTest::newRow("half a turn keeps the shape") << args(
            {"--export", "out", "--sizes", "50", "--rect", "0,0,100,250", "--rotate", "180"})
                                                 << 0 << QSize(25, 50) << QString();
    QTest::newRow("mirrored keeps the shape")
            << args({"--export", "out", "--sizes", "50", "--rect", "0,0,100,250", "--mirror"}) << 0
            << QSize(25, 50) << QString();
    QTest::newRow("turned and mirrored") << args({"--export", "out", "--sizes", "50", "--rect",
                                                  "0,0,100,250", "--mirror", "--rotate", "90"})
                                         << 0 << QSize(20, 50) << QString();
    // With no --rect a centred square is taken, so the avatar is 40x40 whatever the turn.
    QTest::newRow("centred square of the turned photo")
            << args({"--export", "out", "--sizes", "40", "--rotate", "90"}) << 0 << QSize(40, 40)
            << QString();
    // The turned photo is only 200 wide, so x = 250 lies outside it: exit code 1 and no file
    // written.
    QTest::newRow("rectangle outside the turned photo: that photo fails")
            << args({"--export", "out", "--rect", "250,0,10,10", "--rotate", "90"}) << 1 << QSize()
            << QStringLiteral("outside the picture");

    // Usage errors exit with 2. Only the exact values 90, 180 and 270 pass, so an empty value, a
    // list, a decimal, 0 and 360 are all refused alike.
    const QString refused = QStringLiteral("--rotate takes 90, 180 or 270");
    for (const char *value : {"45", "0", "360", "-90", "ninety", "", "90,180", "90.0"}) {
        QTest::addRow("--rotate %s refused", value)
                << args({"--export", "out", "--rotate", QString::fromLatin1(value)}) << 2 << QSize()
                << refused;
    }
    // The photo comes before --rotate here, so the option is the last argument and has no value.
    QTest::newRow("--rotate without a value") << QStringList({"--export", "out", photo, "--rotate"})
                                              << 2 << QSize() << QStringLiteral("rotate");
    QTest::newRow("--rotate without --export")
            << args({"--rotate", "90"}) << 2 << QSize() << QStringLiteral("--rotate only goes");
    QTest::newRow("--mirror without --export")
            << args({"--mirror"}) << 2 << QSize() << QStringLiteral("--mirror only goes");
}

void TestExportTurn::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QSize, size);
    QFETCH(QString, message);

    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir(out).removeRecursively());
    // The arguments are relative to dir.path(), given here.
    const ExportRun run = runExport(arguments, dir.path());
    QCOMPARE(run.exitCode, exitCode);
    // Errors are empty exactly when the run succeeds; successful rows give an empty message, which
    // the next check then accepts.
    QCOMPARE(run.errors.isEmpty(), exitCode == 0);
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    const QStringList written = QDir(out).entryList(QDir::Files);
    // An invalid size marks a failing row, which must leave the output folder without files.
    if (!size.isValid()) {
        QVERIFY(written.isEmpty());
        return;
    }
    QCOMPARE(written.size(), 1);
    // QImageReader reads the size from the file header, without decoding the picture.
    QCOMPARE(QImageReader(out + u'/' + written.first()).size(), size);
}

// Two photos, four turns and mirror on or off give 16 rows. A turn of 0 passes no --rotate at all,
// since options() shows --rotate 0 is refused.
void TestExportTurn::turnedPixels_data()
{
    QTest::addColumn<QString>("photo");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("degrees");
    QTest::addColumn<bool>("mirror");
    for (const char *photo : {"quarters.png", "side.jpg"}) {
        for (int degrees : {0, 90, 180, 270}) {
            for (bool mirror : {false, true}) {
                QStringList options;
                if (degrees != 0)
                    options << QStringLiteral("--rotate") << QString::number(degrees);
                if (mirror)
                    options << QStringLiteral("--mirror");
                QTest::addRow("%s %d%s", photo, degrees, mirror ? " mirrored" : "")
                        << QString::fromLatin1(photo) << options << degrees << mirror;
            }
        }
    }
}

// An avatar of the whole photo has each quarter where turning the photo upright, then as the
// options say, puts it.
void TestExportTurn::turnedPixels()
{
    QFETCH(QString, photo);
    QFETCH(QStringList, options);
    QFETCH(int, degrees);
    QFETCH(bool, mirror);
    const QString path = dir.filePath(QStringLiteral("photos/") + photo);
    // The expected picture starts from what ImageFile::read returns, so the turn stored in
    // side.jpg's EXIF orientation is in place before the options' turn is applied.
    const QImage upright = ImageFile::read(path).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!upright.isNull());
    // Turn first, then mirror: the export must apply --rotate and --mirror in this order, whatever
    // order they were given in.
    PhotoTurn turn = PhotoTurn::byDegrees(degrees);
    if (mirror)
        turn = turn.then(PhotoTurn::mirror());
    // For quarters.png turned by 90 this gives 200x400, and the rectangle below then covers the
    // whole turned photo.
    const QSize turnedSize = turn.size(upright.size());
    const QImage expected = turn.apply(upright);

    const QString out = dir.filePath(QStringLiteral("pixels"));
    QVERIFY(QDir(out).removeRecursively());
    const ExportRun run = runExport(
            QStringList {
                    QStringLiteral("--export"), out, QStringLiteral("--sizes"),
                    QStringLiteral("64"), QStringLiteral("--exact"), QStringLiteral("--rect"),
                    QStringLiteral("0,0,%1,%2").arg(turnedSize.width()).arg(turnedSize.height())}
                    + options + QStringList {path},
            dir.path());
    QCOMPARE(run.exitCode, 0);
    const QString base = QFileInfo(photo).completeBaseName();
    const QImage avatar = QImage(out + u'/' + base + QStringLiteral("-64.png"))
                                  .convertToFormat(QImage::Format_RGB32);
    // The avatar keeps the shape of the turned photo as fitSize gives it, not a fixed 64x64
    // square.
    QCOMPARE(avatar.size(), Geometry::fitSize(turnedSize, QSize(64, 64)));
    // Sampled well inside each quarter, away from the blurred middle lines.
    for (const QPointF &at :
         {QPointF(0.15, 0.15), QPointF(0.85, 0.15), QPointF(0.15, 0.85), QPointF(0.85, 0.85)}) {
        // The same fractions pick matching points in the small avatar and the full-size expected
        // picture, so images of different sizes can be compared.
        const QColor got
                = avatar.pixelColor(int(at.x() * avatar.width()), int(at.y() * avatar.height()));
        const QColor want = expected.pixelColor(int(at.x() * expected.width()),
                                                int(at.y() * expected.height()));
        // Differences in the three channels are summed; up to 24 is allowed for the loss from JPEG
        // and scaling, while a quarter in the wrong place differs by at least 255.
        const int off = std::abs(got.red() - want.red()) + std::abs(got.green() - want.green())
                + std::abs(got.blue() - want.blue());
        QVERIFY2(off <= 24,
                 qPrintable(QStringLiteral("%1,%2: %3 for %4")
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(got.name(), want.name())));
    }
}

void TestExportTurn::sameFileAsWindow_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("options");
    // Only builds the option list; unlike options_data(), no photo is added here, as the test
    // appends it itself.
    const auto args = [](std::initializer_list<QString> list) {
        return QStringList(list);
    };
    // Keys are typed in the window, and the options are the export's equivalent of them.
    QTest::newRow("png, right") << "png"
                                << "R" << args({"--rotate", "90"});
    QTest::newRow("jpg, left") << "jpg"
                               << "L" << args({"--rotate", "270"});
    QTest::newRow("png, half a turn") << "png"
                                      << "RR" << args({"--rotate", "180"});
    QTest::newRow("jpg, mirrored") << "jpg"
                                   << "M" << args({"--mirror"});
    QTest::newRow("png, right then mirrored") << "png"
                                              << "RM" << args({"--rotate", "90", "--mirror"});
    // Mirroring and then turning right ends where turning left and then mirroring does, which is
    // why "MR" pairs with --rotate 270 --mirror.
    QTest::newRow("jpg, mirrored then right") << "jpg"
                                              << "MR" << args({"--rotate", "270", "--mirror"});
}

// The window's save of each avatar preview of a turned and mirrored photo and the export of the
// same rectangle with the same turn write the same bytes.
void TestExportTurn::sameFileAsWindow()
{
    QFETCH(QString, suffix);
    QFETCH(QString, keys);
    QFETCH(QStringList, options);

    const QString folder = dir.filePath(QStringLiteral("same"));
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/IMG_0042.") + suffix;
    // The suffix picks PNG or JPEG; 92 is the quality, which JPEG uses.
    QVERIFY(Reference::photo(QSize(900, 700), 8).save(path, nullptr, 92));

    const QString saved = folder + QStringLiteral("/window");
    QRect rect;
    // Also gives back, in rect, the rectangle the export is given next.
    saveFromWindow(path, keys, QRect(90, 70, 260, 230), avatarSides, saved, QStringLiteral("png"),
                   &rect);
    // saveFromWindow reports its failures through QTest checks of its own, so stop here rather
    // than compare files that were never written.
    if (QTest::currentTestFailed())
        return;

    const QString out = folder + QStringLiteral("/export");
    // Without --sizes the export must write one file per side in avatarSides, named after the
    // photo.
    const ExportRun run
            = runExport(QStringList {QStringLiteral("--export"), out, QStringLiteral("--rect"),
                                     QStringLiteral("%1,%2,%3,%4")
                                             .arg(rect.x())
                                             .arg(rect.y())
                                             .arg(rect.width())
                                             .arg(rect.height())}
                                + options + QStringList {path},
                        folder);
    QCOMPARE(run.exitCode, 0);
    for (int side : avatarSides) {
        const QString what = QString::number(side);
        const QByteArray mine
                = Fixtures::readFile(out + QStringLiteral("/IMG_0042-%1.png").arg(side));
        const QByteArray theirs = Fixtures::readFile(saved + QStringLiteral("/%1.png").arg(side));
        // The empty check keeps two missing or unreadable files from passing as equal.
        QVERIFY2(!mine.isEmpty() && mine == theirs, qPrintable(what));
    }
}

QTEST_MAIN(TestExportTurn)
#include "tst_exportturn.moc"
