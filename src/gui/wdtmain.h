// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QTimer;

#include "avataractions.h"
#include "imagefolder.h"
#include "pastedpicture.h"
#include "picturedecode.h"

class FeedbackBar;
class ImageWidget;
class PictureLoader;
class PhotoTurn;
class PhotoTurner;
class QLabel;
class QMenu;
class QMimeData;
class QUrl;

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
    // Shows the picture on the clipboard, or a picture dropped as data, as a photo without a
    // folder: the steps through a folder rest until a file is opened again.
    void pasteClipboard();
    void openPasted(const PastedPicture &pasted);

    // The sample photo shown at start-up, chosen by the seconds of the start time.
    static QString samplePath(int second);
    QString currentFileName() const { return currentFile; }
    // The photo on the canvases, which saves, drags and the open dialog are named after.
    QString shownFileName() const { return shownFile; }
    QStringList imageFiles() const { return fileList; }
    const ImageFolder &imageFolder() const { return folder; }
    // Pictures up to this many pixels are decoded on the spot; larger ones in the background,
    // reduced first.
    static constexpr qint64 onTheSpotPixels = 3'000'000;

    // What can be done with the previews; these forward to it.
    AvatarActions *avatarActions() const { return actions; }
    void saveAllSizes() { actions->saveAllSizes(); }
    void copyPreview(ImageWidget *preview) { actions->copyPreview(preview); }
    QMimeData *dragData(ImageWidget *preview) { return actions->dragData(preview); }
    QMenu *previewMenu(ImageWidget *preview) { return actions->previewMenu(preview); }
    void setRoundPreviews(bool on) { actions->setRoundPreviews(on); }
    bool roundPreviews() const { return actions->roundPreviews(); }
    // How the photo on show is turned; a newly opened photo starts upright.
    const PhotoTurner *photoTurner() const { return turner; }

signals:
    void sigKeyShift(bool down);
    void sigKeyControl(bool down);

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
    // Notes the photo on show, to go back to should the next one be refused.
    void keepShown();
    // Hands the canvases a picture decoded on the spot, or one being decoded in the background.
    void showPicture(const QImage &picture);
    void showDecoding(const PictureDecode &decode);
    // Every canvas takes `picture`, a pixmap or a decode, as a newly opened photo.
    template<typename Picture> void handToCanvases(const Picture &picture);
    void showLoaded(const QString &path, const QSize &size);
    QString sizeText(const QSize &size) const;
    void setUpShortcuts();
    void setUpAccessibility();
    // The two choices of the settings dialog, applied to the canvases and remembered.
    void applyChoices(bool smooth, bool hint);
    void restoreSettings();
    // Ctrl+A and Ctrl+arrows, which set the selection from the keyboard.
    void setUpSelectionKeys();
    // Tab reaches the main canvas, the previews and the buttons, in this order.
    void setUpFocus();
    // What the open dialog and a drop go through: a file that cannot be opened is reported.
    void openChosen(const QString &path);
    void reportNotOpened(const QString &path, const QString &reason);
    void openWebPage(const QUrl &url);
    // The photo on show, once a decode under way has come to the canvases or failed: what a
    // save is named after must be the photo whose picture it writes.
    QString photoFile();
    void leaveControl();
    // Ctrl+R, Ctrl+Shift+R and Ctrl+M, which turn and mirror the photo on show.
    void setUpTurnKeys();
    void turnPhoto(const PhotoTurn &step);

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
    // Running while steps come in quick succession: they keep the list the first of them took.
    QTimer *stepRest = nullptr;
    // The photo being opened is a step through the folder.
    bool stepping = false;
    QString currentFile;
    // Set only when a photo is really shown; currentFile also names one that failed to load.
    QString shownFile;
    ImageFolder folder;
    // Ctrl is held: a Shift pressed now belongs to Ctrl+Shift+arrows. Tracked from the keys,
    // since a Shift pressed first does not carry the Ctrl pressed after it.
    bool controlDown = false;
    AvatarActions *actions = nullptr;
    FeedbackBar *lblFeedback = nullptr;
    // The picture being opened was chosen by the user, who is told if it cannot be shown.
    bool openingChosen = false;
    bool decodingChosen = false;
    PictureLoader *loader = nullptr;
    // The picture being decoded for the canvases, and which way the steps go.
    PictureDecode decoding;
    int travel = 1;
    // The title and size label of the picture on the canvases, for when a decode fails.
    QString shownTitle;
    QString shownLabel;
    PhotoTurner *turner = nullptr;
};
