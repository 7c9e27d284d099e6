// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"
#include "deadline.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Qt Test case for the command line: most slots call the CommandLine helpers directly, and two
// start the built program at ZAVRIX_PROGRAM as a child process. Every fixture lives in the one
// temporary directory filled by initTestCase.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every other slot; later rows rely on the fixture files it creates.
    void initTestCase();

    // Each row gives the arguments without the program name, whether a window is wanted, and the
    // status answer returns, where -1 means the program goes on.
    void answers_data();
    void answers();
    void program_data();
    void program();
    void programKeepsWindowOnBadFile();
    void startImage_data();
    void startImage();
    void endOfOptions();

private:
    // Joins a relative name onto the temporary directory, so "photos/b.png" becomes that
    // directory's path followed by "/photos/b.png".
    QString at(const QString &name) const { return dir.filePath(name); }
    static QProcessEnvironment withoutDisplay();

    // QTemporaryDir removes itself and its contents when the test object is destroyed, so fixtures
    // never outlive the run.
    QTemporaryDir dir;
};

void TestCommandLine::initTestCase()
{
    // An invalid directory would make every path from at() meaningless, so the whole case stops
    // here.
    QVERIFY(dir.isValid());
    // Only the file format matters to the tests, not the content, so a small plain 8x6 fill is
    // enough.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("photos")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("empty")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("with space")));
    QVERIFY(picture.save(at(QStringLiteral("photos/b.png"))));
    // The folder row expects A.jpg, not b.png, to be picked from this folder.
    QVERIFY(picture.save(at(QStringLiteral("photos/A.jpg"))));
    QVERIFY(picture.save(at(QStringLiteral("with space/c d.png"))));
    // A real picture whose name starts with "--", used by endOfOptions.
    QVERIFY(picture.save(at(QStringLiteral("--odd.png"))));
    // Has a picture suffix but text content, for the "not a picture" row.
    QFile text(at(QStringLiteral("photos/notes.png")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
}

// Help, the version and a bad option end the program before any window; a picture, Qt's own
// options and nothing at all go on to the window.
void TestCommandLine::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("window");
    QTest::addColumn<int>("status");

    QTest::newRow("none") << QStringList() << true << -1;
    QTest::newRow("picture") << QStringList {QStringLiteral("a.png")} << true << -1;
    QTest::newRow("--help") << QStringList {QStringLiteral("--help")} << false << 0;
    QTest::newRow("-h") << QStringList {QStringLiteral("-h")} << false << 0;
    QTest::newRow("--version") << QStringList {QStringLiteral("--version")} << false << 0;
    QTest::newRow("-v") << QStringList {QStringLiteral("-v")} << false << 0;
    // Status 2 is the answer for any option the parser rejects.
    QTest::newRow("unknown") << QStringList {QStringLiteral("--frobnicate")} << false << 2;
    // A good positional argument before it does not rescue an unknown option.
    QTest::newRow("unknown after picture")
            << QStringList {QStringLiteral("a.png"), QStringLiteral("-x")} << false << 2;
    // Qt's own option must not count as unknown when deciding on a window.
    QTest::newRow("Qt's -platform")
            << QStringList {QStringLiteral("-platform"), QStringLiteral("offscreen")} << true << -1;
    // An export makes no window, and its options need --export.
    QTest::newRow("export") << QStringList {"--export", "d", "a.jpg"} << false << -1;
    QTest::newRow("export after an equals sign")
            << QStringList {"a.jpg", "--export=d"} << false << -1;
    // A longer name that merely begins with "--export" is rejected, not taken as the option.
    QTest::newRow("an option like export") << QStringList {"--exports", "d"} << false << 2;
    // After "--", "--export" is a file name, so a window is wanted and nothing is exported.
    QTest::newRow("a file named like the option") << QStringList {"--", "--export"} << true << -1;
    // Status 2: "--sizes" is refused without "--export".
    QTest::newRow("export's option alone") << QStringList {"--sizes", "48", "a.jpg"} << false << 2;
}

void TestCommandLine::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, window);
    QFETCH(int, status);
    // QCommandLineParser treats the first argument as the program name, so one is put in front.
    arguments.prepend(QStringLiteral("zavrix"));

    // A fresh parser for each call keeps the two checks from sharing one parse's state.
    QCommandLineParser probe;
    CommandLine::addOptions(probe);
    QCOMPARE(CommandLine::needsWindow(probe, arguments), window);
    // The toolkit's options are gone by the time the program answers.
    if (arguments.contains(QStringLiteral("-platform")))
        return;
    QCommandLineParser parser;
    CommandLine::addOptions(parser);
    QCOMPARE(CommandLine::answer(parser, arguments), status);
}

QProcessEnvironment TestCommandLine::withoutDisplay()
{
    // With the X11 plugin asked for and no display, a QApplication would abort.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With no display and xcb forced below, any attempt to open a window would abort the run, so
    // these rows show that the answer comes before any QApplication is made.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The C locale and an empty LANGUAGE keep the output in the untranslated English the rows
    // compare with.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LANGUAGE"), QString());
    return environment;
}

// The real program, on a terminal without a display.
void TestCommandLine::program_data()
{
    QTest::addColumn<QString>("argument");
    // An empty "out" means standard output must stay empty; an empty "err" leaves standard error
    // unchecked.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("--help") << QStringLiteral("--help") << 0 << QStringLiteral("Usage:")
                            << QString();
    QTest::newRow("--version") << QStringLiteral("--version") << 0 << QStringLiteral("zavrix 1.0\n")
                               << QString();
    QTest::newRow("--frobnicate") << QStringLiteral("--frobnicate") << 2 << QString()
                                  << QStringLiteral("Unknown option 'frobnicate'.");
}

void TestCommandLine::program()
{
    QFETCH(QString, argument);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QProcess process;
    process.setProcessEnvironment(withoutDisplay());
    process.start(QStringLiteral(ZAVRIX_PROGRAM), {argument});
    // Twenty seconds to finish; a program waiting on a window would fail here.
    QVERIFY(process.waitForFinished(20000));
    const QString stdOut = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(process.readAllStandardError());
    // An abort or crash would give CrashExit, whatever the exit code.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);
    if (out.isEmpty()) {
        QCOMPARE(stdOut, QString());
    } else {
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
        QCOMPARE(stdErr, QString());
    }
    if (!err.isEmpty()) {
        QVERIFY2(stdErr.startsWith(err), qPrintable(stdErr));
        // The usage follows the complaint.
        QVERIFY2(stdErr.contains(QStringLiteral("Usage:"))
                         && stdErr.contains(QStringLiteral("--help")),
                 qPrintable(stdErr));
    }
    // The help text must mention the image argument, the version option and file URLs.
    if (argument == QLatin1String("--help")) {
        for (const QString &part :
             {QStringLiteral("[IMAGE]"), QStringLiteral("--version"), QStringLiteral("file://")})
            QVERIFY2(stdOut.contains(part), qPrintable(part));
    }
}

// A file that cannot be opened is named with the reason, and the window comes up all the same.
void TestCommandLine::programKeepsWindowOnBadFile()
{
    QProcess process;
    QProcessEnvironment environment = withoutDisplay();
    // Offscreen lets the window really come up with no display, unlike the xcb setting from
    // withoutDisplay.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    const QString missing = at(QStringLiteral("missing.png"));
    const QString second = at(QStringLiteral("photos/b.png"));
    // The missing file comes first, so the second, real picture is the one ignored.
    process.start(QStringLiteral(ZAVRIX_PROGRAM), {missing, second});
    QVERIFY(process.waitForStarted());
    QString stdErr;
    // Each read drains the buffer, so the text is gathered across tries until the note about the
    // second file shows up.
    QTRY_VERIFY_WITH_TIMEOUT((stdErr += QString::fromLocal8Bit(process.readAllStandardError()),
                              stdErr.contains(second)),
                             conditionDeadline);
    QVERIFY2(stdErr.contains(QStringLiteral("Cannot open %1: there is no such file").arg(missing)),
             qPrintable(stdErr));
    QVERIFY2(stdErr.contains(QStringLiteral("Ignored %1").arg(second)), qPrintable(stdErr));
    // After a short pause the process must still be running: the failed file did not end the
    // program.
    QTest::qWait(300);
    QCOMPARE(process.state(), QProcess::Running);
    // Terminate and wait so no child process is left behind after the test.
    process.terminate();
    QVERIFY(process.waitForFinished(10000));
}

void TestCommandLine::startImage_data()
{
    // Notes are matched by substring and in order against what startImage reports.
    QTest::addColumn<QStringList>("positional");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("notes");

    const QString b = at(QStringLiteral("photos/b.png"));
    const QString spaced = at(QStringLiteral("with space/c d.png"));
    const QString notes = at(QStringLiteral("photos/notes.png"));
    const QString missing = at(QStringLiteral("missing.png"));

    QTest::newRow("nothing") << QStringList() << QString() << QStringList();
    QTest::newRow("file") << QStringList {b} << b << QStringList();
    QTest::newRow("file URL") << QStringList {QUrl::fromLocalFile(spaced).toString()} << spaced
                              << QStringList();
    // The encoded form writes the space as %20; both URL forms must turn into the same local path.
    QTest::newRow("encoded file URL")
            << QStringList {QString::fromLatin1(QUrl::fromLocalFile(spaced).toEncoded())} << spaced
            << QStringList();
    // A folder opens its first picture, given in native separators, and notes.png is not chosen.
    QTest::newRow("folder") << QStringList {at(QStringLiteral("photos"))}
                            << QDir::toNativeSeparators(at(QStringLiteral("photos/A.jpg")))
                            << QStringList();
    QTest::newRow("empty folder") << QStringList {at(QStringLiteral("empty"))} << QString()
                                  << QStringList {QStringLiteral("the folder holds no picture")};
    QTest::newRow("web URL") << QStringList {QStringLiteral("http://www.example.com/a.png")}
                             << QString()
                             << QStringList {QStringLiteral("only local files can be opened")};
    // A missing file still comes back as the path, together with a note giving the reason.
    QTest::newRow("missing") << QStringList {missing} << missing
                             << QStringList {QStringLiteral("there is no such file")};
    QTest::newRow("not a picture")
            << QStringList {notes} << notes
            << QStringList {QStringLiteral("it is not a picture that Zavrix can read")};
    // Only the first name is opened; the note names the one ignored.
    QTest::newRow("second file")
            << QStringList {b, spaced} << b
            << QStringList {QStringLiteral("Ignored %1: only the first picture named is opened.")
                                    .arg(spaced)};
}

void TestCommandLine::startImage()
{
    QFETCH(QStringList, positional);
    QFETCH(QString, path);
    QFETCH(QStringList, notes);

    const CommandLine::StartImage start = CommandLine::startImage(positional);
    QCOMPARE(start.path, path);
    // The counts must match first, so an extra or missing note fails even when the others match.
    QCOMPARE(start.notes.size(), notes.size());
    for (int i = 0; i < notes.size(); ++i)
        QVERIFY2(start.notes.at(i).contains(notes.at(i)), qPrintable(start.notes.at(i)));
}

// "--" ends the options: what follows is a file even when it looks like one.
void TestCommandLine::endOfOptions()
{
    const QString odd = at(QStringLiteral("--odd.png"));
    QCommandLineParser parser;
    CommandLine::addOptions(parser);
    const QStringList arguments {QStringLiteral("zavrix"), QStringLiteral("--"), odd};
    // -1: the "--" is accepted and the program goes on.
    QCOMPARE(CommandLine::answer(parser, arguments), -1);
    // The name that looks like an option arrives as a positional argument, unchanged.
    QCOMPARE(parser.positionalArguments(), QStringList {odd});
    const CommandLine::StartImage start = CommandLine::startImage(parser.positionalArguments());
    QCOMPARE(start.path, odd);
    QCOMPARE(start.notes, QStringList());
}

// Supplies main(), which makes the application object and runs the private slots in the order they
// are declared.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
