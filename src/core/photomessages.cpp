// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "photomessages.h"

#include <atomic>
#include <cstdio>

namespace {
// The innermost PhotoMessages of each thread; a nested one stands in front of the one before it,
// which it keeps in `outer`.
thread_local PhotoMessages *current = nullptr;
// The handler that was installed before the Route's own, shared by every thread; null when there
// was none.
std::atomic<QtMessageHandler> previous {nullptr};
} // namespace

void PhotoMessages::hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // A fatal message ends the process: it goes out at once, as it would have.
    if (current && type != QtFatalMsg) {
        if (!current->held.contains(text))
            current->held << text;
        return;
    }
    if (const QtMessageHandler handler = previous.load()) {
        handler(type, context, text);
        return;
    }
    // With no earlier handler, the message is formatted and written to standard error.
    std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, text)));
}

PhotoMessages::Route::Route()
{
    previous.store(qInstallMessageHandler(hold));
}

PhotoMessages::Route::~Route()
{
    qInstallMessageHandler(previous.exchange(nullptr));
}

PhotoMessages::PhotoMessages()
    : outer(current)
{
    current = this;
}

PhotoMessages::~PhotoMessages()
{
    // Hands holding back to the enclosing one, so PhotoMessages must end in reverse order of their
    // start on one thread.
    current = outer;
}

void PhotoMessages::dropHeld()
{
    // Clears only the innermost holder; an enclosing one keeps its messages.
    if (current)
        current->held.clear();
}
