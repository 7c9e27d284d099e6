// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filestamp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The image files of one folder at a time, listed again only when the folder has changed, so
// that stepping through a large folder does not read the whole folder at every step.
class ImageFolder
{
public:
    // The image files of the folder that holds `path`, by name ignoring case, each written as
    // the folder's path, the native separator and the name: the same list as list() gives.
    QStringList filesBeside(const QString &path);

    // A fresh listing of the folder that holds `path`, names that are not valid UTF-8 included.
    static QStringList list(const QString &path);

    // How many times the folder has been read, for tests of the cache.
    int listings() const { return listingCount; }

private:
    bool linksAsListed() const;

    QString folderPath;
    FileStamp folderStamp;
    bool trusted = false;
    QStringList files;
    // The entries with a picture's name that are links, and whether each led to a file.
    QList<std::pair<QString, bool>> links;
    int listingCount = 0;
};
