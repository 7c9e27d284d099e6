// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "deadline.h"
#include "dlghelp.h"
#include "dlgsettings.h"
#include "urlspy.h"
#include "weblinks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

// Qt Test case for the settings and help dialogs. The spy takes the place of the desktop's URL
// handlers, so any attempt to open a link is recorded instead of starting a browser.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test slot; cleanup runs after each one.
    void init();
    void cleanup();

    void settingsLooks();
    void settingsStartsUnchecked();
    void settingsAccessors_data();
    void settingsAccessors();
    void settingsClickToggles();
    void settingsAnswer_data();
    void settingsAnswer();
    void settingsButtonsStayRight();

    void helpLooks();
    void helpRefusesToShrink();
    void helpPage();
    void helpPictures();
    void helpLinkOpensNothing();
    void helpTypingIsForgotten();

private:
    // Receives the URLs QDesktopServices hands to its openUrl slot while init's handlers are set;
    // tests read them from its urls list.
    UrlSpy spy;
};

namespace {
// Looks the box up by object name and returns null when there is none, which is why settingsLooks
// checks both boxes before using them.
QCheckBox *box(QWidget *dialog, const char *name)
{
    return dialog->findChild<QCheckBox *>(QLatin1String(name));
}

QPushButton *button(QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QLatin1String(name));
}

// The help page is found by the object name "txtHelp".
QTextEdit *view(QWidget *dialog)
{
    return dialog->findChild<QTextEdit *>(QStringLiteral("txtHelp"));
}

// The check box's indicator, where a click surely lands on the box.
QPoint indicator(QCheckBox *checkBox)
{
    // The option is filled from the box itself so the style measures the indicator just as it
    // paints it.
    QStyleOptionButton option;
    option.initFrom(checkBox);
    return checkBox->style()
            ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, checkBox)
            .center();
}

// Images hold resource names in document order, repeats included; links hold each target once.
struct PageItems
{
    QStringList images;
    QStringList links;
};

PageItems pageItems(const QTextDocument *document)
{
    PageItems items;
    // Walks every fragment of every block; a link split over several fragments is listed once
    // because of the contains check.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                items.images << format.toImageFormat().name();
            else if (format.isAnchor() && !items.links.contains(format.anchorHref()))
                items.links << format.anchorHref();
        }
    }
    return items;
}
} // namespace

void TestDialogs::init()
{
    // Cleared so each test starts with no URL recorded.
    spy.urls.clear();
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &spy, "openUrl");
}

void TestDialogs::cleanup()
{
    // Unset so the handlers do not outlive the test.
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

void TestDialogs::settingsLooks()
{
    DlgSettings dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
    QCheckBox *smooth = box(&dialog, "chkSmooth");
    QCheckBox *tooltip = box(&dialog, "chkTooltip");
    QVERIFY(smooth && tooltip);
    // The label text must match exactly, the question mark and the line break included.
    QCOMPARE(smooth->text(),
             QStringLiteral("Smooth Transformation ? \n"
                            "(The transformation is performed quickly, with no smoothing.)"));
    QCOMPARE(tooltip->text(), QStringLiteral("Show Tooltip on the main image ?"));
    QCOMPARE(button(&dialog, "btnOk")->text(), QStringLiteral("OK"));
    QCOMPARE(button(&dialog, "btnCancel")->text(), QStringLiteral("CANCEL"));

    const QPalette palette = dialog.palette();
    // All three colour groups are checked, so the look stays the same when the dialog loses focus
    // or is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(palette.color(group, QPalette::Window), QColor(0, 0, 0));
        QCOMPARE(palette.color(group, QPalette::WindowText), QColor(154, 205, 50));
    }
    // The line break puts the first label on two lines.
    QVERIFY(smooth->sizeHint().height() > tooltip->sizeHint().height());

    // Yellow-green labels on black, as painted.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Exact colour matches are counted: anti-aliased text edges match neither colour, so the
    // thresholds only ask for more than 20 green pixels and for black on over half the box.
    const QImage shot = tooltip->grab().toImage();
    int green = 0;
    int black = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            green += c == QColor(154, 205, 50);
            black += c == QColor(0, 0, 0);
        }
    }
    QVERIFY2(green > 20, qPrintable(QString::number(green)));
    QVERIFY(black > shot.width() * shot.height() / 2);
}

void TestDialogs::settingsStartsUnchecked()
{
    DlgSettings dialog(nullptr);
    QVERIFY(!dialog.isSmoothChecked());
    QVERIFY(!dialog.isTooltipChecked());
    QVERIFY(!box(&dialog, "chkSmooth")->isTristate());
    QVERIFY(!box(&dialog, "chkTooltip")->isTristate());
}

void TestDialogs::settingsAccessors_data()
{
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<bool>("tooltip");
    QTest::newRow("both off") << false << false;
    QTest::newRow("smooth only") << true << false;
    QTest::newRow("tooltip only") << false << true;
    QTest::newRow("both on") << true << true;
}

void TestDialogs::settingsAccessors()
{
    QFETCH(bool, smooth);
    QFETCH(bool, tooltip);
    DlgSettings dialog(nullptr);
    // Setting the opposite value first means every row reaches its value by a real change, not by
    // the default of false.
    dialog.setSmoothChecked(!smooth);
    dialog.setTooltipChecked(!tooltip);
    dialog.setSmoothChecked(smooth);
    dialog.setTooltipChecked(tooltip);
    QCOMPARE(dialog.isSmoothChecked(), smooth);
    QCOMPARE(dialog.isTooltipChecked(), tooltip);
    QCOMPARE(box(&dialog, "chkSmooth")->isChecked(), smooth);
    QCOMPARE(box(&dialog, "chkTooltip")->isChecked(), tooltip);
}

void TestDialogs::settingsClickToggles()
{
    DlgSettings dialog(nullptr);
    dialog.setSmoothChecked(true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCheckBox *smooth = box(&dialog, "chkSmooth");
    QCheckBox *tooltip = box(&dialog, "chkTooltip");
    // Clicking the indicator toggles each box: smooth goes from true to false, tooltip from false
    // to true.
    QTest::mouseClick(smooth, Qt::LeftButton, {}, indicator(smooth));
    QTest::mouseClick(tooltip, Qt::LeftButton, {}, indicator(tooltip));
    QVERIFY(!dialog.isSmoothChecked());
    QVERIFY(dialog.isTooltipChecked());
}

void TestDialogs::settingsAnswer_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    // The result is kept as an int so the data column can hold it.
    QTest::newRow("OK") << QStringLiteral("ok") << int(QDialog::Accepted);
    QTest::newRow("CANCEL") << QStringLiteral("cancel") << int(QDialog::Rejected);
    QTest::newRow("Esc") << QStringLiteral("escape") << int(QDialog::Rejected);
    QTest::newRow("close button") << QStringLiteral("close") << int(QDialog::Rejected);
}

void TestDialogs::settingsAnswer()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    DlgSettings dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The spy is made before the action so a finished signal emitted at once is still counted.
    QSignalSpy finished(&dialog, &QDialog::finished);
    if (how == QLatin1String("ok"))
        QTest::mouseClick(button(&dialog, "btnOk"), Qt::LeftButton);
    else if (how == QLatin1String("cancel"))
        QTest::mouseClick(button(&dialog, "btnCancel"), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();
    // Exactly one finished signal: the dialog must not finish twice for one action.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), result);
    QVERIFY(!dialog.isVisible());
}

void TestDialogs::settingsButtonsStayRight()
{
    DlgSettings dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QPushButton *ok = button(&dialog, "btnOk");
    QPushButton *cancel = button(&dialog, "btnCancel");
    // The right margin of the dialog's own layout is where the cancel button must end.
    const int margin = dialog.layout()->contentsMargins().right();
    const int gap = cancel->x() - (ok->x() + ok->width());
    const int okWidth = ok->width();
    QCOMPARE(cancel->x() + cancel->width(), dialog.width() - margin);
    // At least 18 pixels separate the two buttons.
    QVERIFY(gap >= 18);

    const int before = dialog.width();
    // Widening by 600 pixels tests that the buttons stay right and spaced while the extra width
    // goes elsewhere.
    dialog.resize(before + 600, dialog.height());
    // The layout catches up through events, so the check is retried until the deadline.
    QTRY_COMPARE_WITH_TIMEOUT(cancel->x() + cancel->width(), dialog.width() - margin,
                              conditionDeadline);
    QCOMPARE(cancel->x() - (ok->x() + ok->width()), gap);
    // The empty stretch takes 99 parts of the extra width, so the buttons barely grow.
    QVERIFY(ok->width() - okWidth <= 600 / 50);
    // Both buttons keep the same width after the resize.
    QCOMPARE(ok->width(), cancel->width());
}

void TestDialogs::helpLooks()
{
    DlgHelp dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Help"));
    QTextEdit *text = view(&dialog);
    QVERIFY(text);
    // The minimum size of the view is what stops the dialog from shrinking below it.
    QCOMPARE(text->minimumSize(), QSize(680, 600));
    QVERIFY(text->isReadOnly());
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(dialog.palette().color(group, QPalette::Window), QColor(0, 0, 0));
    // The page keeps the view's own colours.
    QCOMPARE(text->palette().color(QPalette::Base),
             QApplication::palette(text).color(QPalette::Base));
}

void TestDialogs::helpRefusesToShrink()
{
    DlgHelp dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A size far below the minimum; the layout must refuse it.
    dialog.resize(200, 150);
    QTextEdit *text = view(&dialog);
    QTRY_VERIFY_WITH_TIMEOUT(text->width() >= 680 && text->height() >= 600, conditionDeadline);
    // The dialog stays larger than the view's minimum because its margins add to it.
    QVERIFY(dialog.width() > 680 && dialog.height() > 600);
}

void TestDialogs::helpPage()
{
    DlgHelp dialog(nullptr);
    const QString page = view(&dialog)->toPlainText();
    // The sentences are matched exactly as written on the page, spelling and spacing included.
    const char *texts[] = {
            "Zavrix FAQ",
            "Saturday, 16 July 2011 16:10",
            "Last Updated on Thursday, 20 October 2011 05:55",
            "1. How to use Zavrix?",
            "step.2 : Make a seletion for avatar in that image.",
            "2. How to open an image?",
            "way.1 : Open 'Zavrix',double click the original image.",
            "way.3 : Drag the image icon to the software icon.",
            "way.4 : Copy a picture in another program (a browser's 'Copy Image', a screenshot) "
            "and press Ctrl+V, or drag a picture out of a browser window to the software window.",
            "3. How to make your selection?",
            "Or your can click your right key to cancel the selection.",
            "4. How to get a square selection?",
            "way.2 : After you get the selection, press the 'shift' key.",
            "5. How to save your avatar?",
            "Choose the size you want, then double click the avatar in the right side , you can "
            "save "
            "it now .",
            "6. How to swap your original image?",
            "next one : mouse 'scroll down' ; keyboard 'down' , 'right' , 'space' .",
    };
    int from = 0;
    for (const char *text : texts) {
        const int at = page.indexOf(QLatin1String(text), from);
        QVERIFY2(at >= 0, text);
        // The search goes on from where the last text began, so the texts must appear in this
        // order.
        from = at;
    }
    // Lines that end in a lone CR must not run two words together.
    QVERIFY(!page.contains(QLatin1String("image.way")));

    const PageItems items = pageItems(view(&dialog)->document());
    // The page holds exactly one distinct link, the FAQ page, and its address also shows as plain
    // text.
    QCOMPARE(items.links, QStringList {WebLinks::faqPage().toString()});
    QVERIFY(page.contains(WebLinks::faqPage().toString()));
}

void TestDialogs::helpPictures()
{
    DlgHelp dialog(nullptr);
    QTextDocument *document = view(&dialog)->document();
    const QStringList expected = {QStringLiteral(":/images/ph1"), QStringLiteral(":/images/ph2"),
                                  QStringLiteral(":/images/ph3"), QStringLiteral(":/images/ph4"),
                                  QStringLiteral(":/images/ph5"), QStringLiteral(":/images/ph6")};
    // Pixel sizes of the six pictures, in the same order as their names.
    const QSize sizes[] = {{600, 384}, {360, 244}, {600, 156}, {272, 115}, {400, 267}, {480, 347}};
    QCOMPARE(pageItems(document).images, expected);
    for (int i = 0; i < expected.size(); ++i) {
        const QVariant resource
                = document->resource(QTextDocument::ImageResource, QUrl(expected[i]));
        QImage image;
        // The resource may come back as raw bytes or as an image, so both forms are turned into a
        // QImage.
        if (resource.userType() == QMetaType::QByteArray)
            image = QImage::fromData(resource.toByteArray());
        else
            image = qvariant_cast<QImage>(resource);
        QVERIFY2(!image.isNull(), qPrintable(expected[i]));
        QCOMPARE(image.size(), sizes[i]);
    }
}

void TestDialogs::helpLinkOpensNothing()
{
    DlgHelp dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTextEdit *text = view(&dialog);
    const int position = text->toPlainText().indexOf(WebLinks::faqPage().toString());
    QVERIFY(position >= 0);
    QTextCursor cursor(text->document());
    // Five characters into the link text puts the cursor surely inside the link.
    cursor.setPosition(position + 5);
    const QPoint onLink = text->cursorRect(cursor).center();
    // Confirms the point really lies on the link before clicking, so an empty spy later means the
    // click hit the link and opened nothing.
    QCOMPARE(text->anchorAt(onLink), WebLinks::faqPage().toString());

    // A plain click, a Ctrl click and a double click: none of them may open the link.
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, onLink);
    QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::ControlModifier, onLink);
    QTest::mouseDClick(text->viewport(), Qt::LeftButton, {}, onLink);
    // Deferred events are delivered so that a queued open would reach the spy before it is
    // checked.
    QCoreApplication::processEvents();
    QVERIFY(spy.urls.isEmpty());
    QVERIFY(dialog.isVisible());
}

void TestDialogs::helpTypingIsForgotten()
{
    const QString typed = QStringLiteral("scribbled over the page");
    {
        DlgHelp dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTextEdit *text = view(&dialog);
        text->setFocus();
        QTest::keyClicks(text, typed);
        // The page is read-only: typing does not reach it.
        QVERIFY(!text->toPlainText().contains(typed));
    }
    DlgHelp again(nullptr);
    QVERIFY(!view(&again)->toPlainText().contains(typed));
    // The new page still begins with its title, so it is the full help text and not an empty one.
    QVERIFY(view(&again)->toPlainText().startsWith(QLatin1String("Zavrix FAQ")));
}

// Supplies main(), which makes the application object the dialogs need and runs the slots in the
// order they are declared.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
