// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>

class ImageWidget;
class QAction;
class QMenu;
class QMimeData;
class QTemporaryDir;
class QWidget;

// What can be done with the previews beside looking at them: save one, save every avatar size
// at once, copy one, drag one out, and the menu that offers all of it, by pointer or keyboard.
// Every way out takes its picture from savedPicture(), so that what is copied or dragged is
// what a save writes.
class AvatarActions : public QObject
{
    Q_OBJECT

public:
    // `window` parents the dialogs and menus and carries the shortcuts; `photo` names the photo
    // on show, which the suggested file names and folders start from.
    AvatarActions(QWidget *window, ImageWidget *main, ImageWidget *free,
                  const QList<ImageWidget *> &avatars, std::function<QString()> photo);
    ~AvatarActions() override;

    // Asks for a name and writes what `preview` shows.
    void save(ImageWidget *preview);
    // Asks once for a name and writes every avatar size beside it.
    void saveAllSizes();
    // Puts what saving `preview` would write on the clipboard.
    void copyPreview(ImageWidget *preview);
    // What a drag from `preview` carries: the picture, and a PNG file of it in a private folder.
    QMimeData *dragData(ImageWidget *preview);
    void startDrag(ImageWidget *preview);
    // The menu a right click on `preview` opens; the caller owns it.
    QMenu *previewMenu(ImageWidget *preview);
    void setRoundPreviews(bool on);
    // What turns and mirrors the photo, offered in each preview's menu under "Photo".
    void setPhotoActions(const QList<QAction *> &photoActions);
    bool roundPreviews() const;

signals:
    // What an action came to, for the user: "Saved me-128.png".
    void sigReport(const QString &message);

protected:
    // Enter saves the preview that has the focus; the Menu key and Shift+F10 open its menu.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMenu(ImageWidget *preview, const QPoint &pos);
    ImageWidget *focusedPreview() const;
    // What Save All Sizes writes at `side` pixels: the avatar preview of that size as shown,
    // or the same cut fitted the same way into a square of that side.
    QPixmap sizedPicture(int side) const;
    QList<ImageWidget *> previews() const;
    QString askSaveName(const QString &caption, const QString &stem, bool confirmOverwrite);
    QString avatarStem(ImageWidget *preview) const;
    QPixmap savedPicture(ImageWidget *preview) const;
    // The selection at the photo's own pixels, in sRGB.
    void saveFullResolution();
    // Writes one chosen file and tells how that went.
    void writeOne(const QImage &picture, const QString &fileName);
    ImageWidget *previewUnderPointer() const;

    QWidget *window = nullptr;
    ImageWidget *imgMain = nullptr;
    ImageWidget *imgFree = nullptr;
    QList<ImageWidget *> avatars;
    std::function<QString()> photo;
    QAction *actSaveAll = nullptr;
    QAction *actCopy = nullptr;
    QAction *actRoundPreviews = nullptr;
    QList<QAction *> actsPhoto;
    // Holds the files that drags carry; made at the first drag, removed with the actions.
    std::unique_ptr<QTemporaryDir> dragFolder;
};
