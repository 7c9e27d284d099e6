#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Makes the sample photos res/images/P1 ... P6 from photographs in Debian's free wallpaper
# packages: each is cropped to its shape, scaled to its exact size and written as a JPEG
# without metadata. Authors and licences are in res/images/CREDITS.
#
#     tools/samples.sh [res folder]
#
# Needs ImageMagick (convert) and the packages mate-backgrounds and lomiri-wallpapers-16.04.
# Where they are not installed, the script fetches them with apt-get download and unpacks
# them in a temporary folder; nothing is installed.

set -eu

res=${1:-$(dirname "$0")/../res}
packages="mate-backgrounds lomiri-wallpapers-16.04"

if ! convert -version 2>/dev/null | grep -q ImageMagick; then
    echo "samples.sh: needs ImageMagick's convert (apt-get install imagemagick)" >&2
    exit 1
fi

root=/
for pkg in $packages; do
    if ! dpkg-query -W -f '${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed'; then
        root=
    fi
done
if [ -z "$root" ]; then
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    # shellcheck disable=SC2086 # one word per package
    (cd "$root" && apt-get download $packages)
    for deb in "$root"/*.deb; do
        dpkg-deb -x "$deb" "$root"
    done
fi
bg=$root/usr/share/backgrounds

mkdir -p "$res/images"

# photo OUT SOURCE WIDTHxHEIGHT INTERLACE [GRAVITY]
# Scales the source until it covers the size, then cuts the size out of it at GRAVITY.
photo()
{
    convert "$2" -auto-orient -colorspace sRGB \
        -filter Lanczos -resize "$3^" -gravity "${5:-center}" -extent "$3" +repage \
        -strip -units PixelsPerInch -density 72 \
        -sampling-factor 2x2 -quality 85 -interlace "$4" \
        "jpeg:$res/images/$1"
    echo "$res/images/$1: $(identify -format '%wx%h %[interlace]' "$res/images/$1")"
}

photo P1 "$bg/mate/nature/LadyBird.jpg" 1920x1040 none
photo P2 "$bg/mate/abstract/Elephants_5640x3172.jpg" 1245x950 JPEG
photo P3 "$bg/Picture_1A_by_freespace.jpg" 800x800 JPEG
photo P4 "$bg/Picture_0B_by_freespace.jpg" 1920x1200 none
photo P5 "$bg/mate/nature/Garden.jpg" 1920x1200 none
photo P6 "$bg/friends_by_Aitzol_Berasategi.jpg" 500x750 none
