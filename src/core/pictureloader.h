// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "picturedecode.h"
#include "receiverlink.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <memory>

// Decodes the picture on show off the GUI thread: a reduced picture first, for showing at once,
// then the whole one; and the reduced picture of the next one ahead of a step. One reduced and
// one whole decode run at a time. A picture asked for cancels the reduced decode of the one
// before, which stops within milliseconds, and only the last one asked for is decoded then;
// the whole picture waits until the keys rest. So key repeat never decodes every picture on
// the way, and the one the keys stop on is shown about one reduced decode after the last step.
// Lives on the GUI thread; its signals come there.
class PictureLoader : public QObject
{
    Q_OBJECT

public:
    explicit PictureLoader(QObject *parent = nullptr);
    // Stops the decodes under way without waiting for them to end; none of their results is
    // delivered.
    ~PictureLoader() override;

    // Starts decoding `path`, whose upright size is `size` and whose content is in `format`, and
    // returns the decode at once. The reduced picture is at least `need` (empty: none is made),
    // at the cheapest scale the file's reader offers. A decode asked for earlier and not yet
    // shown is dropped.
    PictureDecode load(const QString &path, const QSize &size, const QByteArray &format,
                       const QSize &need);
    // The same for `content` that came without a file, which `name` stands for (see
    // PictureDecode). Nothing is decoded ahead of it, and what was is dropped.
    PictureDecode load(const QByteArray &content, const QString &name, const QSize &size,
                       const QByteArray &format, const QSize &need);
    // Drops the decode on show: its whole picture is not wanted any more.
    void cancel();
    // Decodes the reduced picture of `path`, fitted into `canvas`, ahead of a load() of it, when
    // nothing else is to do.
    void decodeAhead(const QString &path, const QSize &canvas);

    // A decode is running, or waiting for the keys to rest or for a paint: for the picture on
    // show or ahead.
    bool isBusy() const;

    // The size the reduced picture of a `size` picture in `format` is decoded at to give at
    // least `need`: a scale the reader decodes at directly where it has one (1/2, 1/4 or 1/8 for
    // JPEG), `need` itself otherwise; empty when no reduced picture would be smaller.
    static QSize reducedSize(const QByteArray &format, const QSize &size, const QSize &need);

    // Why the whole picture of a photo of `size` would be refused, though its reduced picture
    // could be shown; empty when it would not be. Such a photo is refused before it is shown.
    static QString refusal(const QSize &size);

signals:
    // The reduced stage of the decode on show is over (see PictureDecode::failed()).
    void sigReduced(const PictureDecode &decode);
    // The whole picture on show has been decoded, or its decode has failed.
    void sigDecoded(const PictureDecode &decode);

private:
    // `current` has been asked for: its reduced stage is reported at once when it is over
    // already, and the lanes are set going.
    PictureDecode started();
    void pump();
    void reducedOver(const PictureDecode &decode);
    void deliverReduced(const PictureDecode &decode);
    void wholeOver(PictureDecode decode);
    // The picture decoded ahead is the one asked for, as its file still is.
    bool aheadFits(const QString &path, const QSize &size, const QSize &reduced,
                   const QSize &shown) const;

    // What the decoding threads reach the loader through, for as long as it lives.
    std::shared_ptr<ReceiverLink<PictureLoader>> link;
    std::unique_ptr<QThreadPool> pool;
    PictureDecode current;
    // Since the last load(): the whole decode waits for the keys to rest.
    QElapsedTimer sinceLoad;
    QTimer restTimer;
    // Running while the canvases paint a reduced picture just arrived.
    QTimer showTimer;
    // The reduced picture of the next one.
    PictureDecode ahead;
    // The decodes running on the two lanes, shown or stale.
    PictureDecode reducing;
    // Reduced decodes running, the cancelled ones winding down included.
    int reducedRuns = 0;
    PictureDecode decoding;
};
