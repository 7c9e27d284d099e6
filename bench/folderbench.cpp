// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Stepping through a large folder that another program keeps changing: a real main window,
// offscreen, opens the first of 20,000 photos and gets 40 presses of the right arrow at key
// repeat's pace, while a second thread adds a photo to the folder and removes one every few
// milliseconds. Prints the median time from the last press until the title names the 40th photo,
// beside the same in the quiet folder.
// Usage: folderbench [PHOTOS]
#include "wdtmain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {
constexpr int steps = 40;
constexpr int keyRepeatMs = 33;
constexpr int runs = 5;

QString photoName(int i)
{
    return QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
}

// Small JPEGs, each a file of its own (not links: the window tells photos apart by their files).
bool makePhotos(const QString &folder, int count)
{
    QImage image(160, 120, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        image.fill(QColor::fromHsv(i % 360, 180, 200));
        QPainter(&image).drawText(10, 60, QString::number(i));
        if (!image.save(folder + u'/' + photoName(i), "JPEG", 80))
            return false;
    }
    return true;
}

void processFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Milliseconds from the last of `steps` presses of the right arrow, `keyRepeatMs` apart, until
// the title names the photo `steps` after the first; negative when it never does. The presses
// come when they are due, as a display server queues them, however long the window takes over
// each.
double stepAndWait(WdtMain &window, const QString &folder)
{
    window.openImage(folder + u'/' + photoName(0));
    processFor(1500);
    const QString expected = photoName(steps);
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    for (int i = 0; i < steps;) {
        while (i < steps && sinceFirst.elapsed() >= i * keyRepeatMs) {
            QApplication::postEvent(&window,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
            QApplication::postEvent(
                    &window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier));
            ++i;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    const qint64 lastPress = qint64(steps - 1) * keyRepeatMs * 1000000;
    while (!window.windowTitle().endsWith(expected)) {
        if (sinceFirst.elapsed() > 60000)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return (sinceFirst.nsecsElapsed() - lastPress) / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    QTemporaryDir dir;
    const QString folder = dir.path();
    std::fprintf(stderr, "making %d photos...\n", count);
    if (count < 2000 || !makePhotos(folder, count)) {
        std::fprintf(stderr, "folderbench: cannot make the photos\n");
        return 1;
    }
    const QByteArray churnPhoto = [&] {
        QFile file(folder + u'/' + photoName(1));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    WdtMain window;
    window.resize(900, 700);
    window.show();

    QList<double> quiet;
    for (int run = 0; run < runs; ++run)
        quiet << stepAndWait(window, folder);

    // Another program adds a photo every 5 ms and removes the one it added 20 photos before.
    // Their names sort among the folder's own, past the photos stepped through.
    std::atomic<bool> stop = false;
    const auto churnName = [&](int i) {
        return folder
                + QStringLiteral("/IMG_%1a.jpg")
                          .arg(1000 + i % (count - 1000), 5, 10, QLatin1Char('0'));
    };
    std::thread churn([&] {
        for (int i = 0; !stop; ++i) {
            QFile file(churnName(i));
            if (file.open(QIODevice::WriteOnly))
                file.write(churnPhoto);
            file.close();
            if (i >= 20)
                QFile::remove(churnName(i - 20));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    QList<double> changing;
    for (int run = 0; run < runs; ++run)
        changing << stepAndWait(window, folder);
    stop = true;
    churn.join();

    std::printf("\nStepping %d photos on in a folder of %d, medians of %d runs\n", steps, count,
                runs);
    std::printf("  last press until the title names the photo, quiet folder     %8.1f ms\n",
                median(quiet));
    std::printf("  last press until the title names the photo, changing folder  %8.1f ms\n",
                median(changing));
    std::printf("  changing / quiet                                              %8.2fx\n",
                median(changing) / std::max(median(quiet), 0.1));
    return 0;
}
