#!/bin/sh
# Redraws the pictures beside this script (res/pictures.md lists them). They are committed,
# so the build never runs this; run it after changing draw_pictures.py, then commit them.
# Needs python3 and, from Debian, imagemagick (its convert draws) and fonts-dejavu-core
# (the banner's font): checked here so a missing one is named, not met as a stack trace.
set -eu
here=$(dirname "$0")
missing=""
command -v python3 >/dev/null 2>&1 || missing="$missing python3"
convert -version 2>/dev/null | grep -q ImageMagick || missing="$missing imagemagick"
[ -e /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf ] || missing="$missing fonts-dejavu-core"
if [ -n "$missing" ]; then
    echo "draw_pictures: missing, install with: apt-get install -y$missing" >&2
    exit 1
fi
exec python3 "$here/draw_pictures.py"
