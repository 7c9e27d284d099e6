// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictureloader.h"

#include "geometry.h"
#include "imagefile.h"
#include "leftpools.h"
#include "pooldrop.h"

#include <QCoreApplication>

#include <cmath>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {
// Key repeat sends a step every 30 to 50 ms. A picture that has been asked for this long without
// a step after it is the one the keys stopped on; only then is its whole picture decoded. Its
// reduced one is begun at once: the next step cancels it, and a step that comes this soon
// after the one before starts a reduced decode that stops within milliseconds.
constexpr int restMs = 55;
// Once a reduced picture is there, the canvases paint it before the whole and the next one's
// decodes take both cores; the paint hands parts of its work to Qt's own threads.
constexpr int showMs = 15;

// The decoding threads give way to the GUI thread, which must keep repainting while they work.
void yieldToGui()
{
#ifdef Q_OS_LINUX
    static thread_local bool done = false;
    if (!done) {
        setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 5);
        done = true;
    }
#endif
}

} // namespace

PictureLoader::PictureLoader(QObject *parent)
    : QObject(parent)
    , link(std::make_shared<ReceiverLink<PictureLoader>>(this))
    , pool(std::make_unique<QThreadPool>())
{
    qRegisterMetaType<PictureDecode>();
    pool->setMaxThreadCount(2);
    sinceLoad.start();
    restTimer.setSingleShot(true);
    connect(&restTimer, &QTimer::timeout, this, &PictureLoader::pump);
    showTimer.setSingleShot(true);
    showTimer.setInterval(showMs);
    connect(&showTimer, &QTimer::timeout, this, &PictureLoader::pump);
}

PictureLoader::~PictureLoader()
{
    link->cut();
    for (const PictureDecode &decode : {current, ahead, reducing, decoding})
        decode.cancel();
    // A JPEG decoder hears a cancel only between pieces of the file and then fills in the rows
    // it has not read, which on a 48-megapixel photo and a busy machine takes long enough to be
    // felt when quitting.
    LeftPools::instance().adopt(std::move(pool));
}

QString PictureLoader::refusal(const QSize &size)
{
    if (qint64(size.width()) * size.height() * 4 <= qint64(ImageFile::allocationLimitMiB) << 20)
        return QString();
    return QCoreApplication::translate("ImageFile", "the picture of %1x%2 pixels is too large")
            .arg(size.width())
            .arg(size.height());
}

bool PictureLoader::isBusy() const
{
    return reducedRuns > 0 || !decoding.isNull() || (!current.isNull() && !current.isFinished())
            || (!ahead.isNull() && !ahead.reducedDone() && !ahead.isCancelled());
}

QSize PictureLoader::reducedSize(const QByteArray &format, const QSize &size, const QSize &need)
{
    if (need.isEmpty() || size.isEmpty() || need.width() * 2 > size.width()
        || need.height() * 2 > size.height())
        return QSize();
    if (!ImageFile::isJpeg(format))
        return need;
    // libjpeg decodes at 1/2, 1/4 and 1/8 by scaling the DCT, rounding each side up; asked for
    // exactly that size Qt's reader scales no further.
    for (int denominator : {8, 4, 2}) {
        const QSize scaled(int(std::ceil(size.width() / double(denominator))),
                           int(std::ceil(size.height() / double(denominator))));
        if (scaled.width() >= need.width() && scaled.height() >= need.height())
            return scaled;
    }
    return QSize();
}

PictureDecode PictureLoader::load(const QString &path, const QSize &size, const QByteArray &format,
                                  const QSize &need)
{
    // Every decode stops within milliseconds of being cancelled: key repeat cancels one reduced
    // decode after another, and quitting cancels whatever runs.
    current.cancel();
    sinceLoad.restart();
    const QSize reduced = reducedSize(format, size, need);
    if (aheadFits(path, size, reduced, need)) {
        current = ahead;
    } else {
        // The step went elsewhere: the picture decoded ahead would only hold up this one.
        ahead.cancel();
        current = PictureDecode(path, size, reduced, need);
    }
    ahead = PictureDecode();
    return started();
}

PictureDecode PictureLoader::load(const QByteArray &content, const QString &name, const QSize &size,
                                  const QByteArray &format, const QSize &need)
{
    current.cancel();
    sinceLoad.restart();
    // What was decoded ahead belongs to a step through a folder, which a pasted picture ends.
    ahead.cancel();
    ahead = PictureDecode();
    current = PictureDecode(content, name, size, reducedSize(format, size, need), need);
    return started();
}

PictureDecode PictureLoader::started()
{
    if (current.reducedDone()) {
        // Decoded ahead, or nothing to reduce: the stage is over before it began.
        const PictureDecode decode = current;
        QMetaObject::invokeMethod(
                this, [this, decode] { deliverReduced(decode); }, Qt::QueuedConnection);
    }
    pump();
    return current;
}

void PictureLoader::cancel()
{
    current.cancel();
    current = PictureDecode();
    pump();
}

void PictureLoader::decodeAhead(const QString &path, const QSize &canvas)
{
    QByteArray format;
    const QSize size = ImageFile::headerSize(path, nullptr, &format);
    if (!size.isValid())
        return;
    const QSize need = Geometry::fitSize(size, canvas);
    const QSize reduced = reducedSize(format, size, need);
    if (aheadFits(path, size, reduced, need))
        return;
    ahead.cancel();
    ahead = PictureDecode();
    if (reduced.isEmpty())
        return;
    ahead = PictureDecode(path, size, reduced, need);
    pump();
}

bool PictureLoader::aheadFits(const QString &path, const QSize &size, const QSize &reduced,
                              const QSize &shown) const
{
    if (ahead.isNull() || ahead.isCancelled() || ahead.path() != path || ahead.size() != size
        || ahead.reducedSize() != reduced || ahead.shownSize() != shown || ahead.failed())
        return false;
    // Not read yet, it will read the file as it is then. Once read, only the same file with
    // the same times will do: a photo put in its place with the same size and modification
    // time has another inode or status-change time.
    return !ahead.contentRead() || ahead.stamp() == FileStamp::of(path);
}

void PictureLoader::pump()
{
    const qint64 rest = restMs - sinceLoad.elapsed();
    if (rest > 0)
        restTimer.start(int(rest));
    // The reduced lane: the picture on show first, then the next one. A cancelled decode
    // winding down does not hold up the next.
    if (reducing.isNull() || reducing.isCancelled()) {
        PictureDecode next;
        if (!current.isNull() && !current.reducedDone()) {
            next = current;
        } else if (!ahead.isNull() && !ahead.reducedDone() && !showTimer.isActive()) {
            next = ahead;
        }
        if (!next.isNull()) {
            reducing = next;
            ++reducedRuns;
            pool->start([link = link, next] {
                yieldToGui();
                next.decodeReduced(true);
                link->deliver([next](PictureLoader *loader) { loader->reducedOver(next); });
            });
        }
    }
    // The whole lane: only the picture on show, once its reduced picture is there. Its decode
    // ends with `current` let go of, so it is never begun twice.
    if (decoding.isNull() && !current.isNull() && current.reducedDone() && !current.failed()
        && rest <= 0 && !showTimer.isActive()) {
        decoding = current;
        const PictureDecode decode = current;
        pool->start([link = link, decode] {
            yieldToGui();
            decode.decodeWhole(true);
            link->deliver([decode](PictureLoader *loader) mutable {
                loader->wholeOver(std::move(decode));
            });
        });
    }
}

void PictureLoader::reducedOver(const PictureDecode &decode)
{
    --reducedRuns;
    if (reducing.isSameAs(decode))
        reducing = PictureDecode();
    deliverReduced(decode);
    pump();
}

void PictureLoader::deliverReduced(const PictureDecode &decode)
{
    if (!decode.isSameAs(current))
        return;
    if (decode.hasReduced())
        showTimer.start();
    emit sigReduced(decode);
}

void PictureLoader::wholeOver(PictureDecode decode)
{
    if (decoding.isSameAs(decode))
        decoding = PictureDecode();
    if (decode.isSameAs(current)) {
        emit sigDecoded(decode);
        current = PictureDecode();
    } else {
        // A step went on while it was decoded: this may be the last reference to a whole photo.
        dropOnPoolThread(std::move(decode));
    }
    pump();
}
