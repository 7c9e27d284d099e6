// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "weblinks.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QRegularExpression>
#include <QResource>
#include <QStringDecoder>
#include <QTest>

// TestResources checks the bundled resources in four ways: each icon and picture decodes at its
// expected size and in its expected encoding, near-miss paths find nothing, the English help page
// keeps its byte-level form, and each language's help page keeps the same structure.
class TestResources : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs initTestCase once before every other slot, whatever the declaration order, so the
    // C locale is already in force when helpPage opens the page.
    void initTestCase();

    void entry_data();
    void entry();
    void missing_data();
    void missing();
    void helpPage();
    void helpPageByLanguage_data();
    void helpPageByLanguage();
};

namespace {
// The frame type of a JPEG stream: 0xc0 baseline, 0xc2 progressive, or -1.
int jpegFrame(const QByteArray &data)
{
    // Reads a byte as unsigned, because QByteArray::at returns a plain char that may be signed,
    // which would make comparisons with 0xff and 0xd8 fail.
    const auto byte = [&data](qsizetype i) {
        return quint8(data.at(i));
    };
    // A JPEG stream must open with the FF D8 start-of-image pair; anything shorter than four bytes
    // or starting otherwise gives -1.
    if (data.size() < 4 || byte(0) != 0xff || byte(1) != 0xd8)
        return -1;
    qsizetype i = 2;
    // Each step needs four bytes, the marker pair and a two-byte length, so the reads of i + 2 and
    // i + 3 stay inside the data.
    while (i + 4 <= data.size()) {
        if (byte(i) != 0xff)
            return -1;
        const int marker = byte(i + 1);
        // A 0xff after 0xff is fill before the real marker; stepping one byte rereads from the
        // next 0xff.
        if (marker == 0xff) {
            ++i;
            continue;
        }
        // Start-of-frame markers; 0xc4, 0xc8 and 0xcc share the range but are other segments.
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
            return marker;
        // The segment length is big-endian and counts its own two bytes but not the marker, hence
        // the extra 2: a segment at i = 2 with length 0x0010 moves i to 2 + 2 + 16 = 20.
        i += 2 + ((byte(i + 2) << 8) | byte(i + 3));
    }
    // Reached when the data ends, or is too short for a final header, before any start-of-frame
    // marker.
    return -1;
}
} // namespace

// The kind column starts with png or jpeg, which picks the branch in entry, and its last word
// picks the colour type or frame type to expect.
void TestResources::entry_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    const QString rgba = QStringLiteral("png rgba");
    const QString palette = QStringLiteral("png palette");
    const QString baseline = QStringLiteral("jpeg baseline");
    const QString progressive = QStringLiteral("jpeg progressive");
    QTest::newRow("quorly") << ":/icons/quorly" << rgba << QSize(160, 160);
    for (const char *icon : {"website", "donate", "settings", "help"})
        QTest::newRow(icon) << QStringLiteral(":/icons/") + QLatin1String(icon) << rgba
                            << QSize(128, 128);
    QTest::newRow("P1") << ":/images/P1" << baseline << QSize(1920, 1040);
    QTest::newRow("P2") << ":/images/P2" << progressive << QSize(1245, 950);
    QTest::newRow("P3") << ":/images/P3" << progressive << QSize(800, 800);
    QTest::newRow("P4") << ":/images/P4" << baseline << QSize(1920, 1200);
    QTest::newRow("P5") << ":/images/P5" << baseline << QSize(1920, 1200);
    QTest::newRow("P6") << ":/images/P6" << baseline << QSize(500, 750);
    QTest::newRow("ph1") << ":/images/ph1" << palette << QSize(600, 384);
    QTest::newRow("ph2") << ":/images/ph2" << palette << QSize(360, 244);
    QTest::newRow("ph3") << ":/images/ph3" << palette << QSize(600, 156);
    QTest::newRow("ph4") << ":/images/ph4" << palette << QSize(272, 115);
    QTest::newRow("ph5") << ":/images/ph5" << palette << QSize(400, 267);
    QTest::newRow("ph6") << ":/images/ph6" << palette << QSize(480, 347);
}

// The resource is read twice: as raw bytes for the header checks, and through QImageReader, whose
// detected format must match the kind.
void TestResources::entry()
{
    QFETCH(QString, path);
    QFETCH(QString, kind);
    QFETCH(QSize, size);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    QImageReader reader(path);
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);

    // Offsets 24 and 25 follow the 8-byte PNG signature and IHDR's length, type, width and height
    // fields, each 4 bytes, so they hold the bit depth and colour type.
    if (kind.startsWith(QLatin1String("png"))) {
        QCOMPARE(format, QByteArray("png"));
        // IHDR colour type: 6 is RGBA, 3 a palette; bit depth 8 for both.
        QCOMPARE(int(quint8(data.at(24))), 8);
        if (kind.endsWith(QLatin1String("rgba"))) {
            QCOMPARE(int(quint8(data.at(25))), 6);
            QVERIFY(image.hasAlphaChannel());
        } else {
            QCOMPARE(int(quint8(data.at(25))), 3);
            // Palette PNGs must load as Indexed8 rather than be expanded to 32-bit pixels.
            QCOMPARE(image.format(), QImage::Format_Indexed8);
        }
    } else {
        QCOMPARE(format, QByteArray("jpeg"));
        // A -1 from jpegFrame matches neither expected value, so an unparsable stream fails too.
        QCOMPARE(jpegFrame(data), kind.endsWith(QLatin1String("progressive")) ? 0xc2 : 0xc0);
    }
}

// Each row differs from a real entry only by letter case, number, suffix or folder name, so the
// test confirms that a lookup must match the path exactly.
void TestResources::missing_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("lower-case p") << ":/images/p1";
    QTest::newRow("P0") << ":/images/P0";
    QTest::newRow("P7") << ":/images/P7";
    QTest::newRow("upper-case PH") << ":/images/PH1";
    QTest::newRow("ph7") << ":/images/ph7";
    QTest::newRow("with extension") << ":/images/P1.jpg";
    QTest::newRow("upper-case folder") << ":/Icons/help";
    QTest::newRow("upper-case page") << ":/text/TextHelp";
}

// Absence is checked three ways: QFile::exists, a null QImage from the path, and a failed open.
void TestResources::missing()
{
    QFETCH(QString, path);
    QVERIFY(!QFile::exists(path));
    QVERIFY(QImage(path).isNull());
    QFile file(path);
    QVERIFY(!file.open(QIODevice::ReadOnly));
}

// The help page comes in the user's language; the checks of the English page hold on a machine
// set to any language.
void TestResources::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void TestResources::helpPage()
{
    // Opened through QFile, the path resolves by the default locale, which initTestCase set to C,
    // so this reads the English page.
    QFile file(QStringLiteral(":/text/texthelp"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray page = file.readAll();
    // Every byte is checked before any content check, so a multi-byte UTF-8 character or an
    // embedded NUL fails here first.
    for (char c : page)
        QVERIFY2(quint8(c) < 0x80 && c != '\0', "the page is 7-bit ASCII");

    // Line ends: CR LF and lone CR, no lone LF.
    int crlf = 0;
    int cr = 0;
    // An LF at index 0 counts as lone, and a CR as the very last byte counts as a lone CR.
    for (qsizetype i = 0; i < page.size(); ++i) {
        if (page.at(i) == '\n')
            QVERIFY2(i > 0 && page.at(i - 1) == '\r', "a lone LF");
        if (page.at(i) == '\r') {
            if (i + 1 < page.size() && page.at(i + 1) == '\n')
                ++crlf;
            else
                ++cr;
        }
    }
    QVERIFY(crlf > 0);
    QVERIFY(cr > 0);

    // These are exact byte strings, spacing included, so rewording or respacing any of these lines
    // fails.
    const char *needed[] = {"<font color=\"#166E11\"><h1>Zavrix FAQ</h1></font>",
                            "<h1>1. How to use Zavrix?</h1>",
                            "<h1>2. How to open an image?</h1>",
                            "<h1>3. How to make your selection?</h1>",
                            "<h1>4. How to get a square selection?</h1>",
                            "<h1>5. How to save your avatar?</h1>",
                            "<h1>6. How to swap your original image?</h1>",
                            "previous one : mouse 'scroll up'  ;  keyboard 'up' , 'left' ."};
    for (const char *text : needed)
        QVERIFY2(page.contains(text), text);
    // Only the presence of ph1 to ph6 is checked here; helpPageByLanguage also checks their order.
    for (int n = 1; n <= 6; ++n)
        QVERIFY(page.contains(
                QStringLiteral("src=\":/images/ph%1\" border=\"0\"").arg(n).toLatin1()));
    // The link carries the host the build was configured with, in its target and its text.
    const QByteArray faq = WebLinks::faqPage().toString().toLatin1();
    // A count of exactly one rejects both a missing and a repeated link; toLatin1 matches the
    // ASCII bytes of the page.
    QCOMPARE(page.count("href=\"" + faq + "\">" + faq + "</a>"), 1);
    QVERIFY(!page.contains('@'));
}

void TestResources::helpPageByLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    const QString english = QStringLiteral("Zavrix FAQ");
    // The German title holds non-ASCII characters, so the German page only matches once decoded as
    // UTF-8.
    const QString german = QStringLiteral("Zavrix – häufige Fragen");
    QTest::newRow("C") << QStringLiteral("C") << english;
    QTest::newRow("en_US") << QStringLiteral("en_US") << english;
    QTest::newRow("fr_FR") << QStringLiteral("fr_FR") << english;
    QTest::newRow("de_DE") << QStringLiteral("de_DE") << german;
    QTest::newRow("de_AT") << QStringLiteral("de_AT") << german;
    QTest::newRow("de_CH") << QStringLiteral("de_CH") << german;
}

// Each language's page has the same structure: the title in its colour, the one link, six
// answers under their headings and the six pictures in order.
void TestResources::helpPageByLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, title);
    // Given an explicit locale, QResource picks that language's variant and falls back to the
    // default one, which is why the fr_FR row expects the English title.
    const QResource resource(QStringLiteral(":/text/texthelp"), QLocale(locale));
    QVERIFY(resource.isValid());
    // uncompressedData gives the plain bytes whether or not the entry was stored compressed.
    const QByteArray bytes = resource.uncompressedData();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString page = utf8(bytes);
    QVERIFY2(!utf8.hasError(), "the page is UTF-8");

    QVERIFY2(page.startsWith(QStringLiteral("<font color=\"#166E11\"><h1>") + title
                             + QStringLiteral("</h1></font>")),
             qPrintable(page.left(80)));
    // The pattern needs one digit, a period, a space and non-empty text, so the untitled-number
    // title heading is skipped; the numbers, collected in page order, must be exactly 1 to 6.
    static const QRegularExpression heading(QStringLiteral("<h1>(\\d)\\. [^<]+</h1>"));
    QStringList numbers;
    for (auto it = heading.globalMatch(page); it.hasNext();)
        numbers << it.next().captured(1);
    QCOMPARE(numbers, QStringList({"1", "2", "3", "4", "5", "6"}));

    // Sources are collected in page order, so a missing, extra or swapped picture fails the
    // comparison.
    static const QRegularExpression picture(QStringLiteral("<img src=\"([^\"]+)\" border=\"0\""));
    QStringList pictures;
    for (auto it = picture.globalMatch(page); it.hasNext();)
        pictures << it.next().captured(1);
    QCOMPARE(pictures,
             QStringList({":/images/ph1", ":/images/ph2", ":/images/ph3", ":/images/ph4",
                          ":/images/ph5", ":/images/ph6"}));

    const QString faq = WebLinks::faqPage().toString();
    QCOMPARE(page.count(QStringLiteral("href=\"") + faq + QStringLiteral("\">") + faq
                        + QStringLiteral("</a>")),
             1);
    QVERIFY(!page.contains(QLatin1Char('@')));
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
