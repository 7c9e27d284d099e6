#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Fails when the sources hold a text that translations/zavrix_de.ts lacks, or the catalogue a
# text no longer used: run the update_translations target and translate what it adds.
# Usage: translations_current.sh <lupdate> <project folder>
set -eu
lupdate=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/translations/zavrix_de.ts" "$work/zavrix_de.ts"
"$lupdate" -no-obsolete -locations none "$root"/src/core/*.cpp "$root"/src/core/*.h \
    "$root"/src/gui/*.cpp "$root"/src/gui/*.h -ts "$work/zavrix_de.ts" >"$work/log" 2>&1
cat "$work/log"
grep -q '(0 new and' "$work/log" || { echo "texts missing from zavrix_de.ts" >&2; exit 1; }
if grep -q 'Removed' "$work/log"; then
    echo "zavrix_de.ts holds texts the sources no longer use" >&2
    exit 1
fi
