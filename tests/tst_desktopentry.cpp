// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

// What the desktop learns about the tool from its installed files.
class TestDesktopEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void mimeTypesAreWhatIsRead();
    void entryNamesProgramAndIcon();
    void entryNamedAfterComponent();
    void metainfo();
    void icons_data();
    void icons();

private:
    QString entryValue(const QString &key) const;

    QStringList entryLines;
};

void TestDesktopEntry::initTestCase()
{
    QFile file(QStringLiteral(ZAVRIX_DESKTOP_ENTRY));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    entryLines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

QString TestDesktopEntry::entryValue(const QString &key) const
{
    for (const QString &line : entryLines)
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return QString();
}

// The entry offers the tool for exactly the types it opens: the formats it can check before
// decoding, not every format Qt's plugins take.
void TestDesktopEntry::mimeTypesAreWhatIsRead()
{
    // A type may be listed by a name the database knows as an alias of the one it gives
    // (image/heic for image/heif), for file managers whose database names it the other way.
    const QMimeDatabase database;
    QSet<QString> listed;
    for (const QString &type :
         entryValue(QStringLiteral("MimeType")).split(u';', Qt::SkipEmptyParts)) {
        QVERIFY2(database.mimeTypeForName(type).isValid(), qPrintable(type));
        listed << database.mimeTypeForName(type).name();
    }

    QSet<QString> read;
    for (const QString &suffix : ImageFile::readableFormats()) {
        const QMimeType type = database.mimeTypeForFile(QStringLiteral("picture.") + suffix,
                                                        QMimeDatabase::MatchExtension);
        QVERIFY2(type.isValid() && !type.isDefault(), qPrintable(suffix));
        read << type.name();
    }
    const QStringList unread = QStringList((listed - read).values());
    const QStringList unlisted = QStringList((read - listed).values());
    QVERIFY2(unread.isEmpty(),
             qPrintable(QStringLiteral("listed, not read: ") + unread.join(u' ')));
    QVERIFY2(unlisted.isEmpty(),
             qPrintable(QStringLiteral("read, not listed: ") + unlisted.join(u' ')));
    for (const QString &type : listed)
        QVERIFY2(database.mimeTypeForName(type).isValid(), qPrintable(type));
}

void TestDesktopEntry::entryNamesProgramAndIcon()
{
    QCOMPARE(entryValue(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(entryValue(QStringLiteral("Exec")), QStringLiteral("zavrix %f"));
    QCOMPARE(entryValue(QStringLiteral("Icon")), QStringLiteral("zavrix"));
}

// Software centres find the entry by the component id and the desktop finds the running window
// by its WM_CLASS, which is the program's application name (the real-window test reads it).
void TestDesktopEntry::entryNamedAfterComponent()
{
    QCOMPARE(QFileInfo(QStringLiteral(ZAVRIX_DESKTOP_ENTRY)).fileName(),
             QStringLiteral(ZAVRIX_APP_ID ".desktop"));
    QCOMPARE(entryValue(QStringLiteral("StartupWMClass")), QStringLiteral("zavrix"));
}

void TestDesktopEntry::metainfo()
{
    QFile file(QStringLiteral(ZAVRIX_METAINFO));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString id;
    QString launchable;
    QString release;
    QString binary;
    QString screenshot;
    bool rated = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("id"))
            id = xml.readElementText();
        else if (name == QLatin1String("launchable"))
            launchable = xml.readElementText();
        else if (name == QLatin1String("release") && release.isEmpty())
            release = xml.attributes().value(QLatin1String("version")).toString();
        else if (name == QLatin1String("binary"))
            binary = xml.readElementText();
        else if (name == QLatin1String("image"))
            screenshot = xml.readElementText();
        else if (name == QLatin1String("content_rating"))
            rated = true;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(QFileInfo(file).fileName(), id + QStringLiteral(".metainfo.xml"));
    QCOMPARE(id, QStringLiteral(ZAVRIX_APP_ID));
    QCOMPARE(launchable, QFileInfo(QStringLiteral(ZAVRIX_DESKTOP_ENTRY)).fileName());
    QCOMPARE(binary, QStringLiteral("zavrix"));
    QCOMPARE(release, QStringLiteral(ZAVRIX_VERSION));
    QVERIFY(rated);
    QVERIFY2(screenshot.startsWith(QStringLiteral("http://" ZAVRIX_WEB_HOST "/")),
             qPrintable(screenshot));
}

void TestDesktopEntry::icons_data()
{
    QTest::addColumn<int>("side");
    for (int side : {48, 64, 128, 256})
        QTest::addRow("%d", side) << side;
}

// Each size of the theme has its own picture: opaque somewhere, transparent in the corners.
void TestDesktopEntry::icons()
{
    QFETCH(int, side);
    const QImage icon(QStringLiteral(ZAVRIX_SOURCE_DIR "/res/hicolor/zavrix-%1.png").arg(side));
    QCOMPARE(icon.size(), QSize(side, side));
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(side / 2, side / 2)), 255);
}

QTEST_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
