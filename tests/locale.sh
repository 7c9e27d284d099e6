#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Generates the German UTF-8 locale that tst_translations runs under, when the machine lacks
# it (Debian's "locales" package has the source; generating needs root or password-less sudo).
set -eu
if locale -a 2>/dev/null | grep -qiE '^de_DE\.utf-?8$'; then
    exit 0
fi
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo -n"
$sudo localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
locale -a | grep -qiE '^de_DE\.utf-?8$'
