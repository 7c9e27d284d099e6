// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefolder.h"

#include "imagefile.h"
#include "nativename.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
// A folder's time stamps have a coarse grain (a few milliseconds here, two seconds on FAT), so
// a change made within one grain of a listing can leave them as they were. A listing taken so
// soon after the folder last changed is not trusted, and the next call lists again.
constexpr qint64 stampGrainMs = 3000;

// The folder that holds `path`, as written in the list's entries.
QString folderOf(const QString &path)
{
    return QFileInfo(path).path();
}

// The image files of `folder` by name ignoring case, as QDir sorts them, and the entries with a
// picture's name that are links, each with whether it leads to a file: one read of the folder
// serves both. The folder is read with readdir() and not QDir, which leaves out names that are
// not valid UTF-8; links and entries of unknown type are looked at as QDir would, so that a
// dangling link is noted too, and its target may appear later without the folder changing.
QStringList imageFiles(const QString &folder, QList<std::pair<QString, bool>> *links)
{
    if (links)
        links->clear();
    DIR *dir = ::opendir(NativeName::encode(folder).constData());
    if (!dir)
        return QStringList();
    const auto closer = qScopeGuard([dir] { ::closedir(dir); });
    const int dirFd = ::dirfd(dir);
    static const QSet<QString> suffixes = [] {
        const QStringList formats = ImageFile::readableFormats();
        return QSet<QString>(formats.cbegin(), formats.cend());
    }();

    QStringList names;
    const QString prefix = folder + QDir::separator();
    while (const struct dirent *entry = ::readdir(dir)) {
        // Hidden files are left out, as QDir leaves them out, and with them "." and "..".
        if (entry->d_name[0] == '.')
            continue;
        const QString name = NativeName::decode(QByteArrayView(entry->d_name));
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot < 0 || !suffixes.contains(name.sliced(dot + 1).toLower()))
            continue;
        bool link = entry->d_type == DT_LNK;
        bool file = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status;
            if (::fstatat(dirFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            link = S_ISLNK(status.st_mode);
            file = S_ISREG(status.st_mode);
        }
        if (link) {
            struct stat status;
            file = ::fstatat(dirFd, entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
            if (links)
                links->append({prefix + name, file});
        }
        if (file)
            names << name;
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int ignoringCase = a.compare(b, Qt::CaseInsensitive);
        return ignoringCase != 0 ? ignoringCase < 0 : a < b;
    });
    for (QString &name : names)
        name.prepend(prefix);
    return names;
}
} // namespace

QStringList ImageFolder::list(const QString &path)
{
    return imageFiles(folderOf(path), nullptr);
}

QStringList ImageFolder::filesBeside(const QString &path)
{
    const QString folder = folderOf(path);
    const FileStamp stamp = FileStamp::of(folder);
    if (trusted && folder == folderPath && stamp == folderStamp && linksAsListed())
        return files;

    const qint64 nowNs = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    folderPath = folder;
    folderStamp = stamp;
    files = imageFiles(folder, &links);
    ++listingCount;
    trusted = stamp.valid && nowNs - stamp.modifiedNs > stampGrainMs * 1'000'000;
    return files;
}

bool ImageFolder::linksAsListed() const
{
    // Whether a link leads to a file can change without the folder changing; looking at the
    // links alone costs far less than listing the folder again.
    for (const auto &[path, isFile] : links) {
        if (NativeName::isFile(path) != isFile)
            return false;
    }
    return true;
}
