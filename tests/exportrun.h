// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#ifndef ZAVRIX_PROGRAM
#error "the test target gives the program's path as ZAVRIX_PROGRAM"
#endif

// How a run of the program's export ended: its exit code (-1 when it did not end normally within
// two minutes) and what it printed on its error stream.
struct ExportRun
{
    int exitCode = -1;
    QString errors;
};

// The program as a user starts it from a shell with no display: no DISPLAY, no Wayland and a
// platform that does not exist, so that loading any platform plugin would abort the run.
inline ExportRun runExport(const QStringList &arguments, const QString &workingDirectory)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("none-at-all"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(ZAVRIX_PROGRAM), arguments);
    ExportRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}
