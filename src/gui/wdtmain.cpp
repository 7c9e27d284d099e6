// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "wdtmain.h"

#include "accessiblebutton.h"
#include "avataractions.h"
#include "avatarfiles.h"
#include "avatarsizes.h"
#include "dlghelp.h"
#include "dlgsettings.h"
#include "feedbackbar.h"
#include "geometry.h"
#include "imagefile.h"
#include "imagewidget.h"
#include "nativename.h"
#include "photopaste.h"
#include "phototurn.h"
#include "phototurner.h"
#include "pictureloader.h"
#include "picturepart.h"
#include "weblinks.h"
#include "zoomkeys.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QSettings>
#include <QTime>
#include <QTimer>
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

const QString lastOpenFolderKey = QStringLiteral("folders/lastOpen");
// Steps closer together than this belong to one burst (key repeat runs at 25-40 a second).
constexpr int stepRestMs = 300;
} // namespace

WdtMain::WdtMain(QWidget *parent)
    : QWidget(parent)
    , loader(new PictureLoader(this))
{
    stepRest = new QTimer(this);
    stepRest->setSingleShot(true);
    stepRest->setInterval(stepRestMs);
    connect(stepRest, &QTimer::timeout, this, [this]() {
        if (!currentFile.isEmpty())
            fileList = folder.filesBeside(currentFile);
    });
    connect(loader, &PictureLoader::sigReduced, this, &WdtMain::sltPictureArrived);
    connect(loader, &PictureLoader::sigDecoded, this, &WdtMain::sltPictureArrived);
    turner = new PhotoTurner(this);
    connect(turner, &PhotoTurner::sigTurned, this, [this](const PictureDecode &decode) {
        if (decode.isSameAs(turner->decode())) {
            for (ImageWidget *canvas : canvases())
                canvas->update();
        }
    });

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
    actions = new AvatarActions(this, imgMain, imgFree, avatarPreviews(),
                                [this]() { return photoFile(); });
    setUpSelectionKeys();
    new ZoomKeys(this, imgMain);
    setUpTurnKeys();
    lblFeedback = new FeedbackBar(imgMain);
    connect(actions, &AvatarActions::sigReport, lblFeedback, &FeedbackBar::showMessage);
    setUpFocus();
}

void WdtMain::setUpFocus()
{
    // By Tab only: a click on a canvas does what it did and leaves the focus where it was.
    QWidget *previous = nullptr;
    const QList<ImageWidget *> order
            = QList<ImageWidget *> {imgMain, imgFree, img48, img56, img73, img128} << buttons();
    for (ImageWidget *canvas : order) {
        canvas->setFocusPolicy(Qt::TabFocus);
        if (previous)
            setTabOrder(previous, canvas);
        previous = canvas;
    }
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
    addShortcut(QKeySequence::Paste, QKeySequence(Qt::CTRL | Qt::Key_V),
                [this] { pasteClipboard(); });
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
    for (ImageWidget *button : buttons()) {
        AccessibleButton::make(button);
        button->setAccessibleName(button->toolTip());
    }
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

WdtMain::~WdtMain() = default;

void WdtMain::setUpSelectionKeys()
{
    connect(this, &WdtMain::sigKeyControl, imgMain, &ImageWidget::sltKeyControl);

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
}

template<typename Picture> void WdtMain::handToCanvases(const Picture &picture)
{
    for (ImageWidget *canvas : canvases())
        canvas->setPixmap(picture);
}

void WdtMain::setUpTurnKeys()
{
    const std::tuple<QString, QKeySequence, PhotoTurn> turns[] = {
            {tr("Turn Right"), QKeySequence(Qt::CTRL | Qt::Key_R), PhotoTurn::right()},
            {tr("Turn Left"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), PhotoTurn::left()},
            {tr("Mirror"), QKeySequence(Qt::CTRL | Qt::Key_M), PhotoTurn::mirror()},
    };
    QList<QAction *> photoActions;
    for (const auto &[text, key, step] : turns) {
        auto *action = new QAction(text, this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, step = step]() { turnPhoto(step); });
        addAction(action);
        photoActions << action;
    }
    actions->setPhotoActions(photoActions);
}

void WdtMain::turnPhoto(const PhotoTurn &step)
{
    if (!turner->turnBy(step))
        return;
    // Handed to the canvases as a newly opened photo is; the file and its decode stay upright.
    const PictureDecode turned = turner->decode();
    if (turned.isNull())
        handToCanvases(QPixmap::fromImage(turner->picture()));
    else
        handToCanvases(turned);
    // A selection drawn on the picture before the turn would frame another part of it now.
    imgMain->clearSelection();
    lblSize->setText(sizeText(turner->size()));
    if (decoding.isNull())
        shownLabel = lblSize->text();
}

QString WdtMain::photoFile()
{
    if (!decoding.isNull()) {
        // Takes the whole picture, as the save that asks will; a failure leaves the photo
        // before on show.
        imgMain->pixmap();
        const PictureDecode decode = decoding;
        sltPictureArrived(decode);
    }
    return shownFile;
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
    keepShown();
    // Decoding a picture up to onTheSpotPixels costs about what a reduced decode, the hand-over
    // and a second repaint would, so it is decoded here, from the same read that checked it.
    QString error;
    QSize size;
    QByteArray format;
    const QImage small = ImageFile::readIfAtMost(path, onTheSpotPixels, &size, &format, &error);
    const bool large = size.isValid() && qint64(size.width()) * size.height() > onTheSpotPixels;
    // A photo whose reduced picture could be shown but whose whole one would be refused could
    // not be saved: it is refused now, like any picture that cannot be read.
    if (large)
        error = PictureLoader::refusal(size);
    if ((!large && small.isNull()) || (large && !error.isEmpty())) {
        qWarning("Cannot read %s: %s", qUtf8Printable(path), qUtf8Printable(error));
        if (openingChosen)
            reportNotOpened(path, error);
    } else if (!large) {
        showPicture(small);
        showLoaded(path, small.size());
        shownFile = path;
        shownTitle = windowTitle();
        shownLabel = lblSize->text();
    } else {
        // The title and the size come from the header at once; the canvases show the picture
        // as soon as its reduced decode is there.
        showDecoding(loader->load(path, size, format, shownSize(size)));
        decodingChosen = openingChosen;
        showLoaded(path, size);
    }
    currentFile = path;
    // Steps in quick succession (a held key, a turned wheel) keep the list the first of them
    // took: a folder that another program keeps changing would otherwise be listed again at
    // every step. The list is brought up to date once the steps rest.
    if (stepping && stepRest->isActive() && fileList.contains(path)) {
        stepRest->start();
        return;
    }
    fileList = folder.filesBeside(path);
    if (stepping)
        stepRest->start();
}

void WdtMain::pasteClipboard()
{
    QString why;
    const PastedPicture pasted = PhotoPaste::fromClipboard(&why);
    if (pasted.isNull())
        lblFeedback->showMessage(why);
    else
        openPasted(pasted);
}

void WdtMain::openPasted(const PastedPicture &pasted)
{
    keepShown();
    // Held as it was taken: the reduced and the whole decode, and every save, use these bytes.
    QString error;
    QSize size;
    QByteArray format;
    const QImage small = pasted.readIfAtMost(onTheSpotPixels, &size, &format, &error);
    const bool large = small.isNull() && error.isEmpty() && size.isValid();
    if (large)
        error = PictureLoader::refusal(size);
    if ((!large && small.isNull()) || !error.isEmpty()) {
        qWarning("Cannot open %s: %s", qUtf8Printable(pasted.mimeType()), qUtf8Printable(error));
        reportNotOpened(pasted.name(), error);
        return;
    }
    const QString name = pasted.name();
    if (!large) {
        showPicture(small);
    } else {
        showDecoding(loader->load(pasted.content(), name, size, format, shownSize(size)));
        decodingChosen = true;
    }
    setWindowTitle(titleText + QStringLiteral(">> ") + PhotoPaste::title(pasted.source()));
    lblSize->setText(sizeText(size));
    if (!large) {
        shownFile = name;
        shownTitle = windowTitle();
        shownLabel = lblSize->text();
    }
    // No folder to step through until a file is opened.
    currentFile = name;
    stepRest->stop();
    fileList.clear();
}

void WdtMain::keepShown()
{
    // The canvases may have taken the picture being decoded before its signal came (a caller
    // asked for it): its title and size are then the ones to go back to if the next one fails.
    if (!decoding.isNull() && !decoding.failed() && imgMain->showsCurrentPicture()) {
        shownTitle = windowTitle();
        shownLabel = lblSize->text();
        shownFile = decoding.path();
        turner->arrived();
    }
}

void WdtMain::showPicture(const QImage &picture)
{
    loader->cancel();
    decoding = PictureDecode();
    handToCanvases(QPixmap::fromImage(picture));
    turner->shown(picture);
}

void WdtMain::showDecoding(const PictureDecode &decode)
{
    decoding = decode;
    handToCanvases(decoding);
    turner->shown(decoding);
}

void WdtMain::showLoaded(const QString &path, const QSize &size)
{
    setWindowTitle(titleText + QStringLiteral(">> ") + NativeName::shown(path));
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
    QString error;
    if (decode.failed(&error)) {
        if (decodingChosen)
            reportNotOpened(decode.path(), error);
        // The canvases keep the picture they had; so do the title and the label.
        setWindowTitle(shownTitle);
        lblSize->setText(shownLabel);
        // A picture refused once pasted leaves the photo on show with its folder, as one
        // refused at once does.
        if (PastedPicture::isPastedName(decode.path()) && currentFile == decode.path()) {
            currentFile = shownFile;
            fileList = PastedPicture::isPastedName(shownFile) ? QStringList()
                                                              : folder.filesBeside(shownFile);
        }
        turner->backToBefore();
        decoding = PictureDecode();
        return;
    }
    shownTitle = windowTitle();
    shownLabel = lblSize->text();
    shownFile = decode.path();
    turner->arrived();
    if (decode.isFinished()) {
        decoding = PictureDecode();
        turner->wholeDecoded();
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
    stepping = true;
    openImage(neighbour(travel));
    stepping = false;
}

void WdtMain::previousImage()
{
    if (fileList.size() < 2)
        return;
    travel = -1;
    stepping = true;
    openImage(neighbour(travel));
    stepping = false;
}

void WdtMain::sltImgClickOpen(ImageWidget *)
{
    QSettings settings;
    const QString start = AvatarFiles::firstFolder(
            {AvatarFiles::photoFolder(shownFile), settings.value(lastOpenFolderKey).toString()});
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
    openChosen(fileName);
}

void WdtMain::openChosen(const QString &path)
{
    openingChosen = true;
    openImage(path);
    openingChosen = false;
}

void WdtMain::reportNotOpened(const QString &path, const QString &reason)
{
    if (PastedPicture::isPastedName(path)) {
        lblFeedback->showMessage(PhotoPaste::refused(PastedPicture::sourceOf(path), reason));
        return;
    }
    lblFeedback->showMessage(
            tr("Cannot open %1: %2").arg(NativeName::shown(QFileInfo(path).fileName()), reason));
}

void WdtMain::openWebPage(const QUrl &url)
{
    if (!QDesktopServices::openUrl(url))
        lblFeedback->showMessage(
                tr("No web browser could be started to show %1").arg(url.toDisplayString()));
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
    actions->save(canvas);
}

void WdtMain::sltImgButtonClick(ImageWidget *button)
{
    const QString tag = button->windowTitle();
    if (tag == QLatin1String("website")) {
        openWebPage(WebLinks::homePage());
    } else if (tag == QLatin1String("donate")) {
        openWebPage(WebLinks::productPage());
    } else if (tag == QLatin1String("settings")) {
        // The window parents it for modality and placement; it lives for this click only.
        auto dialog = std::make_unique<DlgSettings>(this);
        setWindowOpacity(0.7);
        dialog->setSmoothChecked(imgFree->smoothTransformation());
        dialog->setTooltipChecked(imgMain->isHintEnabled());
        dialog->setSizes(AvatarSizes::remembered());
        if (dialog->exec() == QDialog::Accepted) {
            applyChoices(dialog->isSmoothChecked(), dialog->isTooltipChecked());
            AvatarSizes::remember(dialog->sizes());
        }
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
    // Ctrl+wheel zooms the main canvas; beside it, it does not step either.
    if (event->modifiers().testFlag(Qt::ControlModifier))
        return;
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
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // As a double-click on the canvas that has the focus (the previews' own come first).
        if (auto *canvas = qobject_cast<ImageWidget *>(focusWidget())) {
            if (canvas == imgMain)
                sltImgClickOpen(imgMain);
            else if (buttons().contains(canvas))
                sltImgButtonClick(canvas);
        }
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
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list"))
        || PastedPicture::carriesPicture(event->mimeData()))
        event->acceptProposedAction();
}

void WdtMain::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    const QString path = urls.isEmpty() ? QString() : NativeName::fromLocalUrl(urls.first());
    if (!path.isEmpty()) {
        openChosen(path);
        return;
    }
    // A picture dragged out of a browser carries its data beside its web address, which is
    // never fetched.
    const PastedPicture dropped
            = PastedPicture::fromMimeData(event->mimeData(), PastedPicture::Source::Drop);
    if (!dropped.isNull())
        openPasted(dropped);
}
