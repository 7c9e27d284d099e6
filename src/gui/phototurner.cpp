// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "phototurner.h"

#include "leftpools.h"

PhotoTurner::PhotoTurner(QObject *parent)
    : QObject(parent)
    , link(std::make_shared<ReceiverLink<PhotoTurner>>(this))
    , pool(std::make_unique<QThreadPool>())
{
    // Turns follow each other: the last one is the one that counts, and the earlier ones are
    // done by then or never begun.
    pool->setMaxThreadCount(1);
}

PhotoTurner::~PhotoTurner()
{
    link->cut();
    LeftPools::instance().adopt(std::move(pool));
}

void PhotoTurner::shown(const QImage &picture)
{
    current = Photo();
    current.upright = picture;
    arrived();
}

void PhotoTurner::shown(const PictureDecode &decode)
{
    // Steps faster than the decodes pass photos that never came to the canvases.
    if (currentArrived)
        before = current;
    current = Photo();
    current.file = decode;
    current.turned = decode;
    currentArrived = false;
}

void PhotoTurner::arrived()
{
    before = Photo();
    currentArrived = true;
}

void PhotoTurner::backToBefore()
{
    current = before;
    arrived();
}

void PhotoTurner::wholeDecoded()
{
    finishSoon();
}

bool PhotoTurner::turnBy(const PhotoTurn &step)
{
    if (current.upright.isNull() && current.file.isNull())
        return false;
    current.turn = current.turn.then(step);
    if (!current.file.isNull()) {
        current.turned = current.turned.turned(step);
        finishSoon();
    }
    return true;
}

QImage PhotoTurner::picture() const
{
    return current.turn.apply(current.upright);
}

PictureDecode PhotoTurner::decode() const
{
    return current.turned;
}

QSize PhotoTurner::size() const
{
    return current.turn.size(current.file.isNull() ? current.upright.size() : current.file.size());
}

void PhotoTurner::finishSoon()
{
    const PictureDecode decode = current.turned;
    if (decode.isNull() || decode.isSameAs(current.file) || decode.isFinished())
        return;
    // Only the latest turn is wanted; one still waiting for the thread is dropped.
    pool->clear();
    pool->start([link = link, decode] {
        // Does nothing until the file's whole picture is there; wholeDecoded() comes back then.
        decode.decodeWhole(true);
        if (decode.isFinished())
            link->deliver([decode](PhotoTurner *turner) { emit turner->sigTurned(decode); });
    });
}
