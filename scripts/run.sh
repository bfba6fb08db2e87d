#!/usr/bin/env bash
# Builds the Windows program and starts it: under Wine on Linux, on a virtual display when
# there is no real one. (On Windows, build/windows/ui/lexiweave.exe simply runs.)
set -euo pipefail
source "$(dirname "$0")/common.sh"

ensure_packages "${NATIVE_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
cd "$LEXIWEAVE_ROOT"
configure_windows
ninja -C build/windows lexiweave

if [ -n "${DISPLAY:-}" ]; then
  use_wine_prefix managed
  exec "$WINE_LOADER" build/windows/ui/lexiweave.exe
fi
echo "No display found: starting Lexiweave on a virtual one (xvfb-run); nothing will be visible."
exec xvfb-run -a bash -c "
  source '$LEXIWEAVE_ROOT/scripts/common.sh'
  use_wine_prefix unmanaged
  exec '$WINE_LOADER' build/windows/ui/lexiweave.exe
"
