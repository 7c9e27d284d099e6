// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"
#include "dlghelp.h"
#include "dlgsettings.h"
#include "feedbackbar.h"
#include "imagewidget.h"
#include "modalanswer.h"
#include "translations.h"
#include "wdtmain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCommandLineParser>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QXmlStreamReader>

#include <clocale>

// Runs under LANG=de_DE.UTF-8 (see CMakeLists.txt): the tool's texts and Qt's own come in German.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void settingsDialog();
    void mainWindow();
    void pastedPicture();
    void fileDialog();
    void helpPage();
    void commandLine();
    void catalogueComplete();
};

void TestTranslations::initTestCase()
{
    QCOMPARE(QLocale().name(), QStringLiteral("de_DE"));
    // The C library knows the locale too, so nothing falls back to C on the way.
    QVERIFY2(std::setlocale(LC_ALL, "") != nullptr, "the de_DE.UTF-8 locale is not generated");
    // Qt's own file dialog is used in place of the platform's, so fileDialog can reach its button
    // boxes and answer it as a QDialog.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // The translators are installed before any test builds a widget, so every text set at
    // construction already comes in German.
    QVERIFY(Translations::install(qApp));
}

void TestTranslations::settingsDialog()
{
    DlgSettings dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Einstellungen"));
    auto *smooth = dialog.findChild<QCheckBox *>(QStringLiteral("chkSmooth"));
    // Only the start is compared, because the label's text goes on past these words.
    QVERIFY2(smooth->text().startsWith(QStringLiteral("Weiche Skalierung")),
             qPrintable(smooth->text()));
    // This is the tool's own Cancel button, in capitals, unlike Qt's Abbrechen checked in
    // fileDialog.
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("btnCancel"))->text(),
             QStringLiteral("ABBRECHEN"));
}

void TestTranslations::mainWindow()
{
    WdtMain window;
    QCOMPARE(window.findChild<ImageWidget *>(QStringLiteral("imgDonate"))->toolTip(),
             QStringLiteral("spenden"));
    QCOMPARE(window.findChild<ImageWidget *>(QStringLiteral("imgMain"))->accessibleName(),
             QStringLiteral("Hauptbild"));
    // The preview's size is written into its name twice, as 73 mal 73.
    QCOMPARE(window.findChild<ImageWidget *>(QStringLiteral("img73"))->accessibleName(),
             QStringLiteral("Avatarvorschau 73 mal 73"));
}

// A pasted picture's title and what an empty clipboard says.
void TestTranslations::pastedPicture()
{
    WdtMain window;
    QImage picture(QSize(40, 30), QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    window.pasteClipboard();
    // The title names the clipboard as the picture's source, after a leading space and the tool's
    // name.
    QCOMPARE(window.windowTitle(), QStringLiteral(" Zavrix 1.0 >> Zwischenablage"));
    // Once the clipboard is empty, a second paste reports that on the feedback bar instead.
    QGuiApplication::clipboard()->clear();
    window.pasteClipboard();
    auto *feedback = window.findChild<FeedbackBar *>();
    QVERIFY(feedback);
    QCOMPARE(feedback->text(), QStringLiteral("Die Zwischenablage ist leer"));
}

// The open dialog: the caption is the tool's, the buttons and labels are Qt's own.
void TestTranslations::fileDialog()
{
    WdtMain window;
    window.show();
    QString caption;
    QStringList buttons;
    ModalAnswer answer([&](QDialog *dialog) {
        caption = dialog->windowTitle();
        QVERIFY(qobject_cast<QFileDialog *>(dialog));
        const auto boxes = dialog->findChildren<QDialogButtonBox *>();
        for (const QDialogButtonBox *box : boxes)
            for (const QAbstractButton *button : box->buttons())
                buttons << button->text().remove(QLatin1Char('&'));
        dialog->reject();
    });
    // The slot is called by name through the meta-object, with no canvas passed, the way the open
    // dialog is reached here.
    QMetaObject::invokeMethod(&window, "sltImgClickOpen", Q_ARG(ImageWidget *, nullptr));
    QCOMPARE(answer.seen, 1);
    QCOMPARE(caption, QStringLiteral("Bilddatei öffnen"));
    QVERIFY2(buttons.contains(QStringLiteral("Öffnen")), qPrintable(buttons.join(u'|')));
    QVERIFY2(buttons.contains(QStringLiteral("Abbrechen")), qPrintable(buttons.join(u'|')));
}

// F1 shows the German page, with the same pictures and link as the English one.
void TestTranslations::helpPage()
{
    QCOMPARE(Translations::language().language(), QLocale::German);
    DlgHelp dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Hilfe"));
    auto *view = dialog.findChild<QTextEdit *>(QStringLiteral("txtHelp"));
    const QString page = view->toPlainText();
    const char *const texts[] = {
            "Zavrix – häufige Fragen",
            "1. So benutzen Sie Zavrix",
            "2. So öffnen Sie ein Bild",
            "Weg 4: Kopieren Sie ein Bild in einem anderen Programm",
            "3. So wählen Sie einen Bereich aus",
            "4. So erhalten Sie eine quadratische Auswahl",
            "5. So speichern Sie Ihren Avatar",
            "6. So wechseln Sie das Bild",
            "Nächstes Bild: Drehen Sie das Mausrad von sich weg",
    };
    // Each heading is searched from where the previous one was found, so the headings must appear
    // in this order as well as be present.
    int from = 0;
    for (const char *text : texts) {
        const int at = page.indexOf(QString::fromUtf8(text), from);
        QVERIFY2(at >= 0, text);
        from = at;
    }
    // No English heading may be left on the German page.
    QVERIFY(!page.contains(QLatin1String("How to")));

    QStringList pictures;
    // Every text fragment of every block is walked, and the name of each inline image is collected
    // in page order.
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures << it.fragment().charFormat().toImageFormat().name();
    QCOMPARE(pictures.size(), 6);
    // The six pictures must appear in order, named :/images/ph1 to :/images/ph6.
    for (int n = 1; n <= 6; ++n)
        QCOMPARE(pictures.at(n - 1), QStringLiteral(":/images/ph%1").arg(n));
}

void TestTranslations::commandLine()
{
    QCommandLineParser parser;
    // Only the parser's help text is built and read here; no command line is parsed.
    CommandLine::addOptions(parser);
    const QString help = parser.helpText();
    QVERIFY2(help.contains(QStringLiteral("Optionen:")), qPrintable(help));
    QVERIFY2(help.contains(QStringLiteral("Macht aus einem Foto Avatarbilder")), qPrintable(help));
    // The placeholders of the usage line and the argument list are German too.
    QVERIFY2(help.contains(QStringLiteral("[BILD]")), qPrintable(help));
    QVERIFY2(help.contains(QStringLiteral("<Ordner>")), qPrintable(help));
    // No English placeholder may remain anywhere in the help.
    QVERIFY2(!help.contains(QStringLiteral("IMAGE")), qPrintable(help));
}

// Every text of the catalogue is translated and keeps its placeholders, so a string added
// without a translation fails here.
void TestTranslations::catalogueComplete()
{
    // The catalogue's path is a compile-time definition.
    QFile file(QStringLiteral(ZAVRIX_TS_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    // The placeholder list is sorted, so a translation may reorder its placeholders. A source with
    // %1 and %2 still matches a translation written %2 … %1.
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    const auto placeholders = [](const QString &text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        found.sort();
        return found;
    };
    int messages = 0;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // In each message the source comes before its translation, so `source` holds the current
        // message's text when the translation is checked.
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString translation = xml.readElementText();
            ++messages;
            // A non-empty type attribute, such as unfinished, marks a message that is not yet a
            // finished translation.
            QVERIFY2(type.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(type, source)));
            QVERIFY2(!translation.isEmpty(), qPrintable(source));
            QCOMPARE(placeholders(translation), placeholders(source));
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // More than 40 messages are required, so a catalogue that parses cleanly but holds almost
    // nothing still fails.
    QVERIFY(messages > 40);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
