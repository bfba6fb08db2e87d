# Shared by the run and test scripts: installs missing Debian packages and sets up Wine.
# Sourced, not run.

LEXIWEAVE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# find_wine_tool NAME...: the first of the names on PATH or where Debian and the Wine builds
# for other distributions put them (the same places CMake searches for the loader); nothing
# when none is there.
find_wine_tool() {
  local name dir
  for name in "$@"; do
    command -v "$name" && return
    for dir in /usr/lib/wine /usr/lib64/wine /opt/wine-stable/bin /opt/wine-devel/bin; do
      [ -x "$dir/$name" ] && { echo "$dir/$name"; return; }
    done
  done
  return 1
}

# require_wine: sets WINE_LOADER and WINESERVER (the environment may choose them), 64-bit
# first since the programs are 64-bit. Looked up when first needed, after ensure_packages has
# installed Wine, never when this file is sourced: a name that could not be resolved must not
# be kept and handed on. Stops the script with the package to install when Wine is missing.
require_wine() {
  local tool
  if [ -z "${WINE_LOADER:-}" ]; then
    WINE_LOADER=$(find_wine_tool wine64 wine) || WINE_LOADER=""
  fi
  if [ -z "${WINESERVER:-}" ]; then
    WINESERVER=$(find_wine_tool wineserver64 wineserver) || WINESERVER=""
  fi
  for tool in "$WINE_LOADER" "$WINESERVER"; do
    if [ -z "$tool" ] || ! command -v "$tool" >/dev/null; then
      echo "Wine was not found${tool:+ at $tool}: install the Debian package wine64" \
           "(or set WINE_LOADER and WINESERVER)." >&2
      exit 1
    fi
  done
  export WINE_LOADER WINESERVER
}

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
PACKAGE_PACKAGES=(nsis help2man zip unzip dpkg-dev file)

configure_native() {
  cmake -S "$LEXIWEAVE_ROOT" -B "$LEXIWEAVE_ROOT/build/native" -G Ninja "$@" >/dev/null
}

configure_windows() {
  require_wine
  cmake -S "$LEXIWEAVE_ROOT" -B "$LEXIWEAVE_ROOT/build/windows" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$LEXIWEAVE_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DLEXIWEAVE_WINE_LOADER="$WINE_LOADER" "$@" >/dev/null
}

# A Wine prefix of the project's own, created once; Mono and Gecko are not wanted (and cannot
# be downloaded here), so their installers are switched off. Pass "unmanaged" for a virtual
# display without a window manager: Wine then draws window frames itself instead of waiting
# for a manager that never answers, which costs two seconds a window.
use_wine_prefix() {
  local kind=${1:-managed}
  require_wine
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
  require_wine
  "$WINESERVER" -w
}
