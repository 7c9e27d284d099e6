// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "deadline.h"
#include "dialogdriver.h"
#include "imagefile.h"
#include "imagefolder.h"
#include "imagewidget.h"
#include "wdtmain.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

namespace {
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Sets the folder's modification time, as a coarse clock or an old folder leaves it.
void stamp(const QString &folder, qint64 secondsSinceEpoch)
{
    const struct timespec times[2]
            = {{time_t(secondsSinceEpoch), 0}, {time_t(secondsSinceEpoch), 0}};
    QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
}
} // namespace

class TestImageFolder : public QObject
{
    Q_OBJECT

private slots:
    void followsChanges_data();
    void followsChanges();
    void namesAsAFreshListing();
    void steppingDoesNotListAgain();
    void changingFolderListedOncePerBurst();
    void largeFolderListedOnce();
    void links_data();
    void links();
    void openDialogNamesListedFormats();
};

void TestImageFolder::followsChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("sameSecond");
    for (const bool sameSecond : {false, true}) {
        const char *when = sameSecond ? ", stamp unchanged" : "";
        for (const char *change : {"add", "remove", "rename", "add other", "add folder"})
            QTest::addRow("%s%s", change, when) << QString::fromLatin1(change) << sameSecond;
    }
}

// The cached list equals a fresh listing after every kind of change, also when the change
// leaves the folder's time stamp as it was (a change within one tick of a coarse clock): a
// listing taken that soon after the folder changed is not trusted.
void TestImageFolder::followsChanges()
{
    QFETCH(QString, change);
    QFETCH(bool, sameSecond);
    QTemporaryDir dir;
    const QString path = dir.path();
    for (const char *name : {"a.jpg", "B.png", "c.gif"})
        touch(path + QLatin1Char('/') + QLatin1String(name));
    const qint64 when = sameSecond ? QDateTime::currentSecsSinceEpoch()
                                   : QDateTime::currentSecsSinceEpoch() - 3600;
    stamp(path, when);

    ImageFolder folder;
    const QString current = path + QStringLiteral("/a.jpg");
    QCOMPARE(folder.filesBeside(current), ImageFolder::list(current));

    if (change == QLatin1String("add"))
        touch(path + QStringLiteral("/d.jpeg"));
    else if (change == QLatin1String("remove"))
        QVERIFY(QFile::remove(path + QStringLiteral("/B.png")));
    else if (change == QLatin1String("rename"))
        QVERIFY(QFile::rename(path + QStringLiteral("/c.gif"), path + QStringLiteral("/0.gif")));
    else if (change == QLatin1String("add other"))
        touch(path + QStringLiteral("/notes.txt"));
    else
        QVERIFY(QDir(path).mkdir(QStringLiteral("x.png")));
    if (sameSecond)
        stamp(path, when);

    const QStringList fresh = ImageFolder::list(current);
    QCOMPARE(folder.filesBeside(current), fresh);
    QCOMPARE(fresh.size(),
             change == QLatin1String("add")              ? 4
                     : change == QLatin1String("remove") ? 2
                                                         : 3);
}

void TestImageFolder::namesAsAFreshListing()
{
    QTemporaryDir dir;
    for (const char *name : {"C.gif", "b.PNG", "A.jpg", "notes.txt", ".hidden.png"})
        touch(dir.filePath(QLatin1String(name)));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x.png")));
    const QString prefix = dir.path() + QDir::separator();
    ImageFolder folder;
    QCOMPARE(folder.filesBeside(dir.filePath(QStringLiteral("A.jpg"))),
             QStringList({prefix + QStringLiteral("A.jpg"), prefix + QStringLiteral("b.PNG"),
                          prefix + QStringLiteral("C.gif")}));
    // A folder of its own for another path: listed afresh.
    QTemporaryDir other;
    touch(other.filePath(QStringLiteral("z.png")));
    QCOMPARE(folder.filesBeside(other.filePath(QStringLiteral("z.png"))),
             QStringList(other.path() + QDir::separator() + QStringLiteral("z.png")));
}

// Stepping through a folder reads it once while it does not change, and again once it does.
void TestImageFolder::steppingDoesNotListAgain()
{
    QTemporaryDir dir;
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    for (int i = 0; i < 5; ++i)
        QVERIFY(picture.save(dir.filePath(QStringLiteral("p%1.png").arg(i))));
    stamp(dir.path(), QDateTime::currentSecsSinceEpoch() - 3600);

    WdtMain window;
    window.openImage(dir.filePath(QStringLiteral("p0.png")));
    const int before = window.imageFolder().listings();
    for (int i = 0; i < 12; ++i)
        window.nextImage();
    QCOMPARE(window.imageFolder().listings(), before);
    QCOMPARE(window.currentFileName(), dir.path() + QDir::separator() + QStringLiteral("p2.png"));

    QVERIFY(picture.save(dir.filePath(QStringLiteral("p5.png"))));
    window.nextImage();
    // Once the steps rest, the list is brought up to date.
    QTRY_COMPARE_WITH_TIMEOUT(window.imageFolder().listings(), before + 1, conditionDeadline);
    QCOMPARE(window.imageFiles(), ImageFolder::list(window.currentFileName()));
    QCOMPARE(window.imageFiles().size(), 6);
}

// A folder that another program keeps changing is listed once for a burst of steps, not at
// every step, and the list is up to date once the steps rest; a photo removed meanwhile is
// left out then.
void TestImageFolder::changingFolderListedOncePerBurst()
{
    QTemporaryDir dir;
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    for (int i = 0; i < 8; ++i)
        QVERIFY(picture.save(dir.filePath(QStringLiteral("p%1.png").arg(i))));

    WdtMain window;
    window.openImage(dir.filePath(QStringLiteral("p0.png")));
    const int before = window.imageFolder().listings();
    for (int i = 0; i < 6; ++i) {
        touch(dir.filePath(QStringLiteral("new%1.png").arg(i)));
        window.nextImage();
    }
    QVERIFY(window.imageFolder().listings() <= before + 1);
    QCOMPARE(window.currentFileName(), dir.path() + QDir::separator() + QStringLiteral("p6.png"));

    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("p7.png"))));
    QTRY_COMPARE_WITH_TIMEOUT(window.imageFiles(), ImageFolder::list(window.currentFileName()),
                              conditionDeadline);
    QCOMPARE(window.imageFiles().size(), 13);
}

// Every one of 10,000 files of an unchanged folder finds the list without a new listing.
void TestImageFolder::largeFolderListedOnce()
{
    QTemporaryDir dir;
    for (int i = 0; i < 10000; ++i)
        touch(dir.filePath(QStringLiteral("%1.png").arg(i, 5, 10, QLatin1Char('0'))));
    stamp(dir.path(), QDateTime::currentSecsSinceEpoch() - 3600);

    ImageFolder folder;
    const QStringList fresh = ImageFolder::list(dir.filePath(QStringLiteral("00000.png")));
    QCOMPARE(fresh.size(), 10000);
    for (const QString &path : fresh)
        QCOMPARE(folder.filesBeside(path), fresh);
    QCOMPARE(folder.listings(), 1);
}

void TestImageFolder::links_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("listings"); // readings of the folder after the first
    QTest::newRow("nothing changes") << QStringLiteral("none") << 0;
    QTest::newRow("a dangling link's target appears") << QStringLiteral("appear") << 1;
    QTest::newRow("a link's target is removed") << QStringLiteral("remove") << 1;
    QTest::newRow("a link's target becomes a folder") << QStringLiteral("folder") << 1;
    QTest::newRow("a link's target is replaced by another file") << QStringLiteral("replace") << 0;
}

// A folder that holds links among its pictures is not listed again at every step, and the list
// still equals a fresh listing when what a link leads to changes outside the folder.
void TestImageFolder::links()
{
    QFETCH(QString, change);
    QFETCH(int, listings);

    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString path = dir.path();
    for (const char *name : {"a.jpg", "b.png"})
        touch(path + QLatin1Char('/') + QLatin1String(name));
    const QString target = elsewhere.filePath(QStringLiteral("target.png"));
    const QString missing = elsewhere.filePath(QStringLiteral("missing.png"));
    if (change != QLatin1String("appear"))
        touch(target);
    QVERIFY(QFile::link(target, path + QStringLiteral("/linked.png")));
    QVERIFY(QFile::link(missing, path + QStringLiteral("/dangling.png")));
    stamp(path, QDateTime::currentSecsSinceEpoch() - 3600);

    ImageFolder folder;
    const QString current = path + QStringLiteral("/a.jpg");
    QCOMPARE(folder.filesBeside(current), ImageFolder::list(current));
    QCOMPARE(folder.filesBeside(current), ImageFolder::list(current));
    QCOMPARE(folder.listings(), 1);

    if (change == QLatin1String("appear")) {
        touch(target);
        touch(missing);
    } else if (change == QLatin1String("remove")) {
        QVERIFY(QFile::remove(target));
    } else if (change == QLatin1String("folder")) {
        QVERIFY(QFile::remove(target));
        QVERIFY(QDir().mkdir(target));
    } else if (change == QLatin1String("replace")) {
        touch(elsewhere.filePath(QStringLiteral("other.png")));
        QCOMPARE(::rename(QFile::encodeName(elsewhere.filePath(QStringLiteral("other.png")))
                                  .constData(),
                          QFile::encodeName(target).constData()),
                 0);
    }

    for (int step = 0; step < 5; ++step)
        QCOMPARE(folder.filesBeside(current), ImageFolder::list(current));
    QCOMPARE(folder.listings(), 1 + listings);
}

// The open dialog offers what the folder listing steps onto, the readable formats, after the
// entry for all files.
void TestImageFolder::openDialogNamesListedFormats()
{
    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList filters;
    FileDialogAnswer answer([&](QFileDialog *dialog) {
        filters = dialog->nameFilters();
        dialog->reject();
    });
    auto *canvas = window.findChild<ImageWidget *>(QStringLiteral("imgMain"));
    QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->rect().center());

    QVERIFY(!filters.isEmpty());
    QCOMPARE(filters.takeFirst(), QStringLiteral("All Files(*.*)"));
    QVERIFY(filters.contains(QStringLiteral("SVG Scalable Vector Graphics(*.svg)")));
    QStringList named;
    for (const QString &filter : std::as_const(filters))
        named << filter.section(QLatin1Char('('), -1).chopped(1);
    QStringList listed = ImageFile::nameFilters();
    named.sort();
    listed.sort();
    QCOMPARE(named, listed);
}

QTEST_MAIN(TestImageFolder)
#include "tst_imagefolder.moc"
