#!/usr/bin/env bash
# The window on small screens: runs the ScreenSize test of the window tests on displays of its
# own, 800 x 600 and 1024 x 768, at 96 and 144 DPI. The scale is a Wine prefix's setting and
# a display is its wineserver's, so the runs share a prefix of their own, one after another.
#
#   screen_sizes.sh UI_TESTS_EXE PREFIX
set -uo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
exe=$1
prefix=$2
failed=()
for dpi in 96 144; do
  for screen in 800x600 1024x768; do
    echo "== $screen at $dpi DPI"
    WINEPREFIX="$prefix" xvfb-run -a -s "-screen 0 ${screen}x24" bash -c "
      source '$LEXIWEAVE_ROOT/scripts/common.sh'
      use_wine_prefix unmanaged
      \"\$WINE_LOADER\" reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD \
        /d $dpi /f >/dev/null 2>&1
      LEXIWEAVE_TEST_SCREEN=${screen}@$dpi \"\$WINE_LOADER\" '$exe' --gtest_filter='ScreenSize.*'
      status=\$?
      wineserver_wait
      exit \$status
    " || failed+=("$screen at $dpi DPI")
  done
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
