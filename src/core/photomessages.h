// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// Qt's messages raised on one thread while it works on one photo, held back to be told with
// the photo's name or dropped. The image decoders' warnings ("Corrupt JPEG data: ...") name no
// file, and with several photos in flight nobody could tell which one they are about.
class PhotoMessages
{
public:
    // While a Route lives, the messages of a thread that holds a PhotoMessages go to it; all
    // others go where they went before. One Route at a time.
    class Route
    {
    public:
        Route();
        ~Route();
        Route(const Route &) = delete;
        Route &operator=(const Route &) = delete;
    };

    // Holds this thread's messages from now until it goes.
    PhotoMessages();
    ~PhotoMessages();
    PhotoMessages(const PhotoMessages &) = delete;
    PhotoMessages &operator=(const PhotoMessages &) = delete;

    // The messages held, each once, in the order they first came.
    QStringList lines() const { return held; }
    // Forgets what this thread holds so far, where the caller's own reason says it already.
    static void dropHeld();

private:
    PhotoMessages *outer;
    QStringList held;
    static void hold(QtMsgType type, const QMessageLogContext &context, const QString &text);
};
