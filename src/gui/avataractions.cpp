// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "avataractions.h"

#include "avatarfiles.h"
#include "avatarsizes.h"
#include "colourconvert.h"
#include "imagefile.h"
#include "imagewidget.h"
#include "nativename.h"
#include "picturepart.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QDrag>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

namespace {
// Read once in the constructor to restore the round look; written each time the Round Previews
// action changes state.
const QString roundPreviewsKey = QStringLiteral("previews/round");
// Holds the folder of the last successful write; askSaveName offers it before the photo's own
// folder.
const QString lastSaveFolderKey = QStringLiteral("folders/lastSave");

// The suffix a typed name gets from the chosen filter, as desktop save dialogs add it.
QString filterSuffix(const QString &filter)
{
    // Captures the letters and digits after "*." inside parentheses: "PNG Portable Network
    // Graphics(*.png)" gives "png", while "All Files(*.*)" matches nothing, because "*" is not a
    // letter or digit, and so falls back to "png".
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)\\)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("png");
}

// Called only after at least one file was written, so a failed save leaves the next dialog
// starting where the last good one did.
void rememberSaveFolder(const QString &fileName)
{
    QSettings().setValue(lastSaveFolderKey, QFileInfo(fileName).absolutePath());
}
} // namespace

// `photo` is asked each time a name is suggested, so stems follow whichever photo is loaded. The
// actions are added to the window so that their shortcuts work anywhere in it, not just on a
// preview.
AvatarActions::AvatarActions(QWidget *window, ImageWidget *main, ImageWidget *free,
                             const QList<ImageWidget *> &avatars, std::function<QString()> photo)
    : QObject(window)
    , window(window)
    , imgMain(main)
    , imgFree(free)
    , avatars(avatars)
    , photo(std::move(photo))
{
    actSaveAll = new QAction(tr("Save All Sizes…"), this);
    actSaveAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(actSaveAll, &QAction::triggered, this, &AvatarActions::saveAllSizes);
    window->addAction(actSaveAll);

    actCopy = new QAction(tr("Copy"), this);
    actCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(actCopy, &QAction::triggered, this, [this]() {
        // The preview that has the keyboard focus, else the one under the pointer.
        ImageWidget *preview = focusedPreview();
        if (!preview)
            preview = previewUnderPointer();
        // With neither a focused preview nor one under the pointer, the last avatar preview is
        // copied, so `avatars` must not be empty.
        copyPreview(preview ? preview : this->avatars.constLast());
    });
    window->addAction(actCopy);

    actRoundPreviews = new QAction(tr("Round Previews"), this);
    actRoundPreviews->setCheckable(true);
    // Only the avatar previews are made round; the free preview keeps its shape.
    connect(actRoundPreviews, &QAction::toggled, this, [this](bool on) {
        for (ImageWidget *preview : std::as_const(this->avatars)) {
            preview->setRound(on);
            preview->update();
        }
        QSettings().setValue(roundPreviewsKey, on);
    });

    // The free preview gets the same drag, menu and keyboard handling as the avatars.
    for (ImageWidget *preview : previews()) {
        preview->setDraggable(true);
        connect(preview, &ImageWidget::sigDragStart, this, &AvatarActions::startDrag);
        preview->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(preview, &QWidget::customContextMenuRequested, this,
                [this, preview](const QPoint &pos) { showMenu(preview, pos); });
        // Lets eventFilter catch Enter, the Menu key and Shift+F10 on each preview before the
        // preview itself does.
        preview->installEventFilter(this);
    }

    // Comes after the toggled connection, so a stored true both checks the action and rounds the
    // previews.
    setRoundPreviews(QSettings().value(roundPreviewsKey, false).toBool());
}

// The drag folder is removed here, with the files that drags carried.
AvatarActions::~AvatarActions() = default;

// The free preview is appended last, so focus and pointer lookups try the avatar previews first.
QList<ImageWidget *> AvatarActions::previews() const
{
    return QList<ImageWidget *>(avatars) << imgFree;
}

void AvatarActions::showMenu(ImageWidget *preview, const QPoint &pos)
{
    // exec blocks until the menu closes; the menu is then deleted here, taking its per-preview
    // entries with it.
    const std::unique_ptr<QMenu> menu(previewMenu(preview));
    menu->exec(preview->mapToGlobal(pos));
}

// Returning true swallows the event so the preview never sees it; every other event passes through
// unchanged.
bool AvatarActions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ContextMenu && event->type() != QEvent::KeyPress)
        return false;
    // Not a preview any more while it is being destroyed.
    auto *preview = qobject_cast<ImageWidget *>(watched);
    if (!preview)
        return false;
    const QPoint centre = preview->rect().center();
    if (event->type() == QEvent::ContextMenu) {
        // Asked for from the keyboard (the X and Wayland platforms turn the Menu key into this):
        // at the preview, not wherever the pointer rests.
        if (static_cast<QContextMenuEvent *>(event)->reason() != QContextMenuEvent::Keyboard)
            return false;
        showMenu(preview, centre);
        return true;
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    // Dropping the keypad flag makes the keypad's Enter count as a plain Enter.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && modifiers == Qt::NoModifier) {
        save(preview);
        return true;
    }
    // Menu key or Shift+F10 opens the menu at the preview's centre, as a keyboard user expects.
    if ((key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        showMenu(preview, centre);
        return true;
    }
    return false;
}

// The first preview in previews() order that has focus, or null when none does.
ImageWidget *AvatarActions::focusedPreview() const
{
    const QList<ImageWidget *> all = previews();
    for (ImageWidget *preview : all) {
        if (preview->hasFocus())
            return preview;
    }
    return nullptr;
}

QMenu *AvatarActions::previewMenu(ImageWidget *preview)
{
    // Built afresh for each request, so that Save As and Copy are bound to this preview.
    auto *menu = new QMenu(window);
    QAction *saveAs = menu->addAction(tr("Save As…"));
    connect(saveAs, &QAction::triggered, this, [this, preview]() { save(preview); });
    // The shared Save All action also appears here; it works on every size, whichever preview was
    // clicked.
    menu->addAction(actSaveAll);
    QAction *copy = menu->addAction(tr("Copy"));
    // Shown beside the entry; while the menu is open Ctrl+C copies this preview.
    copy->setShortcut(actCopy->shortcut());
    connect(copy, &QAction::triggered, this, [this, preview]() { copyPreview(preview); });
    // Only the free preview, whose pixmap is the cut at the photo's own resolution, offers the
    // unscaled save.
    if (preview == imgFree) {
        QAction *full = menu->addAction(tr("Save at Full Resolution…"));
        connect(full, &QAction::triggered, this, &AvatarActions::saveFullResolution);
    }
    menu->addSeparator();
    menu->addAction(actRoundPreviews);
    // The Photo submenu appears only once setPhotoActions has supplied actions.
    if (!actsPhoto.isEmpty()) {
        QMenu *photo = menu->addMenu(tr("Photo"));
        photo->addActions(actsPhoto);
    }
    return menu;
}

// Takes effect for menus built from now on; an open menu keeps the actions it was built with.
void AvatarActions::setPhotoActions(const QList<QAction *> &photoActions)
{
    actsPhoto = photoActions;
}

void AvatarActions::setRoundPreviews(bool on)
{
    actRoundPreviews->setChecked(on);
}

bool AvatarActions::roundPreviews() const
{
    return actRoundPreviews->isChecked();
}

// Hidden previews are skipped, so a preview off screen is never chosen even if its rectangle
// contains the point.
ImageWidget *AvatarActions::previewUnderPointer() const
{
    const QPoint pointer = QCursor::pos();
    for (ImageWidget *preview : previews()) {
        if (preview->isVisible() && preview->rect().contains(preview->mapFromGlobal(pointer)))
            return preview;
    }
    return nullptr;
}

// The free preview is recognised by its window title and named after the selection's size, for
// example "200x150"; an avatar is named after its side, for example "64".
QString AvatarActions::avatarStem(ImageWidget *preview) const
{
    if (preview->windowTitle() == QLatin1String("free")) {
        const QSize size = imgMain->selectionSize();
        return AvatarFiles::stem(photo(),
                                 QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    }
    // An avatar preview is fixed at its size, its minimum.
    return AvatarFiles::stem(photo(), QString::number(preview->minimumWidth()));
}

QPixmap AvatarActions::savedPicture(ImageWidget *preview) const
{
    // The free preview is written at the selection's size on screen, the avatars as displayed.
    // Saving, copying and dragging all take the picture from here, from the whole photo.
    imgMain->cutWhole();
    // The free preview's pixmap is scaled smoothly to the selection's size in the main picture.
    if (preview->windowTitle() == QLatin1String("free"))
        return PicturePart(preview->pixmap())
                .scaled(imgMain->selectionSize(), Qt::SmoothTransformation);
    return preview->scaledPixmap();
}

// Writes the free preview's pixmap as it is, converted to plain sRGB, and names it after that
// picture's own width and height.
void AvatarActions::saveFullResolution()
{
    imgMain->cutWhole();
    const QImage cut = ColourConvert::plainSrgb(imgFree->pixmap().toImage());
    const QString fileName = askSaveName(
            tr("save an image file"),
            AvatarFiles::stem(photo(), QStringLiteral("%1x%2").arg(cut.width()).arg(cut.height())),
            true);
    if (fileName.isEmpty())
        return;
    writeOne(cut, fileName);
}

// Returns the chosen path, or an empty string when the dialog is cancelled.
QString AvatarActions::askSaveName(const QString &caption, const QString &stem,
                                   bool confirmOverwrite)
{
    const QString start = AvatarFiles::firstFolder(
            {QSettings().value(lastSaveFolderKey).toString(), AvatarFiles::photoFolder(photo())});
    // The first filter is selected by default, so a new dialog suggests a ".png" name.
    QFileDialog dialog(window, caption, start,
                       tr("PNG Portable Network Graphics(*.png);;BMP Windows Bitmap(*.bmp);;"
                          "JPG Joint Photographic Experts Group(*.jpg);;"
                          "JPEG Joint Photographic Experts Group(*.jpeg);;"
                          "PPM Portable Pixmap(*.ppm);;TIFF Tagged Image File Format(*.tiff);;"
                          "XBM X11 Bitmap(*.xbm);;XPM X11 Pixmap(*.xpm);;All Files(*.*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A set is written beside the chosen name, never to it; its own question lists the files
    // really in the way.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    // The dialog itself adds the suffix to a bare name, so that it asks before replacing the
    // file that will really be written.
    const QString suffix = filterSuffix(dialog.selectedNameFilter());
    dialog.setDefaultSuffix(suffix);
    // For example, stem "photo-64" with the PNG filter suggests "photo-64.png".
    dialog.selectFile(stem + u'.' + suffix);
    // The queued call has the dialog as its context object, so it is dropped if the dialog is gone
    // before it runs.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, stem](const QString &filter) {
        const QString next = filterSuffix(filter);
        dialog.setDefaultSuffix(next);
        // The suggested name takes the new suffix until the user types a name of their own.
        // Queued, because Qt's own dialog then puts the filter's pattern there itself ("*" for
        // All Files), and it leaves its name field alone in selectFile() while that has focus.
        QMetaObject::invokeMethod(
                &dialog,
                [&dialog, stem, next]() {
                    // Qt's own dialog has a name field with this object name; a native dialog has
                    // none, so the selected file is read instead.
                    auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    const QString name = field ? field->text() : dialog.selectedFiles().value(0);
                    // A name the user typed is left alone: "photo-64.bmp" becomes "photo-64.jpg"
                    // when JPG is chosen, but "mine.bmp" stays as it is.
                    if (QFileInfo(name).completeBaseName() != stem)
                        return;
                    if (field)
                        field->setText(stem + u'.' + next);
                    else
                        dialog.selectFile(stem + u'.' + next);
                },
                Qt::QueuedConnection);
    });
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // A bare typed name already carries the default suffix, added by the dialog itself.
    return dialog.selectedFiles().value(0);
}

void AvatarActions::save(ImageWidget *preview)
{
    // Asks with overwrite confirmation on, because this picture is written to exactly the chosen
    // name.
    const QString fileName = askSaveName(tr("save an image file"), avatarStem(preview), true);
    if (fileName.isEmpty())
        return;
    writeOne(savedPicture(preview).toImage(), fileName);
}

void AvatarActions::writeOne(const QImage &picture, const QString &fileName)
{
    QString error;
    // On success the folder is remembered and the file name reported; on failure the error is
    // logged and shown, and the folder is not remembered.
    if (ImageFile::write(picture, fileName, &error)) {
        rememberSaveFolder(fileName);
        emit sigReport(tr("Saved %1").arg(NativeName::shown(QFileInfo(fileName).fileName())));
    } else {
        qWarning("Cannot save %s: %s", qUtf8Printable(fileName), qUtf8Printable(error));
        QMessageBox::warning(window, tr("save an image file"),
                             tr("The avatar could not be saved to \"%1\":\n%2")
                                     .arg(QDir::toNativeSeparators(fileName), error));
    }
}

void AvatarActions::saveAllSizes()
{
    const QString caption = tr("save all avatar sizes");
    const QString chosen
            = askSaveName(caption, AvatarFiles::stem(photo(), QStringLiteral("avatar")), false);
    if (chosen.isEmpty())
        return;
    const QList<int> sizes = AvatarSizes::remembered();
    const QStringList names = AvatarFiles::setNames(chosen, sizes);
    QList<QImage> pictures;
    // Every picture is made before any question is asked, so the set shows the selection as it
    // stood when the name was chosen.
    for (int side : sizes)
        pictures << sizedPicture(side).toImage();

    const auto native = [](const QStringList &fileNames) {
        QStringList shown;
        for (const QString &name : fileNames)
            shown << QDir::toNativeSeparators(name);
        return shown;
    };
    const QStringList inTheWay = AvatarFiles::existing(names);
    if (!inTheWay.isEmpty()) {
        const QString question
                = tr("These files already exist:\n%1\n\nDo you want to replace them?")
                          .arg(native(inTheWay).join(u'\n'));
        // No is the default button, so pressing Enter keeps the existing files.
        if (QMessageBox::question(window, caption, question, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }

    const AvatarFiles::Outcome outcome = AvatarFiles::writeAll(pictures, names);
    // A partly written set still moves the start folder, since some files did land there.
    if (!outcome.written.isEmpty())
        rememberSaveFolder(chosen);
    if (outcome.notWritten.isEmpty()) {
        QStringList written;
        for (const QString &name : outcome.written)
            written << NativeName::shown(QFileInfo(name).fileName());
        emit sigReport(tr("Saved %1 avatar sizes: %2")
                               .arg(written.size())
                               .arg(written.join(QStringLiteral(", "))));
        return;
    }
    QStringList failures;
    // notWritten and reasons are read by the same index, so each failed name is paired with its
    // own reason.
    for (qsizetype i = 0; i < outcome.notWritten.size(); ++i) {
        qWarning("Cannot save %s: %s", qUtf8Printable(outcome.notWritten.at(i)),
                 qUtf8Printable(outcome.reasons.at(i)));
        failures << tr("%1: %2").arg(QDir::toNativeSeparators(outcome.notWritten.at(i)),
                                     outcome.reasons.at(i));
    }
    // One message when nothing was written, another that lists both what was written and what was
    // not.
    const QString text = outcome.written.isEmpty()
            ? tr("No avatar size could be saved.\n\nNot written:\n%1").arg(failures.join(u'\n'))
            : tr("Not every avatar size could be saved.\n\nWritten:\n%1\n\nNot written:\n%2")
                      .arg(native(outcome.written).join(u'\n'), failures.join(u'\n'));
    QMessageBox::warning(window, caption, text);
}

void AvatarActions::copyPreview(ImageWidget *preview)
{
    // A null picture copies nothing and reports nothing.
    const QPixmap picture = savedPicture(preview);
    if (picture.isNull())
        return;
    QGuiApplication::clipboard()->setImage(picture.toImage());
    emit sigReport(tr("Copied a %1x%2 picture").arg(picture.width()).arg(picture.height()));
}

QPixmap AvatarActions::sizedPicture(int side) const
{
    // A remembered size shown by an avatar preview is taken from that preview, so it matches the
    // save of that preview.
    for (ImageWidget *preview : avatars) {
        if (preview->minimumWidth() == side)
            return savedPicture(preview);
    }
    // Any avatar preview holds the cut at the photo's resolution and scales as the others do.
    ImageWidget *like = avatars.constLast();
    imgMain->cutWhole();
    // Otherwise the last avatar's pixmap is scaled to side by side, smoothly or not as that
    // preview scales itself.
    return PicturePart(like->pixmap())
            .scaled(QSize(side, side),
                    like->smoothTransformation() ? Qt::SmoothTransformation
                                                 : Qt::FastTransformation);
}

QMimeData *AvatarActions::dragData(ImageWidget *preview)
{
    auto *data = new QMimeData;
    const QImage picture = savedPicture(preview).toImage();
    // Image data is always set; the file URL below is added only when the PNG could be written.
    data->setImageData(picture);
    // Chat programs, browsers and file managers take a file far more often than image data. The
    // folder is private to this user, so no one else can put a file of their own in its place.
    if (!dragFolder)
        dragFolder = std::make_unique<QTemporaryDir>();
    if (dragFolder->isValid()) {
        const QString path = dragFolder->filePath(avatarStem(preview) + QStringLiteral(".png"));
        QString error;
        if (ImageFile::write(picture, path, &error))
            data->setUrls({NativeName::toLocalUrl(path)});
        else
            qWarning("Cannot write %s for the drag: %s", qUtf8Printable(path),
                     qUtf8Printable(error));
    }
    return data;
}

void AvatarActions::startDrag(ImageWidget *preview)
{
    // Qt deletes the drag once it is over.
    auto *drag = new QDrag(preview);
    QMimeData *data = dragData(preview);
    drag->setMimeData(data);
    // The picture is read back from the mime data so that the drag image matches what is dropped.
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    if (!picture.isNull()) {
        // At most 64 by 64 with the aspect ratio kept; boundedTo keeps a smaller picture from
        // being enlarged.
        const QPixmap shown
                = QPixmap::fromImage(picture.scaled(QSize(64, 64).boundedTo(picture.size()),
                                                    Qt::KeepAspectRatio, Qt::SmoothTransformation));
        drag->setPixmap(shown);
        // The hot spot is the image's centre, so the pointer sits in the middle of what is
        // dragged.
        drag->setHotSpot(QPoint(shown.width() / 2, shown.height() / 2));
    }
    // Offers only a copy, so a target never moves or deletes the preview's picture; exec returns
    // when the drag ends.
    drag->exec(Qt::CopyAction);
}
