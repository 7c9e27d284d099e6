// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QMetaType>
#include <QSize>
#include <QString>

#include "filestamp.h"

#include <memory>

class PhotoTurn;

// One picture file decoded off the GUI thread (by PictureLoader): first reduced, for showing it
// at once, then whole. Copies share the one decode; every member may be called from any thread.
class PictureDecode
{
public:
    PictureDecode() = default;
    // A decode of `path`, whose upright size is `size`, that shows a reduced picture first:
    // decoded at `reducedSize`, then fitted into `shownSize` (empty: no reduced picture, the
    // whole one is shown).
    PictureDecode(const QString &path, const QSize &size, const QSize &reducedSize,
                  const QSize &shownSize = QSize());
    // The same for `content` that came without a file (pasted or dropped), which `name` stands
    // for where a path would, its suffix a hint to the format as a file name's is. The content is
    // held until both pictures are made from it: nothing is read again from anywhere.
    PictureDecode(const QByteArray &content, const QString &name, const QSize &size,
                  const QSize &reducedSize, const QSize &shownSize);

    bool isNull() const { return !state; }
    bool isSameAs(const PictureDecode &other) const { return state == other.state; }
    QString path() const;
    // The upright size from the file's header.
    QSize size() const;
    QSize reducedSize() const;
    QSize shownSize() const;

    // The reduced picture once it is there; null before, after a failure, and when there is none.
    QImage reduced() const;
    bool hasReduced() const;
    // The reduced stage is over, with or without a picture.
    bool reducedDone() const;
    // The whole picture has been decoded, or its decode has failed.
    bool isFinished() const;
    // A thread is decoding the whole picture now.
    bool isDecodingWhole() const;
    // The decode failed; `error` says why.
    bool failed(QString *error = nullptr) const;
    // The whole picture. Waits for a decode under way; one that no thread has begun is decoded
    // on the calling thread. Null, with `error` filled, when the file could not be decoded.
    QImage picture(QString *error = nullptr) const;
    // The file's content has been read (both pictures come from that one read), and what the
    // file was then; an invalid stamp before.
    bool contentRead() const;
    FileStamp stamp() const;

    // For the loader, on the calling thread: the reduced picture unless the decode has been
    // cancelled, and the whole one unless another thread has begun it. A `stoppable` decode
    // stops within milliseconds of being cancelled. A whole decode stopped so is left undone,
    // and picture() decodes it after all if someone asks for it.
    void decodeReduced(bool stoppable = false) const;
    void decodeWhole(bool stoppable = false) const;
    // Nobody wants the picture any more: decodes not yet begun are not begun.
    void cancel() const;
    bool isCancelled() const;

    // This picture turned by `turn`: a decode of its own, of the same file, whose pictures are
    // this one's turned. Its reduced picture is turned when it is first asked for; its whole
    // picture by decodeWhole() or picture(), once this one's is there. A stoppable decodeWhole()
    // does nothing until then, so that the decode of the file stays with the loader. Turning a
    // turned decode whose whole picture is not there yet turns the one it came from anew.
    PictureDecode turned(const PhotoTurn &turn) const;

private:
    struct State;
    explicit PictureDecode(std::shared_ptr<State> shared);
    // The decode a turned decode turns, while its whole picture is still to be made.
    static std::shared_ptr<State> sourceOf(const std::shared_ptr<State> &state);
    void turnWhole(bool stoppable) const;
    std::shared_ptr<State> state;
};

Q_DECLARE_METATYPE(PictureDecode)
