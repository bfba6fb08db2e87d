#!/usr/bin/env bash
# Builds and runs every test: the native build (engine, command-line tool) and the Windows
# build (the same tests plus the program's window tests, under Wine on a virtual display).
# Installs what is missing on a Debian machine first.
set -euo pipefail
source "$(dirname "$0")/common.sh"

ensure_packages "${NATIVE_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
cd "$LEXIWEAVE_ROOT"

echo "== Native build"
configure_native -DLEXIWEAVE_WERROR=ON
ninja -C build/native
ctest --test-dir build/native --output-on-failure -j2
"$LEXIWEAVE_ROOT/scripts/sanitize_and_fuzz.sh"

echo "== Windows build"
configure_windows -DLEXIWEAVE_WERROR=ON
ninja -C build/windows
# Wine needs an X display even for programs that show no window; xvfb-run gives each run a
# private one, here larger than the main window so its tests can resize and maximise it.
# One test process at a time: they share the prefix's wineserver.
xvfb-run -a -s "-screen 0 1600x1200x24" bash -c "
  source '$LEXIWEAVE_ROOT/scripts/common.sh'
  use_wine_prefix unmanaged
  ctest --test-dir build/windows --output-on-failure -j1
  status=\$?
  wineserver_wait
  exit \$status
"

echo "== Packages"
# The downloads in dist/, made by scripts/package.sh and checked as their users get them.
tests/package/package_test.sh
