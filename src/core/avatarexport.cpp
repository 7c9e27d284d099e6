// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "avatarexport.h"

#include "avatarfiles.h"
#include "avatarsizes.h"
#include "colourconvert.h"
#include "geometry.h"
#include "imagefile.h"
#include "nativename.h"
#include "photomessages.h"
#include "resampler.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QImageWriter>
#include <QMutex>
#include <QThread>
#include <QThreadPool>

#include <cstdio>
#include <limits>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
const QString exportOption = QStringLiteral("export");
const QString sizesOption = QStringLiteral("sizes");
const QString rectOption = QStringLiteral("rect");
const QString centreOption = QStringLiteral("centre-square");
const QString formatOption = QStringLiteral("format");
const QString exactOption = QStringLiteral("exact");
const QString overwriteOption = QStringLiteral("overwrite");
const QString rotateOption = QStringLiteral("rotate");
const QString mirrorOption = QStringLiteral("mirror");

// Larger avatars would take hundreds of megabytes per photo in flight.
constexpr int largestSide = 4096;

// Formats that keep every level of every pixel.
const QList<QByteArray> losslessFormats {"png", "bmp", "ppm", "tif", "tiff", "xpm"};

QString tr(const char *text)
{
    return QCoreApplication::translate("AvatarExport", text);
}

void printLine(const QString &text)
{
    // A photo's name goes out in the bytes it has on disk, as the shell and `ls` give it.
    std::fprintf(stderr, "%s\n", NativeName::encode(text).constData());
}

bool stderrIsTerminal()
{
#ifdef Q_OS_UNIX
    return isatty(STDERR_FILENO) == 1;
#else
    return false;
#endif
}

// Whole numbers separated by commas; false when any is no number.
bool parseNumbers(const QString &text, QList<int> *numbers)
{
    const QStringList parts = text.split(u',');
    for (const QString &part : parts) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        if (!ok)
            return false;
        numbers->append(number);
    }
    return true;
}

// The failures and the progress line on stderr, for any number of threads. The progress line
// is rewritten in place, so it is shown on a terminal only.
class Report
{
public:
    explicit Report(int total)
        : total(total)
        , progress(stderrIsTerminal())
    { }

    // One photo done: written when `reason` is empty. `notes` are what was said about it on the
    // way (the decoder's warnings), each told with the photo's name.
    void finished(const QString &photo, const QString &reason, const QStringList &notes = {})
    {
        const QMutexLocker locker(&mutex);
        ++done;
        if (!reason.isEmpty())
            ++failures;
        if (progress && (!reason.isEmpty() || !notes.isEmpty()))
            std::fputs("\r\033[K", stderr);
        for (const QString &note : notes)
            printLine(tr("About \"%1\": %2").arg(photo, note));
        if (!reason.isEmpty())
            printLine(tr("Cannot make avatars of \"%1\": %2").arg(photo, reason));
        showProgress();
    }

    void end()
    {
        if (progress && done > 0)
            std::fputs("\n", stderr);
    }

    bool anyFailed() const { return failures > 0; }

private:
    void showProgress()
    {
        if (!progress)
            return;
        std::fprintf(stderr, "\r%s\033[K",
                     qUtf8Printable(tr("%1 of %2 photos done").arg(done).arg(total)));
        std::fflush(stderr);
    }

    QMutex mutex;
    const int total;
    const bool progress;
    int done = 0;
    int failures = 0;
};

// The rectangle grown to whole blocks of `by` pixels.
QRect onBlocks(const QRect &rect, int by)
{
    const int left = rect.left() / by * by;
    const int top = rect.top() / by * by;
    const int right = (rect.x() + rect.width() + by - 1) / by * by;
    const int bottom = (rect.y() + rect.height() + by - 1) / by * by;
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

AvatarExport::AvatarExport(const Settings &settings)
    : settings(settings)
{ }

bool AvatarExport::requested(const QCommandLineParser &parser)
{
    return parser.isSet(exportOption);
}

QStringList AvatarExport::strayOptions(const QCommandLineParser &parser)
{
    QStringList stray;
    if (requested(parser))
        return stray;
    for (const QString &name : {sizesOption, rectOption, centreOption, formatOption, exactOption,
                                overwriteOption, rotateOption, mirrorOption}) {
        if (parser.isSet(name))
            stray << QStringLiteral("--") + name;
    }
    return stray;
}

void AvatarExport::addOptions(QCommandLineParser &parser)
{
    parser.addOptions({
            {exportOption,
             tr("Write avatars of the photos into <folder> instead of opening the window."),
             tr("folder")},
            {sizesOption,
             tr("Avatar sizes in pixels, separated by commas (default: %1, as chosen in the "
                "settings).")
                     .arg(AvatarSizes::format(AvatarSizes::remembered()).remove(QLatin1Char(' '))),
             tr("sizes")},
            {rectOption,
             tr("The part of each photo to use, in the photo's pixels once it is upright "
                "(default: the largest centred square)."),
             tr("x,y,width,height")},
            {rotateOption,
             tr("Turn each photo clockwise by 90, 180 or 270 degrees once it is upright, as "
                "Ctrl+R does in the window; --rect is then in the turned photo's pixels."),
             tr("degrees")},
            {mirrorOption,
             tr("Mirror each photo left to right, after --rotate, as Ctrl+M does in the window; "
                "--rect is then in the mirrored photo's pixels.")},
            {{centreOption, QStringLiteral("center-square")},
             tr("Use the largest centred square of each photo (the default).")},
            {formatOption, tr("File format of the avatars, such as png or jpg (default: png)."),
             tr("format")},
            {exactOption,
             tr("Decode each photo at full size, for the very pixels a save from the window "
                "writes (slower).")},
            {overwriteOption, tr("Replace avatar files that exist already.")},
    });
}

bool AvatarExport::settingsFrom(const QCommandLineParser &parser, Settings *settings,
                                QString *error)
{
    const auto refuse = [error](const QString &reason) {
        *error = reason;
        return false;
    };
    settings->folder = parser.value(exportOption);
    if (settings->folder.isEmpty())
        return refuse(tr("--export needs the folder to write the avatars into."));
    settings->photos = parser.positionalArguments();
    if (settings->photos.isEmpty())
        return refuse(tr("No photo was given to make avatars of."));

    settings->sizes = AvatarSizes::remembered();
    if (parser.isSet(sizesOption)) {
        QList<int> sizes;
        if (!parseNumbers(parser.value(sizesOption), &sizes))
            return refuse(tr("--sizes takes whole numbers separated by commas, not \"%1\".")
                                  .arg(parser.value(sizesOption)));
        settings->sizes.clear();
        for (int side : std::as_const(sizes)) {
            if (side < 1 || side > largestSide)
                return refuse(tr("An avatar size must be from 1 to %1 pixels, not %2.")
                                      .arg(largestSide)
                                      .arg(side));
            if (!settings->sizes.contains(side))
                settings->sizes.append(side);
        }
    }

    if (parser.isSet(rectOption) && parser.isSet(centreOption))
        return refuse(tr("--rect and --centre-square cannot be given together."));
    if (parser.isSet(rectOption)) {
        QList<int> numbers;
        const bool parsed = parseNumbers(parser.value(rectOption), &numbers);
        if (!parsed || numbers.size() != 4 || numbers[0] < 0 || numbers[1] < 0 || numbers[2] < 1
            || numbers[3] < 1 || qint64(numbers[0]) + numbers[2] > std::numeric_limits<int>::max()
            || qint64(numbers[1]) + numbers[3] > std::numeric_limits<int>::max())
            return refuse(tr("--rect takes x,y,width,height in pixels, with a width and height "
                             "of at least 1, not \"%1\".")
                                  .arg(parser.value(rectOption)));
        settings->rect = QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
    }

    if (parser.isSet(formatOption)) {
        settings->format = parser.value(formatOption).toLower().toLatin1();
        const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
        // The format becomes the files' suffix, so only a name from the list will do.
        if (!writable.contains(settings->format))
            return refuse(tr("\"%1\" is not a format avatars can be written in; these are: %2.")
                                  .arg(parser.value(formatOption),
                                       QString::fromLatin1(writable.join(", "))));
    }
    settings->turn = PhotoTurn();
    if (parser.isSet(rotateOption)) {
        const QString value = parser.value(rotateOption).trimmed();
        bool number = false;
        const int degrees = value.toInt(&number);
        if (!number || (degrees != 90 && degrees != 180 && degrees != 270))
            return refuse(tr("--rotate takes 90, 180 or 270 degrees clockwise, not \"%1\".")
                                  .arg(parser.value(rotateOption)));
        settings->turn = PhotoTurn::byDegrees(degrees);
    }
    if (parser.isSet(mirrorOption))
        settings->turn = settings->turn.then(PhotoTurn::mirror());
    settings->exact = parser.isSet(exactOption);
    settings->overwrite = parser.isSet(overwriteOption);
    return true;
}

int AvatarExport::run(const QCommandLineParser &parser)
{
    Settings settings;
    QString error;
    if (!settingsFrom(parser, &settings, &error)) {
        printLine(error);
        printLine(tr("Run with --help to see the options."));
        return UsageError;
    }
    return AvatarExport(settings).exec();
}

int AvatarExport::exec() const
{
    Report report(settings.photos.size());
    if ((NativeName::exists(settings.folder) && !NativeName::isDir(settings.folder))
        || !NativeName::makePath(settings.folder)) {
        printLine(tr("Cannot make the folder \"%1\" for the avatars.").arg(settings.folder));
        return SomeFailed;
    }

    // What the decoders say goes out with the name of the photo it is about.
    const PhotoMessages::Route route;
    // One photo in flight per core keeps the memory bounded however many photos are given.
    QThreadPool pool;
    pool.setMaxThreadCount(QThread::idealThreadCount());
    QHash<QString, QString> photoOfTarget;
    for (const QString &photo : settings.photos) {
        const QString target = targetPath(photo, 0);
        const auto owner = photoOfTarget.constFind(target);
        if (owner != photoOfTarget.cend()) {
            report.finished(photo,
                            tr("its avatars would replace those of \"%1\", which has the same "
                               "name.")
                                    .arg(*owner));
            continue;
        }
        photoOfTarget.insert(target, photo);
        pool.start([this, photo, &report] {
            const PhotoMessages messages;
            const QString reason = exportPhoto(photo);
            report.finished(photo, reason, messages.lines());
        });
    }
    pool.waitForDone();
    report.end();
    return report.anyFailed() ? SomeFailed : AllWritten;
}

QString AvatarExport::exportPhoto(const QString &photo, QSize *decodedSize) const
{
    const auto existing = [](const QString &target) {
        return tr("\"%1\" exists already (--overwrite replaces it).").arg(target);
    };
    // Nothing is decoded for a photo whose avatars are there already; one that another process
    // writes meanwhile is found when the file is put in place.
    if (!settings.overwrite) {
        for (int side : settings.sizes) {
            const QString target = targetPath(photo, side);
            if (NativeName::exists(target) || NativeName::isSymLink(target))
                return existing(target);
        }
    }

    // The window's own read with its checks, so a refused photo gets the window's reason; what
    // is decoded follows from the size the checks find, with the file read once.
    QRect rect;   // in the upright photo's pixels
    QRect turned; // the same in the turned photo's pixels, as the window's cut
    int by = 1;   // by how much the photo is reduced while it is decoded
    QRect blocks; // the part decoded: the cut, or the blocks around it
    ImageFile::ReadOptions options;
    options.plan
            = [this, &rect, &turned, &by, &blocks](const QSize &upright, const QByteArray &format,
                                                   ImageFile::ReadOptions *read) {
                  turned = cutRect(settings.turn.size(upright), settings.rect);
                  rect = settings.turn.uprightRect(turned, upright);
                  if (rect.isEmpty())
                      return tr("the rectangle %1,%2,%3,%4 lies outside the picture")
                              .arg(settings.rect.x())
                              .arg(settings.rect.y())
                              .arg(settings.rect.width())
                              .arg(settings.rect.height());
                  QSize largest;
                  for (int side : settings.sizes)
                      largest = largest.expandedTo(avatarSize(rect.size(), side));
                  // A clip decoded at full size has the very pixels of the whole picture, while a
                  // lossy or one-bit format would make the small differences of a reduced one
                  // larger.
                  const bool reducible = !settings.exact
                          && losslessFormats.contains(settings.format) && ImageFile::isJpeg(format);
                  by = reducible ? reduction(upright, rect, largest) : 1;
                  blocks = onBlocks(rect, by);
                  read->clipRect = blocks;
                  if (by > 1)
                      read->scaledSize = blocks.size() / by;
                  return QString();
              };
    QString error;
    const QImage decoded = ImageFile::read(photo, &error, options);
    // The decoder's complaints about a refused photo are what the reason says in other words.
    if (decoded.isNull()) {
        PhotoMessages::dropHeld();
        return error;
    }
    if (decodedSize)
        *decodedSize = decoded.size();
    // The cut in the pixels of `decoded`, which is turned as the window turns the whole photo:
    // turning moves whole pixels, so the window's cut has these very pixels.
    const QRectF upright(QPointF(rect.topLeft() - blocks.topLeft()) / by, QSizeF(rect.size()) / by);
    const QRectF within = settings.turn.mapRect(upright, decoded.size());
    const QImage picture = settings.turn.apply(decoded);

    for (int side : settings.sizes) {
        const QSize size = avatarSize(turned.size(), side);
        const QImage avatar = ColourConvert::toSrgb(Resampler::scaled(picture, within, size));
        const QString target = targetPath(photo, side);
        bool exists = false;
        const bool written = settings.overwrite
                ? ImageFile::write(avatar, target, &error)
                : ImageFile::writeNew(avatar, target, &error, &exists);
        if (exists)
            return existing(target);
        if (!written)
            return tr("\"%1\" could not be written: %2").arg(target, error);
    }
    return QString();
}

QRect AvatarExport::cutRect(const QSize &upright, const QRect &requested)
{
    const QRect picture(QPoint(0, 0), upright);
    return requested.isEmpty() ? Geometry::centredSquare(picture) : requested.intersected(picture);
}

QSize AvatarExport::avatarSize(const QSize &cut, int side)
{
    return Geometry::fitSize(cut, QSize(side, side));
}

int AvatarExport::reduction(const QSize &upright, const QRect &cut, const QSize &largestAvatar)
{
    // Qt lets libjpeg reduce a clip while decoding only when the clip lies on whole pixels of the
    // reduced picture, so the cut is read with the blocks around it; the picture's sides must be
    // multiples too, so that this holds however the photo is turned. Scaling the reduced cut
    // moves the edges of each avatar pixel's footprint to the edges of coarser pixels, which
    // shows at sharp edges in the photo: with five reduced pixels across each avatar pixel it
    // stays within 8 levels of scaling the full-size cut (with two it reached 11).
    constexpr int margin = 5;
    for (int by : {8, 4, 2}) {
        if (upright.width() % by == 0 && upright.height() % by == 0
            && cut.width() / by >= margin * largestAvatar.width()
            && cut.height() / by >= margin * largestAvatar.height())
            return by;
    }
    return 1;
}

QString AvatarExport::targetPath(const QString &photo, int side) const
{
    // The names a save from the window suggests. A file name cannot hold a separator, so the
    // avatars stay inside the folder whatever the photo is called.
    return QDir(settings.folder)
            .filePath(AvatarFiles::stem(photo, QString::number(side)) + u'.'
                      + QString::fromLatin1(settings.format));
}
