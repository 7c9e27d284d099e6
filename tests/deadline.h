// SPDX-FileCopyrightText: 2026 Zavrix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How long a test waits for what the code does in its own time: a decode in the background, a
// layout, a file written, a dialog answered. What takes a moment on a quiet machine may take
// dozens of seconds in a sanitized build on a busy one; the wait ends as soon as the condition
// holds, so a long deadline costs nothing. For QTRY_VERIFY_WITH_TIMEOUT and
// QTRY_COMPARE_WITH_TIMEOUT, whose plain forms give up after five seconds.
constexpr int conditionDeadline = 60000; // milliseconds
