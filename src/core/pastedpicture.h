// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QMimeData;

// A picture handed over as data instead of as a file: pasted from the clipboard, or dragged out
// of another program (a browser window) and dropped. Encoded data goes through every check a
// file's content does; raw image data is limited by its size. The data is taken once and held,
// so that what is shown, saved, copied and dragged is what was handed over, whatever the
// clipboard holds by then.
class PastedPicture
{
public:
    enum class Source { Clipboard, Drop };

    PastedPicture() = default;
    // The picture `data` carries: the encoded data of the first image format it offers, PNG
    // preferred, or else its raw image data. Null when it carries neither. URLs are never
    // followed: a picture on the web is not fetched.
    static PastedPicture fromMimeData(const QMimeData *data, Source source);
    // Whether `data` offers a picture in one of the forms fromMimeData() takes.
    static bool carriesPicture(const QMimeData *data);

    bool isNull() const { return bytes.isEmpty() && raw.isNull(); }
    Source source() const { return from; }
    // The MIME type the picture was taken in ("image/png"; "application/x-qt-image" for raw data).
    QString mimeType() const { return type; }
    // The encoded data; empty for raw image data.
    QByteArray content() const { return bytes; }
    // What the picture goes by where a photo's path would. It has the form of an entry of the
    // tool's resources, so that no folder is offered from it, and its base name ("clipboard",
    // "dropped") starts the names of the avatars saved from it, as a photo's name does; its suffix
    // is that of the format the data was offered in, the hint a file name's suffix gives.
    QString name() const;
    static bool isPastedName(const QString &path);
    // Where the picture that goes by `name` came from.
    static Source sourceOf(const QString &name);

    // The picture when it has at most `maxPixels` pixels, with `size` and `format` set as
    // ImageFile::readIfAtMost() sets them for a file. A null picture with `error` filled when it
    // is refused; a null picture, no error and a valid `size` when it is larger: then it is
    // decoded from content() in the background, as a large photo is.
    QImage readIfAtMost(qint64 maxPixels, QSize *size, QByteArray *format, QString *error) const;

private:
    Source from = Source::Clipboard;
    QString type;
    QByteArray bytes;
    QImage raw;
};
