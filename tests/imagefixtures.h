// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Picture files for the tests, made on the spot so that no test depends on the sample photos.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Fixtures {

inline QImage solid(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool writeImage(const QString &path, const QImage &image, const char *format)
{
    QImageWriter writer(path, format);
    writer.setQuality(100);
    return writer.write(image);
}

// A 64x32 JPEG, red in its top-left 32x16 block and blue elsewhere, whose EXIF orientation
// (6: turn 90 degrees clockwise) makes it 32x64 with the red block at the top right. Qt's JPEG
// writer turns the pixels itself instead of writing the tag, so the tag is put in by hand.
inline bool writeExifRotatedJpeg(const QString &path)
{
    QImage image = solid(QSize(64, 32), Qt::blue);
    QPainter(&image).fillRect(0, 0, 32, 16, Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    if (!writer.write(image))
        return false;
    static const char app1[] = "\xFF\xE1\x00\x22"
                               "Exif\0\0"
                               "MM\x00\x2A\x00\x00\x00\x08"
                               "\x00\x01"
                               "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                               "\x00\x00\x00\x00";
    jpeg.insert(2, app1, sizeof app1 - 1); // right after the start-of-image marker
    return writeFile(path, jpeg);
}

// An 8000x6000 JPEG: 192 MB once decoded, over Qt's default limit of 128 MiB. Written from a
// one-bit picture so that making it costs little memory.
inline bool writeLargeJpeg(const QString &path, const QColor &color)
{
    QImage image(8000, 6000, QImage::Format_Mono);
    image.setColorTable({color.rgb(), color.rgb()});
    image.fill(0);
    QImageWriter writer(path, "jpeg");
    return writer.write(image);
}

// A 1x1 GIF: Qt reads GIF but cannot write it.
inline bool writeTinyGif(const QString &path)
{
    static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00"
                              "!\xF9\x04\x01\x00\x00\x00\x00"
                              ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    return writeFile(path, QByteArray(gif, sizeof gif - 1));
}

inline bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

inline bool near(const QColor &a, const QColor &b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
            && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Opening a named pipe for reading blocks until a writer comes. If the code under test is
// still blocked when the guard's time is up, the guard opens the pipe for writing and closes
// it, so the reader sees the end of the file and the test fails instead of hanging.
class PipeGuard
{
public:
    explicit PipeGuard(const QString &pipe)
        : path(QFile::encodeName(pipe))
        , watcher([this] { watch(); })
    { }
    ~PipeGuard() { release(); }

    // Ends the watch; true when the code under test never blocked.
    bool release()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        woken.notify_one();
        if (watcher.joinable())
            watcher.join();
        return !unblocked;
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (woken.wait_for(lock, std::chrono::seconds(20), [this] { return done; }))
            return;
        unblocked = true;
        const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }

    QByteArray path;
    std::mutex mutex;
    std::condition_variable woken;
    bool done = false;
    bool unblocked = false;
    std::thread watcher;
};

} // namespace Fixtures
