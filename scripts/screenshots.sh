#!/usr/bin/env bash
# Takes the screenshots in docs/: the main window after a generation, maximised, on an
# 800 x 600 screen at 96 and at 144 DPI, as small as it goes, with its Results menu open; the
# About box, a long generation under way, the export dialog's pages, the check against the platforms'
# rules (and a report too long for an 800 x 600 screen), the column question of a table's list
# file, the Combinations dialog and the window with the patterns it chose, and the banner at
# 144 and 192 DPI, each from the real program under Wine on a virtual display.
set -euo pipefail
source "$(dirname "$0")/common.sh"

ensure_packages "${WINDOWS_PACKAGES[@]}" imagemagick
cd "$LEXIWEAVE_ROOT"
configure_windows
ninja -C build/windows screenshot_driver

# shoot WHAT OUT [DPI [SCREEN]]: another DPI gets a Wine prefix of its own with that scale set,
# and a screen large enough for the window at that scale unless SCREEN says its size.
shoot() {
  local what=$1 out=$2 dpi=${3:-96} prefix="" screen=1280x900
  if [ "$dpi" != 96 ]; then
    prefix="$LEXIWEAVE_ROOT/build/wine-dpi$dpi"
    screen=$((1280 * dpi / 96))x$((900 * dpi / 96))
  fi
  screen=${4:-$screen}
  rm -f build/shot-rect.txt
  WINEPREFIX="$prefix" xvfb-run -a -s "-screen 0 ${screen}x24" bash -c "
    [ -n \"\$WINEPREFIX\" ] || unset WINEPREFIX
    source '$LEXIWEAVE_ROOT/scripts/common.sh'
    use_wine_prefix unmanaged
    if [ $dpi != 96 ]; then
      '$WINE_LOADER' reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD \
        /d $dpi /f >/dev/null 2>&1
    fi
    '$WINE_LOADER' build/windows/tests/ui/screenshot_driver.exe $what > build/shot-rect.txt &
    driver=\$!
    for _ in \$(seq 100); do [ -s build/shot-rect.txt ] && break; sleep 0.2; done
    read -r x y w h < build/shot-rect.txt
    import -window root -crop \"\${w}x\${h}+\${x}+\${y}\" +repage '$out'
    kill \$driver 2>/dev/null || true
    wineserver_wait
  "
  echo "Wrote $out"
}

mkdir -p docs
[ $# -gt 0 ] && { shoot "$@"; exit; }  # one shot: WHAT OUT [DPI [SCREEN]]
shoot main docs/main-window.png
shoot maximised docs/main-window-maximised.png
shoot main docs/main-window-800x600.png 96 800x600
shoot main docs/main-window-800x600-144dpi.png 144 800x600
shoot smallest docs/main-window-smallest.png
shoot about docs/about-box.png
shoot banner docs/banner-144dpi.png 144
shoot banner docs/banner-192dpi.png 192
shoot progress docs/progress.png
shoot export docs/export-dialog.png
shoot export-keywords docs/export-dialog-keywords.png
shoot export-campaign docs/export-dialog-campaign-800x600-144dpi.png 144 800x600
shoot check docs/platform-check.png
shoot check-many docs/long-message-800x600.png 96 800x600
shoot menus docs/main-window-menus.png
shoot column docs/open-list-column.png
shoot combinations docs/combinations-dialog.png
shoot patterns docs/main-window-patterns.png
