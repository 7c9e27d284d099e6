// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QIODevice;
struct FileStamp;

// Reading the user's pictures and writing avatars, with the checks that keep a bad file from
// hanging the tool and a failed save from damaging a file.
namespace ImageFile {

// Decoded pictures may take up to this many MiB (about 268 megapixels); Qt's own default of
// 128 MiB refuses ordinary 48-megapixel photos.
constexpr int allocationLimitMiB = 1024;

// Reads a regular file or a resource entry, upright as its EXIF orientation says, at device
// pixel ratio 1. Returns a null image and fills `error` when the file cannot be read. The file
// is read once into memory, and every check and the decoder work on those bytes. Safe to call
// from several threads at once.
QImage read(const QString &path, QString *error = nullptr);

// What the path form does once it has the file open: the same for any open, random-access
// device. The format comes from the content; the suffix of a file's name is only a hint, taken
// for content that tells no format by its first bytes when it names a format that can read it.
QImage read(QIODevice *device, QString *error = nullptr);

struct ReadOptions
{
    // Decode only this rectangle of the upright picture (after EXIF orientation); empty: all.
    QRect clipRect;
    // Decode straight to this upright size (the clip, or the whole picture, scaled to it),
    // letting the reader scale while decoding (the JPEG reader's DCT scaling); empty: full size.
    QSize scaledSize;
    // Set from another thread when the picture is not wanted any more: the read then stops
    // early and gives a null image. Null: the read runs to its end.
    const std::atomic<bool> *cancelled = nullptr;
    // Called once the checks have passed and before anything is decoded, with the upright size
    // and the format the content is in: it may set the clip and the size from them, so that
    // the file is read and checked once. A reason it returns refuses the read with it.
    std::function<QString(const QSize &upright, const QByteArray &format, ReadOptions *options)>
            plan {};
};
// What read() with these options gives, with every check of the plain read.
QImage read(const QString &path, QString *error, const ReadOptions &options);
// The whole content of the file as read() reads it, at once, and `stamp` what the file was when
// it was read; false, with `error` filled, when it cannot be read.
bool readBytes(const QString &path, QByteArray *bytes, FileStamp *stamp, QString *error = nullptr);
// What read(path, error, options) gives for the file `path` whose content is `bytes`: the
// reduced and the whole picture of one photo come from the one read of its file.
QImage read(const QByteArray &bytes, const QString &path, QString *error,
            const ReadOptions &options = ReadOptions());
// What uprightSize() gives for the file `path` whose content is `bytes`.
QSize uprightSize(const QByteArray &bytes, const QString &path, QString *error = nullptr);
// The upright size of the picture from its header, without decoding it; an invalid size and
// `error` filled when the file would be refused. `format` gets the format the content is in.
QSize uprightSize(const QString &path, QString *error = nullptr, QByteArray *format = nullptr);
// The upright size and format as the file's header declares them, for showing at once what is
// about to be decoded. Only the first bytes of a large file are read, and its structure is
// checked when it is read: a file accepted here may still be refused then. A small file is
// looked at whole, as uprightSize() does.
QSize headerSize(const QString &path, QString *error = nullptr, QByteArray *format = nullptr);
// `size` and `format` as headerSize() gives them, and the picture as read() gives it when it has
// at most `maxPixels` upright pixels, a null image otherwise: a small picture is checked and
// decoded from one read of the file.
QImage readIfAtMost(const QString &path, qint64 maxPixels, QSize *size, QByteArray *format,
                    QString *error = nullptr);
// The same for content that came without a file (pasted or dropped): `name`'s suffix is the
// hint a file name's would be. Content larger than a file may be is refused as that file would.
QImage readIfAtMost(const QByteArray &bytes, const QString &name, qint64 maxPixels, QSize *size,
                    QByteArray *format, QString *error = nullptr);

// Whether `format`, a format name as QImageReader reports it ("jpeg" or "jpg", in any case),
// is JPEG: the one answer for every part of the tool that treats JPEG files their own way.
bool isJpeg(const QByteArray &format);

// The formats that are read (lower case, as QImageReader names them, and heic, heif and avif):
// those whose files can be checked to hold the whole picture they declare before they are
// decoded.
QStringList readableFormats();
// "*.png", "*.jpg", ...: one name filter for each readable format, for folder listings.
QStringList nameFilters();
// The open dialog's filter list: the entries of `named` ("Title(*.suffix)", separated by ";;")
// that name all files or a readable format, in their order, then one entry for each readable
// format that they leave out.
QString openFilter(const QString &named);

// Writes `image` in the format the suffix of `fileName` names. The encoded picture is decoded
// again first, and a format that cannot hold it writes nothing. The file is replaced only once
// the whole encoded picture is on disk, so a failure leaves any existing file as it was; only
// where the folder takes no new file but the existing file is writable is it written in place.
// An existing file that is read-only or not a regular file is refused, even for root. Writing
// past the file-size limit is an ordinary error (the signal it raises is ignored).
bool write(const QImage &image, const QString &fileName, QString *error = nullptr);
// As write(), but never replaces a file: the finished file takes the name only if no file has
// it at that moment, so that another process writing the same name at the same time is never
// overwritten. Where the name is taken, nothing is written and `exists` is set.
bool writeNew(const QImage &image, const QString &fileName, QString *error = nullptr,
              bool *exists = nullptr);

} // namespace ImageFile
