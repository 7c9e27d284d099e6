// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "wdtmain.h"

#include <QApplication>

int main(int argc, char **argv)
{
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
