// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "imagefolder.h"
#include "picturedecode.h"

#include <memory>

class ImageWidget;
class QAction;
class PictureLoader;
class QLabel;
class QMenu;
class QMimeData;
class QTemporaryDir;

// The tool's one window: the main canvas, the five previews with the size label and the four
// icon buttons. It opens pictures, steps through their folder and saves the previews.
class WdtMain : public QWidget
{
    Q_OBJECT

public:
    explicit WdtMain(QWidget *parent = nullptr);
    ~WdtMain() override;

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

    // Asks once for a name and writes every avatar size beside it.
    void saveAllSizes();
    // Puts what saving `preview` would write on the clipboard.
    void copyPreview(ImageWidget *preview);
    // What a drag from `preview` carries: the picture, and a PNG file of it in a private folder.
    QMimeData *dragData(ImageWidget *preview);
    // The menu a right click on `preview` opens; the caller owns it.
    QMenu *previewMenu(ImageWidget *preview);
    void setRoundPreviews(bool on);
    bool roundPreviews() const;

signals:
    void sigKeyShift(bool down);
    void sigKeyControl(bool down);

public slots:
    void sltImgClickOpen(ImageWidget *canvas);
    void sltImgClickSave(ImageWidget *canvas);
    void sltImgCutChange(ImageWidget *canvas);
    void sltImgButtonClick(ImageWidget *button);
    void sltImgDragStart(ImageWidget *preview);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void sltPictureArrived(const PictureDecode &decode);

private:
    int currentPosition() const;
    // The four avatar previews; with the free preview; with the main canvas too; the buttons.
    QList<ImageWidget *> avatarPreviews() const;
    QList<ImageWidget *> previews() const;
    QList<ImageWidget *> canvases() const;
    QList<ImageWidget *> buttons() const;
    QString neighbour(int direction) const;
    // The size the main canvas shows a `size` picture at, in device pixels.
    QSize shownSize(const QSize &size) const;
    void showLoaded(const QString &path, const QSize &size);
    QString sizeText(const QSize &size) const;
    void setUpShortcuts();
    void setUpAccessibility();
    // The two choices of the settings dialog, applied to the canvases and remembered.
    void applyChoices(bool smooth, bool hint);
    void restoreSettings();
    void setUpAvatarActions();
    QString askSaveName(const QString &caption, const QString &stem, bool confirmOverwrite);
    QString avatarStem(ImageWidget *preview) const;
    QPixmap savedPicture(ImageWidget *preview) const;
    // The selection at the photo's own pixels, in sRGB.
    void saveFullResolution();
    ImageWidget *previewUnderPointer() const;
    void rememberSaveFolder(const QString &fileName);
    void leaveControl();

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
    // Ctrl is held: a Shift pressed now belongs to Ctrl+Shift+arrows. Tracked from the keys,
    // since a Shift pressed first does not carry the Ctrl pressed after it.
    bool controlDown = false;
    QAction *actSaveAll = nullptr;
    QAction *actCopy = nullptr;
    QAction *actRoundPreviews = nullptr;
    // Holds the files that drags carry; made at the first drag, removed with the window.
    std::unique_ptr<QTemporaryDir> dragFolder;
    PictureLoader *loader = nullptr;
    // The picture being decoded for the canvases, and which way the steps go.
    PictureDecode decoding;
    int travel = 1;
    // The title and size label of the picture on the canvases, for when a decode fails.
    QString shownTitle;
    QString shownLabel;
};
