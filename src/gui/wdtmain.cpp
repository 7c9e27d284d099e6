// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "wdtmain.h"

#include "avatarfiles.h"
#include "colourconvert.h"
#include "dlghelp.h"
#include "dlgsettings.h"
#include "geometry.h"
#include "imagefile.h"
#include "imagewidget.h"
#include "pictureloader.h"
#include "picturepart.h"
#include "weblinks.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTime>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

namespace {
const QColor previewFrame(255, 255, 255, 127);
const QColor faintFrame(255, 255, 255, 20);
const QColor hintRed(255, 0, 0, 255);
const QColor hintPink(255, 127, 127, 127);
const QColor hintGreen(127, 255, 0, 255);
const QColor transparent(0, 0, 0, 0);

const QString roundPreviewsKey = QStringLiteral("previews/round");
const QString lastSaveFolderKey = QStringLiteral("folders/lastSave");
const QString lastOpenFolderKey = QStringLiteral("folders/lastOpen");

// The suffix a typed name gets from the chosen filter, as desktop save dialogs add it.
QString filterSuffix(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)\\)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("png");
}
} // namespace

WdtMain::WdtMain(QWidget *parent)
    : QWidget(parent)
    , loader(new PictureLoader(this))
{
    connect(loader, &PictureLoader::sigReduced, this, &WdtMain::sltPictureArrived);
    connect(loader, &PictureLoader::sigDecoded, this, &WdtMain::sltPictureArrived);

    imgMain = new ImageWidget;
    img128 = new ImageWidget;
    img73 = new ImageWidget;
    img48 = new ImageWidget;
    img56 = new ImageWidget;
    imgFree = new ImageWidget;
    lblSize = new QLabel;

    sizeFormat = QStringLiteral("<font size=16 color='yellowgreen'>%1x%2</font>");
    titleText = QStringLiteral(" Zavrix 1.0 ");
    currentFile = QStringLiteral("");

    // A label that widened or narrowed with its text would resize the preview column and with it
    // the main canvas, which drops the selection being drawn. Reserve room for five digits a side.
    lblSize->setText(sizeText(QSize(88888, 88888)));
    lblSize->setMinimumWidth(lblSize->sizeHint().width());
    lblSize->setAlignment(Qt::AlignCenter);
    lblSize->clear();

    imgMain->setMinimumSize(560, 560);
    imgMain->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    const std::pair<ImageWidget *, int> sides[]
            = {{img128, 128}, {img73, 73}, {img48, 48}, {img56, 56}, {imgFree, 160}};
    for (const auto &[preview, side] : sides) {
        preview->setMinimumSize(side, side);
        preview->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    imgMain->setSelectable(true);
    for (ImageWidget *preview : previews())
        preview->setSelectable(false);

    auto *freeStack = new QVBoxLayout;
    freeStack->addWidget(imgFree, 0, Qt::AlignCenter);
    freeStack->addWidget(lblSize, 0, Qt::AlignCenter);
    freeStack->addSpacing(30);
    auto *previewColumn = new QGridLayout;
    previewColumn->addLayout(freeStack, 0, 0, Qt::AlignCenter);
    previewColumn->addWidget(img48, 1, 0, Qt::AlignCenter);
    previewColumn->addWidget(img56, 2, 0, Qt::AlignCenter);
    previewColumn->addWidget(img73, 3, 0, Qt::AlignCenter);
    previewColumn->addWidget(img128, 4, 0, Qt::AlignCenter);

    const auto makeButton = [](const QString &tag, const QString &picture, const QString &toolTip) {
        auto *button = new ImageWidget;
        button->setWindowTitle(tag);
        button->setMinimumSize(20, 20);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setFrame(false, previewFrame);
        button->setHint(false, QStringLiteral("hint text"), hintRed, 100, 40, hintPink);
        button->loadPixmap(picture);
        button->setToolTip(toolTip);
        return button;
    };
    imgWebsite = makeButton(
            QStringLiteral("website"), QStringLiteral(":/icons/website"),
            tr("goto %1 , more simple and practic applications").arg(WebLinks::host()));
    imgDonate
            = makeButton(QStringLiteral("donate"), QStringLiteral(":/icons/donate"), tr("donate"));
    imgSettings = makeButton(QStringLiteral("settings"), QStringLiteral(":/icons/settings"),
                             tr("settings"));
    imgHelp = makeButton(QStringLiteral("help"), QStringLiteral(":/icons/help"), tr("help"));

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(99);
    for (ImageWidget *button : buttons())
        buttonRow->addWidget(button, 1, Qt::AlignRight);
    auto *mainColumn = new QVBoxLayout;
    mainColumn->addLayout(buttonRow);
    mainColumn->addWidget(imgMain);
    auto *windowRow = new QHBoxLayout;
    windowRow->addLayout(mainColumn);
    windowRow->addSpacing(20);
    windowRow->addLayout(previewColumn);
    windowRow->setStretchFactor(mainColumn, 99);
    windowRow->setStretchFactor(previewColumn, 1);
    setLayout(windowRow);

    // Names for tests and for anyone looking at the widget tree; the tags stay window titles.
    const std::pair<QWidget *, const char *> names[]
            = {{imgWebsite, "imgWebsite"}, {imgDonate, "imgDonate"}, {imgSettings, "imgSettings"},
               {imgHelp, "imgHelp"},       {imgMain, "imgMain"},     {img128, "img128"},
               {img73, "img73"},           {img48, "img48"},         {img56, "img56"},
               {imgFree, "imgFree"},       {lblSize, "lblSize"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));

    setWindowIcon(QIcon(QStringLiteral(":/icons/quorly")));
    setAcceptDrops(true);
    imgMain->setAcceptDrops(true);
    for (ImageWidget *button : buttons())
        button->setCursor(QCursor(Qt::PointingHandCursor));

    QPalette black = palette();
    black.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(0, 0, 0, 255), Qt::SolidPattern));
    setPalette(black);

    openImage(samplePath(QTime::currentTime().second()));

    imgMain->setFrame(true, faintFrame);
    imgFree->setFrame(true, faintFrame);
    for (ImageWidget *preview : avatarPreviews())
        preview->setFrame(true, previewFrame);
    for (ImageWidget *canvas : canvases())
        canvas->setSmoothTransformation(true);
    imgMain->setHint(false, QStringLiteral("hint text"), hintRed, 100, 40, hintPink);
    imgFree->setHint(false, QStringLiteral("hint text"), hintRed, 100, 40, hintPink);
    img48->setHint(true, QStringLiteral("48x48"), hintGreen, 100, 40, transparent);
    img56->setHint(true, QStringLiteral("56x56"), hintGreen, 100, 40, transparent);
    img73->setHint(true, QStringLiteral("73x73"), hintGreen, 100, 40, transparent);
    img128->setHint(true, QStringLiteral("128x128"), hintGreen, 100, 40, transparent);
    imgFree->setWindowTitle(QStringLiteral("free"));

    connect(imgMain, &ImageWidget::sigDoubleClick, this, &WdtMain::sltImgClickOpen);
    for (ImageWidget *preview : previews())
        connect(preview, &ImageWidget::sigDoubleClick, this, &WdtMain::sltImgClickSave);
    connect(imgMain, &ImageWidget::sigCutChange, this, &WdtMain::sltImgCutChange);
    for (ImageWidget *button : buttons())
        connect(button, &ImageWidget::sigSingleClick, this, &WdtMain::sltImgButtonClick);
    connect(this, &WdtMain::sigKeyShift, imgMain, &ImageWidget::sltKeyShift);

    setUpShortcuts();
    setUpAccessibility();
    restoreSettings();
    setUpAvatarActions();
}

namespace {
const QString smoothKey = QStringLiteral("smoothScaling");
const QString hintKey = QStringLiteral("mainImageHint");
const QString geometryKey = QStringLiteral("window/geometry");
} // namespace

void WdtMain::setUpShortcuts()
{
    // Qt's standard keys where the platform has them, and the usual key where it has none (no
    // desktop but macOS binds Preferences).
    const auto addShortcut = [this](QKeySequence::StandardKey standard, const QKeySequence &usual,
                                    const auto &run) {
        QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
        if (!keys.contains(usual))
            keys << usual;
        auto *action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, run);
        addAction(action);
    };
    addShortcut(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O),
                [this] { sltImgClickOpen(imgMain); });
    addShortcut(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
    addShortcut(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1),
                [this] { sltImgButtonClick(imgHelp); });
    addShortcut(QKeySequence::Preferences, QKeySequence(Qt::CTRL | Qt::Key_Comma),
                [this] { sltImgButtonClick(imgSettings); });
}

void WdtMain::setUpAccessibility()
{
    imgMain->setAccessibleName(tr("Main image"));
    imgMain->setAccessibleDescription(
            tr("The picture to cut avatars from. Drag over it to select, double-click it to "
               "open another picture."));
    imgFree->setAccessibleName(tr("Free preview"));
    imgFree->setAccessibleDescription(
            tr("The selection with its own proportions. Double-click it to save it."));
    for (ImageWidget *preview : avatarPreviews()) {
        const int side = preview->minimumWidth();
        preview->setAccessibleName(tr("%1 by %2 avatar preview").arg(side).arg(side));
        preview->setAccessibleDescription(
                tr("The selection as a %1 by %2 pixel avatar. Double-click it to save it.")
                        .arg(side)
                        .arg(side));
    }
    lblSize->setAccessibleName(tr("Selection size"));
    for (ImageWidget *button : buttons())
        button->setAccessibleName(button->toolTip());
}

void WdtMain::applyChoices(bool smooth, bool hint)
{
    for (ImageWidget *canvas : canvases())
        canvas->setSmoothTransformation(smooth);
    if (hint)
        imgMain->setHint(true, tr("drag in to open"), hintGreen, 120, 30, hintPink);
    else
        imgMain->setHint(false, QStringLiteral("hint text"), hintRed, 100, 40, hintPink);
    QSettings settings;
    settings.setValue(smoothKey, smooth);
    settings.setValue(hintKey, hint);
}

void WdtMain::restoreSettings()
{
    const QSettings settings;
    if (settings.contains(smoothKey) || settings.contains(hintKey))
        applyChoices(settings.value(smoothKey, true).toBool(),
                     settings.value(hintKey, false).toBool());
    restoreGeometry(settings.value(geometryKey).toByteArray());
}

void WdtMain::closeEvent(QCloseEvent *event)
{
    QSettings().setValue(geometryKey, saveGeometry());
    event->accept();
}

// The drag folder is removed here, with the files that drags carried.
WdtMain::~WdtMain() = default;

void WdtMain::setUpAvatarActions()
{
    connect(this, &WdtMain::sigKeyControl, imgMain, &ImageWidget::sltKeyControl);

    actSaveAll = new QAction(tr("Save All Sizes…"), this);
    actSaveAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(actSaveAll, &QAction::triggered, this, &WdtMain::saveAllSizes);
    addAction(actSaveAll);

    actCopy = new QAction(tr("Copy"), this);
    actCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(actCopy, &QAction::triggered, this, [this]() {
        ImageWidget *preview = previewUnderPointer();
        copyPreview(preview ? preview : img128);
    });
    addAction(actCopy);

    actRoundPreviews = new QAction(tr("Round Previews"), this);
    actRoundPreviews->setCheckable(true);
    connect(actRoundPreviews, &QAction::toggled, this, [this](bool on) {
        for (ImageWidget *preview : avatarPreviews()) {
            preview->setRound(on);
            preview->update();
        }
        QSettings().setValue(roundPreviewsKey, on);
    });

    auto *selectSquare = new QAction(this);
    selectSquare->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(selectSquare, &QAction::triggered, imgMain, &ImageWidget::selectCentredSquare);
    addAction(selectSquare);

    // Ctrl+arrows move the selection by a canvas pixel; with Shift they move its right or bottom
    // edge instead.
    const std::pair<Qt::Key, QPoint> arrows[] = {{Qt::Key_Left, QPoint(-1, 0)},
                                                 {Qt::Key_Right, QPoint(1, 0)},
                                                 {Qt::Key_Up, QPoint(0, -1)},
                                                 {Qt::Key_Down, QPoint(0, 1)}};
    for (const auto &[key, delta] : arrows) {
        auto *move = new QAction(this);
        move->setShortcut(QKeySequence(Qt::CTRL | key));
        connect(move, &QAction::triggered, imgMain,
                [this, delta = delta]() { imgMain->moveSelection(delta); });
        auto *edges = new QAction(this);
        edges->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | key));
        connect(edges, &QAction::triggered, imgMain,
                [this, delta = delta]() { imgMain->moveSelectionEdges(delta); });
        addActions({move, edges});
    }

    for (ImageWidget *preview : previews()) {
        preview->setDraggable(true);
        connect(preview, &ImageWidget::sigDragStart, this, &WdtMain::sltImgDragStart);
        preview->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(preview, &QWidget::customContextMenuRequested, this,
                [this, preview](const QPoint &pos) {
                    const std::unique_ptr<QMenu> menu(previewMenu(preview));
                    menu->exec(preview->mapToGlobal(pos));
                });
    }

    setRoundPreviews(QSettings().value(roundPreviewsKey, false).toBool());
}

QMenu *WdtMain::previewMenu(ImageWidget *preview)
{
    auto *menu = new QMenu(this);
    QAction *saveAs = menu->addAction(tr("Save As…"));
    connect(saveAs, &QAction::triggered, this, [this, preview]() { sltImgClickSave(preview); });
    menu->addAction(actSaveAll);
    QAction *copy = menu->addAction(tr("Copy"));
    // Shown beside the entry; while the menu is open Ctrl+C copies this preview.
    copy->setShortcut(actCopy->shortcut());
    connect(copy, &QAction::triggered, this, [this, preview]() { copyPreview(preview); });
    if (preview == imgFree) {
        QAction *full = menu->addAction(tr("Save at Full Resolution…"));
        connect(full, &QAction::triggered, this, &WdtMain::saveFullResolution);
    }
    menu->addSeparator();
    menu->addAction(actRoundPreviews);
    return menu;
}

void WdtMain::setRoundPreviews(bool on)
{
    actRoundPreviews->setChecked(on);
}

bool WdtMain::roundPreviews() const
{
    return actRoundPreviews->isChecked();
}

ImageWidget *WdtMain::previewUnderPointer() const
{
    const QPoint pointer = QCursor::pos();
    for (ImageWidget *preview : previews()) {
        if (preview->isVisible() && preview->rect().contains(preview->mapFromGlobal(pointer)))
            return preview;
    }
    return nullptr;
}

QString WdtMain::avatarStem(ImageWidget *preview) const
{
    if (preview->windowTitle() == QLatin1String("free")) {
        const QSize size = imgMain->selectionSize();
        return AvatarFiles::stem(currentFile,
                                 QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    }
    // An avatar preview is fixed at its size, its minimum.
    return AvatarFiles::stem(currentFile, QString::number(preview->minimumWidth()));
}

QPixmap WdtMain::savedPicture(ImageWidget *preview) const
{
    // The free preview is written at the selection's size on screen, the avatars as displayed.
    // Saving, copying and dragging all take the picture from here, from the whole photo.
    imgMain->cutWhole();
    if (preview->windowTitle() == QLatin1String("free"))
        return PicturePart(preview->pixmap())
                .scaled(imgMain->selectionSize(), Qt::SmoothTransformation);
    return preview->scaledPixmap();
}

void WdtMain::saveFullResolution()
{
    imgMain->cutWhole();
    const QImage cut = ColourConvert::plainSrgb(imgFree->pixmap().toImage());
    const QString fileName = askSaveName(
            tr("save an image file"),
            AvatarFiles::stem(currentFile,
                              QStringLiteral("%1x%2").arg(cut.width()).arg(cut.height())),
            true);
    if (fileName.isEmpty())
        return;
    QString error;
    if (ImageFile::write(cut, fileName, &error)) {
        rememberSaveFolder(fileName);
    } else {
        qWarning("Cannot save %s: %s", qUtf8Printable(fileName), qUtf8Printable(error));
        QMessageBox::warning(this, tr("save an image file"),
                             tr("The avatar could not be saved to \"%1\":\n%2")
                                     .arg(QDir::toNativeSeparators(fileName), error));
    }
}

void WdtMain::rememberSaveFolder(const QString &fileName)
{
    QSettings().setValue(lastSaveFolderKey, QFileInfo(fileName).absolutePath());
}

QString WdtMain::askSaveName(const QString &caption, const QString &stem, bool confirmOverwrite)
{
    const QString start = AvatarFiles::firstFolder({QSettings().value(lastSaveFolderKey).toString(),
                                                    AvatarFiles::photoFolder(currentFile)});
    QFileDialog dialog(this, caption, start,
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
    dialog.selectFile(stem + u'.' + suffix);
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, stem](const QString &filter) {
        const QString next = filterSuffix(filter);
        dialog.setDefaultSuffix(next);
        // The suggested name takes the new suffix until the user types a name of their own.
        // Queued, because Qt's own dialog then puts the filter's pattern there itself ("*" for
        // All Files), and it leaves its name field alone in selectFile() while that has focus.
        QMetaObject::invokeMethod(
                &dialog,
                [&dialog, stem, next]() {
                    auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    const QString name = field ? field->text() : dialog.selectedFiles().value(0);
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
    return dialog.selectedFiles().value(0);
}

void WdtMain::saveAllSizes()
{
    const QString caption = tr("save all avatar sizes");
    const QString chosen
            = askSaveName(caption, AvatarFiles::stem(currentFile, QStringLiteral("avatar")), false);
    if (chosen.isEmpty())
        return;
    const QStringList names = AvatarFiles::setNames(chosen, {48, 56, 73, 128});
    QList<QImage> pictures;
    for (ImageWidget *preview : avatarPreviews())
        pictures << savedPicture(preview).toImage();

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
        if (QMessageBox::question(this, caption, question, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }

    const AvatarFiles::Outcome outcome = AvatarFiles::writeAll(pictures, names);
    if (!outcome.written.isEmpty())
        rememberSaveFolder(chosen);
    if (outcome.notWritten.isEmpty())
        return;
    QStringList failures;
    for (qsizetype i = 0; i < outcome.notWritten.size(); ++i) {
        qWarning("Cannot save %s: %s", qUtf8Printable(outcome.notWritten.at(i)),
                 qUtf8Printable(outcome.reasons.at(i)));
        failures << tr("%1: %2").arg(QDir::toNativeSeparators(outcome.notWritten.at(i)),
                                     outcome.reasons.at(i));
    }
    const QString text = outcome.written.isEmpty()
            ? tr("No avatar size could be saved.\n\nNot written:\n%1").arg(failures.join(u'\n'))
            : tr("Not every avatar size could be saved.\n\nWritten:\n%1\n\nNot written:\n%2")
                      .arg(native(outcome.written).join(u'\n'), failures.join(u'\n'));
    QMessageBox::warning(this, caption, text);
}

void WdtMain::copyPreview(ImageWidget *preview)
{
    const QPixmap picture = savedPicture(preview);
    if (!picture.isNull())
        QGuiApplication::clipboard()->setImage(picture.toImage());
}

QMimeData *WdtMain::dragData(ImageWidget *preview)
{
    auto *data = new QMimeData;
    const QImage picture = savedPicture(preview).toImage();
    data->setImageData(picture);
    // Chat programs, browsers and file managers take a file far more often than image data. The
    // folder is private to this user, so no one else can put a file of their own in its place.
    if (!dragFolder)
        dragFolder = std::make_unique<QTemporaryDir>();
    if (dragFolder->isValid()) {
        const QString path = dragFolder->filePath(avatarStem(preview) + QStringLiteral(".png"));
        QString error;
        if (ImageFile::write(picture, path, &error))
            data->setUrls({QUrl::fromLocalFile(path)});
        else
            qWarning("Cannot write %s for the drag: %s", qUtf8Printable(path),
                     qUtf8Printable(error));
    }
    return data;
}

void WdtMain::sltImgDragStart(ImageWidget *preview)
{
    // Qt deletes the drag once it is over.
    auto *drag = new QDrag(preview);
    QMimeData *data = dragData(preview);
    drag->setMimeData(data);
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    if (!picture.isNull()) {
        const QPixmap shown
                = QPixmap::fromImage(picture.scaled(QSize(64, 64).boundedTo(picture.size()),
                                                    Qt::KeepAspectRatio, Qt::SmoothTransformation));
        drag->setPixmap(shown);
        drag->setHotSpot(QPoint(shown.width() / 2, shown.height() / 2));
    }
    drag->exec(Qt::CopyAction);
}

QList<ImageWidget *> WdtMain::avatarPreviews() const
{
    return {img48, img56, img73, img128};
}

QList<ImageWidget *> WdtMain::previews() const
{
    return avatarPreviews() << imgFree;
}

QList<ImageWidget *> WdtMain::canvases() const
{
    return previews() << imgMain;
}

QList<ImageWidget *> WdtMain::buttons() const
{
    return {imgWebsite, imgDonate, imgSettings, imgHelp};
}

QString WdtMain::samplePath(int second)
{
    return QStringLiteral(":/images/P%1").arg(second % 6 + 1);
}

QString WdtMain::sizeText(const QSize &size) const
{
    return sizeFormat.arg(size.width()).arg(size.height());
}

void WdtMain::openImage(const QString &path)
{
    // The canvases may have taken the picture being decoded before its signal came (a caller
    // asked for it): its title and size are then the ones to go back to if this one fails.
    if (!decoding.isNull() && !decoding.failed() && imgMain->showsCurrentPicture()) {
        shownTitle = windowTitle();
        shownLabel = lblSize->text();
    }
    // Decoding a picture up to onTheSpotPixels costs about what a reduced decode, the hand-over
    // and a second repaint would, so it is decoded here, from the same read that checked it.
    QString error;
    QSize size;
    QByteArray format;
    const QImage small = ImageFile::readIfAtMost(path, onTheSpotPixels, &size, &format, &error);
    const bool large = size.isValid() && qint64(size.width()) * size.height() > onTheSpotPixels;
    if (!large && small.isNull()) {
        qWarning("Cannot read %s: %s", qUtf8Printable(path), qUtf8Printable(error));
    } else if (!large) {
        loader->cancel();
        decoding = PictureDecode();
        const QPixmap picture = QPixmap::fromImage(small);
        for (ImageWidget *canvas : canvases())
            canvas->setPixmap(picture);
        showLoaded(path, picture.size());
        shownTitle = windowTitle();
        shownLabel = lblSize->text();
    } else {
        // The title and the size come from the header at once; the canvases show the picture
        // as soon as its reduced decode is there.
        decoding = loader->load(path, size, format, shownSize(size));
        for (ImageWidget *canvas : canvases())
            canvas->setPixmap(decoding);
        showLoaded(path, size);
    }
    currentFile = path;
    fileList = folder.filesBeside(path);
}

void WdtMain::showLoaded(const QString &path, const QSize &size)
{
    setWindowTitle(titleText + QStringLiteral(">> ") + path);
    lblSize->setText(sizeText(size));
}

QSize WdtMain::shownSize(const QSize &size) const
{
    return Geometry::fitSize(size,
                             Geometry::deviceSize(imgMain->size(), imgMain->devicePixelRatioF()));
}

void WdtMain::sltPictureArrived(const PictureDecode &decode)
{
    if (!decode.isSameAs(decoding))
        return;
    for (ImageWidget *canvas : canvases())
        canvas->update();
    if (decode.failed()) {
        // The canvases keep the picture they had; so do the title and the label.
        setWindowTitle(shownTitle);
        lblSize->setText(shownLabel);
        decoding = PictureDecode();
        return;
    }
    shownTitle = windowTitle();
    shownLabel = lblSize->text();
    if (decode.isFinished()) {
        decoding = PictureDecode();
        return;
    }
    // Shown: the next step in the direction of travel will find its reduced picture made.
    const QString next = neighbour(travel);
    if (!next.isEmpty() && next != decode.path()) {
        loader->decodeAhead(next,
                            Geometry::deviceSize(imgMain->size(), imgMain->devicePixelRatioF()));
    }
}

QString WdtMain::neighbour(int direction) const
{
    if (fileList.size() < 2)
        return QString();
    const int position = currentPosition();
    if (direction > 0)
        return fileList.at(position == fileList.size() - 1 ? 0 : position + 1);
    return fileList.at(position == 0 ? fileList.size() - 1 : position - 1);
}

int WdtMain::currentPosition() const
{
    return std::max<int>(fileList.indexOf(currentFile), 0);
}

void WdtMain::nextImage()
{
    if (fileList.size() < 2)
        return;
    travel = 1;
    openImage(neighbour(travel));
}

void WdtMain::previousImage()
{
    if (fileList.size() < 2)
        return;
    travel = -1;
    openImage(neighbour(travel));
}

void WdtMain::sltImgClickOpen(ImageWidget *)
{
    QSettings settings;
    const QString start = AvatarFiles::firstFolder(
            {AvatarFiles::photoFolder(currentFile), settings.value(lastOpenFolderKey).toString()});
    const QString fileName = QFileDialog::getOpenFileName(
            this, tr("open an image file"), start,
            ImageFile::openFilter(
                    tr("All Files(*.*);;BMP Windows Bitmap(*.bmp);;"
                       "GIF Graphic Interchange Format(*.gif);;"
                       "JPG Joint Photographic Experts Group(*.jpg);;"
                       "JPEG Joint Photographic Experts Group(*.jpeg);;"
                       "MNG Multiple-image Network Graphics(*.mng);;"
                       "PNG Portable Network Graphics(*.png);;PBM Portable Bitmap(*.pbm);;"
                       "PGM Portable Graymap(*.pgm);;PPM Portable Pixmap(*.ppm);;"
                       "TIFF Tagged Image File Format(*.tiff);;XBM X11 Bitmap(*.xbm);;"
                       "XPM X11 Pixmap(*.xpm);;SVG Scalable Vector Graphics(*.svg)")));
    if (fileName.isEmpty())
        return;
    settings.setValue(lastOpenFolderKey, QFileInfo(fileName).absolutePath());
    openImage(fileName);
}

void WdtMain::sltImgCutChange(ImageWidget *canvas)
{
    // The previews share the cut in place; it is copied out only if one is saved.
    const PicturePart cut = canvas->cutPart();
    for (ImageWidget *preview : previews())
        preview->setPixmap(cut);
    lblSize->setText(sizeText(canvas->selectionSize()));
}

void WdtMain::sltImgClickSave(ImageWidget *canvas)
{
    const QString fileName = askSaveName(tr("save an image file"), avatarStem(canvas), true);
    if (fileName.isEmpty())
        return;

    QString error;
    if (ImageFile::write(savedPicture(canvas).toImage(), fileName, &error)) {
        rememberSaveFolder(fileName);
    } else {
        qWarning("Cannot save %s: %s", qUtf8Printable(fileName), qUtf8Printable(error));
        QMessageBox::warning(this, tr("save an image file"),
                             tr("The avatar could not be saved to \"%1\":\n%2")
                                     .arg(QDir::toNativeSeparators(fileName), error));
    }
}

void WdtMain::sltImgButtonClick(ImageWidget *button)
{
    const QString tag = button->windowTitle();
    if (tag == QLatin1String("website")) {
        QDesktopServices::openUrl(WebLinks::homePage());
    } else if (tag == QLatin1String("donate")) {
        QDesktopServices::openUrl(WebLinks::productPage());
    } else if (tag == QLatin1String("settings")) {
        // The window parents it for modality and placement; it lives for this click only.
        auto dialog = std::make_unique<DlgSettings>(this);
        setWindowOpacity(0.7);
        dialog->setSmoothChecked(imgFree->smoothTransformation());
        dialog->setTooltipChecked(imgMain->isHintEnabled());
        if (dialog->exec() == QDialog::Accepted)
            applyChoices(dialog->isSmoothChecked(), dialog->isTooltipChecked());
        dialog.reset();
        setWindowOpacity(1.0);
    } else if (tag == QLatin1String("help")) {
        auto dialog = std::make_unique<DlgHelp>(this);
        setWindowOpacity(0.7);
        dialog->exec();
        dialog.reset();
        setWindowOpacity(1.0);
    }
}

void WdtMain::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const int steps = delta.y() != 0 ? delta.y() : delta.x();
    if (steps > 0)
        nextImage();
    else if (steps < 0)
        previousImage();
}

void WdtMain::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        previousImage();
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Space:
        nextImage();
        break;
    case Qt::Key_Shift:
        // With Ctrl held, Shift belongs to Ctrl+Shift+arrows, which move one edge; squaring the
        // selection there would undo the move.
        if (!controlDown && !event->modifiers().testFlag(Qt::ControlModifier))
            emit sigKeyShift(true);
        break;
    case Qt::Key_Control:
        controlDown = true;
        emit sigKeyControl(true);
        break;
    default:
        break;
    }
}

void WdtMain::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift)
        emit sigKeyShift(false);
    else if (event->key() == Qt::Key_Control)
        leaveControl();
}

void WdtMain::leaveControl()
{
    controlDown = false;
    emit sigKeyControl(false);
}

void WdtMain::changeEvent(QEvent *event)
{
    // Ctrl let go in another window (a dialog that Ctrl+S opened) never reaches this one.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && controlDown)
        leaveControl();
}

void WdtMain::dragEnterEvent(QDragEnterEvent *event)
{
    // An avatar dragged out of a preview is on its way elsewhere, not a photo to open.
    if (event->source())
        return;
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        event->acceptProposedAction();
}

void WdtMain::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    const QString path = urls.first().toLocalFile();
    if (!path.isEmpty())
        openImage(path);
}
