// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Measures the tool on photos of 2, 24 and 48 megapixels it makes itself: a drag frame of the
// main canvas with the five previews, opening a photo until it is painted, one step to the
// next image of a folder of 1,000 images, and peak memory, next to the straightforward paint
// that the tests keep as their yardstick; and a 12-megapixel photo as HEIC and AVIF against
// the same photo as JPEG. Times are medians of repeated runs in this process.
#include "avatarexport.h"
#include "imagefile.h"
#include "imagewidget.h"
#include "pictureloader.h"
#include "procstatus.h"
#include "reference.h"
#include "wdtmain.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QMouseEvent>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {
const char *const canvasNames[] = {"imgMain", "img48", "img56", "img73", "img128", "imgFree"};

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Counts the paints of the window's six picture canvases.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(WdtMain *window)
    {
        for (const char *name : canvasNames) {
            auto *canvas = window->findChild<ImageWidget *>(QLatin1String(name));
            canvases << canvas;
            canvas->installEventFilter(this);
        }
    }
    void reset() { painted.clear(); }
    // Runs the event loop until every canvas has painted since reset().
    bool waitAll(int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (painted.size() < canvases.size() && timer.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        return painted.size() == canvases.size();
    }
    QList<ImageWidget *> canvases;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted.insert(object);
        return false;
    }

private:
    QSet<QObject *> painted;
};

void sendMouse(QWidget *canvas, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), canvas->mapToGlobal(QPointF(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
}

void settle(int msToWait)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < msToWait)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The longest time the GUI thread went without running a 5 ms timer, from start() on.
class GapMeter : public QObject
{
public:
    GapMeter()
    {
        timer.setInterval(5);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, this, [this] {
            longest = std::max(longest, ms(sinceTick));
            sinceTick.start();
        });
    }
    void start()
    {
        longest = 0;
        sinceTick.start();
        timer.start();
    }
    double stop()
    {
        timer.stop();
        return std::max(longest, ms(sinceTick));
    }

private:
    QTimer timer;
    QElapsedTimer sinceTick;
    double longest = 0;
};

// Runs the event loop until all six canvases have painted the picture last handed to them,
// not the old one while the new one is decoded.
bool waitShown(PaintWatch &watch, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const bool all
                = std::all_of(watch.canvases.begin(), watch.canvases.end(),
                              [](ImageWidget *canvas) { return canvas->showsCurrentPicture(); });
        if (all)
            return true;
        if (timer.elapsed() > timeoutMs)
            return false;
        watch.reset();
        watch.waitAll(timeoutMs);
    }
}

// Runs the event loop until the window's background decodes are over.
void waitDecoded(WdtMain &window)
{
    auto *loader = window.findChild<PictureLoader *>();
    while (loader && loader->isBusy())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Half the picture as the main canvas shows it: its middle half across, all of it down.
// The middle half across, all of it down, of a picture of `source` size fitted into `canvas`.
QRect halfPicture(const QSize &canvas, const QSize &source)
{
    const QSize fitted = source.scaled(canvas, Qt::KeepAspectRatio);
    const QPoint offset = Reference::offset(canvas, fitted);
    return QRect(offset.x() + fitted.width() / 4, offset.y(), fitted.width() / 2, fitted.height());
}

QRect halfPicture(ImageWidget *imgMain)
{
    return halfPicture(imgMain->size(), imgMain->pixmap().size());
}

// Pixmaps of the six canvases' sizes for the straightforward paint to draw on.
struct ReferenceSurfaces
{
    explicit ReferenceSurfaces(const QList<ImageWidget *> &canvases)
        : canvas(canvases.first()->size())
    {
        for (int i = 1; i < canvases.size(); ++i)
            previews << QPixmap(canvases.at(i)->size());
        for (QPixmap &preview : previews)
            targets.append({&preview, Qt::white});
    }
    ReferenceSurfaces(const ReferenceSurfaces &) = delete;
    ReferenceSurfaces &operator=(const ReferenceSurfaces &) = delete;

    QPixmap canvas;
    QList<QPixmap> previews;
    QList<Reference::Canvas> targets; // points into previews
};

// The end point of frame `i` of a drag over about half the picture: it wobbles by a few
// pixels, so that every frame has a new cut.
QPoint frameEnd(const QRect &half, int i)
{
    return QPoint(half.left() + half.width() - i % 8, half.top() + half.height() - i % 3);
}

struct Figures
{
    QString label;
    QSize size;
    QSize canvas;
    double frame = 0;
    double firstFrame = 0;
    double referenceFrame = 0;
    double open = 0;
    double step = 0;
    double stepPainted = 0;
    double read = 0;
    double release = 0;
    qint64 peakKiB = 0;
    qint64 baseKiB = 0;
    qint64 referencePeakKiB = 0;
    // Opening and stepping as the user waits for them, and the GUI thread's longest gap.
    double openGap = 0;
    double pace = 0;
    double paceGap = 0;
    double quick = 0;
    double quickWhole = 0;
    double quickGap = 0;
    qint64 openPeakKiB = 0;
    qint64 pacePeakKiB = 0;
    qint64 quickPeakKiB = 0;
    double frame2 = 0;
    double zoomedFrame = 0;
};

// Steps at reading pace: one every 1.5 s, each until painted. Returns the median and the
// longest GUI-thread gap.
QPair<double, double> stepAtPace(WdtMain &window, PaintWatch &watch, GapMeter &gaps, int count)
{
    QList<double> times;
    double gap = 0;
    for (int i = 0; i < count; ++i) {
        settle(1500);
        QElapsedTimer timer;
        gaps.start();
        timer.start();
        window.nextImage();
        waitShown(watch);
        times << ms(timer);
        gap = std::max(gap, gaps.stop());
    }
    return {median(times), gap};
}

// Ten steps 30 ms apart, until the tenth photo is painted (and until it is decoded whole).
struct Quick
{
    double settled = 0;
    double whole = 0;
    double gap = 0;
};
Quick stepQuickly(WdtMain &window, PaintWatch &watch, GapMeter &gaps)
{
    Quick quick;
    QElapsedTimer timer;
    gaps.start();
    timer.start();
    for (int i = 0; i < 10; ++i) {
        if (i > 0)
            settle(30);
        window.nextImage();
    }
    waitShown(watch);
    quick.settled = ms(timer);
    waitDecoded(window);
    quick.whole = ms(timer);
    quick.gap = gaps.stop();
    return quick;
}

// A fresh process opens the photo, draws a selection over half of it, lets it rest, and
// reports its peak memory against what it held before opening the photo.
int peakRun(const QString &file, const QString &scenario)
{
    const bool reference = scenario == QLatin1String("reference");
    WdtMain window;
    window.show();
    PaintWatch watch(&window);
    watch.waitAll();
    settle(200);
    const qint64 base = statusKiB("VmHWM");
    if (scenario == QLatin1String("open") || scenario == QLatin1String("pace")
        || scenario == QLatin1String("quick")) {
        GapMeter gaps;
        window.openImage(file);
        waitShown(watch);
        waitDecoded(window);
        if (scenario == QLatin1String("pace"))
            stepAtPace(window, watch, gaps, 3);
        else if (scenario == QLatin1String("quick"))
            stepQuickly(window, watch, gaps);
        waitDecoded(window);
        settle(300);
    } else if (reference) {
        // The straightforward paint: the photo decoded and five drag frames painted.
        const QPixmap source = QPixmap::fromImage(ImageFile::read(file));
        ReferenceSurfaces surfaces(watch.canvases);
        const QRect half = halfPicture(surfaces.canvas.size(), source.size());
        for (int i = 0; i < 5; ++i) {
            const QRect selection(half.topLeft(), frameEnd(half, i));
            Reference::paintFrame(source, {&surfaces.canvas, Qt::white}, selection, true, Qt::black,
                                  QFont(), surfaces.targets);
        }
    } else {
        ImageWidget *imgMain = watch.canvases.first();
        window.openImage(file);
        waitShown(watch);
        waitDecoded(window);
        const QRect half = halfPicture(imgMain);
        sendMouse(imgMain, QEvent::MouseButtonPress, half.topLeft(), Qt::LeftButton);
        for (int i = 0; i < 10; ++i) {
            watch.reset();
            sendMouse(imgMain, QEvent::MouseMove, frameEnd(half, i), Qt::LeftButton);
            watch.waitAll();
        }
        sendMouse(imgMain, QEvent::MouseButtonRelease, frameEnd(half, 9), Qt::NoButton);
        settle(400);
    }
    std::printf("%lld %lld\n", statusKiB("VmHWM"), base);
    return 0;
}

QPair<qint64, qint64> measurePeak(const QString &file, const QString &scenario)
{
    QProcess child;
    QStringList arguments {QStringLiteral("--peak"), file, scenario};
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(300000);
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 2)
        return {-1, -1};
    return {words.at(0).toLongLong(), words.at(1).toLongLong()};
}

// A folder of 1,000 images: the photo and 999 hard links to it.
QString makeFolder(const QString &root, const QString &label, const QImage &photo)
{
    const QString folder = root + QLatin1Char('/') + label;
    QDir().mkpath(folder);
    const QString first = folder + QStringLiteral("/photo0000.jpg");
    QImageWriter writer(first);
    writer.setQuality(90);
    writer.write(photo);
    for (int i = 1; i < 1000; ++i) {
        const QString name
                = folder + QStringLiteral("/photo%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (::link(QFile::encodeName(first).constData(), QFile::encodeName(name).constData()) != 0)
            QFile::copy(first, name);
    }
    return first;
}

void measure(Figures &figures, const QString &first, WdtMain &window, PaintWatch &watch)
{
    ImageWidget *imgMain = watch.canvases.first();
    const QString folder = QFileInfo(first).path();

    // Opening until the six canvases have painted the photo (reduced first where it is large).
    // Every other photo, so that none was decoded ahead as the neighbour of the one before.
    GapMeter gaps;
    QList<double> opens;
    for (int i = 0; i < 10; i += 2) {
        const QString file
                = folder + QStringLiteral("/photo%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        waitDecoded(window);
        QElapsedTimer timer;
        gaps.start();
        timer.start();
        window.openImage(file);
        waitShown(watch);
        opens << ms(timer);
        figures.openGap = std::max(figures.openGap, gaps.stop());
    }
    figures.open = median(opens);
    waitDecoded(window);

    // One nextImage step, and one read of the same file, alternately. A folder changed within
    // the last three seconds is listed again at every step (its time stamps might not show a
    // change yet), so the folder is let age that long first, as any folder not just written.
    const qint64 age = QFileInfo(folder).lastModified().msecsTo(QDateTime::currentDateTime());
    if (age < 3500)
        settle(int(3500 - age));
    QList<double> steps, painted, reads;
    for (int i = 0; i < 15; ++i) {
        QElapsedTimer timer;
        watch.reset();
        timer.start();
        window.nextImage();
        steps << ms(timer);
        watch.waitAll();
        painted << ms(timer);
        timer.start();
        QImageReader reader(window.currentFileName());
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        reads << ms(timer);
        if (image.isNull())
            std::fprintf(stderr, "cannot read %s\n", qPrintable(window.currentFileName()));
    }
    figures.step = median(steps);
    figures.stepPainted = median(painted);
    figures.read = median(reads);

    // Steps at reading pace, then ten quick ones, three times.
    waitDecoded(window);
    const auto [pace, paceGap] = stepAtPace(window, watch, gaps, 5);
    figures.pace = pace;
    figures.paceGap = paceGap;
    QList<double> quick, quickWhole;
    for (int i = 0; i < 3; ++i) {
        settle(1500);
        const Quick run = stepQuickly(window, watch, gaps);
        quick << run.settled;
        quickWhole << run.whole;
        figures.quickGap = std::max(figures.quickGap, run.gap);
    }
    figures.quick = median(quick);
    figures.quickWhole = median(quickWhole);

    // The straightforward paint of drag frames over half the picture.
    window.openImage(first);
    waitShown(watch);
    waitDecoded(window);
    figures.canvas = imgMain->size();
    const QRect half = halfPicture(imgMain);
    // On pixmaps of the canvases' sizes.
    const QPixmap source = imgMain->pixmap();
    ReferenceSurfaces surfaces(watch.canvases);
    QList<double> referenceFrames;
    for (int i = 0; i < 7; ++i) {
        const QRect selection(half.topLeft(), frameEnd(half, i));
        QElapsedTimer frameTimer;
        frameTimer.start();
        Reference::paintFrame(source, {&surfaces.canvas, Qt::white}, selection, true, Qt::black,
                              imgMain->font(), surfaces.targets);
        referenceFrames << ms(frameTimer);
    }
    figures.referenceFrame = median(referenceFrames);

    const auto peak = measurePeak(first, QStringLiteral("drag"));
    figures.peakKiB = peak.first;
    figures.baseKiB = peak.second;
    figures.referencePeakKiB = measurePeak(first, QStringLiteral("reference")).first;
    figures.openPeakKiB = measurePeak(first, QStringLiteral("open")).first;
    figures.pacePeakKiB = measurePeak(first, QStringLiteral("pace")).first;
    figures.quickPeakKiB = measurePeak(first, QStringLiteral("quick")).first;
}
// One 12-megapixel photo in a phone's format, against the same photo as JPEG.
struct PhoneFigures
{
    QString label;
    double open = 0;
    double stepPainted = 0;
    double exportMs = 0;
};

// A folder of ten copies (hard links) of `photo` encoded as `suffix` says: JPEG by Qt, HEIC and
// AVIF by Debian's encoders, as a phone saves them (the HEIC with a 320x240 thumbnail). Empty
// when the encoder is missing.
QString makePhoneFolder(const QString &root, const QString &suffix, const QString &png)
{
    const QString folder = root + QStringLiteral("/phone-") + suffix;
    QDir().mkpath(folder);
    const QString first = folder + QStringLiteral("/IMG_0000.") + suffix;
    QProcess encoder;
    encoder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    encoder.setStandardOutputFile(QProcess::nullDevice());
    if (suffix == QLatin1String("jpg")) {
        QImageWriter writer(first);
        writer.setQuality(90);
        if (!writer.write(QImage(png)))
            return QString();
    } else {
        const QString program = suffix == QLatin1String("heic") ? QStringLiteral("heif-enc")
                                                                : QStringLiteral("avifenc");
        if (QStandardPaths::findExecutable(program).isEmpty())
            return QString();
        const QStringList arguments = suffix == QLatin1String("heic")
                ? QStringList {QStringLiteral("-q"),
                               QStringLiteral("85"),
                               QStringLiteral("-t"),
                               QStringLiteral("320"),
                               QStringLiteral("-p"),
                               QStringLiteral("preset=ultrafast"),
                               QStringLiteral("-o"),
                               first,
                               png}
                : QStringList {QStringLiteral("-s"),
                               QStringLiteral("10"),
                               QStringLiteral("-j"),
                               QStringLiteral("all"),
                               png,
                               first};
        encoder.start(program, arguments);
        if (!encoder.waitForFinished(600000) || encoder.exitCode() != 0)
            return QString();
    }
    for (int i = 1; i < 10; ++i) {
        const QString name
                = folder + QStringLiteral("/IMG_%1.").arg(i, 4, 10, QLatin1Char('0')) + suffix;
        if (::link(QFile::encodeName(first).constData(), QFile::encodeName(name).constData()) != 0)
            QFile::copy(first, name);
    }
    return first;
}

PhoneFigures measurePhone(const QString &first, WdtMain &window, PaintWatch &watch)
{
    PhoneFigures figures;
    figures.label = QFileInfo(first).suffix().toUpper();
    const QString folder = QFileInfo(first).path();
    const QString suffix = QFileInfo(first).suffix();
    const auto file = [&](int i) {
        return folder + QStringLiteral("/IMG_%1.").arg(i, 4, 10, QLatin1Char('0')) + suffix;
    };
    // Every other photo, so that none was decoded ahead as the neighbour of the one before.
    QList<double> opens;
    for (int i = 0; i < 6; i += 2) {
        waitDecoded(window);
        QElapsedTimer timer;
        timer.start();
        window.openImage(file(i));
        waitShown(watch);
        opens << ms(timer);
    }
    figures.open = median(opens);
    std::fprintf(stderr, "  open until first paint %.1f ms\n", figures.open);

    // A step from a photo that has rested, until the six canvases have painted the next.
    QList<double> steps;
    for (int i = 0; i < 3; ++i) {
        waitDecoded(window);
        settle(300);
        QElapsedTimer timer;
        watch.reset();
        timer.start();
        window.nextImage();
        waitShown(watch);
        steps << ms(timer);
    }
    figures.stepPainted = median(steps);
    std::fprintf(stderr, "  step until painted %.1f ms\n", figures.stepPainted);
    waitDecoded(window);

    QTemporaryDir out;
    AvatarExport::Settings settings;
    settings.folder = out.path();
    settings.overwrite = true;
    QList<double> exports;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QString error = AvatarExport(settings).exportPhoto(file(i));
        exports << ms(timer);
        if (!error.isEmpty())
            std::fprintf(stderr, "cannot export %s: %s\n", qPrintable(file(i)), qPrintable(error));
    }
    figures.exportMs = median(exports);
    std::fprintf(stderr, "  export of one photo %.1f ms\n", figures.exportMs);
    return figures;
}

// The phones' formats beside JPEG, each figure also as a ratio to the JPEG's from this run.
void reportPhone(QTextStream &out, const QList<PhoneFigures> &phone)
{
    if (phone.isEmpty())
        return;
    out << "\n12MP photo (4032x3024) as a phone saves it, medians in ms (ratio to JPEG)\n";
    const PhoneFigures &jpeg = phone.first();
    const auto line = [&](const QString &name, double PhoneFigures::*field) {
        out << name.leftJustified(34);
        for (const PhoneFigures &figures : phone)
            out << (figures.label + QLatin1Char(' ') + QString::number(figures.*field, 'f', 1)
                    + QStringLiteral(" (") + QString::number(figures.*field / (jpeg.*field), 'f', 2)
                    + QStringLiteral("x)"))
                            .rightJustified(22);
        out << "\n";
    };
    line(QStringLiteral("open until first paint"), &PhoneFigures::open);
    line(QStringLiteral("step until painted"), &PhoneFigures::stepPainted);
    line(QStringLiteral("export of one photo"), &PhoneFigures::exportMs);
    for (const PhoneFigures &figures : phone) {
        if (figures.label != QLatin1String("HEIC"))
            continue;
        const double open = figures.open / jpeg.open;
        const double exported = figures.exportMs / jpeg.exportMs;
        out << "targets:\n"
            << "  HEIC first paint <= 1.5 x JPEG:  " << QString::number(open, 'f', 2)
            << (open <= 1.5 ? "  met" : "  NOT met") << "\n"
            << "  HEIC export <= 4 x JPEG:         " << QString::number(exported, 'f', 2)
            << (exported <= 4 ? "  met" : "  NOT met") << "\n";
    }
}

// Drag frames over half of each photo, each photo in a window of its own. The sizes take turns
// by rounds of a few frames, so that a change in the machine's load falls on all of them alike.
void measureDrags(QList<Figures> &results, const QList<QString> &firsts)
{
    struct Rig
    {
        std::unique_ptr<WdtMain> window;
        std::unique_ptr<PaintWatch> watch;
        QRect half;
        int next = 0;
        QList<double> frames;
    };
    std::vector<Rig> rigs(size_t(firsts.size()));
    const auto frame = [](Rig &rig) {
        ImageWidget *imgMain = rig.watch->canvases.first();
        QElapsedTimer timer;
        rig.watch->reset();
        timer.start();
        sendMouse(imgMain, QEvent::MouseMove, frameEnd(rig.half, rig.next++), Qt::LeftButton);
        rig.watch->waitAll();
        return ms(timer);
    };
    for (int i = 0; i < firsts.size(); ++i) {
        Rig &rig = rigs[size_t(i)];
        rig.window = std::make_unique<WdtMain>();
        rig.window->show();
        rig.watch = std::make_unique<PaintWatch>(rig.window.get());
        rig.watch->waitAll();
        rig.window->openImage(firsts.at(i));
        waitShown(*rig.watch);
        waitDecoded(*rig.window);
        ImageWidget *imgMain = rig.watch->canvases.first();
        rig.half = halfPicture(imgMain);
        sendMouse(imgMain, QEvent::MouseButtonPress, rig.half.topLeft(), Qt::LeftButton);
        results[i].firstFrame = frame(rig);
    }
    for (int round = 0; round < 10; ++round) {
        for (Rig &rig : rigs) {
            for (int i = 0; i < 5; ++i)
                rig.frames << frame(rig);
        }
    }
    for (int i = 0; i < firsts.size(); ++i) {
        Rig &rig = rigs[size_t(i)];
        results[i].frame = median(rig.frames);
        // The release, and the repaint that then shows the exact previews.
        ImageWidget *imgMain = rig.watch->canvases.first();
        const QPoint end = frameEnd(rig.half, rig.next - 1);
        QElapsedTimer timer;
        timer.start();
        sendMouse(imgMain, QEvent::MouseButtonRelease, end, Qt::NoButton);
        rig.watch->reset();
        sendMouse(imgMain, QEvent::MouseMove, end + QPoint(1, 1), Qt::NoButton);
        rig.watch->waitAll();
        results[i].release = ms(timer);
    }

    // The same drags with the canvas zoomed in by four notches of Ctrl+wheel about its centre,
    // over the middle half of the canvas, which the photo covers then.
    constexpr int zoomNotches = 4;
    for (Rig &rig : rigs) {
        ImageWidget *imgMain = rig.watch->canvases.first();
        const QPointF centre(imgMain->width() / 2.0, imgMain->height() / 2.0);
        for (int i = 0; i < zoomNotches; ++i) {
            QWheelEvent wheel(centre, imgMain->mapToGlobal(centre), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(imgMain, &wheel);
        }
        rig.watch->reset();
        imgMain->update();
        rig.watch->waitAll();
        rig.half = QRect(imgMain->width() / 4, 0, imgMain->width() / 2, imgMain->height() - 4);
        rig.next = 0;
        rig.frames.clear();
        sendMouse(imgMain, QEvent::MouseButtonPress, rig.half.topLeft(), Qt::LeftButton);
        frame(rig);
    }
    for (int round = 0; round < 10; ++round) {
        for (Rig &rig : rigs) {
            for (int i = 0; i < 5; ++i)
                rig.frames << frame(rig);
        }
    }
    for (int i = 0; i < firsts.size(); ++i)
        results[i].zoomedFrame = median(rigs[size_t(i)].frames);
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The yardstick reads with the tool's limit; set before any decoding thread runs.
    QImageReader::setAllocationLimit(ImageFile::allocationLimitMiB);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 3 && arguments.at(1) == QLatin1String("--peak"))
        return peakRun(arguments.at(2), arguments.value(3));
    if (arguments.size() >= 3 && arguments.at(1) == QLatin1String("--drags")) {
        QList<Figures> results(arguments.size() - 2);
        measureDrags(results, arguments.mid(2));
        for (const Figures &figures : results)
            std::printf("%f ", figures.frame);
        std::printf("\n");
        return 0;
    }

    QTemporaryDir root;
    QList<QPair<QString, QSize>> sizes {{QStringLiteral("2MP"), QSize(1632, 1224)},
                                        {QStringLiteral("24MP"), QSize(5664, 4248)},
                                        {QStringLiteral("48MP"), QSize(8000, 6000)}};
    QList<Figures> results;
    QList<QString> firsts;
    // For a quick look at some sizes only: ZAVRIX_BENCH_SIZES=2MP,48MP.
    const QStringList only = qEnvironmentVariable("ZAVRIX_BENCH_SIZES")
                                     .split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!only.isEmpty())
        sizes.removeIf(
                [&only](const QPair<QString, QSize> &size) { return !only.contains(size.first); });
    for (const auto &[label, size] : sizes) {
        std::fprintf(stderr, "making the %s photo and its folder...\n", qPrintable(label));
        firsts << makeFolder(root.path(), label, Reference::photo(size, 5));
    }
    // ZAVRIX_BENCH_SIZES=12MP: the phones' formats alone.
    QStringList phoneFirsts;
    if (only.isEmpty() || only.contains(QStringLiteral("12MP"))) {
        std::fprintf(stderr, "making the 12MP photo as JPEG, HEIC and AVIF...\n");
        const QString png = root.filePath(QStringLiteral("phone.png"));
        Reference::photo(QSize(4032, 3024), 7).save(png);
        for (const char *suffix : {"jpg", "heic", "avif"}) {
            const QString first = makePhoneFolder(root.path(), QLatin1String(suffix), png);
            if (first.isEmpty())
                std::fprintf(stderr, "no %s encoder: left out\n", suffix);
            else
                phoneFirsts << first;
        }
    }

    WdtMain window;
    window.show();
    PaintWatch watch(&window);
    watch.waitAll();
    QList<PhoneFigures> phone;
    for (const QString &first : std::as_const(phoneFirsts)) {
        std::fprintf(stderr, "measuring %s...\n", qPrintable(QFileInfo(first).fileName()));
        phone << measurePhone(first, window, watch);
    }
    if (sizes.isEmpty()) {
        QTextStream out(stdout);
        reportPhone(out, phone);
        return 0;
    }
    for (int i = 0; i < sizes.size(); ++i) {
        std::fprintf(stderr, "measuring %s...\n", qPrintable(sizes.at(i).first));
        Figures figures;
        figures.label = sizes.at(i).first;
        figures.size = sizes.at(i).second;
        measure(figures, firsts.at(i), window, watch);
        results << figures;
    }
    std::fprintf(stderr, "measuring drag frames...\n");
    measureDrags(results, firsts);
    {
        // The same drags at device pixel ratio 2, in a process of their own.
        std::fprintf(stderr, "measuring drag frames at ratio 2...\n");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    QStringList {QStringLiteral("--drags")} + firsts);
        child.waitForFinished(600000);
        const QList<QByteArray> words = child.readAllStandardOutput().simplified().split(' ');
        for (int i = 0; i < results.size(); ++i)
            results[i].frame2 = words.value(i).toDouble();
    }

    QTextStream out(stdout);
    out << "Zavrix benchmark, medians in ms (Qt " << qVersion() << ", "
        << QGuiApplication::platformName() << ", main canvas " << results.first().canvas.width()
        << "x" << results.first().canvas.height() << ")\n\n";
    out << qSetFieldWidth(0);
    const auto row = [&out](const QString &name, const QList<QString> &cells) {
        out << name.leftJustified(34);
        for (const QString &cell : cells)
            out << cell.rightJustified(12);
        out << "\n";
    };
    const auto each = [&results](const std::function<QString(const Figures &)> &cell) {
        QList<QString> cells;
        for (const Figures &figures : results)
            cells << cell(figures);
        return cells;
    };
    const auto num = [](double value) {
        return QString::number(value, 'f', 1);
    };
    row(QStringLiteral("photo"), each([](const Figures &f) {
            return QStringLiteral("%1x%2").arg(f.size.width()).arg(f.size.height());
        }));
    row(QStringLiteral("drag frame"), each([&](const Figures &f) { return num(f.frame); }));
    row(QStringLiteral("  first frame (builds pyramid)"),
        each([&](const Figures &f) { return num(f.firstFrame); }));
    row(QStringLiteral("  straightforward frame"),
        each([&](const Figures &f) { return num(f.referenceFrame); }));
    row(QStringLiteral("  straightforward / frame"),
        each([&](const Figures &f) { return num(f.referenceFrame / f.frame) + "x"; }));
    row(QStringLiteral("  frame / 2MP frame"), each([&](const Figures &f) {
            return QString::number(f.frame / results.first().frame, 'f', 2) + "x";
        }));
    row(QStringLiteral("  zoomed drag frame (4 notches)"),
        each([&](const Figures &f) { return num(f.zoomedFrame); }));
    row(QStringLiteral("  zoomed / fitted"), each([&](const Figures &f) {
            return QString::number(f.zoomedFrame / f.frame, 'f', 2) + "x";
        }));
    row(QStringLiteral("  drag frame at ratio 2"),
        each([&](const Figures &f) { return num(f.frame2); }));
    row(QStringLiteral("  ratio 2 / ratio 1"),
        each([&](const Figures &f) { return QString::number(f.frame2 / f.frame, 'f', 2) + "x"; }));
    row(QStringLiteral("release until exact previews"),
        each([&](const Figures &f) { return num(f.release); }));
    row(QStringLiteral("open until first paint"),
        each([&](const Figures &f) { return num(f.open); }));
    row(QStringLiteral("nextImage step"), each([&](const Figures &f) { return num(f.step); }));
    row(QStringLiteral("  QImageReader::read"),
        each([&](const Figures &f) { return num(f.read); }));
    row(QStringLiteral("  step / read"),
        each([&](const Figures &f) { return QString::number(f.step / f.read, 'f', 2) + "x"; }));
    row(QStringLiteral("  step until painted"),
        each([&](const Figures &f) { return num(f.stepPainted); }));
    row(QStringLiteral("  longest GUI gap, opening"),
        each([&](const Figures &f) { return num(f.openGap); }));
    row(QStringLiteral("step at reading pace until painted"),
        each([&](const Figures &f) { return num(f.pace); }));
    row(QStringLiteral("  longest GUI gap"),
        each([&](const Figures &f) { return num(f.paceGap); }));
    row(QStringLiteral("ten steps 30 ms apart until settled"),
        each([&](const Figures &f) { return num(f.quick); }));
    row(QStringLiteral("  until decoded whole"),
        each([&](const Figures &f) { return num(f.quickWhole); }));
    row(QStringLiteral("  longest GUI gap"),
        each([&](const Figures &f) { return num(f.quickGap); }));
    const auto perRead = [&](double Figures::*field) {
        return each([field](const Figures &f) {
            return QString::number(f.*field / f.read, 'f', 2) + "x";
        });
    };
    row(QStringLiteral("per read: open"), perRead(&Figures::open));
    row(QStringLiteral("  step at reading pace"), perRead(&Figures::pace));
    row(QStringLiteral("  ten quick steps"), perRead(&Figures::quick));
    row(QStringLiteral("  longest GUI gap"), each([](const Figures &f) {
            return QString::number(std::max({f.openGap, f.paceGap, f.quickGap}) / f.read, 'f', 2)
                    + "x";
        }));
    row(QStringLiteral("decoded size (MiB)"), each([&](const Figures &f) {
            return num(double(f.size.width()) * f.size.height() * 4 / 1048576);
        }));
    row(QStringLiteral("peak VmHWM (MiB)"),
        each([&](const Figures &f) { return num(f.peakKiB / 1024.0); }));
    row(QStringLiteral("  before opening (MiB)"),
        each([&](const Figures &f) { return num(f.baseKiB / 1024.0); }));
    row(QStringLiteral("  peak / decoded size"), each([&](const Figures &f) {
            return QString::number(f.peakKiB * 1024.0
                                           / (double(f.size.width()) * f.size.height() * 4),
                                   'f', 2)
                    + "x";
        }));
    row(QStringLiteral("  straightforward peak (MiB)"),
        each([&](const Figures &f) { return num(f.referencePeakKiB / 1024.0); }));
    const auto peakPerDecoded = [&](qint64 Figures::*field) {
        return each([field](const Figures &f) {
            return QString::number(f.*field * 1024.0
                                           / (double(f.size.width()) * f.size.height() * 4),
                                   'f', 2)
                    + "x";
        });
    };
    row(QStringLiteral("peak / decoded: open"), peakPerDecoded(&Figures::openPeakKiB));
    row(QStringLiteral("  steps at reading pace"), peakPerDecoded(&Figures::pacePeakKiB));
    row(QStringLiteral("  ten quick steps"), peakPerDecoded(&Figures::quickPeakKiB));
    out.flush();

    const Figures &small = results.first();
    const Figures &large = results.last();
    const double stepRatio = large.step / large.read;
    const double peakRatio
            = large.peakKiB * 1024.0 / (double(large.size.width()) * large.size.height() * 4);
    out << "\ntargets at 48MP:\n"
        << "  frame <= 1.5 x 2MP frame:        "
        << QString::number(large.frame / small.frame, 'f', 2)
        << (large.frame <= 1.5 * small.frame ? "  met" : "  NOT met") << "\n"
        << "  >= 30 x faster than straightforward: "
        << QString::number(large.referenceFrame / large.frame, 'f', 1)
        << (large.referenceFrame >= 30 * large.frame ? "  met" : "  NOT met") << "\n"
        << "  step <= 1.15 x read:             " << QString::number(stepRatio, 'f', 2)
        << (stepRatio <= 1.15 ? "  met" : "  NOT met") << "\n"
        << "  peak < 2.5 x decoded size:       " << QString::number(peakRatio, 'f', 2)
        << (peakRatio < 2.5 ? "  met" : "  NOT met") << "\n";
    const auto target = [&out](const char *name, double value, double limit) {
        out << "  " << QString::fromLatin1(name).leftJustified(44);
        // A child process that failed leaves its figures at 0.
        if (!(value > 0))
            out << "not measured\n";
        else
            out << QString::number(value, 'f', 2) << (value <= limit ? "  met" : "  NOT met")
                << "\n";
    };
    const double decoded = double(large.size.width()) * large.size.height() * 4;
    target("open until first paint <= 0.3 read:", large.open / large.read, 0.3);
    target("step at reading pace <= 0.1 read:", large.pace / large.read, 0.1);
    target("ten quick steps <= 1.5 read:", large.quick / large.read, 1.5);
    target("longest GUI gap <= 0.1 read:",
           std::max({large.openGap, large.paceGap, large.quickGap}) / large.read, 0.1);
    target("zoomed frame <= 1.5 x 2MP frame:", large.zoomedFrame / small.frame, 1.5);
    target("ratio 2 frame <= 2.5 x ratio 1 frame:", large.frame2 / large.frame, 2.5);
    target("ratio 2 frame <= 1.5 x 2MP ratio 2 frame:", large.frame2 / small.frame2, 1.5);
    target("peak <= 2.0 x decoded, open:", large.openPeakKiB * 1024.0 / decoded, 2.0);
    target("peak <= 2.0 x decoded, reading pace:", large.pacePeakKiB * 1024.0 / decoded, 2.0);
    target("peak <= 2.0 x decoded, ten quick steps:", large.quickPeakKiB * 1024.0 / decoded, 2.0);
    target("peak <= 2.0 x decoded, drag:", peakRatio, 2.0);
    reportPhone(out, phone);
    return 0;
}
