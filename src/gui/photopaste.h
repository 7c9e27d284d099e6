// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pastedpicture.h"

#include <QCoreApplication>
#include <QString>

// Pictures pasted from the clipboard or dropped as data, on the window's side: where they are
// taken from and what the user reads about them.
class PhotoPaste
{
    Q_DECLARE_TR_FUNCTIONS(PhotoPaste)

public:
    // The picture on the clipboard, taken now and held. Null, with `why` telling the user what
    // the clipboard holds instead, when it holds no picture.
    static PastedPicture fromClipboard(QString *why);
    // What the window title shows in place of a photo's path.
    static QString title(PastedPicture::Source source);
    // What the user is told when the picture is refused for `reason`.
    static QString refused(PastedPicture::Source source, const QString &reason);
};
