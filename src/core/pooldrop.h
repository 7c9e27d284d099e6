// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThreadPool>

#include <utility>

// Lets go of `held` on a pool thread. Where it holds the last reference to a large picture,
// handing that many pages back to the system takes milliseconds that the GUI thread would
// otherwise spend instead of painting. QImage and the loader's decodes may be let go of on any
// thread; a QPixmap may not.
template<typename Held> void dropOnPoolThread(Held held)
{
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held = Held(); });
}
