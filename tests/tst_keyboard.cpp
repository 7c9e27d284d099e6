// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "deadline.h"
#include "dialogdriver.h"
#include "dlghelp.h"
#include "dlgsettings.h"
#include "fixtures.h"
#include "imagewidget.h"
#include "modalanswer.h"
#include "urlspy.h"
#include "wdtmain.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

// The window and its dialogs from the keyboard and through the accessibility tree.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    // Each case gets a new main window, shown and active, because window shortcuts and key clicks
    // only reach the active window.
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
    void tabOrder();
    void focusFrame_data();
    void focusFrame();
    void enterOnPreviewSaves_data();
    void enterOnPreviewSaves();
    void enterPressesButton();
    void browsingKeysWhateverHasFocus_data();
    void browsingKeysWhateverHasFocus();
    void menuFromKeyboard_data();
    void menuFromKeyboard();
    void copyFocusedPreview();
    void buttonsArePushButtons();

private:
    // Looks a child up by object name; it gives nullptr when there is none, and callers
    // dereference the result without checking.
    ImageWidget *canvas(const QString &name) const
    {
        return window->findChild<ImageWidget *>(name);
    }
    std::unique_ptr<WdtMain> window;
};

namespace {
// How many pixels of `a` and `b` differ by more than a faint line on black would.
int clearlyChanged(const QImage &a, const QImage &b)
{
    // Only the area the two images share is compared. A pixel counts when its summed channel
    // difference exceeds 120: black against (50,50,50) sums to 150 and counts, while against
    // (40,40,40) it sums to 120 and does not.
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
    // Destroying the window keeps one case's file, focus and dialogs out of the next.
    window.reset();
}

void TestKeyboard::shortcuts_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("dialogClass");
    QTest::addColumn<QString>("title");

    // Each row gives the keys, the class name of the dialog they must open and its title.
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
    // ModalAnswer hands each modal dialog to this callback, and rejecting it lets the modal loop
    // end so keySequence can return; seen counts the dialogs.
    ModalAnswer answer([&](QDialog *dialog) {
        seenClass = QString::fromLatin1(dialog->metaObject()->className());
        seenTitle = dialog->windowTitle();
        dialog->reject();
    });
    QTest::keySequence(window.get(), keys);
    QCOMPARE(answer.seen, 1);
    QCOMPARE(seenClass, dialogClass);
    QCOMPARE(seenTitle, title);
    // Once the dialog is closed the window is still shown at full opacity.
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
    // QTRY polls until conditionDeadline, because the window may close through the event loop
    // rather than at once.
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
    // Canvases must also describe the double-click. The first letter is left out so that either
    // case matches.
    if (name.startsWith(QLatin1String("img"))) {
        const QString description = widget->accessibleDescription();
        QVERIFY2(description.contains(QLatin1String("ouble-click")), qPrintable(description));
    }
}

void TestKeyboard::buttonsNamedByToolTips()
{
    // The four image buttons: each must have a tooltip, and its accessible name must equal it.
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
    // Focus starts on the tooltip box so that the snapshot shows the smooth box without focus.
    tooltip->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(tooltip->hasFocus(), conditionDeadline);
    const QImage away = smooth->grab().toImage();
    // Shift+Tab landing on the smooth box shows that it comes just before the tooltip box in tab
    // order.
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
    // Clearing focus first makes the snapshot show the page without any focus marking.
    page->clearFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!page->hasFocus(), conditionDeadline);
    const QImage away = dialog.grab().toImage();
    page->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(page->hasFocus(), conditionDeadline);
    const QImage focused = dialog.grab().toImage();
    const int changed = clearlyChanged(away, focused);
    // Measured on the whole dialog, with the threshold taken from the page's width.
    QVERIFY2(changed >= 2 * page->width() - 20, qPrintable(QString::number(changed)));
}

// Select all and delete must leave the page whole; its link stays a link.
void TestKeyboard::helpReadOnly()
{
    // Modal, as the help button runs it: the window's own shortcuts (Ctrl+A among them) wait.
    DlgHelp dialog(window.get());
    // Without modality, Ctrl+A could reach the main window's shortcut instead of the page.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *page = dialog.findChild<QTextEdit *>(QStringLiteral("txtHelp"));
    page->setFocus();
    const QString before = page->toHtml();
    // Checked first, so the comparison below also proves that the link survived.
    QVERIFY(before.contains(QLatin1String("/faq/47-zavrix-help")));
    QTest::keySequence(page, QKeySequence::SelectAll);
    QVERIFY(page->textCursor().hasSelection());
    QTest::keyClick(page, Qt::Key_Delete);
    QTest::keyClicks(page, QStringLiteral("typed"));
    QTest::keyClick(page, Qt::Key_Backspace);
    // Identical HTML after select-all, delete, typing and backspace shows that no edit got
    // through.
    QCOMPARE(page->toHtml(), before);
    QVERIFY(page->isReadOnly());
}

namespace {
// The expected Tab order: six canvases, then four buttons; buttonsArePushButtons splits the list
// after the sixth entry.
const QStringList tabbed
        = {QStringLiteral("imgMain"),    QStringLiteral("imgFree"),   QStringLiteral("img48"),
           QStringLiteral("img56"),      QStringLiteral("img73"),     QStringLiteral("img128"),
           QStringLiteral("imgWebsite"), QStringLiteral("imgDonate"), QStringLiteral("imgSettings"),
           QStringLiteral("imgHelp")};
} // namespace

// Starting on the last entry means the first Tab must wrap round to imgMain, so the order is a
// closed loop.
void TestKeyboard::tabOrder()
{
    canvas(QStringLiteral("imgHelp"))->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(canvas(QStringLiteral("imgHelp"))->hasFocus());
    // Round the window and back to the start, then backwards.
    for (const QString &name : tabbed) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), name);
    }
    // After the forward loop the focus is back on imgHelp, so going backwards starts at the
    // second-to-last entry. With 10 entries, i runs from 8 (imgSettings) down to 0.
    for (qsizetype i = tabbed.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), tabbed.at(i));
    }
}

void TestKeyboard::focusFrame_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<bool>("framed");
    QTest::newRow("main, Tab") << "imgMain" << Qt::TabFocusReason << true;
    QTest::newRow("free, Tab") << "imgFree" << Qt::TabFocusReason << true;
    QTest::newRow("48, Shift+Tab") << "img48" << Qt::BacktabFocusReason << true;
    QTest::newRow("128, Tab") << "img128" << Qt::TabFocusReason << true;
    QTest::newRow("help button, Tab") << "imgHelp" << Qt::TabFocusReason << true;
    // The window getting the keyboard back shows no frame until Tab is used.
    QTest::newRow("main, window activated") << "imgMain" << Qt::ActiveWindowFocusReason << false;
}

// The changed-pixel threshold is roughly the perimeter, 2(w+h) minus 16 for slack; a 48x48 preview
// needs at least 176 pixels.
void TestKeyboard::focusFrame()
{
    QFETCH(QString, name);
    QFETCH(Qt::FocusReason, reason);
    QFETCH(bool, framed);
    ImageWidget *target = canvas(name);
    // Some other canvas takes the focus first, so that the target's snapshot is one without focus.
    ImageWidget *elsewhere = canvas(name == QLatin1String("imgMain") ? QStringLiteral("imgHelp")
                                                                     : QStringLiteral("imgMain"));
    // OtherFocusReason is used so that the canvas holding focus first is not itself asked to draw
    // a frame.
    elsewhere->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(elsewhere->hasFocus());
    const QImage away = target->grab().toImage();
    target->setFocus(reason);
    QTRY_VERIFY(target->hasFocus());
    const QImage focused = target->grab().toImage();
    const int changed = clearlyChanged(away, focused);
    if (framed) {
        // A line along the four sides, at least.
        QVERIFY2(changed >= 2 * (target->width() + target->height()) - 16,
                 qPrintable(QString::number(changed)));
        // And gone again with the focus.
        elsewhere->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(elsewhere->hasFocus());
        // No difference at all once the focus has left: the frame is removed, not just faded.
        QCOMPARE(clearlyChanged(away, target->grab().toImage()), 0);
    } else {
        QCOMPARE(changed, 0);
    }
}

void TestKeyboard::enterOnPreviewSaves_data()
{
    QTest::addColumn<QString>("name");
    // The key is stored as an int and cast back to Qt::Key when sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("suffix");
    // Avatar previews suggest a name ending in their size, while the free preview suggests a plain
    // .png.
    QTest::newRow("48, Return") << "img48" << int(Qt::Key_Return) << "-48.png";
    QTest::newRow("128, keypad Enter") << "img128" << int(Qt::Key_Enter) << "-128.png";
    QTest::newRow("free, Return") << "imgFree" << int(Qt::Key_Return) << ".png";
}

void TestKeyboard::enterOnPreviewSaves()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(QString, suffix);
    ImageWidget *preview = canvas(name);
    preview->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(preview->hasFocus());
    // The driver catches the file dialog, records its caption and suggested name, and cancels it;
    // problems collects anything it could not do.
    DialogDriver driver;
    driver.cancel = true;
    QTest::keyClick(preview, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
    QCOMPARE(driver.caption, QStringLiteral("save an image file"));
    QVERIFY2(driver.suggested.endsWith(suffix), qPrintable(driver.suggested));
}

void TestKeyboard::enterPressesButton()
{
    ImageWidget *settings = canvas(QStringLiteral("imgSettings"));
    settings->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(settings->hasFocus());
    QString seenClass;
    ModalAnswer answer([&](QDialog *dialog) {
        seenClass = QString::fromLatin1(dialog->metaObject()->className());
        dialog->reject();
    });
    QTest::keyClick(settings, Qt::Key_Return);
    QCOMPARE(answer.seen, 1);
    QCOMPARE(seenClass, QStringLiteral("DlgSettings"));
    // Closing the settings dialog can leave the window inactive; it is activated again so the keys
    // that follow reach it.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    // On the main image Enter opens a photo, as a double-click there does.
    canvas(QStringLiteral("imgMain"))->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(canvas(QStringLiteral("imgMain"))->hasFocus());
    DialogDriver driver;
    driver.cancel = true;
    QTest::keyClick(canvas(QStringLiteral("imgMain")), Qt::Key_Return);
    QCOMPARE(driver.caption, QStringLiteral("open an image file"));
}

void TestKeyboard::browsingKeysWhateverHasFocus_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("main") << "imgMain";
    QTest::newRow("free") << "imgFree";
    QTest::newRow("73") << "img73";
    QTest::newRow("settings button") << "imgSettings";
}

void TestKeyboard::browsingKeysWhateverHasFocus()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList photos;
    // Three JPEGs with names in sequence, so that next and previous have a defined order.
    for (int i = 1; i <= 3; ++i) {
        photos << folder.filePath(QStringLiteral("IMG_000%1.jpg").arg(i));
        QVERIFY(Fixtures::photo(QSize(200, 150), i).save(photos.last(), "JPEG"));
    }
    // Browsing starts from the first photo.
    window->openImage(photos.at(0));
    ImageWidget *focused = canvas(name);
    focused->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(focused->hasFocus());
    // Right and Space step forward and Left steps back, whichever canvas or button has focus.
    QTest::keyClick(focused, Qt::Key_Right);
    QTRY_COMPARE(window->currentFileName(), photos.at(1));
    QTest::keyClick(focused, Qt::Key_Space);
    QTRY_COMPARE(window->currentFileName(), photos.at(2));
    QTest::keyClick(focused, Qt::Key_Left);
    QTRY_COMPARE(window->currentFileName(), photos.at(1));
    // Browsing must not move the focus.
    QVERIFY(focused->hasFocus());
}

void TestKeyboard::menuFromKeyboard_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("how");
    // 0: the Menu key; 1: Shift+F10; 2: the context-menu request the X and Wayland platforms
    // make of the Menu key.
    QTest::newRow("48, Menu key") << "img48" << 0;
    QTest::newRow("free, Shift+F10") << "imgFree" << 1;
    QTest::newRow("128, platform request") << "img128" << 2;
}

void TestKeyboard::menuFromKeyboard()
{
    QFETCH(QString, name);
    QFETCH(int, how);
    ImageWidget *preview = canvas(name);
    preview->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(preview->hasFocus());
    // Far from the preview: the menu opens at the preview, not at the pointer.
    QCursor::setPos(window->mapToGlobal(QPoint(5, 5)));

    QStringList texts;
    QRect at;
    int menus = 0;
    // The menu runs its own modal loop inside keyClick or sendEvent, so this timer fires inside
    // that loop, records the menu and closes it, which lets the call return.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        ++menus;
        at = menu->geometry();
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions)
            texts << action->text();
        menu->close();
    });
    poll.start(10);
    if (how == 0) {
        QTest::keyClick(preview, Qt::Key_Menu);
    } else if (how == 1) {
        QTest::keyClick(preview, Qt::Key_F10, Qt::ShiftModifier);
    } else {
        // A Keyboard-reason event with the global position at the preview's corner, as a platform
        // sends it for the Menu key.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                  preview->mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(preview, &request);
    }
    // Exactly one menu must open.
    QTRY_COMPARE(menus, 1);
    poll.stop();
    QVERIFY2(texts.contains(QStringLiteral("Save As…")), qPrintable(texts.join(u',')));
    QVERIFY2(texts.contains(QStringLiteral("Copy")), qPrintable(texts.join(u',')));
    // At the preview's centre, moved only as far as the screen's edge asks.
    const QPoint centre = preview->mapToGlobal(preview->rect().center());
    QVERIFY2(at.contains(centre),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(at.x())
                                .arg(at.y())
                                .arg(at.width())
                                .arg(at.height())));
}

void TestKeyboard::copyFocusedPreview()
{
    // The pointer rests on the 128 preview; the keyboard is on the 56 one.
    ImageWidget *under = canvas(QStringLiteral("img128"));
    QCursor::setPos(under->mapToGlobal(under->rect().center()));
    ImageWidget *focused = canvas(QStringLiteral("img56"));
    focused->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(focused->hasFocus());
    // Clearing first makes QTRY wait for a fresh image rather than an old one.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);
    // The image copied matches the focused preview's scaled pixmap, not that of the preview under
    // the pointer.
    QTRY_COMPARE(QGuiApplication::clipboard()->image().size(), focused->scaledPixmap().size());
    // The sample on show at start depends on the clock and may stand upright.
    const auto longSide = [](const QPixmap &pixmap) {
        return qMax(pixmap.width(), pixmap.height());
    };
    QCOMPARE(longSide(focused->scaledPixmap()), 56);

    // With the focus away from the previews the pointer decides, as before.
    canvas(QStringLiteral("imgMain"))->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(canvas(QStringLiteral("imgMain"))->hasFocus());
    QGuiApplication::clipboard()->clear();
    // Sent to the window, with focus on the main image, so the preview under the pointer decides
    // what is copied.
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    QTRY_COMPARE(QGuiApplication::clipboard()->image().size(), under->scaledPixmap().size());
    QCOMPARE(longSide(under->scaledPixmap()), 128);
}

// What a screen reader gets: a push button with a press action that clicks it.
void TestKeyboard::buttonsArePushButtons()
{
    // The last four entries of the tab list are the image buttons.
    for (const QString &name : tabbed.mid(6)) {
        ImageWidget *button = canvas(name);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(button);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), button->toolTip());
        QAccessibleActionInterface *actions = face->actionInterface();
        QVERIFY2(actions, qPrintable(name));
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // Each press through accessibility must emit exactly one sigSingleClick, carrying the
        // button itself.
        QSignalSpy clicks(button, &ImageWidget::sigSingleClick);
        if (name == QLatin1String("imgSettings") || name == QLatin1String("imgHelp")) {
            // Settings and help open a modal dialog, which is rejected so the press can return.
            ModalAnswer answer([](QDialog *dialog) { dialog->reject(); });
            actions->doAction(QAccessibleActionInterface::pressAction());
            QTRY_COMPARE(answer.seen, 1);
        } else {
            UrlSpy spy;
            // The other buttons open http URLs; UrlSpy takes them in place of a browser, and the
            // handler is removed again afterwards.
            QDesktopServices::setUrlHandler(QStringLiteral("http"), &spy, "openUrl");
            actions->doAction(QAccessibleActionInterface::pressAction());
            QTRY_COMPARE(spy.urls.size(), 1);
            QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        }
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.first().first().value<ImageWidget *>(), button);
    }
    // The canvases that are not buttons are not said to be.
    for (const QString &name : tabbed.mid(0, 6)) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(canvas(name));
        QVERIFY(face->role() != QAccessible::Button);
    }
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
