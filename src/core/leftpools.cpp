// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "leftpools.h"

LeftPools &LeftPools::instance()
{
    static LeftPools pools;
    return pools;
}

void LeftPools::adopt(std::unique_ptr<QThreadPool> pool)
{
    // clear() drops queued tasks that have not started, so only running work keeps the pool alive;
    // waitForDone(0) asks without blocking, and a pool already idle is destroyed on return.
    pool->clear();
    if (pool->waitForDone(0))
        return;
    std::lock_guard lock(mutex);
    pools.push_back(std::move(pool));
}

bool LeftPools::busy()
{
    std::lock_guard lock(mutex);
    for (const std::unique_ptr<QThreadPool> &pool : pools)
        if (pool->activeThreadCount() > 0)
            return true;
    return false;
}
