// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Names and folders for the avatars written from a photo, and writing a set of them at once.
namespace AvatarFiles {

// "<photo's base name>-<size>", the stem that file names and the save dialog start from. A photo
// without a name (none opened yet) gives "avatar-<size>".
QString stem(const QString &photoPath, const QString &size);

// The folder of a photo on disk; empty for a resource entry, an empty path or a folder that is
// gone.
QString photoFolder(const QString &photoPath);

// The first of `candidates` that is an existing folder, or the working folder.
QString firstFolder(const QStringList &candidates);

// The names of a set chosen as `chosen`: its name without the suffix, then "-<size>" and the
// suffix, for each size. "me.png" and {48, 128} give "me-48.png" and "me-128.png".
QStringList setNames(const QString &chosen, const QList<int> &sizes);

// Those of `fileNames` that exist, as files or otherwise.
QStringList existing(const QStringList &fileNames);

struct Outcome
{
    QStringList written;
    QStringList notWritten;
    // Why each of `notWritten` was not, in the same order.
    QStringList reasons;
};

// Writes each picture to the name at the same position, each through ImageFile::write, so that a
// file is either whole or as it was. A failure does not stop the others.
Outcome writeAll(const QList<QImage> &pictures, const QStringList &fileNames);

} // namespace AvatarFiles
