// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Fixtures {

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
