// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "avatarexport.h"
#include "avatarsizes.h"

#include <QCommandLineParser>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

// The sizes that Save All Sizes writes and the export makes by default: read from what the user
// types, checked, remembered.
class TestAvatarSizes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void parse_data();
    void parse();
    void formatReadsBack();
    void remembered();
    void storedNonsenseIgnored();
    void exportDefault_data();
    void exportDefault();
};

void TestAvatarSizes::initTestCase()
{
    // Test mode points QStandardPaths, and with it the QSettings used by AvatarSizes, at test
    // locations, so the clearing in init() never touches the user's own remembered sizes.
    QStandardPaths::setTestModeEnabled(true);
}

void TestAvatarSizes::init()
{
    // Cleared before every test function and every data row, so a list remembered by one test or
    // row can never become the default in the next.
    QSettings().clear();
}

void TestAvatarSizes::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QString>("reason");
    // An empty reason marks a row that must parse; parse() expects success exactly when the reason
    // is empty.
    const QString none;
    QTest::newRow("the four") << "48, 56, 73, 128" << QList<int> {48, 56, 73, 128} << none;
    QTest::newRow("today's sites") << "256,512" << QList<int> {256, 512} << none;
    // Commas, semicolons and runs of blanks all separate, and the result is sorted with repeats
    // dropped: 512, 48, 128, 48 reads as 48, 128, 512.
    QTest::newRow("any order, blanks, repeats")
            << " 512  48;128 48 " << QList<int> {48, 128, 512} << none;
    // Both bounds are inclusive, so 16 and 1024 are accepted and 15 and 1025 are not.
    QTest::newRow("the limits") << "16, 1024" << QList<int> {16, 1024} << none;
    // Twelve sizes is the most accepted; the "thirteen" row adds 1000 and is refused on the count
    // alone.
    QTest::newRow("twelve") << "16 32 48 56 64 73 96 128 192 256 512 1024"
                            << QList<int> {16, 32, 48, 56, 64, 73, 96, 128, 192, 256, 512, 1024}
                            << none;
    // Text of blanks alone counts as no sizes at all.
    QTest::newRow("empty") << "  " << QList<int>() << "Give at least one size.";
    QTest::newRow("word") << "48, big" << QList<int>()
                          << "\"big\" is not a whole number of pixels.";
    QTest::newRow("fraction") << "48.5" << QList<int>()
                              << "\"48.5\" is not a whole number of pixels.";
    QTest::newRow("too small") << "48, 15" << QList<int>()
                               << "A size must be from 16 to 1024 pixels, not 15.";
    QTest::newRow("too large") << "1025" << QList<int>()
                               << "A size must be from 16 to 1024 pixels, not 1025.";
    QTest::newRow("negative") << "-48" << QList<int>()
                              << "A size must be from 16 to 1024 pixels, not -48.";
    QTest::newRow("thirteen") << "16 32 48 56 64 73 96 128 192 256 512 1000 1024" << QList<int>()
                              << "At most 12 sizes, not 13.";
}

void TestAvatarSizes::parse()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, sizes);
    QFETCH(QString, reason);
    // Seeded with values no parse could give, so a refusal that wrote to the list would show.
    QList<int> read {1, 2, 3};
    QString error;
    const bool ok = AvatarSizes::parse(text, &read, &error);
    QCOMPARE(ok, reason.isEmpty());
    if (ok) {
        QCOMPARE(read, sizes);
    } else {
        QCOMPARE(error, reason);
        // A refused list leaves what the caller had.
        QCOMPARE(read, (QList<int> {1, 2, 3}));
    }
}

void TestAvatarSizes::formatReadsBack()
{
    const QList<int> sizes {16, 73, 1024};
    QCOMPARE(AvatarSizes::format(sizes), QStringLiteral("16, 73, 1024"));
    QList<int> read;
    // The two-argument call checks that the error pointer may be left out, and that format's ", "
    // separator parses back to the same list.
    QVERIFY(AvatarSizes::parse(AvatarSizes::format(sizes), &read));
    QCOMPARE(read, sizes);
}

void TestAvatarSizes::remembered()
{
    // With the settings cleared, the remembered list is the default one, the same as the "nothing
    // chosen" export row.
    QCOMPARE(AvatarSizes::remembered(), (QList<int> {48, 56, 73, 128}));
    AvatarSizes::remember({64, 256, 512});
    QCOMPARE(AvatarSizes::remembered(), (QList<int> {64, 256, 512}));
}

void TestAvatarSizes::storedNonsenseIgnored()
{
    // An edited or damaged settings file gives the defaults, not a refusal or a 0-pixel size.
    QSettings().setValue(QStringLiteral("saveAll/sizes"), QStringLiteral("48, 0, 9999"));
    // 0 and 9999 lie outside 16 to 1024, so the whole stored list is dropped rather than the valid
    // 48 being kept alone.
    QCOMPARE(AvatarSizes::remembered(), AvatarSizes::defaults());
}

void TestAvatarSizes::exportDefault_data()
{
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QList<int>>("made");
    QTest::newRow("nothing chosen") << QList<int>() << QString() << QList<int> {48, 56, 73, 128};
    QTest::newRow("chosen in the settings")
            << QList<int> {96, 256} << QString() << QList<int> {96, 256};
    // An explicit --sizes overrides the remembered list for this export, though the help below
    // still shows 96,256.
    QTest::newRow("--sizes wins") << QList<int> {96, 256} << "32,64" << QList<int> {32, 64};
}

void TestAvatarSizes::exportDefault()
{
    QFETCH(QList<int>, chosen);
    QFETCH(QString, option);
    QFETCH(QList<int>, made);
    // An empty row writes nothing, so the settings stay as init() cleared them and the defaults
    // apply.
    if (!chosen.isEmpty())
        AvatarSizes::remember(chosen);
    QCommandLineParser parser;
    AvatarExport::addOptions(parser);
    // The program name comes first, then --export with its output folder; the picture is added
    // last as a positional argument.
    QStringList arguments {QStringLiteral("zavrix"), QStringLiteral("--export"),
                           QStringLiteral("/tmp/out")};
    if (!option.isEmpty())
        arguments << QStringLiteral("--sizes") << option;
    arguments << QStringLiteral("IMG_0001.jpg");
    QVERIFY(parser.parse(arguments));
    AvatarExport::Settings settings;
    QString error;
    QVERIFY2(AvatarExport::settingsFrom(parser, &settings, &error), qPrintable(error));
    QCOMPARE(settings.sizes, made);
    // The help text gives the default in force.
    QList<int> shown = chosen.isEmpty() ? AvatarSizes::defaults() : chosen;
    QStringList numbers;
    for (int side : shown)
        numbers << QString::number(side);
    // A parser that has parsed no arguments, so only what addOptions reads from the settings can
    // shape the default shown.
    QCommandLineParser fresh;
    AvatarExport::addOptions(fresh);
    // simplified() folds wrapped help lines into one, so the match holds where the text wraps; the
    // numbers are joined without spaces, as in "(default: 96,256".
    QVERIFY2(fresh.helpText().simplified().contains(QStringLiteral("(default: ")
                                                    + numbers.join(u',')),
             qPrintable(fresh.helpText()));
}

QTEST_MAIN(TestAvatarSizes)
#include "tst_avatarsizes.moc"
