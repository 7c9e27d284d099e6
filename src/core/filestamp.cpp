// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "filestamp.h"

#include "nativename.h"

#include <sys/stat.h>

FileStamp FileStamp::fromStat(const struct stat &status)
{
    FileStamp stamp;
    stamp.device = qint64(status.st_dev);
    stamp.inode = qint64(status.st_ino);
    stamp.size = qint64(status.st_size);
    // Seconds times 10^9 in 64 bits plus the nanoseconds, so 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    stamp.changedNs = qint64(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec;
    stamp.valid = true;
    return stamp;
}

FileStamp FileStamp::of(const QString &path)
{
    // Qt resource paths, with ':' or 'qrc:', get a valid stamp with every other field at its
    // default, so any two resources compare equal.
    if (path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1String("qrc:"))) {
        FileStamp resource;
        resource.valid = true;
        return resource;
    }
    struct stat status;
    if (!NativeName::status(path, &status))
        return FileStamp();
    return fromStat(status);
}
