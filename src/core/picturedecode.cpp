// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturedecode.h"

#include "filestamp.h"
#include "imagefile.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {
// The formats a QPixmap keeps as they are on raster screens, so that handing the picture to the
// canvases on the GUI thread shares it instead of converting 48 megapixels there.
QImage forPixmap(QImage image)
{
    const QImage::Format format = image.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied)
        return image;
    if (format == QImage::Format_Grayscale8 || format == QImage::Format_RGB888)
        return image.convertToFormat(QImage::Format_RGB32);
    if (format == QImage::Format_ARGB32)
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}
} // namespace

struct PictureDecode::State
{
    enum class Stage { Waiting, Running, Done };

    QString path;
    QSize size;
    QSize reducedSize;
    QSize shownSize;
    std::atomic<bool> cancelled {false};

    std::mutex mutex;
    std::condition_variable wholeDone;
    Stage reducedStage = Stage::Waiting;
    Stage wholeStage = Stage::Waiting;
    QImage reduced;
    QImage whole;
    QString error;

    // The file's content, read once by whichever stage runs first, so that the reduced and the
    // whole picture are the same picture even when the file is replaced in between; let go of
    // once the whole picture is decoded.
    std::mutex readMutex;
    bool read = false;
    QByteArray bytes;
    FileStamp stamp;
    QString readError;

    // The content, reading it if no stage has yet; false, with `failure` filled, when the file
    // cannot be read.
    bool content(QByteArray *out, QString *failure)
    {
        std::lock_guard lock(readMutex);
        if (!read) {
            read = true;
            if (!ImageFile::readBytes(path, &bytes, &stamp, &readError)) {
                if (readError.isEmpty())
                    readError = QStringLiteral("cannot read");
            } else if (size.isValid() && ImageFile::uprightSize(bytes, path, &readError) != size) {
                // Replaced since its size was shown: what is shown and saved must agree.
                if (readError.isEmpty())
                    readError = QStringLiteral("the file changed while it was read");
                bytes = QByteArray();
            }
        }
        *out = bytes;
        *failure = readError;
        return readError.isEmpty();
    }
};

PictureDecode::PictureDecode(const QString &path, const QSize &size, const QSize &reducedSize,
                             const QSize &shownSize)
    : state(std::make_shared<State>())
{
    state->path = path;
    state->size = size;
    state->reducedSize = reducedSize;
    state->shownSize = shownSize;
    if (reducedSize.isEmpty())
        state->reducedStage = State::Stage::Done;
}

PictureDecode::PictureDecode(const QByteArray &content, const QString &name, const QSize &size,
                             const QSize &reducedSize, const QSize &shownSize)
    : PictureDecode(name, size, reducedSize, shownSize)
{
    state->read = true;
    state->bytes = content;
}

QString PictureDecode::path() const
{
    return state ? state->path : QString();
}

QSize PictureDecode::size() const
{
    return state ? state->size : QSize();
}

QSize PictureDecode::reducedSize() const
{
    return state ? state->reducedSize : QSize();
}

QSize PictureDecode::shownSize() const
{
    return state ? state->shownSize : QSize();
}

QImage PictureDecode::reduced() const
{
    if (!state)
        return QImage();
    std::lock_guard lock(state->mutex);
    return state->reduced;
}

bool PictureDecode::hasReduced() const
{
    if (!state)
        return false;
    std::lock_guard lock(state->mutex);
    return !state->reduced.isNull();
}

bool PictureDecode::reducedDone() const
{
    if (!state)
        return false;
    std::lock_guard lock(state->mutex);
    return state->reducedStage == State::Stage::Done;
}

bool PictureDecode::isFinished() const
{
    if (!state)
        return false;
    std::lock_guard lock(state->mutex);
    return state->wholeStage == State::Stage::Done;
}

bool PictureDecode::isDecodingWhole() const
{
    if (!state)
        return false;
    std::lock_guard lock(state->mutex);
    return state->wholeStage == State::Stage::Running;
}

bool PictureDecode::failed(QString *error) const
{
    if (!state)
        return false;
    std::lock_guard lock(state->mutex);
    if (error)
        *error = state->error;
    return !state->error.isEmpty();
}

QImage PictureDecode::picture(QString *error) const
{
    if (!state)
        return QImage();
    for (;;) {
        decodeWhole();
        std::unique_lock lock(state->mutex);
        // A stoppable decode on another thread that was cancelled gives the picture back
        // undecoded; it is then decoded here.
        state->wholeDone.wait(lock, [this] { return state->wholeStage != State::Stage::Running; });
        if (state->wholeStage == State::Stage::Done) {
            if (error)
                *error = state->error;
            return state->whole;
        }
    }
}

FileStamp PictureDecode::stamp() const
{
    if (!state)
        return FileStamp();
    std::lock_guard lock(state->readMutex);
    return state->read ? state->stamp : FileStamp();
}

bool PictureDecode::contentRead() const
{
    if (!state)
        return false;
    std::lock_guard lock(state->readMutex);
    return state->read;
}

void PictureDecode::decodeReduced(bool stoppable) const
{
    {
        std::lock_guard lock(state->mutex);
        if (state->reducedStage != State::Stage::Waiting || state->cancelled)
            return;
        state->reducedStage = State::Stage::Running;
    }
    QString error;
    ImageFile::ReadOptions options;
    options.scaledSize = state->reducedSize;
    if (stoppable)
        options.cancelled = &state->cancelled;
    QByteArray bytes;
    QImage image;
    if (state->content(&bytes, &error))
        image = ImageFile::read(bytes, state->path, &error, options);
    bytes = QByteArray();
    if (state->cancelled) {
        std::lock_guard lock(state->mutex);
        state->reducedStage = State::Stage::Waiting;
        return;
    }
    image = forPixmap(std::move(image));
    // Fitted here, so that the canvases on the GUI thread fit a picture no larger than the
    // largest of them shows.
    const QSize shown = image.size().scaled(state->shownSize, Qt::KeepAspectRatio);
    if (!image.isNull() && !shown.isEmpty() && shown.width() < image.width())
        image = image.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    std::lock_guard lock(state->mutex);
    state->reducedStage = State::Stage::Done;
    state->reduced = image;
    // A file that cannot be decoded reduced cannot be decoded whole either; unless another
    // thread is already at it, the whole decode ends here too.
    if (image.isNull() && state->wholeStage == State::Stage::Waiting) {
        state->error = error.isEmpty() ? QStringLiteral("cannot decode") : error;
        state->wholeStage = State::Stage::Done;
        state->wholeDone.notify_all();
        std::lock_guard readLock(state->readMutex);
        state->bytes = QByteArray();
    }
}

void PictureDecode::decodeWhole(bool stoppable) const
{
    {
        std::lock_guard lock(state->mutex);
        if (state->wholeStage != State::Stage::Waiting || (stoppable && state->cancelled))
            return;
        state->wholeStage = State::Stage::Running;
    }
    QString error;
    ImageFile::ReadOptions options;
    if (stoppable)
        options.cancelled = &state->cancelled;
    QByteArray bytes;
    QImage image;
    if (state->content(&bytes, &error))
        image = ImageFile::read(bytes, state->path, &error, options);
    if (stoppable && state->cancelled) {
        std::lock_guard lock(state->mutex);
        state->wholeStage = State::Stage::Waiting;
        state->wholeDone.notify_all();
        return;
    }
    image = forPixmap(std::move(image));
    {
        // Both pictures are made: the content is not needed any more.
        std::lock_guard lock(state->readMutex);
        state->bytes = QByteArray();
    }
    bytes = QByteArray();
    std::lock_guard lock(state->mutex);
    state->whole = image;
    state->error = image.isNull() ? (error.isEmpty() ? QStringLiteral("cannot decode") : error)
                                  : QString();
    state->wholeStage = State::Stage::Done;
    state->wholeDone.notify_all();
}

void PictureDecode::cancel() const
{
    if (state)
        state->cancelled = true;
}

bool PictureDecode::isCancelled() const
{
    return state && state->cancelled;
}
