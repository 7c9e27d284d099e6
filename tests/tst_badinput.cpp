// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "deadline.h"
#include "fixtures.h"
#include "imagewidget.h"
#include "unprivileged.h"
#include "wdtmain.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// What the user sees of the picture on show.
struct Shown
{
    QString title;
    QString size;
    // The pixmap's cacheKey, which changes whenever a different pixmap is put on the canvas, so an
    // unchanged key means the same picture is still shown.
    qint64 picture = 0;
    bool operator==(const Shown &other) const
    {
        return title == other.title && size == other.size && picture == other.picture;
    }
};

// Relies on the window having children named lblSize and imgMain; a missing one would be
// dereferenced as null.
Shown shown(const WdtMain &window)
{
    return {window.windowTitle(), window.findChild<QLabel *>(QStringLiteral("lblSize"))->text(),
            window.findChild<ImageWidget *>(QStringLiteral("imgMain"))->pixmap().cacheKey()};
}

// Found by QCOMPARE through argument-dependent lookup, so a failed comparison of two Shown values
// prints their fields; QTest frees the returned string.
char *toString(const Shown &value)
{
    return QTest::toString(QStringLiteral("title \"%1\", size \"%2\", picture %3")
                                   .arg(value.title, value.size)
                                   .arg(value.picture));
}

// Every entry under `path` with its kind, size and time, to see that nothing was written.
QStringList contents(const QString &path)
{
    QStringList entries;
    // Hidden and system entries and subfolders are included, so a file written anywhere under the
    // folder changes the listing.
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries << QStringLiteral("%1 %2 %3 %4")
                           .arg(info.filePath(),
                                info.isSymLink() ? QStringLiteral("link") : QStringLiteral("entry"))
                           .arg(info.isSymLink() ? 0 : info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // Sorted so that the iterator's order cannot make two equal listings compare unequal.
    entries.sort();
    return entries;
}

QByteArray cut(const QByteArray &data)
{
    // Keeps the first 60 percent; 1000 bytes become 600, multiplying before dividing so small
    // sizes are not rounded to nothing.
    return data.left(data.size() * 6 / 10);
}

// Lays out the bad input named `kind` in `dir` and returns the path to open. Each file is named
// to sort after "a-good.png", so that a step from that picture lands on it.
QString makeBadInput(const QString &kind, const QDir &dir)
{
    const QImage photo = Fixtures::photo(QSize(120, 80));
    const auto file = [&dir](const QString &name, const QByteArray &data) {
        const QString path = dir.filePath(name);
        // An empty path on failure makes badInput stop at its "could not be laid out" check.
        return Fixtures::writeFile(path, data) ? path : QString();
    };
    const auto link = [&dir](const QString &name, const QString &target) {
        const QString path = dir.filePath(name);
        return QFile::link(target, path) ? path : QString();
    };

    if (kind == QLatin1String("pipe")) {
        const QString path = dir.filePath(QStringLiteral("b-pipe.png"));
        return Fixtures::makeFifo(path) ? path : QString();
    }
    if (kind == QLatin1String("device")) {
        // The link puts a name into the folder that sorts after the good picture, but the device
        // itself is what gets opened; the link's own result is not checked.
        link(QStringLiteral("b-zero.png"), QStringLiteral("/dev/zero"));
        return QStringLiteral("/dev/zero");
    }
    if (kind == QLatin1String("folder")) {
        const QString path = dir.filePath(QStringLiteral("b-folder.png"));
        // A folder with a picture's name, holding a valid picture, so only its kind can refuse it.
        return dir.mkdir(QStringLiteral("b-folder.png"))
                        && Fixtures::writeFile(path + QStringLiteral("/inside.png"),
                                               Fixtures::encode(photo, "png"))
                ? path
                : QString();
    }
    if (kind == QLatin1String("symlink loop")) {
        // The first link is made before its target exists, and the second closes the loop back to
        // it.
        link(QStringLiteral("b-loop2.png"), dir.filePath(QStringLiteral("b-loop.png")));
        return link(QStringLiteral("b-loop.png"), dir.filePath(QStringLiteral("b-loop2.png")));
    }
    if (kind == QLatin1String("dangling link"))
        return link(QStringLiteral("b-dangling.png"), dir.filePath(QStringLiteral("gone.png")));
    if (kind == QLatin1String("zero bytes"))
        return file(QStringLiteral("b-empty.png"), QByteArray());
    if (kind == QLatin1String("text named .jpg"))
        return file(QStringLiteral("b-notes.jpg"), "Shopping: bread, milk, eggs.\n");
    if (kind == QLatin1String("truncated PNG"))
        return file(QStringLiteral("b-cut.png"), cut(Fixtures::encode(photo, "png")));
    if (kind == QLatin1String("truncated baseline JPEG"))
        return file(QStringLiteral("b-cut.jpg"), cut(Fixtures::encode(photo, "jpeg", 90)));
    if (kind == QLatin1String("truncated progressive JPEG"))
        return file(QStringLiteral("b-cut.jpg"), cut(Fixtures::encode(photo, "jpeg", 90, true)));
    if (kind == QLatin1String("truncated GIF"))
        return file(QStringLiteral("b-cut.gif"), cut(Fixtures::gif(photo)));
    if (kind == QLatin1String("truncated TIFF"))
        return file(QStringLiteral("b-cut.tiff"), cut(Fixtures::encode(photo, "tiff")));
    if (kind == QLatin1String("truncated BMP"))
        return file(QStringLiteral("b-cut.bmp"), cut(Fixtures::encode(photo, "bmp")));
    if (kind == QLatin1String("truncated XBM"))
        return file(QStringLiteral("b-cut.xbm"),
                    cut(Fixtures::encode(photo.convertToFormat(QImage::Format_Mono), "xbm")));
    if (kind == QLatin1String("PNG declaring 60000x60000"))
        return file(QStringLiteral("b-huge.png"), Fixtures::pngDeclaring(QSize(60000, 60000)));
    if (kind == QLatin1String("PNG bomb 30000x30000"))
        return file(QStringLiteral("b-bomb.png"), Fixtures::pngBomb(QSize(30000, 30000)));
    if (kind == QLatin1String("JPEG of 501 scans"))
        return file(QStringLiteral("b-scans.jpg"), Fixtures::manyScanJpeg(501));
    if (kind == QLatin1String("ICNS with a cut element"))
        return file(QStringLiteral("b-cut.icns"), Fixtures::icnsCut(20));
    if (kind == QLatin1String("TGA missing its pixel data")) {
        const QByteArray tga = Fixtures::tga(photo);
        // The header, a few rows and the footer.
        return file(QStringLiteral("b-cut.tga"), tga.left(18 + 6 + 3 * 120 * 4) + tga.right(26));
    }
    if (kind == QLatin1String("TGA 2.0 declaring 8192x8192"))
        return file(QStringLiteral("b-huge.tga"), Fixtures::tgaDeclaring(QSize(8192, 8192)));
    if (kind == QLatin1String("JPEG cut in its scan, end marker put back"))
        return file(QStringLiteral("b-cut.jpg"), Fixtures::jpegDeclaring(QSize(640, 480), 20));
    if (kind == QLatin1String("JPEG declaring 16000x16000, end marker put back"))
        return file(QStringLiteral("b-huge.jpg"), Fixtures::jpegDeclaring(QSize(16000, 16000), 30));
    if (kind == QLatin1String("animated WebP of a 16383x16383 canvas"))
        return file(QStringLiteral("b-canvas.webp"), Fixtures::animatedWebp(QSize(16383, 16383)));
    if (kind == QLatin1String("removed after listing"))
        return file(QStringLiteral("b-removed.png"), Fixtures::encode(photo, "png"));
    if (kind == QLatin1String("folder without permissions")) {
        const QString folder = dir.filePath(QStringLiteral("b-locked"));
        const QString path = folder + QStringLiteral("/photo.png");
        return dir.mkdir(QStringLiteral("b-locked"))
                        && Fixtures::writeFile(path, Fixtures::encode(photo, "png"))
                        && QFile::setPermissions(folder, QFile::Permissions())
                ? path
                : QString();
    }
    // A kind not named above lays out nothing and yields an empty path.
    return QString();
}
} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT

private slots:
    void badInput_data();
    void badInput();
    void racingFile_data();
    void racingFile();
    void dragShortOfMemory();
};

void TestBadInput::badInput_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("listed"); // a step from the good picture lands on it
    // Set only for the row whose refusal depends on file permissions, which root would not meet.
    QTest::addColumn<bool>("unprivileged");

    // Pipes, devices, folders and links that lead nowhere are not listed as image files, and
    // Qt leaves out names that it cannot decode.
    const std::pair<const char *, bool> kinds[]
            = {{"pipe", false},
               {"device", false},
               {"folder", false},
               {"symlink loop", false},
               {"dangling link", false},
               {"zero bytes", true},
               {"text named .jpg", true},
               {"truncated PNG", true},
               {"truncated baseline JPEG", true},
               {"truncated progressive JPEG", true},
               {"truncated GIF", true},
               {"truncated TIFF", true},
               {"truncated BMP", true},
               {"truncated XBM", true},
               {"PNG declaring 60000x60000", true},
               {"PNG bomb 30000x30000", true},
               {"JPEG of 501 scans", true},
               {"ICNS with a cut element", false},
               {"TGA missing its pixel data", false},
               {"TGA 2.0 declaring 8192x8192", false},
               {"JPEG cut in its scan, end marker put back", true},
               {"JPEG declaring 16000x16000, end marker put "
                "back",
                true},
               {"animated WebP of a 16383x16383 canvas", true},
               {"removed after listing", true}};
    for (const auto &[kind, listed] : kinds)
        QTest::newRow(kind) << QString::fromLatin1(kind) << listed << false;
    // The one row that must run without root, since root can read a folder whose permissions are
    // all cleared.
    QTest::newRow("folder without permissions")
            << QStringLiteral("folder without permissions") << false << true;
}

// Stepping onto, opening and dropping each bad input leaves the picture, the title and the
// size label as they were, hangs nothing and writes nothing.
void TestBadInput::badInput()
{
    QFETCH(QString, kind);
    QFETCH(bool, listed);
    QFETCH(bool, unprivileged);

    // Under root the row is handed to Unprivileged::runRow, and passes only when that run exits
    // with 0 and its output reports this row as passed.
    if (unprivileged && Unprivileged::isRoot()) {
        const Unprivileged::Run run = Unprivileged::runRow("badInput", QTest::currentDataTag());
        if (!run.skipReason.isEmpty())
            QSKIP(qPrintable(run.skipReason));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QLatin1String("PASS   : TestBadInput::badInput(")),
                 qPrintable(run.output));
        return;
    }

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("a-good.png"));
    // Drawn with a different argument and size from the bad inputs, so the picture kept on screen
    // can be told apart from any of them.
    QVERIFY(Fixtures::writeFile(good, Fixtures::encode(Fixtures::photo(QSize(90, 60), 2), "png")));
    const QString bad = makeBadInput(kind, QDir(dir.path()));
    QVERIFY2(!bad.isEmpty(), "the bad input could not be laid out");
    // A folder closed to its owner would outlive the temporary folder.
    const auto tidy = qScopeGuard([&] {
        if (kind == QLatin1String("folder without permissions"))
            QFile::setPermissions(QFileInfo(bad).path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });

    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openImage(good);
    QVERIFY(window.windowTitle().endsWith(good));
    if (kind == QLatin1String("removed after listing")) {
        // The list holds the good picture and the bad one; removing the file now leaves a listed
        // name with nothing behind it.
        QCOMPARE(window.imageFiles().size(), 2);
        QVERIFY(QFile::remove(bad));
    }
    // Taken after any removal, so every check below compares against the good picture as it stands
    // on screen.
    const Shown before = shown(window);
    const QStringList written = contents(dir.path());

    // Stepping first, while the folder's list is the one made when the good picture opened.
    // A large picture is refused only once its decode in the background has failed.
    window.nextImage();
    QTRY_COMPARE_WITH_TIMEOUT(shown(window), before, conditionDeadline);
    // The step moves the current name onto the bad input exactly for listed kinds, while what is
    // shown stays the same.
    QCOMPARE(window.currentFileName() == bad, listed);

    window.openImage(bad);
    QTRY_COMPARE_WITH_TIMEOUT(shown(window), before, conditionDeadline);
    // The current name follows an explicit open even when nothing is shown for it.
    QCOMPARE(window.currentFileName(), bad);

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(bad)});
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Sent straight to the window as a drop, with no drag-enter event before it.
    QApplication::sendEvent(&window, &drop);
    QTRY_COMPARE_WITH_TIMEOUT(shown(window), before, conditionDeadline);

    // The listing includes sizes and times, so a new, grown or touched file under the folder fails
    // this.
    QCOMPARE(contents(dir.path()), written);
}

void TestBadInput::racingFile_data()
{
    QTest::addColumn<QString>("kind");
    // Between the look at the path and the open, a pipe takes the name.
    QTest::newRow("a pipe takes the name now and then") << QStringLiteral("pipe");
    // Between the check of the bytes and the decoding, the bytes change.
    QTest::newRow("the picture is rewritten in place") << QStringLiteral("rewrite");
}

// While another process changes what a name stands for, opening that name again and again
// never blocks and shows either a whole picture that was there or nothing new.
void TestBadInput::racingFile()
{
    QFETCH(QString, kind);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("a-good.png"));
    QVERIFY(Fixtures::writeFile(good, Fixtures::encode(Fixtures::photo(QSize(90, 60), 2), "png")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("side")));
    // Copies and pipes live under the same folder as the watched name, so hard links and rename
    // can work on them.
    const QString side = dir.filePath(QStringLiteral("side/"));
    const QByteArray pictures[2] = {Fixtures::encode(Fixtures::photo(QSize(160, 120), 3), "jpeg"),
                                    Fixtures::encode(Fixtures::photo(QSize(160, 120), 4), "jpeg")};
    QImage expected[2];
    for (int i = 0; i < 2; ++i) {
        const QString copy = side + QStringLiteral("picture%1.jpg").arg(i);
        QVERIFY(Fixtures::writeFile(copy, pictures[i]));
        QImageReader reader(copy);
        // Both expected pictures are decoded here and converted to RGB32, the same format the
        // shown pixmap is compared in.
        expected[i] = reader.read().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!expected[i].isNull());
    }
    const QString path = dir.filePath(QStringLiteral("b-flip.jpg"));
    QVERIFY(Fixtures::writeFile(path, pictures[0]));
    const QByteArray name = QFile::encodeName(path);
    const QByteArray sideName = QFile::encodeName(side);

    std::atomic<bool> stop {false};
    // Counts pipes that still had a reader after three seconds, each one an open that blocked.
    std::atomic<int> blocked {0};
    std::thread changer([&] {
        using Clock = std::chrono::steady_clock;
        // Pipes keep a second name, so that one a reader still waits on can be opened for
        // writing, which releases the reader.
        std::deque<std::pair<QByteArray, Clock::time_point>> pipes;
        // A write-only, non-blocking open of a FIFO succeeds only while a reader has it open, so
        // success means a reader was waiting; with onlyOld, pipes younger than three seconds are
        // kept.
        const auto release = [&](bool onlyOld) {
            while (!pipes.empty()
                   && (!onlyOld || Clock::now() - pipes.front().second > std::chrono::seconds(3))) {
                const int fd = ::open(pipes.front().first.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) { // a reader has waited on it for seconds
                    ++blocked;
                    ::close(fd);
                }
                ::unlink(pipes.front().first.constData());
                pipes.pop_front();
            }
        };
        const QByteArray temporary = sideName + "next";
        const QByteArray master = sideName + "picture0.jpg";
        for (int n = 0; !stop; ++n) {
            if (kind == QLatin1String("pipe")) {
                // Even turns link the unchanging copy of the first picture under the temporary
                // name, odd turns a new pipe; rename then swaps the name in one step, so it always
                // stands for a whole picture or a pipe.
                if (n % 2 == 0) {
                    ::link(master.constData(), temporary.constData());
                } else {
                    const QByteArray pipe = sideName + "pipe" + QByteArray::number(n);
                    ::mkfifo(pipe.constData(), 0644);
                    ::link(pipe.constData(), temporary.constData());
                    pipes.emplace_back(pipe, Clock::now());
                }
                ::rename(temporary.constData(), name.constData());
                release(true);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            } else {
                // The two pictures alternate, each truncated and rewritten in 512-byte pieces, so
                // a reader may meet an empty, partial or mixed file.
                const QByteArray &data = pictures[n % 2];
                const int fd = ::open(name.constData(), O_WRONLY | O_TRUNC);
                for (qsizetype at = 0; fd >= 0 && at < data.size(); at += 512) {
                    if (::write(fd, data.constData() + at,
                                size_t(qMin<qsizetype>(512, data.size() - at)))
                        < 0)
                        break;
                }
                if (fd >= 0)
                    ::close(fd);
                // Now and then whole for a moment, or on a slow (sanitized) build no read would
                // ever find a whole file and the test would show nothing.
                if (n % 4 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        }
        // Every remaining pipe is opened and unlinked on the way out, so no reader is left waiting
        // and no pipe stays behind.
        release(false);
    });
    // Stops and joins the thread when a failed check returns early, since destroying a joinable
    // std::thread terminates the program.
    auto join = qScopeGuard([&] {
        stop = true;
        changer.join();
    });

    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *canvas = window.findChild<ImageWidget *>(QStringLiteral("imgMain"));
    int shownCount = 0;
    for (int step = 0; step < 400; ++step) {
        // Reopening the good picture first means that a key different from the good picture's
        // after the next open can only be the contested file's picture.
        window.openImage(good);
        const qint64 before = canvas->pixmap().cacheKey();
        window.openImage(path);
        // One pass of the event loop, with no waiting, so most turns meet the race mid-change.
        QCoreApplication::processEvents();
        if (canvas->pixmap().cacheKey() == before)
            continue;
        ++shownCount;
        const QImage image = canvas->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        // Anything shown must equal one whole version exactly; the step number goes into the
        // failure message.
        QVERIFY2(image == expected[0] || image == expected[1], qPrintable(QString::number(step)));
    }
    stop = true;
    // The guard is dismissed so the thread is not joined twice, and it is joined before blocked is
    // read so its final release is counted.
    join.dismiss();
    changer.join();
    QCOMPARE(blocked.load(), 0);
    // The race has to let some reads through for the test to mean anything.
    QVERIFY(shownCount > 0);
}

// With memory short, a halved level of the picture that cannot be allocated ends the pyramid
// instead of being read as a null picture. The drag runs in a child process under a limit on
// its address space, and dying by a signal fails the test.
void TestBadInput::dragShortOfMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    // GCC marks an address-sanitized build with this macro, Clang through __has_feature below.
    QSKIP("the sanitizer's shadow memory does not fit under an address-space limit");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    QSKIP("the sanitizer's shadow memory does not fit under an address-space limit");
#endif
#endif
    // Empty in the parent, which starts this test again as a child with the variable set; set in
    // the child, which does the drag itself.
    const QByteArray picture = qgetenv("ZAVRIX_DRAG_PICTURE");
    if (picture.isEmpty()) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("large.jpg"));
        QVERIFY(Fixtures::writeLargeJpeg(path, QColor(40, 120, 200)));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZAVRIX_DRAG_PICTURE"), path);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The child runs only this test function, given by name on its command line.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("dragShortOfMemory")});
        // The child gets up to 240 seconds before the parent gives up.
        QVERIFY(child.waitForFinished(240000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        // A child killed by a signal ends with CrashExit rather than NormalExit.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(output));
        QVERIFY2(child.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("PASS   : TestBadInput::dragShortOfMemory()")),
                 qPrintable(output));
        return;
    }

    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openImage(QString::fromLocal8Bit(picture));
    auto *canvas = window.findChild<ImageWidget *>(QStringLiteral("imgMain"));
    // 8000x6000 at 4 bytes a pixel is 192,000,000 bytes for the full picture.
    QCOMPARE(canvas->pixmap().size(), QSize(8000, 6000));
    QCoreApplication::processEvents();

    // Room for 40 MB more: the first halving (48 MB) cannot be allocated.
    QFile statm(QStringLiteral("/proc/self/statm"));
    QVERIFY(statm.open(QIODevice::ReadOnly));
    // The first field of statm is the process's total virtual size in pages.
    const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
    QVERIFY(pages > 0);
    struct rlimit limit;
    QCOMPARE(::getrlimit(RLIMIT_AS, &limit), 0);
    // The soft limit becomes the current size plus 40 MiB (41,943,040 bytes); the first halving,
    // 4000x3000 at 4 bytes, needs 48,000,000 and cannot fit. The hard limit read by getrlimit is
    // kept.
    limit.rlim_cur = rlim_t(pages * ::sysconf(_SC_PAGESIZE) + (40 << 20));
    QCOMPARE(::setrlimit(RLIMIT_AS, &limit), 0);

    auto *preview = window.findChild<ImageWidget *>(QStringLiteral("img48"));
    // Remembered before the drag, so the check at the end can tell that the previews were redrawn.
    const qint64 previewBefore = preview->scaledPixmap().cacheKey();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // Ten moves of 30 by 25 pixels end at (310, 260), where the button is released; repaint()
    // paints at once after each move.
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(canvas, QPoint(10 + 30 * step, 10 + 25 * step));
        canvas->repaint();
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(310, 260));
    canvas->repaint();
    QCoreApplication::processEvents();
    // The previews followed the drag.
    QVERIFY(preview->scaledPixmap().cacheKey() != previewBefore);
}

QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
