// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

// Linked into every test program: the window reads and writes QSettings, so a test must neither
// see the user's choices nor leave its own behind for the next run or for another test program
// running at the same time.
namespace {
void removeSettings()
{
    QFile::remove(QSettings().fileName());
}

void keepSettingsApart()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("zavrix-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("%1-%2")
                                                 .arg(QCoreApplication::applicationName())
                                                 .arg(QCoreApplication::applicationPid()));
    QSettings().clear();
    qAddPostRoutine(removeSettings);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(keepSettingsApart)
