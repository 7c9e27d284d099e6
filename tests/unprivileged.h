// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Permission bits stop every user but root, and tests often run as root. A test row about
// permissions runs itself again as user nobody when that is so.
namespace Unprivileged {

// Whether this process passes every permission check.
bool isRoot();

struct Run
{
    QString skipReason; // set when nobody cannot run this program here
    int exitCode = -1;
    QString output;
};

// Runs one row of a test function of this test program as user nobody and waits for it.
Run runRow(const char *function, const char *tag);

} // namespace Unprivileged
