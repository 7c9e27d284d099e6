// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "photopaste.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

// Returns a null picture when the clipboard holds none; the message is written only when `why` is
// given.
PastedPicture PhotoPaste::fromClipboard(QString *why)
{
    // The clipboard proper, not the mouse selection; the data may be null.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    const PastedPicture picture
            = PastedPicture::fromMimeData(data, PastedPicture::Source::Clipboard);
    // Null data or no formats at all reads as empty; any other content reads as holding no
    // picture.
    if (picture.isNull() && why) {
        *why = !data || data->formats().isEmpty() ? tr("The clipboard is empty")
                                                  : tr("The clipboard holds no picture");
    }
    return picture;
}

QString PhotoPaste::title(PastedPicture::Source source)
{
    // Any source other than Drop is titled as the clipboard.
    return source == PastedPicture::Source::Drop ? tr("Dropped picture") : tr("Clipboard");
}

QString PhotoPaste::refused(PastedPicture::Source source, const QString &reason)
{
    // An empty reason gets a general one, so the message never ends on a bare colon.
    const QString why = reason.isEmpty() ? tr("it cannot be read") : reason;
    return source == PastedPicture::Source::Drop
            ? tr("Cannot open the dropped picture: %1").arg(why)
            : tr("Cannot paste the picture: %1").arg(why);
}
