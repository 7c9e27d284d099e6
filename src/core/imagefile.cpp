// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefile.h"

#include "imagecheck.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace ImageFile {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("ImageFile", text);
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}
} // namespace

QImage read(const QString &path, QString *error)
{
    // A pipe, a device or a socket would block the reader forever.
    const QFileInfo info(path);
    if (!info.isFile()) {
        fail(error, info.exists() ? tr("not a regular file") : tr("no such file"));
        return QImage();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, file.errorString());
        return QImage();
    }
    return read(&file, error);
}

QImage read(QIODevice *device, QString *error)
{
    QImageReader::setAllocationLimit(allocationLimitMiB);
    QImageReader reader(device);
    reader.setAutoTransform(true);
    const QString refusal = ImageCheck::refusal(reader);
    if (!refusal.isEmpty()) {
        fail(error, refusal);
        return QImage();
    }
    QImage image = reader.read();
    if (image.isNull()) {
        fail(error, reader.errorString());
        return image;
    }
    // Qt reads "@2x" in a file name as a device pixel ratio, which would halve the picture.
    image.setDevicePixelRatio(1.0);
    return image;
}

bool write(const QImage &image, const QString &fileName, QString *error)
{
    if (image.isNull())
        return fail(error, tr("there is no picture to save"));
    const QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        return fail(error,
                    tr("\"%1\" is not a picture format that can be written")
                            .arg(QFileInfo(fileName).suffix()));

    // QSaveFile would put a new file in place of a read-only one or of a pipe or device; root
    // passes every access check, so the permission bits are looked at as well.
    const QFileInfo target(fileName);
    if (target.exists() && !target.isFile())
        return fail(error, tr("\"%1\" is not a regular file").arg(target.fileName()));
    constexpr QFile::Permissions anyWrite
            = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (target.exists() && (!target.isWritable() || !(target.permissions() & anyWrite)))
        return fail(error, tr("\"%1\" is read-only").arg(target.fileName()));

    // Encode first, so that nothing touches the disk unless there is a whole picture to write.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        return fail(error, writer.errorString());

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, file.errorString());
    // A full disk shows first as a short write without an error, which QSaveFile would commit;
    // writing on until a write fails brings out the reason.
    qint64 written = 0;
    while (written < encoded.size()) {
        const qint64 count = file.write(encoded.constData() + written, encoded.size() - written);
        if (count <= 0)
            break;
        written += count;
    }
    if (written != encoded.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(error, reason);
    }
    if (!file.commit())
        return fail(error, file.errorString());
    return true;
}

} // namespace ImageFile

// Reading part of a picture, or a picture at a reduced size.
namespace ImageFile {

namespace {
// Opens a regular file for a reader, refusing what the plain read refuses before it decodes.
bool openForReader(const QString &path, QFile &file, QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(error, info.exists() ? tr("not a regular file") : tr("no such file"));
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, file.errorString());
    return true;
}

bool turnsQuarter(QImageIOHandler::Transformations transformation)
{
    return transformation & QImageIOHandler::TransformationRotate90;
}

// The rectangle of the stored picture that shows as `upright` once the reader has turned it. Qt
// mirrors and flips the stored picture first and then turns it a quarter clockwise, so this
// undoes the turn and then the mirroring.
QRect storedRect(const QRect &upright, const QSize &stored,
                 QImageIOHandler::Transformations transformation)
{
    QRect rect = upright;
    if (turnsQuarter(transformation))
        rect = QRect(upright.y(), stored.height() - upright.x() - upright.width(), upright.height(),
                     upright.width());
    if (transformation & QImageIOHandler::TransformationMirror)
        rect.moveLeft(stored.width() - rect.x() - rect.width());
    if (transformation & QImageIOHandler::TransformationFlip)
        rect.moveTop(stored.height() - rect.y() - rect.height());
    return rect;
}

// The plain read, then the options applied to the whole picture.
QImage readWhole(const QString &path, QString *error, const ReadOptions &options)
{
    QImage image = read(path, error);
    if (image.isNull())
        return image;
    if (!options.clipRect.isEmpty()) {
        const QRect clip = options.clipRect.intersected(image.rect());
        if (clip.isEmpty()) {
            fail(error, tr("the rectangle lies outside the picture"));
            return QImage();
        }
        image = image.copy(clip);
    }
    if (!options.scaledSize.isEmpty())
        image = image.scaled(options.scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}
} // namespace

QImage read(const QString &path, QString *error, const ReadOptions &options)
{
    if (options.clipRect.isEmpty() && options.scaledSize.isEmpty())
        return read(path, error);
    QFile file;
    if (!openForReader(path, file, error))
        return QImage();
    QImageReader::setAllocationLimit(allocationLimitMiB);
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QString refusal = ImageCheck::refusal(reader);
    if (!refusal.isEmpty()) {
        fail(error, refusal);
        return QImage();
    }
    // The reader holds its limit against what it decodes, which a reduced read keeps small: a
    // picture too large for the plain read goes through it, to be refused the same way.
    const QSize stored = reader.size();
    constexpr qint64 bytesPerPixel = 4;
    if (!stored.isValid()
        || qint64(stored.width()) * stored.height() * bytesPerPixel
                > qint64(allocationLimitMiB) * 1024 * 1024) {
        file.close();
        return readWhole(path, error, options);
    }

    const QImageIOHandler::Transformations transformation = reader.transformation();
    const QSize upright = turnsQuarter(transformation) ? stored.transposed() : stored;
    if (!options.clipRect.isEmpty()) {
        const QRect clip = options.clipRect.intersected(QRect(QPoint(0, 0), upright));
        if (clip.isEmpty()) {
            fail(error, tr("the rectangle lies outside the picture"));
            return QImage();
        }
        reader.setClipRect(storedRect(clip, stored, transformation));
    }
    if (!options.scaledSize.isEmpty())
        reader.setScaledSize(turnsQuarter(transformation) ? options.scaledSize.transposed()
                                                          : options.scaledSize);
    QImage image = reader.read();
    if (image.isNull()) {
        fail(error, reader.errorString());
        return image;
    }
    image.setDevicePixelRatio(1.0);
    return image;
}

QSize uprightSize(const QString &path, QString *error)
{
    QFile file;
    if (!openForReader(path, file, error))
        return QSize();
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QString refusal = ImageCheck::refusal(reader);
    if (!refusal.isEmpty()) {
        fail(error, refusal);
        return QSize();
    }
    const QSize stored = reader.size();
    if (!stored.isValid()) {
        fail(error,
             reader.canRead() ? tr("the picture's size cannot be read") : reader.errorString());
        return QSize();
    }
    return turnsQuarter(reader.transformation()) ? stored.transposed() : stored;
}

} // namespace ImageFile
