// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phototurn.h"
#include "picturedecode.h"
#include "receiverlink.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QThreadPool>

#include <memory>

// The photo on show as the user has turned and mirrored it. The file and its decode stay
// upright; the canvases get the turned picture the way they get a newly opened one: a picture
// decoded on the spot is turned on the spot, a large one is handed over as a decode whose whole
// picture is turned off the GUI thread once the file's has been decoded.
class PhotoTurner : public QObject
{
    Q_OBJECT

public:
    explicit PhotoTurner(QObject *parent = nullptr);
    // A turn under way is not waited for: it winds down on its own and reports to nobody.
    ~PhotoTurner() override;

    // A photo comes to the canvases upright: decoded on the spot, or being decoded.
    void shown(const QImage &picture);
    void shown(const PictureDecode &decode);
    // The photo being decoded has come to the canvases.
    void arrived();
    // The photo being decoded could not be shown: the one the canvases show is back, turned as
    // it was.
    void backToBefore();
    // The file's whole picture is there, so a turned one can be made.
    void wholeDecoded();

    // Turns the photo on show by `step`; false when there is none. The canvases are then to
    // show picture() or, when it is not null, decode().
    bool turnBy(const PhotoTurn &step);
    PhotoTurn turn() const { return current.turn; }
    QImage picture() const;
    PictureDecode decode() const;
    // The size of the turned picture.
    QSize size() const;

signals:
    // The whole picture of `decode`, a turned decode, has been made (or could not be).
    void sigTurned(const PictureDecode &decode);

private:
    void finishSoon();

    struct Photo
    {
        // The upright picture decoded on the spot; or the decode of the file, and the turned
        // decode made from it (the same decode while the photo is upright).
        QImage upright;
        PictureDecode file;
        PictureDecode turned;
        PhotoTurn turn;
    };
    Photo current;
    // The photo on the canvases while `current` is still being decoded.
    Photo before;
    bool currentArrived = false;
    std::shared_ptr<ReceiverLink<PhotoTurner>> link;
    std::unique_ptr<QThreadPool> pool;
};
