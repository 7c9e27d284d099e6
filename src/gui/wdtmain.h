// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "imagefolder.h"

class ImageWidget;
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
    void closeEvent(QCloseEvent *event) override;

private:
    int currentPosition() const;
    QString sizeText(const QSize &size) const;
    void setUpShortcuts();
    void setUpAccessibility();
    // The two choices of the settings dialog, applied to the canvases and remembered.
    void applyChoices(bool smooth, bool hint);
    void restoreSettings();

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
};
