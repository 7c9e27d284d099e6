// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "deadline.h"
#include "dlghelp.h"
#include "dlgsettings.h"
#include "imagewidget.h"
#include "modalanswer.h"
#include "wdtmain.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QTest>
#include <QTextEdit>

#include <memory>

// The window and its dialogs from the keyboard and through the accessibility tree.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shortcuts_data();
    void shortcuts();
    void quit();
    void accessibleNames_data();
    void accessibleNames();
    void buttonsNamedByToolTips();
    void settingsFocusVisible();
    void helpFocusVisible();
    void helpReadOnly();

private:
    std::unique_ptr<WdtMain> window;
};

namespace {
// How many pixels of `a` and `b` differ by more than a faint line on black would.
int clearlyChanged(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < qMin(a.height(), b.height()); ++y)
        for (int x = 0; x < qMin(a.width(), b.width()); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue())
                > 120)
                ++count;
        }
    return count;
}
} // namespace

void TestKeyboard::init()
{
    window = std::make_unique<WdtMain>();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TestKeyboard::cleanup()
{
    window.reset();
}

void TestKeyboard::shortcuts_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("dialogClass");
    QTest::addColumn<QString>("title");

    QTest::newRow("Ctrl+O opens") << QKeySequence(Qt::CTRL | Qt::Key_O)
                                  << QStringLiteral("QFileDialog")
                                  << QStringLiteral("open an image file");
    QTest::newRow("F1 shows help")
            << QKeySequence(Qt::Key_F1) << QStringLiteral("DlgHelp") << QStringLiteral("Help");
    QTest::newRow("Ctrl+, opens the settings")
            << QKeySequence(Qt::CTRL | Qt::Key_Comma) << QStringLiteral("DlgSettings")
            << QStringLiteral("Settings");
}

void TestKeyboard::shortcuts()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, dialogClass);
    QFETCH(QString, title);

    QString seenClass;
    QString seenTitle;
    ModalAnswer answer([&](QDialog *dialog) {
        seenClass = QString::fromLatin1(dialog->metaObject()->className());
        seenTitle = dialog->windowTitle();
        dialog->reject();
    });
    QTest::keySequence(window.get(), keys);
    QCOMPARE(answer.seen, 1);
    QCOMPARE(seenClass, dialogClass);
    QCOMPARE(seenTitle, title);
    QCOMPARE(window->windowOpacity(), 1.0);
    QVERIFY(window->isVisible());
}

void TestKeyboard::quit()
{
    const QString title = window->windowTitle();
    // Browsing keys still browse, and do not end the program.
    QTest::keyClick(window.get(), Qt::Key_Q);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), title);
    QTest::keySequence(window.get(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), conditionDeadline);
}

void TestKeyboard::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("main") << "imgMain"
                          << "Main image";
    QTest::newRow("free") << "imgFree"
                          << "Free preview";
    QTest::newRow("48") << "img48"
                        << "48 by 48 avatar preview";
    QTest::newRow("56") << "img56"
                        << "56 by 56 avatar preview";
    QTest::newRow("73") << "img73"
                        << "73 by 73 avatar preview";
    QTest::newRow("128") << "img128"
                         << "128 by 128 avatar preview";
    QTest::newRow("size label") << "lblSize"
                                << "Selection size";
}

void TestKeyboard::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    auto *widget = window->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->accessibleName(), accessibleName);
    if (name.startsWith(QLatin1String("img"))) {
        const QString description = widget->accessibleDescription();
        QVERIFY2(description.contains(QLatin1String("ouble-click")), qPrintable(description));
    }
}

void TestKeyboard::buttonsNamedByToolTips()
{
    for (const char *name : {"imgWebsite", "imgDonate", "imgSettings", "imgHelp"}) {
        auto *button = window->findChild<ImageWidget *>(QLatin1String(name));
        QVERIFY(!button->toolTip().isEmpty());
        QCOMPARE(button->accessibleName(), button->toolTip());
    }
}

// Tab moves the focus from box to box; where it is must show plainly on the black dialog.
void TestKeyboard::settingsFocusVisible()
{
    DlgSettings dialog(window.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *smooth = dialog.findChild<QCheckBox *>(QStringLiteral("chkSmooth"));
    auto *tooltip = dialog.findChild<QCheckBox *>(QStringLiteral("chkTooltip"));
    tooltip->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(tooltip->hasFocus(), conditionDeadline);
    const QImage away = smooth->grab().toImage();
    QTest::keyClick(&dialog, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(smooth->hasFocus(), conditionDeadline);
    const QImage focused = smooth->grab().toImage();
    const int changed = clearlyChanged(away, focused);
    // At least a line along both long sides of the box.
    QVERIFY2(changed >= 2 * smooth->width() - 20, qPrintable(QString::number(changed)));
}

void TestKeyboard::helpFocusVisible()
{
    DlgHelp dialog(window.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *page = dialog.findChild<QTextEdit *>(QStringLiteral("txtHelp"));
    page->clearFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!page->hasFocus(), conditionDeadline);
    const QImage away = dialog.grab().toImage();
    page->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(page->hasFocus(), conditionDeadline);
    const QImage focused = dialog.grab().toImage();
    const int changed = clearlyChanged(away, focused);
    QVERIFY2(changed >= 2 * page->width() - 20, qPrintable(QString::number(changed)));
}

// Select all and delete must leave the page whole; its link stays a link.
void TestKeyboard::helpReadOnly()
{
    // Modal, as the help button runs it: the window's own shortcuts (Ctrl+A among them) wait.
    DlgHelp dialog(window.get());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *page = dialog.findChild<QTextEdit *>(QStringLiteral("txtHelp"));
    page->setFocus();
    const QString before = page->toHtml();
    QVERIFY(before.contains(QLatin1String("/faq/47-zavrix-help")));
    QTest::keySequence(page, QKeySequence::SelectAll);
    QVERIFY(page->textCursor().hasSelection());
    QTest::keyClick(page, Qt::Key_Delete);
    QTest::keyClicks(page, QStringLiteral("typed"));
    QTest::keyClick(page, Qt::Key_Backspace);
    QCOMPARE(page->toHtml(), before);
    QVERIFY(page->isReadOnly());
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
