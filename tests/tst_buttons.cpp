// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dlghelp.h"
#include "dlgsettings.h"
#include "imagewidget.h"
#include "urlspy.h"
#include "wdtmain.h"
#include "weblinks.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs `answer` on each modal dialog that shows up, from inside its event loop, and makes
// sure the dialog closes afterwards, so that a dialog that ignores the answer fails the test
// instead of hanging it.
class ModalWatcher : public QObject
{
    Q_OBJECT

public:
    // The timer's timeouts are delivered by whichever event loop is running, including the one a
    // modal dialog runs while it is open, so a watcher has to exist before the click that opens a
    // dialog. Polling every 10 ms also means a dialog still open one tick after being answered
    // gets rejected.
    explicit ModalWatcher(std::function<void(QDialog *)> answer)
        : answer(std::move(answer))
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, &ModalWatcher::look);
        timer.start();
    }

    // seen counts distinct dialogs that were answered. leftOpen counts the ticks at which the
    // dialog just answered was still the active modal widget, and each such tick also rejects it.
    int seen = 0;
    int leftOpen = 0;

private:
    // Example: dialog A appears, so seen becomes 1 and answer runs. If A is gone by the next tick,
    // nothing more happens. If A is still active 10 ms later, leftOpen becomes 1 and A is
    // rejected.
    void look()
    {
        // A modal widget that is not a QDialog gives null here and is ignored.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (dialog == last) {
            // Still there a tick after being answered.
            ++leftOpen;
            dialog->reject();
            return;
        }
        last = dialog;
        ++seen;
        answer(dialog);
    }

    std::function<void(QDialog *)> answer;
    QTimer timer;
    // This is the dialog most recently answered, compared by address with the current modal
    // widget.
    QDialog *last = nullptr;
};

class TestButtons : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void webButtons_data();
    void webButtons();
    void websiteToolTip();
    void settingsSeededAtStart();
    void settingsAnswer_data();
    void settingsAnswer();
    void settingsSeededAfterChange();
    void hintBox();
    void helpRuns();
    void otherTagsDoNothing_data();
    void otherTagsDoNothing();

private:
    ImageWidget *canvas(const char *name) const
    {
        // findChild searches every descendant of the main window by object name, not only its
        // direct children.
        return window->findChild<ImageWidget *>(QLatin1String(name));
    }
    // With no position given, QTest clicks at the centre of the widget.
    void click(const char *name) { QTest::mouseClick(canvas(name), Qt::LeftButton); }
    // Opens the settings dialog, lets `answer` deal with it and checks it ran once and closed.
    void runSettings(const std::function<void(DlgSettings *)> &answer);

    std::unique_ptr<WdtMain> window;
    UrlSpy spy;
};

namespace {
// settingsAnswer expects the smooth setting to affect only imageCanvases; the widgets in
// iconButtons stay smooth whatever is chosen.
const char *const imageCanvases[] = {"imgMain", "imgFree", "img48", "img56", "img73", "img128"};
const char *const iconButtons[] = {"imgWebsite", "imgDonate", "imgSettings", "imgHelp"};

// The opacity is a double, so it is compared with a tolerance rather than with ==.
bool translucent(const QWidget *window)
{
    return qAbs(window->windowOpacity() - 0.7) < 0.01;
}

QPushButton *button(QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QLatin1String(name));
}
} // namespace

void TestButtons::init()
{
    // Each test starts the program afresh, without what an earlier one chose.
    QSettings().clear();
    // The window is built after the settings are cleared, so at start-up it reads the defaults.
    window = std::make_unique<WdtMain>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // QDesktopServices::openUrl for these schemes is routed to spy's openUrl slot. No browser
    // opens, and the test can read the URLs from spy.urls.
    spy.urls.clear();
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &spy, "openUrl");
}

void TestButtons::cleanup()
{
    // The handlers are removed before the window goes, so the next init registers them afresh.
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    window.reset();
}

void TestButtons::runSettings(const std::function<void(DlgSettings *)> &answer)
{
    // The opacity is 0.7 only while the dialog is open, so it is sampled inside the answer.
    bool wasTranslucent = false;
    ModalWatcher watcher([&](QDialog *dialog) {
        wasTranslucent = translucent(window.get());
        auto *settings = qobject_cast<DlgSettings *>(dialog);
        if (settings)
            answer(settings);
    });
    // The checks that follow assume the click returns only once the dialog has been answered and
    // has closed.
    click("imgSettings");
    QCOMPARE(watcher.seen, 1);
    QCOMPARE(watcher.leftOpen, 0);
    QVERIFY(wasTranslucent);
    QCOMPARE(window->windowOpacity(), 1.0);
    // The dialog is gone with the click, not kept as a hidden child.
    QVERIFY(window->findChildren<QDialog *>().isEmpty());
}

void TestButtons::webButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QUrl>("url");
    // The expected URLs are built from WebLinks::host() with an http scheme.
    QTest::newRow("website") << "imgWebsite" << QUrl(QStringLiteral("http://") + WebLinks::host());
    QTest::newRow("donate") << "imgDonate"
                            << QUrl(QStringLiteral("http://") + WebLinks::host()
                                    + QStringLiteral("/products/51-zavrix"));
}

void TestButtons::webButtons()
{
    QFETCH(QString, name);
    QFETCH(QUrl, url);
    // The answer is empty, so any dialog that did appear would be counted in seen and then
    // rejected on the next tick.
    ModalWatcher watcher([](QDialog *) {});
    click(name.toLatin1().constData());
    QCOMPARE(spy.urls, QList<QUrl> {url});
    QCoreApplication::processEvents();
    QCOMPARE(watcher.seen, 0);
    QCOMPARE(window->windowOpacity(), 1.0);
    QVERIFY(window->findChildren<QDialog *>().isEmpty());
}

void TestButtons::websiteToolTip()
{
    // The text is compared literally, including the space before the comma.
    QCOMPARE(canvas("imgWebsite")->toolTip(),
             QStringLiteral("goto ") + WebLinks::homePage().host()
                     + QStringLiteral(" , more simple and practic applications"));
}

void TestButtons::settingsSeededAtStart()
{
    // Both start opposite to what is expected, so an answer that never ran makes the checks below
    // fail.
    bool smooth = false;
    bool tooltip = true;
    runSettings([&](DlgSettings *dialog) {
        smooth = dialog->isSmoothChecked();
        tooltip = dialog->isTooltipChecked();
        QTest::mouseClick(button(dialog, "btnCancel"), Qt::LeftButton);
    });
    // The defaults at start are smooth on and tooltip off.
    QVERIFY(smooth);
    QVERIFY(!tooltip);
    QVERIFY(spy.urls.isEmpty());
}

void TestButtons::settingsAnswer_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("applied");
    // Only OK applies the choices; Cancel, Escape and closing the window all leave the settings as
    // they were.
    QTest::newRow("OK") << QStringLiteral("ok") << true;
    QTest::newRow("CANCEL") << QStringLiteral("cancel") << false;
    QTest::newRow("Esc") << QStringLiteral("escape") << false;
    QTest::newRow("close button") << QStringLiteral("close") << false;
}

void TestButtons::settingsAnswer()
{
    QFETCH(QString, how);
    QFETCH(bool, applied);
    runSettings([&](DlgSettings *dialog) {
        // Both are set opposite to the defaults, so an applied answer shows up in the checks
        // below.
        dialog->setSmoothChecked(false);
        dialog->setTooltipChecked(true);
        if (how == QLatin1String("ok"))
            QTest::mouseClick(button(dialog, "btnOk"), Qt::LeftButton);
        else if (how == QLatin1String("cancel"))
            QTest::mouseClick(button(dialog, "btnCancel"), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
    });
    // When applied, the image canvases lose smooth transformation; the icon buttons keep it either
    // way.
    for (const char *name : imageCanvases)
        QVERIFY2(canvas(name)->smoothTransformation() == !applied, name);
    for (const char *name : iconButtons)
        QVERIFY2(canvas(name)->smoothTransformation(), name);
    // Only imgMain's hint follows the tooltip choice. Of the other canvases, all keep the hint
    // except imgFree, which keeps it off.
    QCOMPARE(canvas("imgMain")->isHintEnabled(), applied);
    for (const char *name : {"imgFree", "img48", "img56", "img73", "img128"})
        QCOMPARE(canvas(name)->isHintEnabled(), QByteArray(name) != "imgFree");
}

void TestButtons::settingsSeededAfterChange()
{
    const struct
    {
        bool smooth;
        bool tooltip;
    } rounds[] = {{false, true}, {true, true}, {false, false}, {true, false}};
    bool previousSmooth = true;
    bool previousTooltip = false;
    for (const auto &round : rounds) {
        // These start as the negation of what is expected, so a skipped answer fails the
        // comparison.
        bool seenSmooth = !previousSmooth;
        bool seenTooltip = !previousTooltip;
        runSettings([&](DlgSettings *dialog) {
            seenSmooth = dialog->isSmoothChecked();
            seenTooltip = dialog->isTooltipChecked();
            dialog->setSmoothChecked(round.smooth);
            dialog->setTooltipChecked(round.tooltip);
            QTest::mouseClick(button(dialog, "btnOk"), Qt::LeftButton);
        });
        QCOMPARE(seenSmooth, previousSmooth);
        QCOMPARE(seenTooltip, previousTooltip);
        previousSmooth = round.smooth;
        previousTooltip = round.tooltip;
    }
}

void TestButtons::hintBox()
{
    ImageWidget *main = canvas("imgMain");
    // The picture is solid blue, so any pixel that is not pure blue was drawn over it.
    QPixmap plain(800, 800);
    plain.fill(QColor(0, 0, 255));
    main->setPixmap(plain);
    const QPoint hover(100, 100);
    // Where the pink box shows (clear of its text) and just past its 120x30 edge.
    const QPoint insideCorners[] = {hover + QPoint(2, 2), hover + QPoint(118, 28)};
    const QPoint outside[] = {hover + QPoint(122, 2), hover + QPoint(2, 32)};
    const auto shows = [&](const QPoint &p) {
        // Moving to a neighbouring point first means the move to hover is a real change of
        // position, even when the pointer is already there.
        QTest::mouseMove(main, hover + QPoint(1, 1));
        QTest::mouseMove(main, hover);
        const QImage shot = main->grab().toImage();
        const QColor colour = shot.pixelColor(p);
        return colour != QColor(0, 0, 255);
    };

    // The tooltip is off at start, so nothing may be drawn at the box's corners.
    for (const QPoint &p : insideCorners)
        QVERIFY(!shows(p));

    runSettings([](DlgSettings *dialog) {
        dialog->setTooltipChecked(true);
        QTest::mouseClick(button(dialog, "btnOk"), Qt::LeftButton);
    });
    QVERIFY(main->isHintEnabled());
    for (const QPoint &p : insideCorners)
        QVERIFY2(shows(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint &p : outside)
        QVERIFY2(!shows(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // Pink at half strength over the blue picture.
    QTest::mouseMove(main, hover);
    const QColor blend = main->grab().toImage().pixelColor(insideCorners[0]);
    // The red lies roughly half way and the blue stays high, as expected when the picture shows
    // through the box.
    QVERIFY(blend.red() > 100 && blend.red() < 150);
    QVERIFY(blend.blue() > 170);

    runSettings([](DlgSettings *dialog) {
        dialog->setTooltipChecked(false);
        QTest::mouseClick(button(dialog, "btnOk"), Qt::LeftButton);
    });
    QVERIFY(!main->isHintEnabled());
    for (const QPoint &p : insideCorners)
        QVERIFY(!shows(p));
}

void TestButtons::helpRuns()
{
    bool wasTranslucent = false;
    QString title;
    bool isHelp = false;
    ModalWatcher watcher([&](QDialog *dialog) {
        wasTranslucent = translucent(window.get());
        isHelp = qobject_cast<DlgHelp *>(dialog) != nullptr;
        title = dialog->windowTitle();
        // Escape must close the dialog within one tick, or leftOpen becomes non-zero.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    click("imgHelp");
    QCOMPARE(watcher.seen, 1);
    QCOMPARE(watcher.leftOpen, 0);
    QVERIFY(isHelp);
    QCOMPARE(title, QStringLiteral("Help"));
    QVERIFY(wasTranslucent);
    QCOMPARE(window->windowOpacity(), 1.0);
    QVERIFY(window->findChildren<QDialog *>().isEmpty());
    QVERIFY(spy.urls.isEmpty());
}

void TestButtons::otherTagsDoNothing_data()
{
    QTest::addColumn<QString>("tag");
    // The rows cover an empty tag, an unknown one, one with the wrong case and one with a leading
    // space.
    QTest::newRow("empty") << QString();
    QTest::newRow("free") << QStringLiteral("free");
    QTest::newRow("capitalised") << QStringLiteral("Settings");
    QTest::newRow("padded") << QStringLiteral(" help");
}

void TestButtons::otherTagsDoNothing()
{
    QFETCH(QString, tag);
    // The widget does not belong to the main window. Its window title carries the tag, and for
    // each row the slot must open no dialog, send no URL and leave the opacity at 1.0.
    ImageWidget stranger;
    stranger.setWindowTitle(tag);
    ModalWatcher watcher([](QDialog *) {});
    window->sltImgButtonClick(&stranger);
    QCoreApplication::processEvents();
    QCOMPARE(watcher.seen, 0);
    QVERIFY(spy.urls.isEmpty());
    QCOMPARE(window->windowOpacity(), 1.0);
}

QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
