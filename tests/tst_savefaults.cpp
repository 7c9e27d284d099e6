// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "deadline.h"
#include "fixtures.h"
#include "imagewidget.h"
#include "unprivileged.h"
#include "wdtmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
// A small tmpfs of the test's own, gone with the guard.
class Mount
{
public:
    explicit Mount(const QString &path)
        : path(QFile::encodeName(path))
    { }
    ~Mount()
    {
        if (mounted)
            ::umount2(path.constData(), MNT_DETACH);
    }
    Mount(const Mount &) = delete;
    Mount &operator=(const Mount &) = delete;

    // An empty string, or why it failed.
    QString mount(unsigned long flags)
    {
        const unsigned long always = MS_NOSUID | MS_NODEV | MS_NOEXEC;
        if (::mount("zavrix-test", path.constData(), "tmpfs", always | flags, "size=64k") != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        mounted = true;
        return QString();
    }

private:
    QByteArray path;
    bool mounted = false;
};

// Every entry of the folder with its kind and size, to see that nothing was left behind.
QStringList contents(const QString &path)
{
    QStringList entries;
    const QFileInfoList infos = QDir(path).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : infos)
        entries << QStringLiteral("%1 %2 %3")
                           .arg(info.fileName(),
                                info.isFile() ? QStringLiteral("file") : QStringLiteral("other"))
                           .arg(info.size());
    return entries;
}

// Noise does not compress: its PNG is about as large as its pixels.
QImage noise(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = 0xFF000000 | random.bounded(0x1000000);
    }
    return image;
}
} // namespace

class TestSaveFaults : public QObject
{
    Q_OBJECT

private slots:
    void saveFault_data();
    void saveFault();
    void replacesWritableFile_data();
    void replacesWritableFile();

private:
    // Double-clicks the 128 preview and answers the dialogs that follow: the save dialog with
    // `target`, a question about replacing with yes. Returns the text of any other message.
    // `beforeSave` runs once the window is up, just before the double-click.
    QString saveThroughWindow(const QString &target,
                              const std::function<void()> &beforeSave = nullptr);
};

QString TestSaveFaults::saveThroughWindow(const QString &target,
                                          const std::function<void()> &beforeSave)
{
    QTemporaryDir photoDir;
    const QString photo = photoDir.filePath(QStringLiteral("photo.png"));
    if (!Fixtures::writeFile(photo, Fixtures::encode(noise(QSize(128, 128)), "png")))
        return QStringLiteral("(no photo)");

    WdtMain window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return QStringLiteral("(no window)");
    window.openImage(photo);
    auto *preview = window.findChild<ImageWidget *>(QStringLiteral("img128"));
    if (!QTest::qWaitFor([preview] { return preview->scaledPixmap().width() == 128; },
                         conditionDeadline))
        return QStringLiteral("(no preview)");

    // Each dialog is answered once, and the answer is queued: it may open the next dialog,
    // whose event loop would otherwise run inside this timer's slot and keep the timer from
    // firing again.
    QString message;
    QList<QPointer<QWidget>> answered;
    QTimer driver;
    driver.setInterval(20);
    QElapsedTimer clock;
    clock.start();
    connect(&driver, &QTimer::timeout, this, [&target, &message, &answered, &clock] {
        QWidget *modal = QApplication::activeModalWidget();
        // A dialog nobody expected: close it, so that the test fails instead of hanging.
        if (auto *stuck = qobject_cast<QDialog *>(modal);
            stuck && clock.hasExpired(conditionDeadline)) {
            QMetaObject::invokeMethod(stuck, &QDialog::reject, Qt::QueuedConnection);
            return;
        }
        if (!modal || answered.contains(modal))
            return;
        answered << modal;
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            QMetaObject::invokeMethod(
                    dialog,
                    [dialog, target] {
                        // The name field has the focus, and selectFile() leaves it alone then.
                        dialog->setDirectory(QFileInfo(target).path());
                        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                        QVERIFY(name);
                        name->setText(QFileInfo(target).fileName());
                        static_cast<QDialog *>(dialog)->accept(); // QFileDialog hides it
                    },
                    Qt::QueuedConnection);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            const bool question = box->standardButtons() & QMessageBox::Yes;
            if (!question)
                message = box->text();
            QMetaObject::invokeMethod(
                    box,
                    [box, question] {
                        if (question)
                            box->button(QMessageBox::Yes)->click();
                        else
                            box->accept();
                    },
                    Qt::QueuedConnection);
        }
    });
    driver.start();
    if (beforeSave)
        beforeSave();
    QTest::mouseDClick(preview, Qt::LeftButton, Qt::NoModifier, QPoint(64, 64));
    return message;
}

void TestSaveFaults::saveFault_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name"); // the name saved to; "avatar.png" is there already
    QTest::addColumn<bool>("unprivileged");
    QTest::addColumn<bool>("mounts");
    QTest::addColumn<QString>("reason"); // what the warning must name besides the file

    const QString existing = QStringLiteral("avatar.png");
    const QString newFile = QStringLiteral("new.png");
    const QString noSpace = QStringLiteral("No space left on device");
    const QString tooLarge = QStringLiteral("File too large");
    QTest::newRow("read-only folder, read-only existing file")
            << QStringLiteral("read-only folder and file") << existing << true << false
            << QString();
    QTest::newRow("read-only folder, new file")
            << QStringLiteral("read-only folder") << newFile << true << false
            << QStringLiteral("Permission denied");
    QTest::newRow("read-only file system, existing file")
            << QStringLiteral("read-only file system") << existing << false << true << QString();
    QTest::newRow("read-only file system, new file")
            << QStringLiteral("read-only file system") << newFile << false << true
            << QStringLiteral("Read-only file system");
    QTest::newRow("read-only existing file")
            << QStringLiteral("read-only file") << existing << false << false << QString();
    QTest::newRow("unknown suffix over an existing file")
            << QStringLiteral("unknown suffix") << QStringLiteral("avatar.xyz") << false << false
            << QString();
    QTest::newRow("a pipe where the file would go")
            << QStringLiteral("pipe") << existing << false << false << QString();
    QTest::newRow("disk fills during the write, existing file")
            << QStringLiteral("disk full") << existing << false << true << noSpace;
    QTest::newRow("disk fills during the write, new file")
            << QStringLiteral("disk full") << newFile << false << true << noSpace;
    // A write smaller than the file's buffer fails only when it is flushed.
    QTest::newRow("disk already full, existing file")
            << QStringLiteral("disk already full") << existing << false << true << noSpace;
    QTest::newRow("disk already full, new file")
            << QStringLiteral("disk already full") << newFile << false << true << noSpace;
    QTest::newRow("file-size limit below the avatar, existing file")
            << QStringLiteral("file-size limit") << existing << false << false << tooLarge;
    QTest::newRow("file-size limit below the avatar, new file")
            << QStringLiteral("file-size limit") << newFile << false << false << tooLarge;
    // Qt's WBMP writer puts out a file that no reader takes back.
    QTest::newRow("a format that cannot hold the picture")
            << QStringLiteral("wbmp") << QStringLiteral("new.wbmp") << false << false
            << QStringLiteral("WBMP");
}

// Each fault leaves what was in the folder as it was, leaves nothing behind and is reported in
// a warning that names the file.
void TestSaveFaults::saveFault()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, unprivileged);
    QFETCH(bool, mounts);
    QFETCH(QString, reason);

    if (unprivileged && Unprivileged::isRoot()) {
        const Unprivileged::Run run = Unprivileged::runRow("saveFault", QTest::currentDataTag());
        if (!run.skipReason.isEmpty())
            QSKIP(qPrintable(run.skipReason));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QLatin1String("PASS   : TestSaveFaults::saveFault(")),
                 qPrintable(run.output));
        return;
    }
    if (mounts && !Unprivileged::isRoot())
        QSKIP("mounting a small tmpfs takes root");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString folder = dir.path();
    Mount mount(dir.filePath(QStringLiteral("mnt")));
    if (mounts) {
        folder = dir.filePath(QStringLiteral("mnt"));
        QVERIFY(QDir().mkdir(folder));
        const QString failure = mount.mount(0);
        if (!failure.isEmpty())
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: ") + failure));
    }

    const QString target = folder + QLatin1Char('/') + name;
    const QString avatar = folder + QStringLiteral("/avatar.png");
    const QByteArray existing = Fixtures::encode(Fixtures::photo(QSize(16, 16)), "png");
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(avatar).constData(), 0644), 0);
    else
        QVERIFY(Fixtures::writeFile(avatar, existing));
    if (kind == QLatin1String("unknown suffix"))
        QVERIFY(Fixtures::writeFile(target, existing));

    // Keeps the folder open to its owner again, so that it can be cleaned up.
    const auto reopen = qScopeGuard([&folder] {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    if (kind == QLatin1String("read-only folder")) {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else if (kind == QLatin1String("read-only folder and file")) {
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else if (kind == QLatin1String("read-only file system")) {
        QVERIFY(mount.mount(MS_REMOUNT | MS_RDONLY).isEmpty());
    } else if (kind == QLatin1String("read-only file")) {
        QVERIFY(QFile::setPermissions(target,
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else if (kind == QLatin1String("disk full")) {
        // Two pages of the 64 KiB stay free; the 128x128 avatar of noise needs about 48 KiB.
        QVERIFY(Fixtures::writeFile(folder + QStringLiteral("/filler"),
                                    QByteArray(52 * 1024, 'x')));
    } else if (kind == QLatin1String("disk already full")) {
        // Filled to the last byte the tmpfs takes.
        QFile filler(folder + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'x');
        while (filler.write(page) > 0) { }
    }
    const QStringList before = contents(folder);

    // Writing past the limit raises SIGXFSZ, which would end this process unless the save
    // ignores it; the limit is lifted again before the checks.
    struct rlimit sizeLimit;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &sizeLimit), 0);
    const auto restoreLimit = qScopeGuard([sizeLimit] { ::setrlimit(RLIMIT_FSIZE, &sizeLimit); });
    const QString warning = saveThroughWindow(target, [&kind, sizeLimit] {
        if (kind == QLatin1String("file-size limit")) {
            struct rlimit small = sizeLimit;
            small.rlim_cur = 16 * 1024;
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
    });
    ::setrlimit(RLIMIT_FSIZE, &sizeLimit);
    QVERIFY2(warning.contains(name), qPrintable(warning));
    QVERIFY2(warning.contains(reason), qPrintable(warning));
    QVERIFY2(!warning.contains(QLatin1String("Unknown error")), qPrintable(warning));

    QCOMPARE(contents(folder), before);
    if (kind == QLatin1String("pipe")) {
        struct stat status;
        QCOMPARE(::lstat(QFile::encodeName(avatar).constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    } else {
        QCOMPARE(Fixtures::readFile(avatar), existing);
        QCOMPARE(Fixtures::readFile(target), QFile::exists(target) ? existing : QByteArray());
    }
}

void TestSaveFaults::replacesWritableFile_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::newRow("writable folder") << true;
    // No temporary file can go beside it: the encoded picture is written into the file.
    QTest::newRow("read-only folder, writable file") << false;
}

// Without a fault the same steps replace the file and show no warning.
void TestSaveFaults::replacesWritableFile()
{
    QFETCH(bool, folderWritable);
    if (!folderWritable && Unprivileged::isRoot()) {
        const Unprivileged::Run run
                = Unprivileged::runRow("replacesWritableFile", QTest::currentDataTag());
        if (!run.skipReason.isEmpty())
            QSKIP(qPrintable(run.skipReason));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(
                         QLatin1String("PASS   : TestSaveFaults::replacesWritableFile(")),
                 qPrintable(run.output));
        return;
    }

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("avatar.png"));
    QVERIFY(Fixtures::writeFile(target, "an older avatar"));
    const auto reopen = qScopeGuard([&dir] {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    if (!folderWritable)
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    QCOMPARE(saveThroughWindow(target), QString());
    QCOMPARE(QImage(target).size(), QSize(128, 128));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             {QStringLiteral("avatar.png")});
}

QTEST_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
