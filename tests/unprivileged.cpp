// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "unprivileged.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <unistd.h>

namespace Unprivileged {

bool isRoot()
{
    // Compares the effective user id, the one the kernel checks file permissions against, with 0,
    // the id of root.
    return ::geteuid() == 0;
}

Run runRow(const char *function, const char *tag)
{
    Run run;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        run.skipReason = QStringLiteral("setpriv is not installed");
        return run;
    }
    // Arguments shared by the probe and the real run: set the real and effective user and group
    // ids, drop all supplementary groups, then start this same test executable again.
    const QStringList asNobody
            = {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
               QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath()};

    // The program's folder may be closed to other users, or setpriv refused in a container.
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    // With -functions QTest only lists the test functions and runs none, so a zero exit shows that
    // the child can start and load under the new ids.
    probe.start(setpriv, asNobody + QStringList {QStringLiteral("-functions")});
    // Waits at most 60 seconds; a timeout, a crash or a non-zero exit all become a skip that
    // carries whatever the probe printed.
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit
        || probe.exitCode() != 0) {
        run.skipReason = QStringLiteral("user nobody cannot run this test here: ")
                + QString::fromLocal8Bit(probe.readAll()).trimmed();
        return run;
    }

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    // QTest takes "function:tag" as a request to run that single data row of that function.
    child.start(setpriv,
                asNobody
                        + QStringList {QString::fromLatin1(function) + QLatin1Char(':')
                                       + QString::fromUtf8(tag)});
    // No time limit here; the row decides when it ends.
    child.waitForFinished(-1);
    // A crash leaves -1, the value Run starts with, so callers cannot mistake it for a passing
    // exit code.
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    // Channels are merged, so output holds stdout and stderr in one text.
    run.output = QString::fromLocal8Bit(child.readAll());
    return run;
}

} // namespace Unprivileged
