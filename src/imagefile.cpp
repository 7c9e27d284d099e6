// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefile.h"

#include <QBuffer>
#include <QCoreApplication>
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
    if (!QFileInfo(path).isFile()) {
        fail(error, tr("not a regular file"));
        return QImage();
    }
    QImageReader::setAllocationLimit(allocationLimitMiB);
    QImageReader reader(path);
    reader.setAutoTransform(true);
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
    if (file.write(encoded) != encoded.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(error, reason);
    }
    if (!file.commit())
        return fail(error, file.errorString());
    return true;
}

} // namespace ImageFile
