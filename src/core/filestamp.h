// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct stat;

// What a file is on disk, as far as telling whether its content may have changed: the file
// itself (device and inode) and its size, modification and status-change times to the
// nanosecond. A file put in place of another (`mv new old`) has another inode; one rewritten in
// place has a new status-change time, which no program can set back, unlike the modification
// time that `touch -r` copies. Resource entries never change and all have the same, empty stamp.
struct FileStamp
{
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool valid = false;

    // The stamp of the file `path` names now; an invalid stamp when it cannot be looked at.
    static FileStamp of(const QString &path);
    // The stamp of a file already looked at with stat() or fstat().
    static FileStamp fromStat(const struct stat &status);

    friend bool operator==(const FileStamp &a, const FileStamp &b)
    {
        return a.valid == b.valid && a.device == b.device && a.inode == b.inode && a.size == b.size
                && a.modifiedNs == b.modifiedNs && a.changedNs == b.changedNs;
    }
    friend bool operator!=(const FileStamp &a, const FileStamp &b) { return !(a == b); }
};
