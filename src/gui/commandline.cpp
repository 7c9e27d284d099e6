// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "avatarexport.h"
#include "imagefile.h"
#include "imagefolder.h"
#include "nativename.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace CommandLine {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("CommandLine", text);
}

// Options that QApplication takes out of the arguments itself; before it has, they must not
// count as mistakes.
bool isToolkitOption(const QString &name)
{
    static const QStringList names = {
            QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
            QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
            QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
            QStringLiteral("qwindowtitle"),    QStringLiteral("reverse"),
            QStringLiteral("session"),         QStringLiteral("style"),
            QStringLiteral("stylesheet"),      QStringLiteral("widgetcount"),
            QStringLiteral("display"),         QStringLiteral("geometry"),
            QStringLiteral("title"),           QStringLiteral("name"),
            QStringLiteral("visual"),          QStringLiteral("sync"),
    };
    return names.contains(name);
}

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

QString cannotOpen(const QString &argument, const QString &reason)
{
    return tr("Cannot open %1: %2; the sample photo stays on show.").arg(argument, reason);
}
} // namespace

void addOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
            tr("Turns a photo into avatar pictures: drag a selection over the photo and "
               "double-click a preview to save it."));
    // "-platform xcb" is one option to QApplication, not the letters p, l, a...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    // The name only labels the argument in the help, so it is translated like the rest.
    parser.addPositionalArgument(
            //: The command line's argument in --help: the picture to open.
            tr("IMAGE"),
            tr("The picture to open: a file, a file:// URL or a folder, whose first picture "
               "opens."),
            //: The same argument in the usage line of --help, optional.
            tr("[IMAGE]"));
    AvatarExport::addOptions(parser);
}

bool needsWindow(QCommandLineParser &parser, const QStringList &arguments)
{
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        return !unknown.isEmpty() && std::all_of(unknown.cbegin(), unknown.cend(), isToolkitOption);
    }
    // An export makes no window either, so it runs with no display and no platform plugin.
    return !parser.isSet(QStringLiteral("help")) && !parser.isSet(QStringLiteral("help-all"))
            && !parser.isSet(QStringLiteral("version")) && !AvatarExport::requested(parser)
            && AvatarExport::strayOptions(parser).isEmpty();
}

int answer(QCommandLineParser &parser, const QStringList &arguments)
{
    if (!parser.parse(arguments)) {
        print(stderr, parser.errorText() + QLatin1String("\n\n") + parser.helpText());
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        print(stdout, parser.helpText());
        return 0;
    }
    // Only Qt knows its own options' help; it prints it and ends the program.
    if (parser.isSet(QStringLiteral("help-all")))
        parser.process(arguments);
    if (parser.isSet(QStringLiteral("version"))) {
        print(stdout,
              QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                            QCoreApplication::applicationVersion()));
        return 0;
    }
    const QStringList stray = AvatarExport::strayOptions(parser);
    if (!stray.isEmpty()) {
        print(stderr,
              tr("%1 only goes with --export.").arg(stray.join(QStringLiteral(", "))) + u'\n');
        return 2;
    }
    return -1;
}

StartImage startImage(const QStringList &positional)
{
    StartImage start;
    if (positional.isEmpty())
        return start;
    for (const QString &extra : positional.mid(1))
        start.notes << tr("Ignored %1: only the first picture named is opened.").arg(extra);

    const QString argument = positional.first();
    QString path = argument;
    // A name that exists is a file even if it looks like a URL; otherwise a URL's scheme decides.
    const QUrl url(argument);
    if (!NativeName::exists(argument) && url.isValid() && url.scheme().size() > 1) {
        if (!url.isLocalFile()) {
            start.notes << cannotOpen(argument, tr("only local files can be opened"));
            return start;
        }
        path = NativeName::fromLocalUrl(url);
    }

    if (NativeName::isDir(path)) {
        const QStringList pictures = ImageFolder::list(QDir(path).filePath(QStringLiteral(".")));
        if (pictures.isEmpty()) {
            start.notes << cannotOpen(argument, tr("the folder holds no picture"));
            return start;
        }
        path = pictures.first();
    } else if (!NativeName::exists(path)) {
        start.notes << cannotOpen(argument, tr("there is no such file"));
    } else if (!NativeName::isReadable(path)) {
        start.notes << cannotOpen(argument, tr("permission denied"));
    } else if (!NativeName::isFile(path)) {
        start.notes << cannotOpen(argument, tr("it is not a regular file"));
    } else if (!ImageFile::uprightSize(path).isValid()) {
        start.notes << cannotOpen(argument, tr("it is not a picture that Zavrix can read"));
    }
    // A file that cannot be read is still handed on: the window keeps the sample, and browsing
    // starts from that file's folder, as when it is opened from the window.
    start.path = path;
    return start;
}

} // namespace CommandLine
