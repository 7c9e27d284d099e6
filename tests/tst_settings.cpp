// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "deadline.h"
#include "dlgsettings.h"
#include "imagewidget.h"
#include "modalanswer.h"
#include "wdtmain.h"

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

private:
    static ImageWidget *canvas(const WdtMain &window, const char *name)
    {
        return window.findChild<ImageWidget *>(QLatin1String(name));
    }
    // Runs the settings dialog of `window`, sets both boxes and leaves with OK or CANCEL.
    static void answerSettings(WdtMain &window, bool smooth, bool hint, bool ok);
    static void checkCanvases(const WdtMain &window, bool smooth, bool hint);
};

void TestSettings::initTestCase()
{
    // The user's own settings are never read or written.
    QVERIFY(QStandardPaths::isTestModeEnabled());
    QVERIFY(!QSettings().fileName().startsWith(
            QStandardPaths::writableLocation(QStandardPaths::HomeLocation)
            + QStringLiteral("/.config/")));
}

void TestSettings::init()
{
    QSettings().clear();
}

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
    WdtMain window;
    checkCanvases(window, true, false);
}

void TestSettings::choicesRemembered_data()
{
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
        first.resize(first.minimumSizeHint() + QSize(37, 23));
        first.move(131, 117);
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
    WdtMain fresh;
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QVERIFY(fresh.size() != placed.size());
    QVERIFY((fresh.geometry().topLeft() - placed.topLeft()).manhattanLength() > 2);
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
