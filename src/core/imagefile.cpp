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

#include <mutex>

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

// The limit is one process-wide value; pictures are read on several threads at once.
void setAllocationLimit()
{
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(allocationLimitMiB); });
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
    setAllocationLimit();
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

// ---- Provisional: the loader's reworked interface, to be taken from its own branch. ----

namespace {
bool openChecked(QFile &file, QString *error)
{
    const QFileInfo info(file.fileName());
    if (!info.isFile())
        return fail(error, info.exists() ? tr("not a regular file") : tr("no such file"));
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, file.errorString());
    return true;
}

bool turnsSideways(const QImageReader &reader)
{
    return reader.transformation() & QImageIOHandler::TransformationRotate90;
}
} // namespace

QImage read(const QString &path, QString *error, const ReadOptions &options)
{
    if (options.clipRect.isEmpty() && options.scaledSize.isEmpty())
        return read(path, error);
    QFile file(path);
    if (!openChecked(file, error))
        return QImage();
    setAllocationLimit();
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QString refusal = ImageCheck::refusal(reader);
    if (!refusal.isEmpty()) {
        fail(error, refusal);
        return QImage();
    }
    // Only the JPEG reader decodes a clip or a scale for less than the whole picture; others
    // decode it all and scale after, and Qt's PNG reader loses the colours of a scaled 1-bit
    // palette picture. Those are cut and scaled here.
    const bool upright = reader.transformation() == QImageIOHandler::TransformationNone;
    if (reader.format() == "jpeg" && (options.clipRect.isEmpty() || upright)) {
        // The reader's clip and size are in stored orientation and it turns the result after.
        if (!options.clipRect.isEmpty())
            reader.setClipRect(options.clipRect);
        if (!options.scaledSize.isEmpty())
            reader.setScaledSize(turnsSideways(reader) ? options.scaledSize.transposed()
                                                       : options.scaledSize);
        QImage image = reader.read();
        if (image.isNull())
            fail(error, reader.errorString());
        image.setDevicePixelRatio(1.0);
        return image;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        fail(error, reader.errorString());
        return image;
    }
    image = image.copy(options.clipRect);
    if (!options.scaledSize.isEmpty())
        image = image.scaled(options.scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(1.0);
    return image;
}

QSize uprightSize(const QString &path, QString *error)
{
    QFile file(path);
    if (!openChecked(file, error))
        return QSize();
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QString refusal = ImageCheck::refusal(reader);
    if (!refusal.isEmpty()) {
        fail(error, refusal);
        return QSize();
    }
    QSize size = reader.size();
    if (!size.isValid()) {
        if (!reader.canRead()) {
            fail(error, reader.errorString());
            return QSize();
        }
        file.reset();
        return read(&file, error).size();
    }
    // Refused as the reader would refuse it, before a reduced decode spends its time on it.
    const QImage::Format format = reader.imageFormat();
    const qint64 bits = format == QImage::Format_Invalid
            ? 8
            : qint64(QImage::toPixelFormat(format).bitsPerPixel());
    if (size.width() * qint64(size.height()) * bits / 8
        > qint64(allocationLimitMiB) * 1024 * 1024) {
        fail(error, tr("the picture is too large"));
        return QSize();
    }
    return turnsSideways(reader) ? size.transposed() : size;
}

} // namespace ImageFile
