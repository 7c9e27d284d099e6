// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThreadPool>

#include <memory>
#include <mutex>
#include <vector>

// The thread pools of objects destroyed while work they had started was still winding down: a
// cancelled decode, a turn of a large picture. Quitting does not wait for them; a program that
// ends normally waits for them when its statics are destroyed, while the image plugins are still
// loaded.
class LeftPools
{
public:
    static LeftPools &instance();

    // Takes `pool` over unless its work is done already, in which case it is let go of here.
    void adopt(std::unique_ptr<QThreadPool> pool);
    // Some work of an adopted pool is still running.
    bool busy();

private:
    LeftPools() = default;
    ~LeftPools() = default;
    std::mutex mutex;
    std::vector<std::unique_ptr<QThreadPool>> pools;
};
