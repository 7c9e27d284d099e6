// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "avatarexport.h"
#include "dialogdriver.h"
#include "exportrun.h"
#include "fixtures.h"
#include "geometry.h"
#include "imagecheck.h"
#include "imagefile.h"
#include "imagewidget.h"
#include "reference.h"
#include "wdtmain.h"
#include "windowprobe.h"

#include <QColorSpace>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {
using Reference::difference;
using Reference::Difference;

// Within a mean of 1 and a maximum of 8 levels per channel.
#define VERIFY_CLOSE(actual, expected, what) \
    do { \
        const QImage a = (actual); \
        const QImage e = (expected); \
        QCOMPARE(a.size(), e.size()); \
        const Difference d = difference(a, e); \
        QVERIFY2(d.mean <= 1.0 && d.max <= 8, \
                 qPrintable( \
                         QStringLiteral("%1: mean %2, max %3").arg(what).arg(d.mean).arg(d.max))); \
    } while (false)

// A JPEG of `image` as stored, with an EXIF orientation (1 to 8) that turns it upright.
bool writeJpeg(const QString &path, const QImage &image, int orientation = 1)
{
    // With orientation 1 the encoded bytes are written as they are, so an upright fixture carries
    // no EXIF segment at all; only the other seven values get one.
    QByteArray jpeg = Fixtures::encode(image, "jpeg", 90);
    if (orientation != 1) {
        // The segment is a fixed template; its length of 36 is passed explicitly because the
        // literal holds zero bytes, which would otherwise end the copy early.
        QByteArray app1("\xFF\xE1\x00\x22"
                        "Exif\0\0"
                        "MM\x00\x2A\x00\x00\x00\x08"
                        "\x00\x01"
                        "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x01\x00\x00"
                        "\x00\x00\x00\x00",
                        36);
        // Only this one byte of the template varies, so the orientation has to fit in a byte;
        // callers pass 1 to 8.
        app1[29] = char(orientation);
        jpeg.insert(2, app1); // right after the start-of-image marker
    }
    // Returns false if the file cannot be written, and every caller wraps the call in QVERIFY.
    return Fixtures::writeFile(path, jpeg);
}

// What a save from an avatar preview writes for a cut.
QImage windowAvatar(const QImage &cut, int side)
{
    // This is the expected image the export's files are compared with, within a tolerance, since
    // the export may decode the cut at a reduced size.
    return Reference::smoothFit(cut, QSize(side, side));
}

// Lists only regular files, sorted by name, so subfolders are not counted and "photo-128.png"
// sorts before "photo-48.png"; the expected lists in the tests are written in that order.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The event goes straight to the widget, with no real pointer involved; pos is in the canvas's own
// coordinates and the global position is derived from it.
void sendMouse(QWidget *canvas, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), canvas->mapToGlobal(QPointF(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
}

// These are the sides written when no --sizes is given, as the defaults row and
// failedPhotoAmongGood expect. They also name the window's preview widgets, "img48" and so on.
const QList<int> avatarSides {48, 56, 73, 128};
} // namespace

// Each private slot is a Qt Test case; a slot with a _data companion runs once for each row the
// companion adds.
class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void options_data();
    void options();
    void failedPhotoAmongGood();
    void existingFiles();
    void sameNameTwice();
    void twoExportsAtOnce();
    void decoderMessages();
    void clipFollowsOrientation_data();
    void clipFollowsOrientation();
    void reducedForEveryJpegName_data();
    void reducedForEveryJpegName();
    void cutJpegRefused_data();
    void cutJpegRefused();
    void reducedReadStaysClose_data();
    void reducedReadStaysClose();
    void matchesWindowSave_data();
    void matchesWindowSave();
    void sameFileAsWindow_data();
    void sameFileAsWindow();

private:
    // Every fixture and output lives under this folder, which is removed when the test object is
    // destroyed.
    QTemporaryDir dir;
    // Holds photo.jpg and tall.png. Cases that pass "photos/..." run with dir as their working
    // directory.
    QString photos;
};

// Runs once before all cases. It makes the 300x200 JPEG and the 120x160 PNG that options,
// existingFiles and sameNameTwice name by relative path.
void TestExport::initTestCase()
{
    QVERIFY(dir.isValid());
    photos = dir.filePath(QStringLiteral("photos"));
    QVERIFY(QDir().mkpath(photos));
    QVERIFY(writeJpeg(photos + QStringLiteral("/photo.jpg"), Reference::photo(QSize(300, 200), 1)));
    QVERIFY(Reference::photo(QSize(120, 160), 2).save(photos + QStringLiteral("/tall.png")));
}

void TestExport::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // Each written file with its pixel size.
    QTest::addColumn<QStringList>("written");
    // This runs parallel to written: sizes[i] is the pixel size expected for written[i].
    QTest::addColumn<QList<QSize>>("sizes");

    const QStringList none;
    const QList<QSize> noSizes;
    const QString photo = QStringLiteral("photos/photo.jpg");
    const QString tall = QStringLiteral("photos/tall.png");
    // Turns a braced list of literals into a QStringList for a row.
    const auto args = [](std::initializer_list<QString> list) {
        return QStringList(list);
    };

    // With no --sizes the four default sides are written, listed in name order, so 128 comes
    // first.
    QTest::newRow("defaults: four sizes of the centred square")
            << args({"--export", "out", photo}) << 0
            << args({"photo-128.png", "photo-48.png", "photo-56.png", "photo-73.png"})
            << QList<QSize> {{128, 128}, {48, 48}, {56, 56}, {73, 73}};
    QTest::newRow("option value after an equals sign")
            << args({"--export=out", "--sizes=20", photo}) << 0 << args({"photo-20.png"})
            << QList<QSize> {{20, 20}};
    // "30, 20,30" shows that spaces around entries are accepted and a repeated side is written
    // only once.
    QTest::newRow("sizes, repeated ones once")
            << args({"--export", "out", "--sizes", "30, 20,30", photo}) << 0
            << args({"photo-20.png", "photo-30.png"}) << QList<QSize> {{20, 20}, {30, 30}};
    // A 200x100 cut at side 64 becomes 64x32: the longer side takes the avatar side and the other
    // keeps the 2:1 ratio.
    QTest::newRow("a wide rectangle keeps its proportions")
            << args({"--export", "out", "--sizes", "64", "--rect", "10,20,200,100", photo}) << 0
            << args({"photo-64.png"}) << QList<QSize> {{64, 32}};
    // photo.jpg is 300x200, so 250,150,100,100 is cut to x 250 to 300 and y 150 to 200, a 50x50
    // square, which gives 25x25.
    QTest::newRow("a rectangle reaching past the picture is cut to it")
            << args({"--export", "out", "--sizes", "25", "--rect", "250,150,100,100", photo}) << 0
            << args({"photo-25.png"}) << QList<QSize> {{25, 25}};
    // tall.png is 120x160, so its centred square is 120x120, scaled to 40x40. This row spells the
    // option --center-square; a later row uses --centre-square.
    QTest::newRow("centred square of a tall photo, spelt either way")
            << args({"--export", "out", "--sizes", "40", "--center-square", tall}) << 0
            << args({"tall-40.png"}) << QList<QSize> {{40, 40}};
    // A 16x8 cut is enlarged to 64x32 rather than kept at its own size.
    QTest::newRow("enlarged when the cut is smaller than the avatar")
            << args({"--export", "out", "--sizes", "64", "--rect", "0,0,16,8", photo}) << 0
            << args({"photo-64.png"}) << QList<QSize> {{64, 32}};
    // The file suffix is written in lower case even when the format is given in capitals.
    QTest::newRow("format in capitals")
            << args({"--export", "out", "--sizes", "32", "--format", "BMP", photo}) << 0
            << args({"photo-32.bmp"}) << QList<QSize> {{32, 32}};
    // The jpg format writes .jpg files; options() maps that suffix to the reader format "jpeg".
    QTest::newRow("jpg, exact") << args(
            {"--export", "out", "--sizes", "32", "--format", "jpg", "--exact", photo, tall})
                                << 0 << args({"photo-32.jpg", "tall-32.jpg"})
                                << QList<QSize> {{32, 32}, {32, 32}};
    // The nested folders are created. options() counts out/a/b separately, because filesIn lists
    // only files.
    QTest::newRow("a folder that is made on the way")
            << args({"--export", "out/a/b", "--sizes", "8", photo}) << 0
            << args({"a/b/photo-8.png"}) << QList<QSize> {{8, 8}};

    // Exit code 1 marks a run that could not produce something. The rows from "no photo" on expect
    // 2, for arguments that are refused before anything is written.
    QTest::newRow("a folder that is a file: nothing written")
            << args({"--export", "photos/tall.png/out", photo}) << 1 << none << noSizes;
    // x 400 lies past the right edge of the 300-pixel-wide photo, so the cut is empty; that counts
    // as this photo failing (1), not as a bad argument.
    QTest::newRow("rectangle outside the photo: that photo fails")
            << args({"--export", "out", "--rect", "400,0,10,10", photo}) << 1 << none << noSizes;

    QTest::newRow("no photo") << args({"--export", "out"}) << 2 << none << noSizes;
    QTest::newRow("export options without --export")
            << args({"--sizes", "48", "--overwrite", photo}) << 2 << none << noSizes;
    QTest::newRow("no folder") << args({"--export", "", photo}) << 2 << none << noSizes;
    QTest::newRow("folder missing at the end") << args({photo, "--export"}) << 2 << none << noSizes;
    QTest::newRow("unknown option")
            << args({"--export", "out", "--frobnicate", photo}) << 2 << none << noSizes;
    QTest::newRow("size zero") << args({"--export", "out", "--sizes", "48,0", photo}) << 2 << none
                               << noSizes;
    QTest::newRow("size too large")
            << args({"--export", "out", "--sizes", "5000", photo}) << 2 << none << noSizes;
    QTest::newRow("size not a number")
            << args({"--export", "out", "--sizes", "48,big", photo}) << 2 << none << noSizes;
    QTest::newRow("sizes empty") << args({"--export", "out", "--sizes", "", photo}) << 2 << none
                                 << noSizes;
    QTest::newRow("rectangle with three numbers")
            << args({"--export", "out", "--rect", "1,2,3", photo}) << 2 << none << noSizes;
    QTest::newRow("rectangle without width")
            << args({"--export", "out", "--rect", "0,0,0,5", photo}) << 2 << none << noSizes;
    QTest::newRow("rectangle left of the photo")
            << args({"--export", "out", "--rect=-1,0,5,5", photo}) << 2 << none << noSizes;
    // 2147483000 + 1000 goes past 2147483647, the largest int, so the right edge cannot be held;
    // the rectangle is refused as an argument.
    QTest::newRow("rectangle past the largest number")
            << args({"--export", "out", "--rect", "2147483000,0,1000,5", photo}) << 2 << none
            << noSizes;
    // Asking for both selections at once is refused; this row also uses the --centre-square
    // spelling.
    QTest::newRow("rectangle and centred square")
            << args({"--export", "out", "--rect", "0,0,5,5", "--centre-square", photo}) << 2 << none
            << noSizes;
    QTest::newRow("format Qt cannot write")
            << args({"--export", "out", "--format", "gif", photo}) << 2 << none << noSizes;
    // A format containing a path separator is refused, although "png" on its own would be
    // accepted.
    QTest::newRow("format that is a path")
            << args({"--export", "out", "--format", "../png", photo}) << 2 << none << noSizes;
}

// Each row starts from an empty out folder, so files left by an earlier row cannot satisfy this
// one; removeRecursively also succeeds when the folder does not exist.
void TestExport::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, written);
    QFETCH(QList<QSize>, sizes);

    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir(out).removeRecursively());
    const ExportRun run = runExport(arguments, dir.path());
    QCOMPARE(run.exitCode, exitCode);
    // Every failure says why; a run that wrote everything says nothing.
    QCOMPARE(run.errors.isEmpty(), exitCode == 0);

    QStringList found;
    // When nothing was written the folder may not exist; found then stays empty and has to match
    // an empty written list.
    if (QFileInfo(out).isDir()) {
        for (const QString &name : written)
            if (QFileInfo::exists(out + u'/' + name))
                found << name;
        // Counting out and out/a/b together catches any extra file. For the nested row, written
        // holds "a/b/photo-8.png", which is found under out.
        QCOMPARE(filesIn(out).size() + filesIn(out + QStringLiteral("/a/b")).size(),
                 written.size());
    }
    QCOMPARE(found, written);
    // QImageReader reports the format from the file's content, so a .bmp file really has to be
    // BMP. Qt calls the JPEG format "jpeg", hence the mapping for the .jpg suffix.
    for (int i = 0; i < written.size(); ++i) {
        QImageReader reader(out + u'/' + written[i]);
        QCOMPARE(reader.size(), sizes[i]);
        QCOMPARE(reader.format(),
                 QFileInfo(written[i]).suffix() == QLatin1String("jpg")
                         ? QByteArray("jpeg")
                         : QFileInfo(written[i]).suffix().toLatin1());
    }
}

// One good photo comes before six bad ones and one after. The export carries on past every
// failure, writes both good photos and ends with exit code 1.
void TestExport::failedPhotoAmongGood()
{
    const QString folder = dir.filePath(QStringLiteral("mixed"));
    QVERIFY(QDir().mkpath(folder));
    const QByteArray jpeg = Fixtures::encode(Reference::photo(QSize(200, 200), 3), "jpeg");
    QVERIFY(Fixtures::writeFile(folder + QStringLiteral("/first.jpg"), jpeg));
    // The first half of a valid JPEG: the header is there but the data stops short.
    QVERIFY(Fixtures::writeFile(folder + QStringLiteral("/cut.jpg"), jpeg.left(jpeg.size() / 2)));
    QVERIFY(Fixtures::writeFile(folder + QStringLiteral("/notes.png"), "not a picture"));
    QVERIFY(Fixtures::writeFile(folder + QStringLiteral("/last.jpg"), jpeg));
    // A named pipe, not a regular file, that carries a photo's name.
    QVERIFY(Fixtures::makeFifo(folder + QStringLiteral("/pipe.jpg")));
    // A PNG made for a 20000x20000 picture, which is 400 million pixels.
    QVERIFY(Fixtures::writeFile(folder + QStringLiteral("/bomb.png"),
                                Fixtures::pngBomb(QSize(20000, 20000))));
    // One scan more than ImageCheck::maxJpegScans.
    QVERIFY(Fixtures::writeFile(folder + QStringLiteral("/scans.jpg"),
                                Fixtures::manyScanJpeg(ImageCheck::maxJpegScans + 1)));

    const QString out = dir.filePath(QStringLiteral("mixed-out"));
    // missing.jpg is named here but is never created in the folder.
    const QStringList bad {QStringLiteral("cut.jpg"),  QStringLiteral("notes.png"),
                           QStringLiteral("pipe.jpg"), QStringLiteral("missing.jpg"),
                           QStringLiteral("bomb.png"), QStringLiteral("scans.jpg")};
    // The names are relative to folder, the working directory given to runExport, and are passed
    // in the order first, the bad ones, last.
    const ExportRun run
            = runExport(QStringList {QStringLiteral("--export"), out, QStringLiteral("first.jpg")}
                                + bad + QStringList {QStringLiteral("last.jpg")},
                        folder);
    QCOMPARE(run.exitCode, 1);
    // Only first and last produce files; filesIn sorts by name, so the first-* files come before
    // the last-* files.
    QCOMPARE(filesIn(out),
             QStringList({"first-128.png", "first-48.png", "first-56.png", "first-73.png",
                          "last-128.png", "last-48.png", "last-56.png", "last-73.png"}));
    // Each bad photo is named with the reason the window has for refusing it.
    for (const QString &name : bad) {
        // The expected reason comes from ImageFile::read on the same file, so the export has to
        // reuse that exact text, as the quoted name, a colon and the reason.
        QString reason;
        QVERIFY(ImageFile::read(folder + u'/' + name, &reason).isNull());
        QVERIFY(!reason.isEmpty());
        const QString line = QStringLiteral("\"%1\": %2").arg(name, reason);
        QVERIFY2(run.errors.contains(line), qPrintable(run.errors));
    }
    // The good photos must not appear anywhere in the error output.
    QVERIFY(!run.errors.contains(QStringLiteral("first.jpg")));
    QVERIFY(!run.errors.contains(QStringLiteral("last.jpg")));
}

// A file already sitting at an avatar's name is kept and the run fails; the same run with
// --overwrite then replaces it.
void TestExport::existingFiles()
{
    const QString out = dir.filePath(QStringLiteral("existing"));
    QVERIFY(QDir().mkpath(out));
    const QString target = out + QStringLiteral("/photo-48.png");
    // The content is not an image, so the size check after the second run proves the file was
    // replaced.
    QVERIFY(Fixtures::writeFile(target, "keep me"));
    const QStringList arguments {QStringLiteral("--export"), out, QStringLiteral("--sizes"),
                                 QStringLiteral("48"), QStringLiteral("photos/photo.jpg")};

    ExportRun run = runExport(arguments, dir.path());
    QCOMPARE(run.exitCode, 1);
    // The message names the option that would allow the replacement.
    QVERIFY(run.errors.contains(QStringLiteral("--overwrite")));
    QCOMPARE(Fixtures::readFile(target), QByteArray("keep me"));

    run = runExport(arguments + QStringList {QStringLiteral("--overwrite")}, dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QImage(target).size(), QSize(48, 48));
}

void TestExport::sameNameTwice()
{
    // Two photos named alike would write the same files: the second one is refused.
    const QString out = dir.filePath(QStringLiteral("twice"));
    // The second path reaches the same file by another spelling, so both would produce
    // photo-16.png.
    const ExportRun run = runExport({QStringLiteral("--export"), out, QStringLiteral("--sizes"),
                                     QStringLiteral("16"), QStringLiteral("photos/photo.jpg"),
                                     QStringLiteral("photos/../photos/photo.jpg")},
                                    dir.path());
    // Exit code 1 because one photo failed, while the first one still wrote its file.
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.errors.contains(QStringLiteral("photos/../photos/photo.jpg")));
    QCOMPARE(filesIn(out), QStringList {QStringLiteral("photo-16.png")});
}

// Two exports into one folder at the same time, of two photos with the same name: one of them
// writes all its avatars and the other is told they exist, never a mix and never both.
void TestExport::twoExportsAtOnce()
{
    // Folders x and y each hold a photo named IMG_0001.jpg, so both exports would write
    // IMG_0001-<side>.png into the same out folder.
    const QString folder = dir.filePath(QStringLiteral("atonce"));
    const QStringList photos {QStringLiteral("x/IMG_0001.jpg"), QStringLiteral("y/IMG_0001.jpg")};
    // expected[i] holds photo i's avatars, made by exporting it alone, in the order of
    // avatarSides.
    QList<QImage> expected[2];
    for (int i = 0; i < 2; ++i) {
        // u'x' + i gives the folder names x and y.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/%1").arg(QChar(u'x' + i))));
        const QString photo = folder + u'/' + photos[i];
        // Seeds 20 and 21 make the two photos differ, so the files in out show which export won.
        QVERIFY(writeJpeg(photo, Reference::photo(QSize(2048, 1536), 20 + i)));
        AvatarExport::Settings settings;
        settings.folder = folder + QStringLiteral("/alone%1").arg(i);
        settings.photos = {photo};
        QVERIFY(QDir().mkpath(settings.folder));
        // An empty string from exportPhoto means success; this in-process export provides the
        // reference files.
        QCOMPARE(AvatarExport(settings).exportPhoto(photo), QString());
        for (int side : avatarSides)
            expected[i] << QImage(settings.folder + QStringLiteral("/IMG_0001-%1.png").arg(side));
    }

    // Three rounds, because which process wins can change from run to run.
    for (int round = 0; round < 3; ++round) {
        const QString out = folder + QStringLiteral("/out");
        QVERIFY(QDir(out).removeRecursively());
        // Both processes are started before either is waited on, so they run at the same time.
        std::unique_ptr<QProcess> processes[2];
        for (int i = 0; i < 2; ++i) {
            processes[i] = std::make_unique<QProcess>();
            processes[i]->setWorkingDirectory(folder);
            // Runs the program itself as a separate process, with folder as its working directory.
            processes[i]->start(QStringLiteral(ZAVRIX_PROGRAM),
                                {QStringLiteral("--export"), out, photos[i]});
        }
        int winner = -1;
        for (int i = 0; i < 2; ++i) {
            // Waits up to 120000 ms, two minutes, for each process.
            QVERIFY(processes[i]->waitForFinished(120000));
            QCOMPARE(processes[i]->exitStatus(), QProcess::NormalExit);
            const QString errors = QString::fromUtf8(processes[i]->readAllStandardError());
            // Only one process may exit with 0. A second success fails at once, and the check
            // after the loop fails if there was none.
            if (processes[i]->exitCode() == 0) {
                QVERIFY2(winner < 0, "both exports wrote their avatars");
                winner = i;
                QCOMPARE(errors, QString());
            } else {
                // The loser has to exit with 1 and say that the files already exist.
                QCOMPARE(processes[i]->exitCode(), 1);
                QVERIFY2(errors.contains(QStringLiteral("exists already")), qPrintable(errors));
            }
        }
        QVERIFY2(winner >= 0, "neither export wrote its avatars");
        // Exactly four files, each equal to the winner's reference, so no file from the other
        // photo got in.
        QCOMPARE(filesIn(out).size(), avatarSides.size());
        for (int j = 0; j < avatarSides.size(); ++j)
            QCOMPARE(QImage(out + QStringLiteral("/IMG_0001-%1.png").arg(avatarSides[j])),
                     expected[winner][j]);
    }
}

// What the decoder says about a photo it reads goes out with that photo's name; about a photo
// that is refused, the export's own reason says it once.
void TestExport::decoderMessages()
{
    const QString folder = dir.filePath(QStringLiteral("messages"));
    QVERIFY(QDir().mkpath(folder));
    // A 640x480 photo at quality 90, the base for the three files below.
    QByteArray jpeg = Fixtures::encode(Reference::photo(QSize(640, 480), 9), "jpeg", 90);
    // Stray bytes before the scan: libjpeg warns, skips them and decodes the whole picture.
    QByteArray stray = jpeg;
    // The three bytes go in at the first occurrence of the scan marker.
    stray.insert(stray.indexOf("\xFF\xDA"), "\x00\x11\x22", 3);
    QVERIFY(Fixtures::writeFile(folder + QStringLiteral("/IMG_0002.jpg"), stray));
    // cut.jpg keeps everything up to the last scan marker plus half of the rest. For a marker at
    // 600 in a 40600-byte file, that is 600 + 20000 = 20600 bytes.
    const qsizetype scan = jpeg.lastIndexOf("\xFF\xDA");
    QVERIFY(Fixtures::writeFile(folder + QStringLiteral("/cut.jpg"),
                                jpeg.left(scan + (jpeg.size() - scan) / 2)));
    QVERIFY(Fixtures::writeFile(folder + QStringLiteral("/notes.jpg"), "not a picture"));
    const QStringList photos {QStringLiteral("IMG_0002.jpg"), QStringLiteral("cut.jpg"),
                              QStringLiteral("notes.jpg")};

    const QString out = folder + QStringLiteral("/out");
    // Of the three photos only IMG_0002.jpg can be read, so exactly four files are expected in
    // out.
    const ExportRun run = runExport(QStringList {QStringLiteral("--export"), out} + photos, folder);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(filesIn(out).size(), avatarSides.size());
    // Every non-empty error line has to quote one of the three names; the lines are grouped by
    // photo.
    const QStringList lines = run.errors.split(u'\n', Qt::SkipEmptyParts);
    QMap<QString, QStringList> about;
    for (const QString &line : lines) {
        // Matching on the quoted name, quotes included, ties each line to one photo.
        const auto named
                = std::find_if(photos.cbegin(), photos.cend(), [&line](const QString &photo) {
                      return line.contains(u'"' + photo + u'"');
                  });
        QVERIFY2(named != photos.cend(), qPrintable(QStringLiteral("names no photo: ") + line));
        about[*named] << line;
    }
    // Each refused photo gets exactly one line, and it starts with this text. The readable photo
    // gets at least one line, the decoder's warning, and none of its lines is a refusal.
    const QString refused = QStringLiteral("Cannot make avatars");
    QCOMPARE(about.value(QStringLiteral("cut.jpg")).size(), 1);
    QVERIFY(about.value(QStringLiteral("cut.jpg")).first().startsWith(refused));
    QCOMPARE(about.value(QStringLiteral("notes.jpg")).size(), 1);
    QVERIFY(about.value(QStringLiteral("notes.jpg")).first().startsWith(refused));
    const QStringList good = about.value(QStringLiteral("IMG_0002.jpg"));
    QVERIFY2(!good.isEmpty(), qPrintable(run.errors));
    for (const QString &line : good)
        QVERIFY2(!line.startsWith(refused), qPrintable(line));
}

void TestExport::clipFollowsOrientation_data()
{
    QTest::addColumn<int>("orientation");
    // One row for each orientation value from 1 to 8.
    for (int orientation = 1; orientation <= 8; ++orientation)
        QTest::addRow("EXIF orientation %d", orientation) << orientation;
}

void TestExport::clipFollowsOrientation()
{
    // Every EXIF orientation, with a clip in the upright picture's pixels that is asymmetric
    // every way, decoded at full size and reduced.
    QFETCH(int, orientation);
    // Every row rewrites the same file.
    const QString path = dir.filePath(QStringLiteral("turned.jpg"));
    // The picture is stored as 512x384, and the tag tells the reader how to turn it upright.
    QVERIFY(writeJpeg(path, Reference::photo(QSize(512, 384), 4), orientation));
    const QImage whole = ImageFile::read(path);
    // Orientations 5 to 8 turn the picture a quarter.
    const QSize upright = orientation >= 5 ? QSize(384, 512) : QSize(512, 384);
    QCOMPARE(whole.size(), upright);
    // uprightSize has to agree with the size of the full read for every orientation.
    QCOMPARE(ImageFile::uprightSize(path), upright);

    // The clip is in upright pixels. It is off centre and has odd sides, so any wrong flip or turn
    // would pick other pixels.
    const QRect clip(13, 45, 161, 97);
    ImageFile::ReadOptions options;
    options.clipRect = clip;
    // A clipped read has to equal a copy from the full read exactly.
    QCOMPARE(ImageFile::read(path, nullptr, options), whole.copy(clip));
    // QSize division rounds each side, so 161x97 becomes 81x49.
    options.scaledSize = clip.size() / 2;
    // Halving inside the decoder is no box filter, so single pixels differ by tens of levels;
    // the grain of the picture makes a clip one pixel out of place differ by several on average.
    const QImage halved = ImageFile::read(path, nullptr, options);
    // The decoder returns exactly the size that was asked for.
    QCOMPARE(halved.size(), options.scaledSize);
    const QImage expected = whole.copy(clip).scaled(options.scaledSize, Qt::IgnoreAspectRatio,
                                                    Qt::SmoothTransformation);
    const Difference d = difference(halved, expected);
    // Only the mean is bounded, at 2, for the reasons given above.
    QVERIFY2(d.mean <= 2, qPrintable(QString::number(d.mean)));
}

void TestExport::reducedForEveryJpegName_data()
{
    // The rows differ only in the file name: case of the suffix, an unknown suffix, or none at
    // all.
    QTest::addColumn<QString>("name");
    QTest::newRow("phone, .jpg") << "IMG_20260614_101112.jpg";
    QTest::newRow("camera, .JPG") << "DSC_0042.JPG";
    QTest::newRow(".jpeg") << "holiday.jpeg";
    QTest::newRow(".JPEG") << "scan.JPEG";
    QTest::newRow("a suffix that names no format") << "download.jfif";
    QTest::newRow("no suffix") << "photo";
}

// The reduced decode is what keeps the export fast and small: every JPEG gets it, whatever the
// file is called, and --exact decodes the cut at full size.
void TestExport::reducedForEveryJpegName()
{
    QFETCH(QString, name);
    // The folder is emptied for each row so that both output folders start out empty.
    const QString folder = dir.filePath(QStringLiteral("names"));
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u'/' + name;
    const QSize photoSize(2048, 1536);
    QVERIFY(writeJpeg(path, Reference::photo(photoSize, 7)));
    // An empty QRect selects the centred square, which is 1536x1536 for 2048x1536.
    const QRect cut = AvatarExport::cutRect(photoSize, QRect());
    // A factor of 8 takes 1536 down to 192, still above the 32-pixel avatar.
    QCOMPARE(AvatarExport::reduction(photoSize, cut, QSize(32, 32)), 8);

    QImage avatars[2];
    for (const bool exact : {false, true}) {
        const QString out = folder + (exact ? QStringLiteral("/exact") : QStringLiteral("/fast"));
        AvatarExport::Settings settings;
        settings.folder = out;
        settings.sizes = {32};
        settings.exact = exact;
        settings.photos = {path};
        QVERIFY(QDir().mkpath(out));
        QSize decoded;
        QCOMPARE(AvatarExport(settings).exportPhoto(path, &decoded), QString());
        // --exact decodes 1536x1536; the fast path decodes 192x192, which is cut.size() / 8.
        QCOMPARE(decoded, exact ? cut.size() : cut.size() / 8);
        const QStringList written = filesIn(out);
        QCOMPARE(written.size(), 1);
        // The bool indexes the array: index 0 holds the fast result and index 1 the exact one.
        avatars[exact] = QImage(out + u'/' + written.first());
        QCOMPARE(avatars[exact].size(), QSize(32, 32));
    }
    // The two avatars have to agree within a mean of 1 and a maximum of 8 levels.
    VERIFY_CLOSE(avatars[false], avatars[true], name);
}

void TestExport::cutJpegRefused_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("exact");

    // The file is cut in the middle rows: the top rows and the left columns lie beside them.
    const QRect square;
    const QRect top(0, 0, 2048, 256);
    const QRect left(0, 0, 256, 1536);
    // Three regions times two decode paths, six rows in all.
    for (const bool exact : {false, true}) {
        const char *how = exact ? "exact" : "reduced";
        QTest::addRow("centred square, %s", how) << square << exact;
        QTest::addRow("top rows, %s", how) << top << exact;
        QTest::addRow("left columns, %s", how) << left << exact;
    }
}

// A photo cut short is refused with the reason the window gives, whichever part of it is
// asked for, and nothing is written.
void TestExport::cutJpegRefused()
{
    QFETCH(QRect, rect);
    QFETCH(bool, exact);

    const QString folder = dir.filePath(QStringLiteral("cut"));
    const QString path = folder + QStringLiteral("/IMG_0007.jpg");
    // The first row makes the damaged file and later rows reuse it.
    if (!QFileInfo::exists(path)) {
        QVERIFY(QDir().mkpath(folder));
        const QByteArray jpeg
                = Fixtures::encode(Reference::photo(QSize(2048, 1536), 8), "jpeg", 90);
        const qsizetype scan = jpeg.lastIndexOf("\xFF\xDA");
        QVERIFY(scan > 0);
        // As in decoderMessages, the file stops halfway through the data after the last scan
        // marker.
        QVERIFY(Fixtures::writeFile(path, jpeg.left(scan + (jpeg.size() - scan) / 2)));
    }
    QString reason;
    // The damaged file has to be refused on its own first, with a reason the export can be held
    // to.
    QVERIFY(ImageFile::read(path, &reason).isNull());
    QVERIFY(!reason.isEmpty());

    const QString out = folder + QStringLiteral("/out");
    QVERIFY(QDir(out).removeRecursively());
    AvatarExport::Settings settings;
    settings.folder = out;
    settings.sizes = {32};
    settings.rect = rect;
    settings.exact = exact;
    settings.photos = {path};
    QVERIFY(QDir().mkpath(out));
    // exportPhoto returns the very reason ImageFile::read gave, whatever region is asked for and
    // on both decode paths.
    QCOMPARE(AvatarExport(settings).exportPhoto(path), reason);
    // out was just made empty, so any file here would have come from this export.
    QCOMPARE(filesIn(out), QStringList());
}

void TestExport::reducedReadStaysClose_data()
{
    QTest::addColumn<QSize>("photoSize");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QRect>("rect");
    // reduction is the factor the case expects the decoder to shrink by; 1 means no reduced read.
    QTest::addColumn<int>("reduction");

    // 8000x6000 gives a 6000x6000 centred square, which an eighth takes to 750 pixels a side.
    QTest::newRow("48 MP centred square, an eighth") << QSize(8000, 6000) << 1 << QRect() << 8;
    QTest::newRow("wide part, a half")
            << QSize(4096, 3072) << 1 << QRect(1024, 512, 2048, 1024) << 2;
    QTest::newRow("turned, a quarter")
            << QSize(4096, 3072) << 6 << QRect(256, 128, 2560, 3200) << 4;
    QTest::newRow("mirrored and turned, a quarter") << QSize(4096, 3072) << 7 << QRect() << 4;
    QTest::newRow("at the margin, an eighth")
            << QSize(6400, 5600) << 1 << QRect(640, 320, 5120, 5120) << 8;
    QTest::newRow("at the margin, a quarter")
            << QSize(4096, 3072) << 1 << QRect(1024, 256, 2560, 2560) << 4;
    QTest::newRow("at the margin, a half")
            << QSize(2048, 1536) << 3 << QRect(200, 120, 1280, 1280) << 2;
    QTest::newRow("at the margin, turned, wide")
            << QSize(2048, 1536) << 8 << QRect(96, 400, 1280, 640) << 2;
    QTest::newRow("off the blocks, an eighth")
            << QSize(8000, 6000) << 1 << QRect(1003, 17, 5121, 4999) << 8;
    QTest::newRow("off the blocks, a quarter, mirrored and turned")
            << QSize(4096, 3072) << 5 << QRect(301, 97, 2603, 2711) << 4;
    QTest::newRow("off the blocks, a half, turned, wide")
            << QSize(2048, 1536) << 8 << QRect(95, 401, 1283, 641) << 2;
    // 1001x1003 is too small for any reduction to stay above the largest avatar, so the factor is
    // 1.
    QTest::newRow("too small to reduce") << QSize(2048, 1536) << 1 << QRect(3, 5, 1001, 1003) << 1;
}

void TestExport::reducedReadStaysClose()
{
    QFETCH(QSize, photoSize);
    QFETCH(int, orientation);
    QFETCH(QRect, rect);
    QFETCH(int, reduction);

    const QString folder = dir.filePath(QStringLiteral("reduced"));
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/big.jpg");
    QVERIFY(writeJpeg(path, Reference::photo(photoSize, 5), orientation));
    const QImage whole = ImageFile::read(path);
    // cutRect works on the upright size, so turned photos take their rectangle in upright pixels.
    const QRect cut = AvatarExport::cutRect(whole.size(), rect);

    // The read this case is about really is reduced by that much.
    QSize largest;
    // The largest avatar sets the reduction, because every size is made from one decode.
    for (int side : avatarSides)
        largest = largest.expandedTo(AvatarExport::avatarSize(cut.size(), side));
    QCOMPARE(AvatarExport::reduction(whole.size(), cut, largest), reduction);

    AvatarExport::Settings settings;
    settings.folder = folder;
    settings.rect = rect;
    settings.photos = {path};
    // Default sides and format, written as big-<side>.png into folder itself.
    QCOMPARE(AvatarExport(settings).exportPhoto(path), QString());
    for (int side : avatarSides) {
        const QImage written(folder + QStringLiteral("/big-%1.png").arg(side));
        // Each file is compared with a smooth fit of the full-resolution cut, within a mean of 1
        // and a maximum of 8 levels.
        VERIFY_CLOSE(written, windowAvatar(whole.copy(cut), side), QString::number(side));
    }
}

void TestExport::matchesWindowSave_data()
{
    // from and to are the ends of a drag, in the canvas's widget coordinates.
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("format");

    QTest::newRow("square, png") << QPoint(100, 60) << QPoint(420, 380) << "png";
    QTest::newRow("wide, bmp") << QPoint(30, 200) << QPoint(540, 420) << "bmp";
    QTest::newRow("tall, jpg") << QPoint(300, 10) << QPoint(380, 500) << "jpg";
    QTest::newRow("tall, png") << QPoint(300, 10) << QPoint(380, 500) << "png";
    // A drag of only 30 by 21 canvas pixels.
    QTest::newRow("small, ppm") << QPoint(200, 200) << QPoint(230, 221) << "ppm";
}

void TestExport::matchesWindowSave()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, format);

    const QString folder = dir.filePath(QStringLiteral("window"));
    const QString path = folder + QStringLiteral("/shot.jpg");
    // shot.jpg, 2400x1800, is made once and reused by every row.
    if (!QFileInfo::exists(path)) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeJpeg(path, Reference::photo(QSize(2400, 1800), 6)));
    }

    // A real window, shown and exposed so that the canvas has its size and fitted pixmap before
    // the drag.
    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openImage(path);
    auto *imgMain = window.findChild<ImageWidget *>(QStringLiteral("imgMain"));
    QVERIFY(imgMain);
    // Press, move with the button held, then release: a drag from `from` to `to`.
    sendMouse(imgMain, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(imgMain, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(imgMain, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    // Forces a paint of the canvas before its pixmaps are read.
    imgMain->grab();

    // The selection in the photo's pixels, as the canvas maps it.
    const QPixmap fitted = imgMain->scaledPixmap();
    const QRect selection = Geometry::selectionRect(from, to, false);
    // The selection is moved by the fitted pixmap's offset inside the canvas and scaled by the
    // photo's height over the fitted height, then clipped to the photo.
    const QRect rect
            = Geometry::sourceRect(selection, Geometry::fitOffset(imgMain->size(), fitted.size()),
                                   imgMain->pixmap().height(), fitted.height())
                      .intersected(imgMain->pixmap().rect());
    // The window's own cut has to have this size, so the --rect passed to the export covers the
    // same pixels.
    QCOMPARE(imgMain->cutPixmap().size(), rect.size());
    const QString rectText = QStringLiteral("%1,%2,%3,%4")
                                     .arg(rect.x())
                                     .arg(rect.y())
                                     .arg(rect.width())
                                     .arg(rect.height());

    // What the window writes for each avatar preview.
    const QString saved = folder + QStringLiteral("/saved");
    QVERIFY(QDir(saved).removeRecursively());
    QVERIFY(QDir().mkpath(saved));
    for (int side : avatarSides) {
        // The preview widgets are named "img" followed by their side.
        auto *preview = window.findChild<ImageWidget *>(QStringLiteral("img%1").arg(side));
        QVERIFY(preview);
        preview->grab();
        // Writes what each preview shows, in the row's format, which is what a save from the
        // window writes.
        QVERIFY(ImageFile::write(preview->scaledPixmap().toImage(),
                                 saved + QStringLiteral("/%1.%2").arg(side).arg(format)));
    }

    // exact runs first, then fast, each into its own folder.
    for (const bool exact : {true, false}) {
        const QString out = folder + (exact ? QStringLiteral("/exact") : QStringLiteral("/fast"));
        QVERIFY(QDir(out).removeRecursively());
        QStringList arguments {QStringLiteral("--export"),
                               out,
                               QStringLiteral("--rect"),
                               rectText,
                               QStringLiteral("--format"),
                               format,
                               path};
        if (exact)
            arguments << QStringLiteral("--exact");
        const ExportRun run = runExport(arguments, folder);
        QCOMPARE(run.exitCode, 0);
        for (int side : avatarSides) {
            const QString what = QStringLiteral("%1 %2").arg(exact ? "exact" : "fast").arg(side);
            const QString mine = out + QStringLiteral("/shot-%1.%2").arg(side).arg(format);
            const QString theirs = saved + QStringLiteral("/%1.%2").arg(side).arg(format);
            // A lossy format is written from the full-size cut, as --exact does.
            if (exact || format == QLatin1String("jpg"))
                QCOMPARE(QImage(mine).convertToFormat(QImage::Format_ARGB32),
                         QImage(theirs).convertToFormat(QImage::Format_ARGB32));
            else
                VERIFY_CLOSE(QImage(mine), QImage(theirs), what);
        }
    }
}

void TestExport::sameFileAsWindow_data()
{
    // converted says whether the photo carries a profile other than sRGB, so that converting to
    // sRGB changes its pixels.
    QTest::addColumn<QImage>("photo");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("converted");

    // A photo a little larger than the canvas shows it, with soft shapes and grain.
    const QImage rgb = Reference::photo(QSize(900, 700), 8);
    // Alpha follows (x + y) % 256, so every value from 0 to 255 appears; at (100, 200) it is 44.
    QImage alpha = rgb.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < alpha.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(alpha.scanLine(y));
        for (int x = 0; x < alpha.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), (x + y) % 256);
    }
    // Returns a copy tagged with a named colour space; the pixel values stay as they are.
    const auto in = [](const QImage &image, QColorSpace::NamedColorSpace space) {
        QImage tagged = image;
        tagged.setColorSpace(space);
        return tagged;
    };
    QTest::newRow("8-bit, png") << rgb << "png"
                                << "png" << false;
    // Tagged as sRGB, so no conversion takes place.
    QTest::newRow("8-bit sRGB, jpg") << in(rgb, QColorSpace::SRgb) << "jpg"
                                     << "jpg" << false;
    QTest::newRow("16-bit, png") << rgb.convertToFormat(QImage::Format_RGBX64) << "png"
                                 << "png" << false;
    QTest::newRow("16-bit with alpha, png") << alpha.convertToFormat(QImage::Format_RGBA64) << "png"
                                            << "png" << false;
    QTest::newRow("grey, png") << rgb.convertToFormat(QImage::Format_Grayscale8) << "png"
                               << "png" << false;
    // suffix is the type of the photo file and format the type of the output, so this photo is
    // stored as PNG and saved as BMP.
    QTest::newRow("16-bit grey, bmp") << rgb.convertToFormat(QImage::Format_Grayscale16) << "png"
                                      << "bmp" << false;
    QTest::newRow("palette, png") << rgb.convertToFormat(QImage::Format_Indexed8) << "png"
                                  << "png" << false;
    QTest::newRow("palette with transparency, png")
            << alpha.convertToFormat(QImage::Format_Indexed8) << "png"
            << "png" << false;
    QTest::newRow("alpha, png") << alpha << "png"
                                << "png" << false;
    QTest::newRow("opaque alpha channel, ppm")
            << rgb.convertToFormat(QImage::Format_ARGB32) << "png"
            << "ppm" << false;
    // The rows from here on use spaces other than sRGB, so converted is true.
    QTest::newRow("Display P3, png") << in(rgb, QColorSpace::DisplayP3) << "png"
                                     << "png" << true;
    QTest::newRow("Display P3, jpg photo") << in(rgb, QColorSpace::DisplayP3) << "jpg"
                                           << "png" << true;
    QTest::newRow("Adobe RGB, jpg") << in(rgb, QColorSpace::AdobeRgb) << "jpg"
                                    << "jpg" << true;
    QTest::newRow("Adobe RGB 16-bit with alpha, png")
            << in(alpha.convertToFormat(QImage::Format_RGBA64), QColorSpace::AdobeRgb) << "png"
            << "png" << true;
}

// The window's save of each avatar preview and the export of the same rectangle write the same
// bytes, whatever the photo's pixels and profile.
void TestExport::sameFileAsWindow()
{
    QFETCH(QImage, photo);
    QFETCH(QString, suffix);
    QFETCH(QString, format);
    QFETCH(bool, converted);

    const QString folder = dir.filePath(QStringLiteral("same"));
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/IMG_0042.") + suffix;
    // Quality 92 matters only for the jpg photos; the photo is written with its colour space.
    QImageWriter writer(path);
    writer.setQuality(92);
    QVERIFY2(writer.write(photo), qPrintable(writer.errorString()));

    const QString saved = folder + QStringLiteral("/window");
    QRect rect;
    // Writes the window's previews for the given selection into saved and reports the rectangle,
    // in photo pixels, through rect.
    saveFromWindow(path, QString(), QRect(90, 70, 260, 230), avatarSides, saved, format, &rect);
    // saveFromWindow reports failure through QTest rather than a return value, so the case stops
    // here.
    if (QTest::currentTestFailed())
        return;

    const QString out = folder + QStringLiteral("/export");
    // The export gets the same rectangle, as four numbers.
    const ExportRun run = runExport({QStringLiteral("--export"), out, QStringLiteral("--rect"),
                                     QStringLiteral("%1,%2,%3,%4")
                                             .arg(rect.x())
                                             .arg(rect.y())
                                             .arg(rect.width())
                                             .arg(rect.height()),
                                     QStringLiteral("--format"), format, path},
                                    folder);
    QCOMPARE(run.exitCode, 0);
    // The reference is cut from a full read of the photo and keeps its colour space.
    const QImage original = ImageFile::read(path).copy(rect);
    for (int side : avatarSides) {
        const QString what = QString::number(side);
        QFile mine(out + QStringLiteral("/IMG_0042-%1.%2").arg(side).arg(format));
        QFile theirs(saved + QStringLiteral("/%1.%2").arg(side).arg(format));
        QVERIFY2(mine.open(QIODevice::ReadOnly), qPrintable(what));
        QVERIFY2(theirs.open(QIODevice::ReadOnly), qPrintable(what));
        const QByteArray bytes = mine.readAll();
        // Byte-for-byte equality, with a check for emptiness so that two empty files cannot pass.
        QVERIFY2(!bytes.isEmpty() && bytes == theirs.readAll(), qPrintable(what));

        // Plain 8-bit sRGB: converted from the photo's profile, or the photo's own values.
        QImage written = QImage::fromData(bytes);
        // A depth of at most 32 bits means no 16-bit channels remain.
        QVERIFY(written.depth() <= 32);
        QVERIFY(!written.colorSpace().isValid()
                || written.colorSpace() == QColorSpace(QColorSpace::SRgb));
        // bare has its profile removed, so fitting it gives the photo's raw values with no
        // conversion.
        QImage bare = original;
        bare.setColorSpace(QColorSpace());
        // JPEG is lossy, so the pixel checks below apply only to the other formats.
        if (format != QLatin1String("jpg")) {
            const QImage::Format plain = QImage::Format_ARGB32;
            // The pixels equal a fit of the tagged cut. The second check shows they differ from
            // the untagged fit exactly when converted is true.
            QCOMPARE(written.convertToFormat(plain),
                     Reference::smoothFit(original, QSize(side, side)).convertToFormat(plain));
            QCOMPARE(
                    written.convertToFormat(plain)
                            != Reference::smoothFit(bare, QSize(side, side)).convertToFormat(plain),
                    converted);
        }
    }
}

// QTEST_MAIN provides main(), which creates the application and runs every slot. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestExport)
#include "tst_export.moc"
