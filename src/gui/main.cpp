// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "avatarexport.h"
#include "commandline.h"
#include "leftpools.h"
#include "nativename.h"
#include "translations.h"
#include "wdtmain.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// The arguments as given, file names that are not valid UTF-8 included: Qt's own arguments()
// turn their odd bytes into U+FFFD, after which no such file can be found.
QStringList rawArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << NativeName::decode(QByteArrayView(argv[i]));
    return arguments;
}
} // namespace

int main(int argc, char **argv)
{
    // QSettings keeps the user's choices under these two names.
    QCoreApplication::setOrganizationName(QStringLiteral("zavrix"));
    QCoreApplication::setApplicationName(QStringLiteral("zavrix"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));

    // --help, --version, a mistyped option and an export work on a terminal without a display.
    bool window = false;
    {
        QCommandLineParser probe;
        CommandLine::addOptions(probe);
        window = CommandLine::needsWindow(probe, rawArguments(argc, argv));
    }
    std::unique_ptr<QCoreApplication> app;
    if (window)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    // Wayland matches the window to the desktop entry by this name; X11 by the WM_CLASS,
    // which is the application name above (the entry's StartupWMClass).
    QGuiApplication::setDesktopFileName(QStringLiteral(ZAVRIX_APP_ID));
    Translations::install(app.get());

    QCommandLineParser parser;
    CommandLine::addOptions(parser);
    // The application has taken its own options (-platform ...) out of argc and argv by now.
    const int answered = CommandLine::answer(parser, rawArguments(argc, argv));
    if (answered >= 0)
        return answered;
    if (AvatarExport::requested(parser))
        return AvatarExport::run(parser);

    const CommandLine::StartImage start = CommandLine::startImage(parser.positionalArguments());
    for (const QString &note : start.notes)
        std::fprintf(stderr, "zavrix: %s\n", NativeName::encode(note).constData());

    int status = 0;
    {
        WdtMain mainWindow;
        mainWindow.show();
        if (!start.path.isEmpty())
            mainWindow.openImage(start.path);
        status = app->exec();
    }
    // The application is let go of as usual (a picture copied stays with the desktop's
    // clipboard keeper); a photo's decode still winding down keeps nothing and is not waited for.
    app.reset();
    if (LeftPools::instance().busy()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
