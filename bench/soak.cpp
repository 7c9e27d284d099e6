// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The long session: a real main window, offscreen, with a selection drawn on the main canvas,
// steps through a folder of photos and paints at every step. The peak memory (VmHWM) after 100
// steps and after the last one must not grow apart by more than one decoded photo.
// Usage: soak [STEPS] [FOLDER]; without a folder, 1,000 photos are made in a temporary one.
#include "imagewidget.h"
#include "procstatus.h"
#include "wdtmain.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {
double mib(qint64 kib)
{
    return kib / 1024.0;
}

// A photo-like picture: smooth gradients, shapes and grain, so that JPEG has work to do.
QImage photo(const QSize &size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random {quint32(seed)};
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int grain = int(random.bounded(16));
            line[x] = qRgb((x * 200 / size.width() + grain + seed * 30) & 0xFF,
                           (y * 200 / size.height() + grain) & 0xFF, (seed * 50 + grain) & 0xFF);
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor::fromHsv(int(random.bounded(360)), 160, 220));
        painter.drawEllipse(QPointF(random.bounded(size.width()), random.bounded(size.height())),
                            size.width() / 8.0, size.height() / 8.0);
    }
    return image;
}

// Writes `count` JPEGs of one to two megapixels; a few distinct pictures, each under many names.
QSize makePhotos(const QDir &folder, int count)
{
    const QSize sizes[] = {{1600, 1000}, {1200, 1200}, {1000, 1500}, {1400, 1050},
                           {1280, 960},  {1700, 1100}, {900, 1300},  {1500, 1000}};
    QList<QByteArray> encoded;
    QSize largest;
    for (int i = 0; i < int(std::size(sizes)); ++i) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        photo(sizes[i], i + 1).save(&buffer, "jpeg", 85);
        encoded << data;
        if (sizes[i].width() * sizes[i].height() > largest.width() * largest.height())
            largest = sizes[i];
    }
    for (int i = 0; i < count; ++i) {
        QFile file(folder.filePath(QStringLiteral("photo-%1.jpg").arg(i, 4, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(encoded.at(i % encoded.size())) < 0)
            qFatal("Cannot write %s", qPrintable(file.fileName()));
    }
    return largest;
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A selection in the middle of the canvas, drawn as the user draws it.
void drawSelection(QWidget *canvas)
{
    sendMouse(canvas, QEvent::MouseButtonPress, QPoint(120, 100), Qt::LeftButton);
    for (int i = 1; i <= 10; ++i)
        sendMouse(canvas, QEvent::MouseMove, QPoint(120 + 20 * i, 100 + 15 * i), Qt::LeftButton);
    sendMouse(canvas, QEvent::MouseButtonRelease, QPoint(320, 250), Qt::NoButton);
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int steps = arguments.value(1, QStringLiteral("1000")).toInt();
    if (steps < 100) {
        std::fprintf(stderr, "usage: soak [STEPS >= 100] [FOLDER]\n");
        return 2;
    }

    QTemporaryDir made;
    QDir folder(arguments.value(2));
    QSize largest;
    if (arguments.size() > 2) {
        for (const QString &name : folder.entryList(QDir::Files)) {
            const QSize size = QImageReader(folder.filePath(name)).size();
            if (size.width() * size.height() > largest.width() * largest.height())
                largest = size;
        }
    } else {
        folder.setPath(made.path());
        QElapsedTimer making;
        making.start();
        largest = makePhotos(folder, 1000);
        std::printf("made 1000 photos in %.1f s\n", making.elapsed() / 1000.0);
    }
    const QStringList photos = folder.entryList(QDir::Files, QDir::Name);
    if (photos.size() < 2) {
        std::fprintf(stderr, "soak: no photos to step through in %s\n", qPrintable(folder.path()));
        return 2;
    }

    WdtMain window;
    window.resize(1100, 760);
    window.show();
    window.openImage(folder.filePath(photos.first()));
    QCoreApplication::processEvents();

    auto *canvas = window.findChild<ImageWidget *>(QStringLiteral("imgMain"));
    int cuts = 0;
    QObject::connect(canvas, &ImageWidget::sigCutChange, canvas, [&cuts] { ++cuts; });
    drawSelection(canvas);
    window.repaint();

    // Making the photos is no part of the session: its peak is forgotten (Linux 4.0 and later).
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
    clearRefs.close();
    std::printf("before stepping: peak %.1f MiB, now %.1f MiB\n", mib(statusKiB("VmHWM")),
                mib(statusKiB("VmRSS")));

    const qint64 photoKiB = qint64(largest.width()) * largest.height() * 4 / 1024;
    qint64 peakAt100 = 0;
    QElapsedTimer clock;
    clock.start();
    int painted = 0;
    int redrawn = 0;
    for (int step = 1; step <= steps; ++step) {
        const int cutsBefore = cuts;
        window.nextImage();
        window.repaint();
        QCoreApplication::processEvents();
        // A resize of the canvas drops the selection; the user would draw it again.
        if (cuts == cutsBefore) {
            ++redrawn;
            drawSelection(canvas);
            window.repaint();
            QCoreApplication::processEvents();
        }
        painted += cuts > cutsBefore;
        if (step == 100 || step == steps) {
            const qint64 peak = statusKiB("VmHWM");
            if (step == 100)
                peakAt100 = peak;
            std::printf("after %4d steps: peak %.1f MiB, now %.1f MiB, %.1f ms a step\n", step,
                        mib(peak), mib(statusKiB("VmRSS")), double(clock.elapsed()) / step);
        }
    }

    const qint64 growth = statusKiB("VmHWM") - peakAt100;
    std::printf("selection painted at %d of %d steps, drawn again at %d after the canvas "
                "changed size\n",
                painted, steps, redrawn);
    std::printf("peak grew by %.1f MiB; one decoded photo (%dx%d) is %.1f MiB\n", mib(growth),
                largest.width(), largest.height(), mib(photoKiB));
    if (painted < steps) {
        std::printf("FAIL: the selection was not painted at every step\n");
        return 1;
    }
    if (growth > photoKiB) {
        std::printf("FAIL: the peak memory grew by more than one decoded photo\n");
        return 1;
    }
    std::printf("PASS\n");
    return 0;
}
