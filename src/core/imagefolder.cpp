// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {
// A folder's time stamps have a coarse grain (a few milliseconds here, two seconds on FAT), so
// a change made within one grain of a listing can leave them as they were. A listing taken so
// soon after the folder last changed is not trusted, and the next call lists again.
constexpr qint64 stampGrainMs = 3000;

QStringList nameFilters()
{
    static const QStringList filters = [] {
        QStringList names;
        const QList<QByteArray> formats = QImageReader::supportedImageFormats();
        for (const QByteArray &format : formats)
            names << QStringLiteral("*.") + QString::fromLatin1(format);
        return names;
    }();
    return filters;
}
} // namespace

namespace {
// The same files as ImageFolder::list(), and whether any entry with a picture's name is a link:
// one read of the folder serves both.
QStringList imageFiles(const QDir &folder, bool *hasLinks)
{
    // With QDir::System a dangling link is listed too; Files alone would leave it out, and its
    // target may appear later without the folder changing.
    const QFileInfoList entries = folder.entryInfoList(
            nameFilters(), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    const QString prefix = folder.path() + QDir::separator();
    QStringList files;
    *hasLinks = false;
    for (const QFileInfo &entry : entries) {
        *hasLinks = *hasLinks || entry.isSymLink();
        if (entry.isFile())
            files << prefix + entry.fileName();
    }
    return files;
}
} // namespace

QStringList ImageFolder::list(const QString &path)
{
    const QDir folder = QFileInfo(path).dir();
    QStringList names = folder.entryList(nameFilters(), QDir::Files, QDir::NoSort);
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
    if (trusted && folder.path() == folderPath && lastModified == modified
        && lastChanged == changed)
        return files;

    const QDateTime now = QDateTime::currentDateTime();
    folderPath = folder.path();
    modified = lastModified;
    changed = lastChanged;
    // Whether an entry is a file can change without the folder changing when the entry is a
    // link, so a folder that holds links to pictures is listed at every step.
    bool hasLinks = false;
    files = imageFiles(folder, &hasLinks);
    ++listingCount;
    trusted = stamp.exists() && !hasLinks && lastModified.isValid()
            && lastModified.msecsTo(now) > stampGrainMs;
    return files;
}
