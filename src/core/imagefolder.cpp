// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefolder.h"

#include "imagefile.h"

#include <QDir>
#include <QFileInfo>

namespace {
// A folder's time stamps have a coarse grain (a few milliseconds here, two seconds on FAT), so
// a change made within one grain of a listing can leave them as they were. A listing taken so
// soon after the folder last changed is not trusted, and the next call lists again.
constexpr qint64 stampGrainMs = 3000;

// The same files as ImageFolder::list(), and the entries with a picture's name that are links,
// each with whether it leads to a file: one read of the folder serves both.
QStringList imageFiles(const QDir &folder, QList<std::pair<QString, bool>> *links)
{
    // With QDir::System a dangling link is listed too; Files alone would leave it out, and its
    // target may appear later without the folder changing.
    const QFileInfoList entries = folder.entryInfoList(
            ImageFile::nameFilters(), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
            QDir::NoSort);
    const QString prefix = folder.path() + QDir::separator();
    QStringList files;
    links->clear();
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            links->append({entry.filePath(), entry.isFile()});
        if (entry.isFile())
            files << prefix + entry.fileName();
    }
    return files;
}
} // namespace

QStringList ImageFolder::list(const QString &path)
{
    const QDir folder = QFileInfo(path).dir();
    QStringList names = folder.entryList(ImageFile::nameFilters(), QDir::Files, QDir::NoSort);
    const QString prefix = folder.path() + QDir::separator();
    for (QString &name : names)
        name.prepend(prefix);
    return names;
}

QStringList ImageFolder::filesBeside(const QString &path)
{
    const QDir folder = QFileInfo(path).dir();
    const QFileInfo stamp(folder.path());
    const QDateTime lastModified = stamp.lastModified();
    const QDateTime lastChanged = stamp.metadataChangeTime();
    if (trusted && folder.path() == folderPath && lastModified == modified && lastChanged == changed
        && linksAsListed())
        return files;

    const QDateTime now = QDateTime::currentDateTime();
    folderPath = folder.path();
    modified = lastModified;
    changed = lastChanged;
    files = imageFiles(folder, &links);
    ++listingCount;
    trusted = stamp.exists() && lastModified.isValid() && lastModified.msecsTo(now) > stampGrainMs;
    return files;
}

bool ImageFolder::linksAsListed() const
{
    // Whether a link leads to a file can change without the folder changing; looking at the
    // links alone costs far less than listing the folder again.
    for (const auto &[path, isFile] : links) {
        if (QFileInfo(path).isFile() != isFile)
            return false;
    }
    return true;
}
