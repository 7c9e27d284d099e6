// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "avatarsizes.h"
#include "deadline.h"
#include "dlgsettings.h"
#include "imagewidget.h"
#include "modalanswer.h"
#include "wdtmain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <memory>

// What the settings dialog and the window's place leave for the next start. Each new WdtMain
// stands for a new start of the program.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void startsFromDefaults();
    void choicesRemembered_data();
    void choicesRemembered();
    void cancelRemembersNothing();
    void windowPlaceRemembered();
    void sizesRemembered();
    void invalidSizesRefused_data();
    void invalidSizesRefused();

private:
    // Looks the canvas up by its object name among all of the window's children. The result is
    // null when no child has that name.
    static ImageWidget *canvas(const WdtMain &window, const char *name)
    {
        return window.findChild<ImageWidget *>(QLatin1String(name));
    }
    // Runs the settings dialog of `window`, sets both boxes and leaves with OK or CANCEL.
    static void answerSettings(WdtMain &window, bool smooth, bool hint, bool ok);
    // Every one of the six canvases must scale smoothly exactly when `smooth` is set. The tooltip
    // hint is compared on imgMain alone.
    static void checkCanvases(const WdtMain &window, bool smooth, bool hint);
};

// The test stops before any test runs unless the settings file that QSettings() opens lies outside
// the home config folder. This matters because init() clears that file before every test.
void TestSettings::initTestCase()
{
    // The user's own settings are never read or written.
    QVERIFY(QStandardPaths::isTestModeEnabled());
    QVERIFY(!QSettings().fileName().startsWith(
            QStandardPaths::writableLocation(QStandardPaths::HomeLocation)
            + QStringLiteral("/.config/")));
}

// Each test starts from an empty store, so nothing one test remembers can seed the next one.
void TestSettings::init()
{
    QSettings().clear();
}

// The callback answers the dialog that the click opens. Its `seen` count must be 1, so a click
// that opens no dialog fails here rather than passing silently.
void TestSettings::answerSettings(WdtMain &window, bool smooth, bool hint, bool ok)
{
    ModalAnswer answer([&](QDialog *dialog) {
        auto *settings = qobject_cast<DlgSettings *>(dialog);
        QVERIFY(settings);
        settings->setSmoothChecked(smooth);
        settings->setTooltipChecked(hint);
        if (ok)
            settings->accept();
        else
            settings->reject();
    });
    // The dialog is modal, and the answer above is what closes it, so the click returns only after
    // OK or Cancel.
    QTest::mouseClick(canvas(window, "imgSettings"), Qt::LeftButton);
    QCOMPARE(answer.seen, 1);
}

void TestSettings::checkCanvases(const WdtMain &window, bool smooth, bool hint)
{
    for (const char *name : {"imgMain", "imgFree", "img48", "img56", "img73", "img128"})
        QVERIFY2(canvas(window, name)->smoothTransformation() == smooth, name);
    QCOMPARE(canvas(window, "imgMain")->isHintEnabled(), hint);
}

void TestSettings::startsFromDefaults()
{
    // The store is empty, so this is a first start: smooth scaling on and the hint off.
    WdtMain window;
    checkCanvases(window, true, false);
}

void TestSettings::choicesRemembered_data()
{
    // The four rows cover every pair of the two boxes. The last one picks the defaults themselves,
    // which must come back like any other choice.
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<bool>("hint");
    QTest::newRow("fast, no hint") << false << false;
    QTest::newRow("fast, hint") << false << true;
    QTest::newRow("smooth, hint") << true << true;
    QTest::newRow("defaults chosen") << true << false;
}

void TestSettings::choicesRemembered()
{
    QFETCH(bool, smooth);
    QFETCH(bool, hint);
    {
        // The inner block destroys the first window before the next one is built, as one run of
        // the program ends before the next begins.
        WdtMain first;
        first.show();
        answerSettings(first, smooth, hint, true);
        checkCanvases(first, smooth, hint);
    }
    WdtMain next;
    checkCanvases(next, smooth, hint);
    // The dialog of the next start is seeded with what was remembered.
    bool seededSmooth = !smooth;
    bool seededHint = !hint;
    ModalAnswer answer([&](QDialog *dialog) {
        auto *settings = qobject_cast<DlgSettings *>(dialog);
        QVERIFY(settings);
        seededSmooth = settings->isSmoothChecked();
        seededHint = settings->isTooltipChecked();
    });
    next.show();
    QTest::mouseClick(canvas(next, "imgSettings"), Qt::LeftButton);
    QCOMPARE(answer.seen, 1);
    QCOMPARE(seededSmooth, smooth);
    QCOMPARE(seededHint, hint);
}

void TestSettings::cancelRemembersNothing()
{
    {
        // OK first stores fast scaling with no hint. A second dialog then checks both boxes and
        // cancels. Neither the open window nor the next start may take the cancelled choice.
        WdtMain first;
        first.show();
        answerSettings(first, false, false, true);
        answerSettings(first, true, true, false);
        checkCanvases(first, false, false);
    }
    WdtMain next;
    checkCanvases(next, false, false);
}

void TestSettings::windowPlaceRemembered()
{
    QRect placed;
    {
        WdtMain first;
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        // The extra 37 by 23 moves the size off what the layout asks for, so a restored size
        // cannot match by chance.
        first.resize(first.minimumSizeHint() + QSize(37, 23));
        first.move(131, 117);
        // The window system may apply the resize later, so the test waits until it shows before
        // reading the geometry it compares.
        QTRY_COMPARE_WITH_TIMEOUT(first.size(), first.minimumSizeHint() + QSize(37, 23),
                                  conditionDeadline);
        placed = first.geometry();
        QVERIFY(first.close());
    }
    WdtMain next;
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QCOMPARE(next.size(), placed.size());
    // The offscreen plugin's frame margins can shift a restored window by a pixel.
    QVERIFY2((next.geometry().topLeft() - placed.topLeft()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(next.x()).arg(next.y())));

    // Without a remembered place the window takes the size its layout asks for.
    QSettings().clear();
    // With the store cleared, this window must miss both the saved size and the saved corner. That
    // proves `next` got them from the settings and not by chance.
    WdtMain fresh;
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QVERIFY(fresh.size() != placed.size());
    QVERIFY((fresh.geometry().topLeft() - placed.topLeft()).manhattanLength() > 2);
}

// The sizes that Save All Sizes writes: seeded from what was chosen, kept after OK only.
void TestSettings::sizesRemembered()
{
    QString seeded;
    {
        WdtMain first;
        first.show();
        ModalAnswer answer([&](QDialog *dialog) {
            auto *sizes = dialog->findChild<QLineEdit *>(QStringLiteral("txtSizes"));
            QVERIFY(sizes);
            seeded = sizes->text();
            sizes->clear();
            // Sizes are typed unsorted, separated by a comma and by a space. The stored list comes
            // back sorted: 512, 48 256 becomes 48, 256, 512.
            QTest::keyClicks(sizes, QStringLiteral("512, 48 256"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(canvas(first, "imgSettings"), Qt::LeftButton);
        QCOMPARE(answer.seen, 1);
    }
    // The first dialog showed the defaults, written as numbers joined by a comma and a space.
    QCOMPARE(seeded, QStringLiteral("48, 56, 73, 128"));
    QCOMPARE(AvatarSizes::remembered(), (QList<int> {48, 256, 512}));

    WdtMain next;
    next.show();
    ModalAnswer answer([&](QDialog *dialog) {
        auto *sizes = dialog->findChild<QLineEdit *>(QStringLiteral("txtSizes"));
        seeded = sizes->text();
        // Typed and then cancelled, so 64 must neither reach the store nor replace what the first
        // dialog kept.
        sizes->setText(QStringLiteral("64"));
        dialog->reject();
    });
    QTest::mouseClick(canvas(next, "imgSettings"), Qt::LeftButton);
    QCOMPARE(answer.seen, 1);
    QCOMPARE(seeded, QStringLiteral("48, 256, 512"));
    QCOMPARE(AvatarSizes::remembered(), (QList<int> {48, 256, 512}));
}

void TestSettings::invalidSizesRefused_data()
{
    QTest::addColumn<QString>("typed");
    // Each row is text that parse refuses: empty text, a word, a size too small, a size too large,
    // and thirteen sizes.
    QTest::newRow("nothing") << QString();
    QTest::newRow("a word") << "48, large";
    QTest::newRow("too small") << "8, 48";
    QTest::newRow("too large") << "2048";
    QTest::newRow("thirteen") << "16 20 24 32 40 48 56 64 73 96 128 256 512";
}

void TestSettings::invalidSizesRefused()
{
    QFETCH(QString, typed);
    QString expectedReason;
    QList<int> unused;
    // The expected reason comes from parse itself, so the label is compared with the parser's own
    // wording.
    QVERIFY(!AvatarSizes::parse(typed, &unused, &expectedReason));

    bool stayedOpen = false;
    QString shownReason;
    bool reasonVisible = false;
    bool entryFocused = false;
    bool smoothAfter = true;
    {
        WdtMain window;
        window.show();
        ModalAnswer answer([&](QDialog *dialog) {
            auto *settings = qobject_cast<DlgSettings *>(dialog);
            auto *sizes = dialog->findChild<QLineEdit *>(QStringLiteral("txtSizes"));
            auto *reason = dialog->findChild<QLabel *>(QStringLiteral("lblSizesError"));
            QVERIFY(settings && sizes && reason);
            // Unchecking smooth lets the test see whether a refused OK still took the other
            // choices.
            settings->setSmoothChecked(false);
            sizes->selectAll();
            // Empty text is made by deleting the selection. Otherwise typing replaces it.
            if (typed.isEmpty())
                QTest::keyClick(sizes, Qt::Key_Delete);
            else
                QTest::keyClicks(sizes, typed);
            // Enter presses OK, as the default button.
            QTest::keyClick(sizes, Qt::Key_Return);
            // After Enter, OK is also clicked with the mouse. Neither may close the dialog while
            // the sizes are refused.
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")),
                              Qt::LeftButton);
            stayedOpen = dialog->isVisible() && dialog->result() != QDialog::Accepted;
            shownReason = reason->text();
            reasonVisible = reason->isVisible();
            entryFocused = dialog->focusWidget() == sizes;
            // The refused dialog is still open, so the test closes it itself.
            dialog->reject();
        });
        QTest::mouseClick(canvas(window, "imgSettings"), Qt::LeftButton);
        QCOMPARE(answer.seen, 1);
        smoothAfter = canvas(window, "imgFree")->smoothTransformation();
    }
    QVERIFY(stayedOpen);
    QVERIFY(reasonVisible);
    QCOMPARE(shownReason, expectedReason);
    QVERIFY(entryFocused);
    // Refused as a whole: the other choices were not taken either, nor anything remembered.
    QVERIFY(smoothAfter);
    // The store was cleared by init(), so only the defaults can be remembered here.
    QCOMPARE(AvatarSizes::remembered(), AvatarSizes::defaults());
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
