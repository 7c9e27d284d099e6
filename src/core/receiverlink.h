// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>

#include <mutex>

// What pool threads reach an object on its own thread through, for as long as it lives: the
// object cuts the link when it goes, so that a thread still running then delivers nothing, and a
// delivery already queued is dropped with the object. The threads hold the link by a shared
// pointer; the object need not wait for them.
template<typename Receiver> class ReceiverLink
{
public:
    explicit ReceiverLink(Receiver *receiver)
        : receiver(receiver)
    { }

    void cut()
    {
        std::lock_guard lock(mutex);
        receiver = nullptr;
    }

    // Queues `over(receiver)` on the receiver's thread, unless the receiver is gone.
    template<typename Over> void deliver(Over over)
    {
        std::lock_guard lock(mutex);
        if (!receiver)
            return;
        QMetaObject::invokeMethod(
                receiver, [to = receiver, over = std::move(over)]() mutable { over(to); },
                Qt::QueuedConnection);
    }

private:
    std::mutex mutex;
    Receiver *receiver;
};
