// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturedecode.h"

#include "filestamp.h"
#include "imagefile.h"
#include "phototurn.h"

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

    // A turned decode: the decode whose pictures it turns, until its whole picture is made (then
    // the stamp is kept here, and the source let go of), and how it turns them.
    std::shared_ptr<State> source;
    PhotoTurn turn;
    bool turned = false;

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

    // Decodes the content with `options`; a stoppable decode stops once `cancelled` is set.
    QImage decodeContent(ImageFile::ReadOptions options, bool stoppable, QString *error)
    {
        if (stoppable)
            options.cancelled = &cancelled;
        QByteArray held;
        if (!content(&held, error))
            return QImage();
        return ImageFile::read(held, path, error, options);
    }

    // A whole decode that was stopped goes back to waiting, for whoever asks for it next.
    void wholeStopped()
    {
        std::lock_guard lock(mutex);
        wholeStage = Stage::Waiting;
        wholeDone.notify_all();
    }

    // The whole decode is over, with `image` or, when it is null, with `failure`. Called with
    // `mutex` held.
    void wholeOver(const QImage &image, const QString &failure)
    {
        whole = image;
        error = image.isNull() ? (failure.isEmpty() ? QStringLiteral("cannot decode") : failure)
                               : QString();
        wholeStage = Stage::Done;
        wholeDone.notify_all();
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

PictureDecode::PictureDecode(std::shared_ptr<State> shared)
    : state(std::move(shared))
{ }

std::shared_ptr<PictureDecode::State> PictureDecode::sourceOf(const std::shared_ptr<State> &state)
{
    std::lock_guard lock(state->mutex);
    return state->turned ? state->source : nullptr;
}

PictureDecode PictureDecode::turned(const PhotoTurn &turn) const
{
    if (!state)
        return PictureDecode();
    auto next = std::make_shared<State>();
    std::lock_guard lock(state->mutex);
    // The source's own source while this one is still to be turned: turning twice would wait for
    // the first turn, and keep both whole pictures.
    const bool fromSource = state->turned && state->source;
    next->source = fromSource ? state->source : state;
    next->turn = fromSource ? state->turn.then(turn) : turn;
    next->turned = true;
    const State &from = *next->source;
    // Set when the source was made, never changed after.
    next->path = from.path;
    next->size = next->turn.size(from.size);
    next->reducedSize = next->turn.size(from.reducedSize);
    next->shownSize = next->turn.size(from.shownSize);
    next->reducedStage = State::Stage::Done;
    return PictureDecode(next);
}

QImage PictureDecode::reduced() const
{
    if (!state)
        return QImage();
    std::lock_guard lock(state->mutex);
    if (state->turned && state->reduced.isNull() && state->source) {
        // Small: turned on the spot, by whoever asks first.
        const QImage from = PictureDecode(state->source).reduced();
        if (!from.isNull())
            state->reduced = state->turn.apply(from);
    }
    return state->reduced;
}

bool PictureDecode::hasReduced() const
{
    return !reduced().isNull();
}

bool PictureDecode::reducedDone() const
{
    if (!state)
        return false;
    std::shared_ptr<State> source;
    {
        std::lock_guard lock(state->mutex);
        if (!state->turned || !state->source)
            return state->reducedStage == State::Stage::Done;
        source = state->source;
    }
    return PictureDecode(source).reducedDone();
}

bool PictureDecode::isFinished() const
{
    if (!state)
        return false;
    std::shared_ptr<State> source;
    {
        std::lock_guard lock(state->mutex);
        if (state->wholeStage == State::Stage::Done || !state->turned || !state->source)
            return state->wholeStage == State::Stage::Done;
        source = state->source;
    }
    // A turned decode of a file that cannot be decoded is over as soon as that is known.
    return PictureDecode(source).failed();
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
    std::shared_ptr<State> source;
    {
        std::lock_guard lock(state->mutex);
        if (error)
            *error = state->error;
        if (!state->error.isEmpty() || !state->turned || !state->source)
            return !state->error.isEmpty();
        source = state->source;
    }
    return PictureDecode(source).failed(error);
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
    if (const std::shared_ptr<State> source = sourceOf(state))
        return PictureDecode(source).stamp();
    std::lock_guard lock(state->readMutex);
    return state->read ? state->stamp : FileStamp();
}

bool PictureDecode::contentRead() const
{
    if (!state)
        return false;
    if (const std::shared_ptr<State> source = sourceOf(state))
        return PictureDecode(source).contentRead();
    std::lock_guard lock(state->readMutex);
    return state->read;
}

void PictureDecode::decodeReduced(bool stoppable) const
{
    {
        std::lock_guard lock(state->mutex);
        // A turned decode's reduced picture is there as soon as its source's is.
        if (state->reducedStage != State::Stage::Waiting || state->cancelled || state->turned)
            return;
        state->reducedStage = State::Stage::Running;
    }
    QString error;
    ImageFile::ReadOptions options;
    options.scaledSize = state->reducedSize;
    QImage image = state->decodeContent(options, stoppable, &error);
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
        state->wholeOver(QImage(), error);
        std::lock_guard readLock(state->readMutex);
        state->bytes = QByteArray();
    }
}

void PictureDecode::decodeWhole(bool stoppable) const
{
    if (state->turned) {
        turnWhole(stoppable);
        return;
    }
    {
        std::lock_guard lock(state->mutex);
        if (state->wholeStage != State::Stage::Waiting || (stoppable && state->cancelled))
            return;
        state->wholeStage = State::Stage::Running;
    }
    QString error;
    QImage image = state->decodeContent(ImageFile::ReadOptions(), stoppable, &error);
    if (stoppable && state->cancelled) {
        state->wholeStopped();
        return;
    }
    image = forPixmap(std::move(image));
    {
        // Both pictures are made: the content is not needed any more.
        std::lock_guard lock(state->readMutex);
        state->bytes = QByteArray();
    }
    std::lock_guard lock(state->mutex);
    state->wholeOver(image, error);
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

void PictureDecode::turnWhole(bool stoppable) const
{
    std::shared_ptr<State> source;
    {
        std::lock_guard lock(state->mutex);
        if (state->wholeStage != State::Stage::Waiting || (stoppable && state->cancelled))
            return;
        source = state->source;
        state->wholeStage = State::Stage::Running;
    }
    const PictureDecode from(source);
    if (stoppable && !from.isFinished()) {
        state->wholeStopped();
        return;
    }
    QString error;
    QImage image = from.picture(&error);
    if (!image.isNull())
        image = state->turn.apply(image);
    const FileStamp stamp = from.stamp();
    {
        std::lock_guard readLock(state->readMutex);
        state->read = true;
        state->stamp = stamp;
    }
    std::lock_guard lock(state->mutex);
    if (state->reduced.isNull() && !image.isNull() && from.hasReduced())
        state->reduced = state->turn.apply(from.reduced());
    // The whole upright picture may go now, unless someone else holds it.
    state->source.reset();
    state->wholeOver(image, error);
}
