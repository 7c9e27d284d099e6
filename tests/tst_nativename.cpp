// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "avatarfiles.h"
#include "commandline.h"
#include "deadline.h"
#include "filestamp.h"
#include "fixtures.h"
#include "imagefile.h"
#include "imagefolder.h"
#include "imagewidget.h"
#include "nativename.h"
#include "wdtmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstdio>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

// Names as old cameras, archives and other systems leave them: bytes that are not valid UTF-8
// in a UTF-8 locale. Each file is made and looked for by its bytes, never through Qt's own
// encoding of a name, which would turn those bytes into U+FFFD.
namespace {
bool writeRaw(const QByteArray &path, const QByteArray &data)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, data.constData(), size_t(data.size())) == data.size();
    return ::close(fd) == 0 && written;
}

QByteArray readRaw(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray data;
    char block[65536];
    ssize_t count;
    while ((count = ::read(fd, block, sizeof block)) > 0)
        data.append(block, count);
    ::close(fd);
    return data;
}

// The names in `folder`, hidden ones included, in byte order.
QList<QByteArray> entriesRaw(const QByteArray &folder)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return names;
    while (const struct dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool existsRaw(const QByteArray &path)
{
    struct stat status;
    return ::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

// The file's content in the format its suffix names, `size` pixels, so that each file of a
// folder tells itself apart by its size.
QByteArray pictureFor(const QByteArray &name, const QSize &size)
{
    const QImage picture = Fixtures::photo(size, size.width());
    const QByteArray suffix = name.mid(name.lastIndexOf('.') + 1).toLower();
    if (suffix == "heic")
        return Fixtures::encodeWith(QStringLiteral("heif-enc"), {}, picture,
                                    QStringLiteral("heic"));
    return Fixtures::encode(picture, suffix == "png" ? "PNG" : "JPEG", 95);
}

// `bytes` as printf's %b takes them, every byte in octal: a shell passes the very bytes on.
QByteArray octal(const QByteArray &bytes)
{
    QByteArray escaped;
    for (const char byte : bytes)
        escaped += "\\0" + QByteArray::number(uchar(byte), 8).rightJustified(3, '0');
    return escaped;
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return ::remove(path);
}

// A temporary folder removed by the bytes of its entries: QTemporaryDir removes it with Qt's own
// listing, which leaves the names that are not valid UTF-8 behind, and the folder with them.
class RawTemporaryDir
{
public:
    ~RawTemporaryDir()
    {
        ::nftw(QFile::encodeName(dir.path()).constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    QString path() const { return dir.path(); }
    // The bytes of the folder `sub` made inside, or of this folder itself when `sub` is empty;
    // empty when it cannot be made.
    QByteArray folder(const QByteArray &sub) const
    {
        const QByteArray base = QFile::encodeName(dir.path());
        if (sub.isEmpty())
            return base;
        const QByteArray made = base + '/' + sub;
        return ::mkdir(made.constData(), 0755) == 0 ? made : QByteArray();
    }

private:
    QTemporaryDir dir;
};

const QSize oddSize(44, 30);
const QSize firstSize(40, 36);
const QSize lastSize(52, 20);
} // namespace

class TestNativeName : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void names_data();
    void names();
    void listedOpenedStepped_data() { names_data(); }
    void listedOpenedStepped();
    void largeDecodedAhead();
    void savedBeside_data() { names_data(); }
    void savedBeside();
    void exported_data() { names_data(); }
    void exported();
};

void TestNativeName::initTestCase()
{
    // The locale users have; Qt reads file names as UTF-8 under it.
    QCOMPARE(QFile::encodeName(QStringLiteral("\u00e9")), QByteArray("\xc3\xa9"));
}

void TestNativeName::names_data()
{
    QTest::addColumn<QByteArray>("folder"); // a folder of its own for the files, or none
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("valid"); // valid UTF-8
    // Where the file comes in the listing between "a.png" and "Z.jpg", by name ignoring case.
    QTest::addColumn<int>("position");

    QTest::newRow("Latin-1 e acute") << QByteArray() << QByteArray("caf\xe9.jpg") << false << 1;
    QTest::newRow("camera name, upper-case suffix")
            << QByteArray() << QByteArray("DSC_\xe9\x30\x30\x31.JPG") << false << 1;
    QTest::newRow("0xFF") << QByteArray() << QByteArray("\xff.png") << false << 2;
    QTest::newRow("0xFE twice") << QByteArray() << QByteArray("\xfe\xfe photo.jpg") << false << 2;
    QTest::newRow("valid and not valid")
            << QByteArray() << QByteArray("b-\xc3\xa9-\xe9.jpg") << false << 1;
    QTest::newRow("sequence cut short")
            << QByteArray() << QByteArray("x\xe2\x82.png") << false << 1;
    QTest::newRow("surrogate in UTF-8 form")
            << QByteArray() << QByteArray("\xed\xa0\x80.png") << false << 2;
    QTest::newRow("overlong form") << QByteArray() << QByteArray("\xc0\xaf.png") << false << 2;
    QTest::newRow("phone photo") << QByteArray() << QByteArray("IMG_\xe9.heic") << false << 1;
    QTest::newRow("in a folder of such a name")
            << QByteArray("d\xe9j\xe0") << QByteArray("\xff.jpg") << false << 2;
    QTest::newRow("valid UTF-8, four bytes")
            << QByteArray() << QByteArray("\xf0\x9f\x98\x80.jpg") << true << 2;
    QTest::newRow("valid UTF-8") << QByteArray() << QByteArray("caf\xc3\xa9.jpg") << true << 1;
    QTest::newRow("valid UTF-8 in a folder of such a name")
            << QByteArray("d\xe9j\xe0") << QByteArray("caf\xc3\xa9.jpg") << true << 1;
}

// The name maps back to its very bytes, and only a name that is not valid UTF-8 needs to.
void TestNativeName::names()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, valid);
    const QString decoded = NativeName::decode(name);
    QCOMPARE(NativeName::encode(decoded), name);
    QCOMPARE(NativeName::hasRawBytes(decoded), !valid);
    if (valid)
        QCOMPARE(decoded, QString::fromUtf8(name));
    // Shown readably: what is valid as it is, each odd byte as U+FFFD.
    const QString shown = NativeName::shown(decoded);
    QVERIFY(!NativeName::hasRawBytes(shown));
    QCOMPARE(shown.contains(QChar::ReplacementCharacter), !valid);
    QVERIFY(shown.endsWith(QString::fromLatin1(name.mid(name.lastIndexOf('.')))));
    // A character beyond the BMP whose second half lies in the range of the escapes is a
    // character all the same, and goes out as UTF-8.
    const QString wide = QString::fromUcs4(U"\U00010080");
    QCOMPARE(NativeName::encode(wide + decoded), QByteArray("\xf0\x90\x82\x80") + name);
    QCOMPARE(NativeName::decode(NativeName::encode(wide + decoded)), wide + decoded);
}

// Such a file is listed in its place, read, stepped to and back, and opened from the command
// line by its name and by its file: URL.
void TestNativeName::listedOpenedStepped()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    QFETCH(int, position);
    RawTemporaryDir dir;
    const QByteArray base = dir.folder(folder);
    QVERIFY(!base.isEmpty());
    const QByteArray odd = pictureFor(name, oddSize);
    if (odd.isEmpty())
        QSKIP("heif-enc is not installed");
    QVERIFY(writeRaw(base + '/' + name, odd));
    QVERIFY(writeRaw(base + "/a.png", pictureFor("a.png", firstSize)));
    QVERIFY(writeRaw(base + "/Z.jpg", pictureFor("Z.jpg", lastSize)));
    QVERIFY(writeRaw(base + "/notes.txt", "not a picture"));

    const QString path = NativeName::decode(base + '/' + name);
    const QString first = NativeName::decode(base + "/a.png");
    const QString last = NativeName::decode(base + "/Z.jpg");
    QStringList expected = {first, last};
    expected.insert(position, path);
    QCOMPARE(ImageFolder::list(path), expected);
    ImageFolder cached;
    QCOMPARE(cached.filesBeside(first), expected);

    QString error;
    QCOMPARE(ImageFile::read(path, &error).size(), oddSize);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(ImageFile::uprightSize(path), oddSize);
    QVERIFY(FileStamp::of(path).valid);
    QCOMPARE(FileStamp::of(path).size, qint64(odd.size()));

    CommandLine::StartImage start = CommandLine::startImage({path});
    QCOMPARE(start.path, path);
    QCOMPARE(start.notes, QStringList());
    const QUrl url(QStringLiteral("file://")
                   + QString::fromLatin1((base + '/' + name).toPercentEncoding("/")));
    QCOMPARE(NativeName::fromLocalUrl(url), path);
    QCOMPARE(NativeName::toLocalUrl(path), url);
    QCOMPARE(NativeName::fromLocalUrl(NativeName::toLocalUrl(path)), path);
    start = CommandLine::startImage({url.toString(QUrl::FullyEncoded)});
    QCOMPARE(start.path, path);
    QCOMPARE(start.notes, QStringList());
    // The folder opens its first picture.
    start = CommandLine::startImage({NativeName::decode(base)});
    QCOMPARE(start.path, expected.first());

    WdtMain window;
    auto *canvas = window.findChild<ImageWidget *>(QStringLiteral("imgMain"));
    QVERIFY(canvas);
    window.openImage(path);
    QCOMPARE(window.currentFileName(), path);
    QCOMPARE(window.imageFiles(), expected);
    QTRY_COMPARE_WITH_TIMEOUT(canvas->pixmap().size(), oddSize, conditionDeadline);
    // The title shows the name readably.
    QVERIFY(window.windowTitle().endsWith(NativeName::shown(path)));
    QVERIFY(!NativeName::hasRawBytes(window.windowTitle()));

    // Around the folder and back: every step lands on the file it should and shows it.
    const QList<QSize> sizes = [&] {
        QList<QSize> all = {firstSize, lastSize};
        all.insert(position, oddSize);
        return all;
    }();
    for (int step = 1; step <= 3; ++step) {
        window.nextImage();
        const int at = (position + step) % 3;
        QCOMPARE(window.currentFileName(), expected.at(at));
        QTRY_COMPARE_WITH_TIMEOUT(canvas->pixmap().size(), sizes.at(at), conditionDeadline);
    }
    for (int step = 1; step <= 3; ++step) {
        window.previousImage();
        const int at = (position - step + 3) % 3;
        QCOMPARE(window.currentFileName(), expected.at(at));
        QTRY_COMPARE_WITH_TIMEOUT(canvas->pixmap().size(), sizes.at(at), conditionDeadline);
    }
}

// Photos too large to decode on the spot go through the background loader, which shows each
// reduced first and decodes the next one ahead: by such names too.
void TestNativeName::largeDecodedAhead()
{
    RawTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    // In the order of the listing: by name ignoring case.
    const QList<QByteArray> names = {"DSC_\xe9"
                                     "0003.JPG",
                                     "\xe9t\xe9 1.jpg", "\xe9t\xe9 2.jpg", "\xff\xfe.jpg"};
    const QList<QSize> sizes
            = {QSize(1600, 2000), QSize(2112, 1504), QSize(2000, 1600), QSize(2208, 1488)};
    QStringList paths;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QVERIFY(qint64(sizes.at(i).width()) * sizes.at(i).height() > WdtMain::onTheSpotPixels);
        QVERIFY(writeRaw(base + '/' + names.at(i), Fixtures::flatJpeg(sizes.at(i), 3)));
        paths << NativeName::decode(base + '/' + names.at(i));
    }
    QCOMPARE(ImageFolder::list(paths.first()), paths);

    WdtMain window;
    window.resize(800, 600);
    auto *canvas = window.findChild<ImageWidget *>(QStringLiteral("imgMain"));
    QVERIFY(canvas);
    window.openImage(paths.first());
    QCOMPARE(canvas->pixmap().size(), sizes.first());
    for (qsizetype step = 1; step <= paths.size(); ++step) {
        window.nextImage();
        const qsizetype at = step % paths.size();
        QCOMPARE(window.currentFileName(), paths.at(at));
        // pixmap() waits for the whole picture.
        QCOMPARE(canvas->pixmap().size(), sizes.at(at));
        QVERIFY(window.windowTitle().endsWith(NativeName::shown(paths.at(at))));
    }
}

// The avatars saved beside such a photo keep its bytes in their names: replaced, written new
// and refused when the name is taken, each under the name it was asked for.
void TestNativeName::savedBeside()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    RawTemporaryDir dir;
    const QByteArray base = dir.folder(folder);
    QVERIFY(!base.isEmpty());
    const QString photo = NativeName::decode(base + '/' + name);
    const QByteArray stem = name.left(name.lastIndexOf('.'));
    QCOMPARE(NativeName::encode(AvatarFiles::stem(photo, QStringLiteral("48"))), stem + "-48");
    QCOMPARE(AvatarFiles::photoFolder(photo), NativeName::decode(base));

    const QString target = QDir(AvatarFiles::photoFolder(photo))
                                   .filePath(AvatarFiles::stem(photo, QStringLiteral("48")))
            + QStringLiteral(".png");
    const QByteArray targetBytes = base + '/' + stem + "-48.png";
    QCOMPARE(NativeName::encode(target), targetBytes);

    QString error;
    QVERIFY2(ImageFile::write(Fixtures::solid(QSize(48, 48), Qt::red), target, &error),
             qPrintable(error));
    QVERIFY(existsRaw(targetBytes));
    QCOMPARE(QImage::fromData(readRaw(targetBytes)).pixelColor(10, 10), QColor(Qt::red));
    QCOMPARE(AvatarFiles::existing({target}), QStringList(target));

    // Replaced whole, with the permissions the file had.
    QCOMPARE(::chmod(targetBytes.constData(), 0640), 0);
    QVERIFY2(ImageFile::write(Fixtures::solid(QSize(48, 24), Qt::blue), target, &error),
             qPrintable(error));
    const QImage replaced = QImage::fromData(readRaw(targetBytes));
    QCOMPARE(replaced.size(), QSize(48, 24));
    QCOMPARE(replaced.pixelColor(10, 10), QColor(Qt::blue));
    struct stat status;
    QCOMPARE(::stat(targetBytes.constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
    // A read-only file is refused, and stays as it was.
    QCOMPARE(::chmod(targetBytes.constData(), 0444), 0);
    QVERIFY(!ImageFile::write(Fixtures::solid(QSize(48, 48), Qt::green), target, &error));
    QCOMPARE(QImage::fromData(readRaw(targetBytes)).size(), QSize(48, 24));

    // Written new; refused once the name is taken.
    const QString fresh = AvatarFiles::setNames(target, {128}).constFirst();
    const QByteArray freshBytes = base + '/' + stem + "-48-128.png";
    QCOMPARE(NativeName::encode(fresh), freshBytes);
    bool exists = false;
    QVERIFY2(ImageFile::writeNew(Fixtures::solid(QSize(128, 128), Qt::red), fresh, &error, &exists),
             qPrintable(error));
    QVERIFY(existsRaw(freshBytes));
    QVERIFY(!ImageFile::writeNew(Fixtures::solid(QSize(128, 128), Qt::blue), fresh, &error,
                                 &exists));
    QVERIFY(exists);
    QCOMPARE(QImage::fromData(readRaw(freshBytes)).pixelColor(10, 10), QColor(Qt::red));

    // Nothing else was left in the folder: no temporary file, no file under a name of U+FFFD.
    QCOMPARE(entriesRaw(base), QList<QByteArray>({stem + "-48-128.png", stem + "-48.png"}));
}

// `zavrix --export OUT FILE` with FILE's bytes given by the shell, as a user types or globs it.
void TestNativeName::exported()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    RawTemporaryDir dir;
    const QByteArray base = dir.folder(folder);
    QVERIFY(!base.isEmpty());
    const QByteArray photo = pictureFor(name, QSize(120, 90));
    if (photo.isEmpty())
        QSKIP("heif-enc is not installed");
    QVERIFY(writeRaw(base + '/' + name, photo));

    // The avatars' folder, made by the export, is named by such bytes too where the photo's is.
    const QByteArray out = folder.isEmpty() ? QByteArray("out") : "out " + folder + "/avatars";
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    const auto run = [&](const QString &sizes) {
        process.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("exec \"$0\" --export \"$(printf '%b' \"$1\")\" --sizes %1 "
                                      "\"$(printf '%b' \"$2\")\"")
                               .arg(sizes),
                       QStringLiteral(ZAVRIX_PROGRAM), QString::fromLatin1(octal(out)),
                       QString::fromLatin1(octal(base + '/' + name))});
        return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
    };
    QVERIFY(run(QStringLiteral("32,48")));
    const QByteArray errors = process.readAllStandardError();
    QVERIFY2(process.exitCode() == 0, errors.constData());

    const QByteArray stem = name.left(name.lastIndexOf('.'));
    for (const int side : {32, 48}) {
        const QByteArray avatar = QFile::encodeName(dir.path()) + '/' + out + '/' + stem + '-'
                + QByteArray::number(side) + ".png";
        QVERIFY2(existsRaw(avatar), avatar.constData());
        QCOMPARE(QImage::fromData(readRaw(avatar)).size(), QSize(side, side));
    }

    // Run again, the avatars are there: the message names the photo by its own bytes.
    QVERIFY(run(QStringLiteral("32")));
    QCOMPARE(process.exitCode(), 1);
    const QByteArray refusal = process.readAllStandardError();
    QVERIFY2(refusal.contains(base + '/' + name), refusal.constData());
}

QTEST_MAIN(TestNativeName)
#include "tst_nativename.moc"
