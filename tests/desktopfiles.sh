#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The installed desktop files as the desktop's own tools judge them.
# Usage: desktopfiles.sh <desktop entry> <metainfo file> <manual page>
set -eu
for tool in desktop-file-validate appstreamcli man; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing (scripts/deps test installs it)"
        exit 77
    fi
done
desktop-file-validate "$1"
appstreamcli validate --no-net "$2"
# groff's warnings about the page's markup, in the C locale so that they are English.
warnings=$(LC_ALL=C MANWIDTH=80 man --warnings -l "$3" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "$warnings"
    exit 1
fi
