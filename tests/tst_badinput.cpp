// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"
#include "imagewidget.h"
#include "unprivileged.h"
#include "wdtmain.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// What the user sees of the picture on show.
struct Shown
{
    QString title;
    QString size;
    qint64 picture = 0;
    bool operator==(const Shown &other) const
    {
        return title == other.title && size == other.size && picture == other.picture;
    }
};

Shown shown(const WdtMain &window)
{
    return {window.windowTitle(), window.findChild<QLabel *>(QStringLiteral("lblSize"))->text(),
            window.findChild<ImageWidget *>(QStringLiteral("imgMain"))->pixmap().cacheKey()};
}

char *toString(const Shown &value)
{
    return QTest::toString(QStringLiteral("title \"%1\", size \"%2\", picture %3")
                                   .arg(value.title, value.size)
                                   .arg(value.picture));
}

// Every entry under `path` with its kind, size and time, to see that nothing was written.
QStringList contents(const QString &path)
{
    QStringList entries;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries << QStringLiteral("%1 %2 %3 %4")
                           .arg(info.filePath(),
                                info.isSymLink() ? QStringLiteral("link") : QStringLiteral("entry"))
                           .arg(info.isSymLink() ? 0 : info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch());
    }
    entries.sort();
    return entries;
}

QByteArray cut(const QByteArray &data)
{
    return data.left(data.size() * 6 / 10);
}

// Lays out the bad input named `kind` in `dir` and returns the path to open. Each file is named
// to sort after "a-good.png", so that a step from that picture lands on it.
QString makeBadInput(const QString &kind, const QDir &dir)
{
    const QImage photo = Fixtures::photo(QSize(120, 80));
    const auto file = [&dir](const QString &name, const QByteArray &data) {
        const QString path = dir.filePath(name);
        return Fixtures::writeFile(path, data) ? path : QString();
    };
    const auto link = [&dir](const QString &name, const QString &target) {
        const QString path = dir.filePath(name);
        return QFile::link(target, path) ? path : QString();
    };

    if (kind == QLatin1String("pipe")) {
        const QString path = dir.filePath(QStringLiteral("b-pipe.png"));
        return Fixtures::makeFifo(path) ? path : QString();
    }
    if (kind == QLatin1String("device")) {
        link(QStringLiteral("b-zero.png"), QStringLiteral("/dev/zero"));
        return QStringLiteral("/dev/zero");
    }
    if (kind == QLatin1String("folder")) {
        const QString path = dir.filePath(QStringLiteral("b-folder.png"));
        return dir.mkdir(QStringLiteral("b-folder.png"))
                        && Fixtures::writeFile(path + QStringLiteral("/inside.png"),
                                               Fixtures::encode(photo, "png"))
                ? path
                : QString();
    }
    if (kind == QLatin1String("symlink loop")) {
        link(QStringLiteral("b-loop2.png"), dir.filePath(QStringLiteral("b-loop.png")));
        return link(QStringLiteral("b-loop.png"), dir.filePath(QStringLiteral("b-loop2.png")));
    }
    if (kind == QLatin1String("dangling link"))
        return link(QStringLiteral("b-dangling.png"), dir.filePath(QStringLiteral("gone.png")));
    if (kind == QLatin1String("zero bytes"))
        return file(QStringLiteral("b-empty.png"), QByteArray());
    if (kind == QLatin1String("text named .jpg"))
        return file(QStringLiteral("b-notes.jpg"), "Shopping: bread, milk, eggs.\n");
    if (kind == QLatin1String("truncated PNG"))
        return file(QStringLiteral("b-cut.png"), cut(Fixtures::encode(photo, "png")));
    if (kind == QLatin1String("truncated baseline JPEG"))
        return file(QStringLiteral("b-cut.jpg"), cut(Fixtures::encode(photo, "jpeg", 90)));
    if (kind == QLatin1String("truncated progressive JPEG"))
        return file(QStringLiteral("b-cut.jpg"), cut(Fixtures::encode(photo, "jpeg", 90, true)));
    if (kind == QLatin1String("truncated GIF"))
        return file(QStringLiteral("b-cut.gif"), cut(Fixtures::gif(photo)));
    if (kind == QLatin1String("truncated TIFF"))
        return file(QStringLiteral("b-cut.tiff"), cut(Fixtures::encode(photo, "tiff")));
    if (kind == QLatin1String("truncated BMP"))
        return file(QStringLiteral("b-cut.bmp"), cut(Fixtures::encode(photo, "bmp")));
    if (kind == QLatin1String("truncated XBM"))
        return file(QStringLiteral("b-cut.xbm"),
                    cut(Fixtures::encode(photo.convertToFormat(QImage::Format_Mono), "xbm")));
    if (kind == QLatin1String("PNG declaring 60000x60000"))
        return file(QStringLiteral("b-huge.png"), Fixtures::pngDeclaring(QSize(60000, 60000)));
    if (kind == QLatin1String("PNG bomb 30000x30000"))
        return file(QStringLiteral("b-bomb.png"), Fixtures::pngBomb(QSize(30000, 30000)));
    if (kind == QLatin1String("JPEG of 501 scans"))
        return file(QStringLiteral("b-scans.jpg"), Fixtures::manyScanJpeg(501));
    if (kind == QLatin1String("removed after listing"))
        return file(QStringLiteral("b-removed.png"), Fixtures::encode(photo, "png"));
    if (kind == QLatin1String("folder without permissions")) {
        const QString folder = dir.filePath(QStringLiteral("b-locked"));
        const QString path = folder + QStringLiteral("/photo.png");
        return dir.mkdir(QStringLiteral("b-locked"))
                        && Fixtures::writeFile(path, Fixtures::encode(photo, "png"))
                        && QFile::setPermissions(folder, QFile::Permissions())
                ? path
                : QString();
    }
    if (kind == QLatin1String("name not in UTF-8")) {
        // "b-caf\xe9.png": an e-acute in Latin-1, which no UTF-8 decoder can take back.
        const QByteArray name = QFile::encodeName(dir.path()) + "/b-caf\xe9.png";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        const QByteArray data = Fixtures::encode(photo, "png");
        const bool written = fd >= 0 && ::write(fd, data.constData(), data.size()) == data.size();
        if (fd >= 0)
            ::close(fd);
        return written ? QFile::decodeName(name) : QString();
    }
    return QString();
}
} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT

private slots:
    void badInput_data();
    void badInput();
};

void TestBadInput::badInput_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("listed"); // a step from the good picture lands on it
    QTest::addColumn<bool>("unprivileged");

    // Pipes, devices, folders and links that lead nowhere are not listed as image files, and
    // Qt leaves out names that it cannot decode.
    const std::pair<const char *, bool> kinds[] = {{"pipe", false},
                                                   {"device", false},
                                                   {"folder", false},
                                                   {"symlink loop", false},
                                                   {"dangling link", false},
                                                   {"zero bytes", true},
                                                   {"text named .jpg", true},
                                                   {"truncated PNG", true},
                                                   {"truncated baseline JPEG", true},
                                                   {"truncated progressive JPEG", true},
                                                   {"truncated GIF", true},
                                                   {"truncated TIFF", true},
                                                   {"truncated BMP", true},
                                                   {"truncated XBM", true},
                                                   {"PNG declaring 60000x60000", true},
                                                   {"PNG bomb 30000x30000", true},
                                                   {"JPEG of 501 scans", true},
                                                   {"removed after listing", true},
                                                   {"name not in UTF-8", false}};
    for (const auto &[kind, listed] : kinds)
        QTest::newRow(kind) << QString::fromLatin1(kind) << listed << false;
    QTest::newRow("folder without permissions")
            << QStringLiteral("folder without permissions") << false << true;
}

// Stepping onto, opening and dropping each bad input leaves the picture, the title and the
// size label as they were, hangs nothing and writes nothing.
void TestBadInput::badInput()
{
    QFETCH(QString, kind);
    QFETCH(bool, listed);
    QFETCH(bool, unprivileged);

    if (unprivileged && Unprivileged::isRoot()) {
        const Unprivileged::Run run = Unprivileged::runRow("badInput", QTest::currentDataTag());
        if (!run.skipReason.isEmpty())
            QSKIP(qPrintable(run.skipReason));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QLatin1String("PASS   : TestBadInput::badInput(")),
                 qPrintable(run.output));
        return;
    }

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("a-good.png"));
    QVERIFY(Fixtures::writeFile(good, Fixtures::encode(Fixtures::photo(QSize(90, 60), 2), "png")));
    const QString bad = makeBadInput(kind, QDir(dir.path()));
    QVERIFY2(!bad.isEmpty(), "the bad input could not be laid out");
    // A folder closed to its owner, and a name Qt cannot name, would outlive the temporary
    // folder.
    const auto tidy = qScopeGuard([&] {
        if (kind == QLatin1String("folder without permissions"))
            QFile::setPermissions(QFileInfo(bad).path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (kind == QLatin1String("name not in UTF-8"))
            ::unlink((QFile::encodeName(dir.path()) + "/b-caf\xe9.png").constData());
    });

    WdtMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openImage(good);
    QVERIFY(window.windowTitle().endsWith(good));
    if (kind == QLatin1String("removed after listing")) {
        QCOMPARE(window.imageFiles().size(), 2);
        QVERIFY(QFile::remove(bad));
    }
    const Shown before = shown(window);
    const QStringList written = contents(dir.path());

    // Stepping first, while the folder's list is the one made when the good picture opened.
    // A large picture is refused only once its decode in the background has failed.
    window.nextImage();
    QTRY_COMPARE(shown(window), before);
    QCOMPARE(window.currentFileName() == bad, listed);

    window.openImage(bad);
    QTRY_COMPARE(shown(window), before);
    QCOMPARE(window.currentFileName(), bad);

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(bad)});
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QTRY_COMPARE(shown(window), before);

    QCOMPARE(contents(dir.path()), written);
}

QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
