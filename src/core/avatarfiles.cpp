// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "avatarfiles.h"

#include "imagefile.h"
#include "nativename.h"

#include <QDir>
#include <QFileInfo>

namespace AvatarFiles {

QString stem(const QString &photoPath, const QString &size)
{
    // completeBaseName() keeps everything before the last dot, so "me.photo.jpg" gives "me.photo".
    // An empty path, or a name such as ".jpg" that has nothing before its dot, leaves no base and
    // falls back to "avatar".
    QString base = QFileInfo(photoPath).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("avatar");
    return base + u'-' + size;
}

QString photoFolder(const QString &photoPath)
{
    // A sample photo lives in the resources, which no file dialog can show.
    if (photoPath.isEmpty() || photoPath.startsWith(u':'))
        return QString();
    // absolutePath() is the folder the photo's path names, and it is offered only while NativeName
    // still finds a folder there.
    const QString folder = QFileInfo(photoPath).absolutePath();
    return NativeName::isDir(folder) ? folder : QString();
}

QString firstFolder(const QStringList &candidates)
{
    for (const QString &candidate : candidates) {
        if (!candidate.isEmpty() && NativeName::isDir(candidate))
            return candidate;
    }
    // The working folder is also the answer when `candidates` is empty.
    return QDir::currentPath();
}

QStringList setNames(const QString &chosen, const QList<int> &sizes)
{
    const QString suffix = QFileInfo(chosen).suffix();
    // The suffix is what follows the last dot, and the dot is chopped along with it:
    // "archive.tar.gz" gives "archive.tar", while "me" has no suffix and gives "me-48".
    const QString base = suffix.isEmpty() ? chosen : chosen.chopped(suffix.size() + 1);
    QStringList names;
    for (int size : sizes) {
        QString name = base + u'-' + QString::number(size);
        if (!suffix.isEmpty())
            name += u'.' + suffix;
        names << name;
    }
    return names;
}

QStringList existing(const QStringList &fileNames)
{
    QStringList found;
    for (const QString &name : fileNames) {
        // exists() follows links; a dangling link is in the way all the same.
        if (NativeName::exists(name) || NativeName::isSymLink(name))
            found << name;
    }
    return found;
}

Outcome writeAll(const QList<QImage> &pictures, const QStringList &fileNames)
{
    Outcome outcome;
    for (qsizetype i = 0; i < fileNames.size(); ++i) {
        QString error;
        // QList::value() gives a default-constructed QImage when `pictures` is shorter than
        // `fileNames`, so every name is still tried.
        if (ImageFile::write(pictures.value(i), fileNames.at(i), &error)) {
            outcome.written << fileNames.at(i);
        } else {
            outcome.notWritten << fileNames.at(i);
            // `reasons` is appended together with `notWritten`, which keeps the two aligned.
            outcome.reasons << error;
        }
    }
    return outcome;
}

} // namespace AvatarFiles
