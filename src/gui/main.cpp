// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "avatarexport.h"
#include "wdtmain.h"

#include <cstdio>
#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char **argv)
{
    // An export makes no window, so it runs with no display and no platform plugin.
    if (AvatarExport::requested(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("zavrix"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
        QCommandLineParser parser;
        parser.addHelpOption();
        parser.addVersionOption();
        AvatarExport::addOptions(parser);
        parser.addPositionalArgument(QStringLiteral("photos"),
                                     QCoreApplication::translate("main", "The photos."),
                                     QStringLiteral("photo..."));
        if (!parser.parse(QCoreApplication::arguments())) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(parser.errorText()));
            return AvatarExport::UsageError;
        }
        if (parser.isSet(QStringLiteral("help")))
            parser.showHelp(0);
        if (parser.isSet(QStringLiteral("version")))
            parser.showVersion();
        return AvatarExport::run(parser);
    }

    QApplication app(argc, argv);
    // QSettings keeps the user's choices under these two names.
    QApplication::setOrganizationName(QStringLiteral("zavrix"));
    QApplication::setApplicationName(QStringLiteral("zavrix"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zavrix"));

    WdtMain window;
    window.show();
    if (argc > 1)
        window.openImage(QString::fromLocal8Bit(argv[1]));
    return app.exec();
}
