# Shared by the run and test scripts: installs missing Debian packages and sets up Wine.
# Sourced, not run.

LEXIWEAVE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WINE_LOADER=/usr/lib/wine/wine64

# Installs the named packages that are not installed yet, so a second run costs nothing.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    "${missing[@]}" >/dev/null
}

NATIVE_PACKAGES=(g++ cmake ninja-build googletest libgtest-dev libbenchmark-dev libcli11-dev
                 libxxhash-dev libjemalloc-dev)
SANITIZER_PACKAGES=(clang libclang-rt-dev)
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 xvfb xauth)

configure_native() {
  cmake -S "$LEXIWEAVE_ROOT" -B "$LEXIWEAVE_ROOT/build/native" -G Ninja "$@" >/dev/null
}

configure_windows() {
  cmake -S "$LEXIWEAVE_ROOT" -B "$LEXIWEAVE_ROOT/build/windows" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$LEXIWEAVE_ROOT/cmake/mingw-w64-x86_64.cmake" \
    "$@" >/dev/null
}

# A Wine prefix of the project's own, created once; Mono and Gecko are not wanted (and cannot
# be downloaded here), so their installers are switched off. Pass "unmanaged" for a virtual
# display without a window manager: Wine then draws window frames itself instead of waiting
# for a manager that never answers, which costs two seconds a window.
use_wine_prefix() {
  local kind=${1:-managed}
  export WINEPREFIX="${WINEPREFIX:-$LEXIWEAVE_ROOT/build/wine-$kind}"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix $WINEPREFIX"
    "$WINE_LOADER" wineboot -i >/dev/null 2>&1
    if [ "$kind" = unmanaged ]; then
      "$WINE_LOADER" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
      # Nobody watches this display: a crashing test must end, not wait on Wine's crash dialog.
      "$WINE_LOADER" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD \
        /d 0 /f >/dev/null 2>&1
    fi
    wineserver_wait
  fi
}

wineserver_wait() {
  local server
  for server in /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
    if [ -x "$server" ]; then "$server" -w; return; fi
  done
}
