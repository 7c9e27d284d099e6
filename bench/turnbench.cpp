// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Measures turning and mirroring a 48-megapixel photo: the picture alone, each of the turns the
// keys give; and in the window, how long Ctrl+R holds up the GUI thread and how long until the
// whole turned picture is there. Times are medians of repeated runs in this process.
#include "imagewidget.h"
#include "phototurn.h"
#include "phototurner.h"
#include "reference.h"
#include "wdtmain.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The calling thread's own processor time, which a busy machine does not stretch as it does
// the wall clock.
double threadMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Runs the event loop until `done` holds; false after a minute.
template<typename Condition> bool waitFor(Condition done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    constexpr int runs = 7;
    const QSize size(8000, 6000);
    const QImage photo = Reference::photo(size, 3).convertToFormat(QImage::Format_RGB32);

    std::printf("Turning a %dx%d photo (%.0f MP), median of %d runs\n", size.width(), size.height(),
                size.width() * size.height() / 1e6, runs);
    // A plain copy of the picture, for scale: turning cannot cost less than writing it once.
    QList<double> copies;
    for (int i = 0; i < runs; ++i) {
        const double start = threadMs();
        const QImage copy = photo.copy();
        copies << threadMs() - start;
        if (copy.size() != size)
            return 1;
    }
    const double copy = median(copies);
    std::printf("  picture %-22s %7s    (%.1f ms of processor time)\n", "copied, for scale", "",
                copy);
    const std::pair<const char *, PhotoTurn> turns[] = {
            {"right (Ctrl+R)", PhotoTurn::right()},
            {"left (Ctrl+Shift+R)", PhotoTurn::left()},
            {"half a turn", PhotoTurn::right().then(PhotoTurn::right())},
            {"mirror (Ctrl+M)", PhotoTurn::mirror()},
            {"right, mirrored", PhotoTurn::right().then(PhotoTurn::mirror())},
    };
    for (const auto &[name, turn] : turns) {
        QList<double> times;
        QList<double> processor;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer timer;
            timer.start();
            const double start = threadMs();
            const QImage turned = turn.apply(photo);
            processor << threadMs() - start;
            times << ms(timer);
            if (turned.size() != turn.size(size))
                return 1;
        }
        std::printf("  picture %-22s %7.1f ms (%.1f ms of processor time, %.2f copies)\n", name,
                    median(times), median(processor), median(processor) / copy);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("IMG_4800.jpg"));
    QImageWriter writer(path);
    writer.setQuality(90);
    if (!writer.write(photo)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    WdtMain window;
    window.show();
    window.openImage(path);
    auto *imgMain = window.findChild<ImageWidget *>(QStringLiteral("imgMain"));
    imgMain->pixmap();
    if (!waitFor([&] { return imgMain->showsCurrentPicture(); }))
        return 1;
    QAction *turnRight = nullptr;
    for (QAction *action : static_cast<QWidget &>(window).actions()) {
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_R))
            turnRight = action;
    }
    if (!turnRight)
        return 1;
    QList<double> held;
    QList<double> whole;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        turnRight->trigger();
        // The GUI thread's share: the key, the hand-over and the paint of the turned reduced
        // picture.
        imgMain->repaint();
        held << ms(timer);
        const PictureDecode turned = window.photoTurner()->decode();
        if (!waitFor([&] { return turned.isFinished(); }))
            return 1;
        whole << ms(timer);
    }
    std::printf("  window Ctrl+R, GUI thread held         %7.1f ms\n", median(held));
    std::printf("  window Ctrl+R, whole turned picture    %7.1f ms\n", median(whole));
    return 0;
}
