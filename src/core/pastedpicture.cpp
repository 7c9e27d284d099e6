// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pastedpicture.h"

#include "imagefile.h"
#include "pictureloader.h"

#include <QMimeData>
#include <QMimeDatabase>

namespace {
const QString rawType = QStringLiteral("application/x-qt-image");
const QString pngType = QStringLiteral("image/png");
const QString namePrefix = QStringLiteral(":/pasted/");

// The image formats `data` offers encoded, PNG first (every browser and screenshot tool offers
// it, and it keeps every pixel), then the others in the order offered.
QStringList encodedTypes(const QMimeData *data)
{
    QStringList types;
    const QStringList offered = data->formats();
    if (offered.contains(pngType))
        types << pngType;
    for (const QString &type : offered) {
        if (type.startsWith(QLatin1String("image/")) && !types.contains(type))
            types << type;
    }
    return types;
}
} // namespace

PastedPicture PastedPicture::fromMimeData(const QMimeData *data, Source source)
{
    PastedPicture picture;
    picture.from = source;
    if (!data)
        return picture;
    // Encoded data first: Qt turns it into raw image data without any of the checks a file
    // gets, so the raw form is taken only where nothing else is offered (a picture copied
    // within one program).
    for (const QString &type : encodedTypes(data)) {
        const QByteArray bytes = data->data(type);
        if (!bytes.isEmpty()) {
            picture.type = type;
            picture.bytes = bytes;
            return picture;
        }
    }
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) {
            picture.type = rawType;
            picture.raw = image;
        }
    }
    return picture;
}

bool PastedPicture::carriesPicture(const QMimeData *data)
{
    return data && (!encodedTypes(data).isEmpty() || data->hasImage());
}

QString PastedPicture::name() const
{
    const QString base
            = from == Source::Drop ? QStringLiteral("dropped") : QStringLiteral("clipboard");
    QString suffix = QStringLiteral("png");
    if (!bytes.isEmpty()) {
        const QMimeType mime = QMimeDatabase().mimeTypeForName(type);
        if (mime.isValid() && !mime.preferredSuffix().isEmpty())
            suffix = mime.preferredSuffix();
    }
    return namePrefix + base + u'.' + suffix;
}

bool PastedPicture::isPastedName(const QString &path)
{
    return path.startsWith(namePrefix);
}

PastedPicture::Source PastedPicture::sourceOf(const QString &name)
{
    return name.startsWith(namePrefix + QStringLiteral("dropped.")) ? Source::Drop
                                                                    : Source::Clipboard;
}

QImage PastedPicture::readIfAtMost(qint64 maxPixels, QSize *size, QByteArray *format,
                                   QString *error) const
{
    *size = QSize();
    format->clear();
    if (!bytes.isEmpty())
        return ImageFile::readIfAtMost(bytes, name(), maxPixels, size, format, error);
    if (raw.isNull())
        return QImage();
    // Raw data is decoded already: only its size can be looked at, and one the photos' limit
    // refuses could not be turned and saved either.
    const QString refusal = PictureLoader::refusal(raw.size());
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return QImage();
    }
    *size = raw.size();
    // The forms the canvases take as they are.
    QImage image = raw.convertToFormat(raw.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    return image;
}
