#!/usr/bin/env bash
# Takes the screenshots in docs/: the main window after a generation, the About box and a long
# generation under way, each from the real program under Wine on a virtual display.
set -euo pipefail
source "$(dirname "$0")/common.sh"

ensure_packages "${WINDOWS_PACKAGES[@]}" imagemagick
cd "$LEXIWEAVE_ROOT"
configure_windows
ninja -C build/windows screenshot_driver

shoot() {
  local what=$1 out=$2
  rm -f build/shot-rect.txt
  xvfb-run -a -s "-screen 0 1280x900x24" bash -c "
    source '$LEXIWEAVE_ROOT/scripts/common.sh'
    use_wine_prefix unmanaged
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
shoot main docs/main-window.png
shoot about docs/about-box.png
shoot progress docs/progress.png
