// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "avatarexport.h"
#include "commandline.h"
#include "translations.h"
#include "wdtmain.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <memory>

namespace {
// Every option the program understands. A further set of options joins with one more call.
void setUpParser(QCommandLineParser &parser)
{
    CommandLine::addOptions(parser);
    AvatarExport::addOptions(parser);
}

QStringList rawArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}
} // namespace

int main(int argc, char **argv)
{
    // QSettings keeps the user's choices under these two names.
    QCoreApplication::setOrganizationName(QStringLiteral("zavrix"));
    QCoreApplication::setApplicationName(QStringLiteral("zavrix"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));

    // --help, --version and a mistyped option work on a terminal without a display.
    bool window = false;
    {
        QCommandLineParser probe;
        setUpParser(probe);
        // An export makes no window either, so it runs with no display and no platform plugin.
        window = CommandLine::needsWindow(probe, rawArguments(argc, argv))
                && !probe.isSet(QStringLiteral("export"))
                && AvatarExport::strayOptions(probe).isEmpty();
    }
    std::unique_ptr<QCoreApplication> app;
    if (window)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("zavrix"));
    Translations::install(app.get());

    QCommandLineParser parser;
    setUpParser(parser);
    const int status = CommandLine::answer(parser, QCoreApplication::arguments());
    if (status >= 0)
        return status;
    if (parser.isSet(QStringLiteral("export")))
        return AvatarExport::run(parser);
    const QStringList stray = AvatarExport::strayOptions(parser);
    if (!stray.isEmpty()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate("main", "%1 only goes with --export.")
                                        .arg(stray.join(QStringLiteral(", ")))));
        return AvatarExport::UsageError;
    }

    const CommandLine::StartImage start = CommandLine::startImage(parser.positionalArguments());
    for (const QString &note : start.notes)
        std::fprintf(stderr, "zavrix: %s\n", qPrintable(note));

    WdtMain mainWindow;
    mainWindow.show();
    if (!start.path.isEmpty())
        mainWindow.openImage(start.path);
    return app->exec();
}
