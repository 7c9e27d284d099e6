// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "imagefolder.h"
#include "picturedecode.h"

class ImageWidget;
class PictureLoader;
class QLabel;

// The tool's one window: the main canvas, the five previews with the size label and the four
// icon buttons. It opens pictures, steps through their folder and saves the previews.
class WdtMain : public QWidget
{
    Q_OBJECT

public:
    explicit WdtMain(QWidget *parent = nullptr);

    void openImage(const QString &path);
    void nextImage();
    void previousImage();

    // The sample photo shown at start-up, chosen by the seconds of the start time.
    static QString samplePath(int second);
    QString currentFileName() const { return currentFile; }
    QStringList imageFiles() const { return fileList; }
    const ImageFolder &imageFolder() const { return folder; }
    // Pictures up to this many pixels are decoded on the spot; larger ones in the background,
    // reduced first.
    static constexpr qint64 onTheSpotPixels = 3'000'000;

signals:
    void sigKeyShift(bool down);

public slots:
    void sltImgClickOpen(ImageWidget *canvas);
    void sltImgClickSave(ImageWidget *canvas);
    void sltImgCutChange(ImageWidget *canvas);
    void sltImgButtonClick(ImageWidget *button);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void sltPictureArrived(const PictureDecode &decode);

private:
    int currentPosition() const;
    QString neighbour(int direction) const;
    // The size the main canvas shows a `size` picture at, in device pixels.
    QSize shownSize(const QSize &size) const;
    void showLoaded(const QString &path, const QSize &size);
    QString sizeText(const QSize &size) const;

    ImageWidget *imgWebsite = nullptr;
    ImageWidget *imgDonate = nullptr;
    ImageWidget *imgSettings = nullptr;
    ImageWidget *imgHelp = nullptr;
    ImageWidget *imgMain = nullptr;
    ImageWidget *img128 = nullptr;
    ImageWidget *img73 = nullptr;
    ImageWidget *img48 = nullptr;
    ImageWidget *img56 = nullptr;
    ImageWidget *imgFree = nullptr;
    QLabel *lblSize = nullptr;
    QString sizeFormat;
    QString titleText;
    QStringList fileList;
    QString currentFile;
    ImageFolder folder;
    PictureLoader *loader = nullptr;
    // The picture being decoded for the canvases, and which way the steps go.
    PictureDecode decoding;
    int travel = 1;
    // The title and size label of the picture on the canvases, for when a decode fails.
    QString shownTitle;
    QString shownLabel;
};
