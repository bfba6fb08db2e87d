#!/usr/bin/env bash
# Makes the downloads with scripts/package.sh and checks them as their users get them:
# - the zip holds exactly the two programs, the README and the licence texts;
# - SHA256SUMS matches the files;
# - the installer's pages show the program's own pictures;
# - the installer installs silently under Wine into the per-user programs folder, with its
#   shortcut and installed-programs entry; the installed program shows its window and the
#   installed tool prints the version; the uninstaller removes all of it and keeps the user's
#   saved lists unless /REMOVEDATA asks otherwise;
# - the .deb holds the tool, its manual page and copyright file, and that tool prints the
#   version.
# The version expected everywhere is the one res/version.h holds. Needs an X display for
# Wine; makes a private one when there is none.
set -uo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
ensure_packages "${NATIVE_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a "$0" "$@"; fi
cd "$LEXIWEAVE_ROOT" || exit 1

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# expect_equal WHAT GOT EXPECTED
expect_equal() {
  [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
}

version=$(cmake -P cmake/Version.cmake)
dist=$LEXIWEAVE_ROOT/dist
zip=$dist/Lexiweave-$version-windows-x64.zip
setup=$dist/Lexiweave-$version-setup.exe
deb=$dist/lexiweave_${version}_amd64.deb
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "== scripts/package.sh"
if ! ./scripts/package.sh >"$scratch/package.log" 2>&1; then
  cat "$scratch/package.log"
  echo "FAIL: scripts/package.sh failed"
  exit 1
fi
ninja -C build/windows window_probe >/dev/null || { echo "FAIL: window_probe did not build"; exit 1; }

echo "== The zip"
expect_equal "files in the zip" "$(unzip -Z1 "$zip" | sort | tr '\n' ' ')" \
  "LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt lexiweave-cli.exe lexiweave.exe "
unzip -q "$zip" -d "$scratch/zip"
for text in LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt; do
  [ "$(grep -vc $'\r$' "$scratch/zip/$text")" = 0 ] || fail "$text has lines without CR LF"
done
tr -d '\r' <"$scratch/zip/LICENSE.txt" | cmp -s - LICENSE || fail "LICENSE.txt is not LICENSE"
grep -q "^Lexiweave $version for Windows" "$scratch/zip/README.txt" ||
  fail "README.txt does not name version $version"
for notice in "Upstream-Name: xxhash" "Upstream-Name: CLI11" "Upstream-Name: mingw-w64" \
              "mingw-w64-libraries/winpthreads" "GCC RUNTIME LIBRARY EXCEPTION" \
              "GNU GENERAL PUBLIC LICENSE"; do
  grep -q "$notice" "$scratch/zip/THIRD-PARTY-NOTICES.txt" ||
    fail "THIRD-PARTY-NOTICES.txt lacks '$notice'"
done
for exe in lexiweave.exe lexiweave-cli.exe; do
  # Only Windows' own DLLs: everything else is linked in, and its notice is in the zip.
  others=$(x86_64-w64-mingw32-objdump -p "$scratch/zip/$exe" | awk '/DLL Name:/ { print $3 }' |
           grep -viE '^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|ole32|msvcrt|advapi32|uxtheme)\.dll$')
  [ -z "$others" ] || fail "$exe needs DLLs the zip does not hold: $others"
done

echo "== SHA256SUMS"
expect_equal "files in SHA256SUMS" "$(awk '{ print $2 }' "$dist/SHA256SUMS" | tr '\n' ' ')" \
  "$(basename "$zip") $(basename "$setup") $(basename "$deb") "
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match"

echo "== The .deb"
expect_equal "package name" "$(dpkg-deb -f "$deb" Package)" lexiweave
expect_equal "package version" "$(dpkg-deb -f "$deb" Version)" "$version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libjemalloc2; do
  [[ $depends == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
expect_equal "files in the .deb" \
  "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort | tr '\n' ' ')" \
  "./usr/bin/lexiweave ./usr/share/doc/lexiweave/copyright ./usr/share/man/man1/lexiweave.1.gz "
dpkg-deb -x "$deb" "$scratch/root"
expect_equal "the .deb's lexiweave --version" "$("$scratch/root/usr/bin/lexiweave" --version)" \
  "lexiweave $version"
manual=$(zcat "$scratch/root/usr/share/man/man1/lexiweave.1.gz")
[[ $manual == *'"lexiweave '"$version"'"'* ]] || fail "the manual page does not name $version"
[[ $manual == *'max\-lines'* ]] || fail "the manual page lacks --max-lines"
grep -q "^License: Expat" "$scratch/root/usr/share/doc/lexiweave/copyright" ||
  fail "the copyright file lacks Lexiweave's licence"

echo "== The installer under Wine"
# A fresh prefix is a Windows user who never had Lexiweave.
export WINEPREFIX=$LEXIWEAVE_ROOT/build/wine-package
rm -rf "$WINEPREFIX"
use_wine_prefix unmanaged
wine() { "$WINE_LOADER" "$@" 2>/dev/null | tr -d '\r'; }
windows_folder() { wine cmd /c echo "%$1%"; }
unix_path() { wine winepath -u "$1"; }
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lexiweave'
reg_value() {
  wine reg query "$key" /v "$1" | awk -v name="$1" '$1 == name { sub(/^ *[^ ]+ +REG_[A-Z_]+ +/, ""); print }'
}
install_win="$(windows_folder LOCALAPPDATA)\\Programs\\Lexiweave"
install_dir=$(unix_path "$install_win")
saved_dir=$(unix_path "$(windows_folder APPDATA)\\Lexiweave")
shortcut=$(unix_path "$(windows_folder APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Lexiweave.lnk")

install() {
  wine "$setup" /S
  wineserver_wait
}

# The installer's pages show the program's own pictures: what they load is what
# res/draw_pictures.py drew, byte for byte. The installer puts them in a folder of its own in
# %TEMP% as it starts; it is ended there, on its first page, before it installs anything.
temp=$(unix_path "$(windows_folder TEMP)")
"$WINE_LOADER" "$setup" >/dev/null 2>&1 &
installer=$!
for picture in header side; do
  name=$([ $picture = header ] && echo modern-header.bmp || echo modern-wizard.bmp)
  for _ in $(seq 300); do
    shown=$(find "$temp" -path "*/ns*.tmp/$name" 2>/dev/null | head -1)
    [ -n "$shown" ] && cmp -s "$shown" "res/installer-$picture.bmp" && break
    sleep 0.2
  done
  [ -n "$shown" ] && cmp -s "$shown" "res/installer-$picture.bmp" ||
    fail "the installer's pages do not show res/installer-$picture.bmp (${shown:-no $name})"
done
"$WINESERVER" -k
wait "$installer" 2>/dev/null
uninstall() {
  wine "$install_dir/uninstall.exe" /S "$@"
  wineserver_wait
}
expect_uninstalled() {
  [ ! -e "$install_dir" ] || fail "uninstall $*left $(ls "$install_dir")"
  [ ! -e "$shortcut" ] || fail "uninstall $*left the Start-menu shortcut"
  ! "$WINE_LOADER" reg query "$key" >/dev/null 2>&1 || fail "uninstall $*left $key"
}

install
expect_equal "installed files" "$(ls "$install_dir" 2>/dev/null | sort | tr '\n' ' ')" \
  "LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt lexiweave-cli.exe lexiweave.exe uninstall.exe "
[ -f "$shortcut" ] || fail "no Start-menu shortcut at $shortcut"
expect_equal DisplayName "$(reg_value DisplayName)" Lexiweave
expect_equal DisplayVersion "$(reg_value DisplayVersion)" "$version"
expect_equal Publisher "$(reg_value Publisher)" Lexiweave
expect_equal DisplayIcon "$(reg_value DisplayIcon)" "$install_win\\lexiweave.exe,0"
expect_equal InstallLocation "$(reg_value InstallLocation)" "$install_win"
expect_equal UninstallString "$(reg_value UninstallString)" "\"$install_win\\uninstall.exe\""
expect_equal QuietUninstallString "$(reg_value QuietUninstallString)" \
  "\"$install_win\\uninstall.exe\" /S"
[[ $(reg_value EstimatedSize) =~ ^0x[0-9a-f]+$ && $(reg_value EstimatedSize) != 0x0 ]] ||
  fail "EstimatedSize is '$(reg_value EstimatedSize)'"

probe=$LEXIWEAVE_ROOT/build/windows/tests/package/window_probe.exe
"$WINE_LOADER" "$probe" "$install_win\\lexiweave.exe" "Free Lexiweave and Wrapper" ||
  fail "the installed lexiweave.exe did not show its window and close cleanly"
wineserver_wait
expect_equal "installed lexiweave-cli.exe --version" \
  "$(wine "$install_dir/lexiweave-cli.exe" --version)" "lexiweave-cli $version"

# An uninstall while the program is open stops before removing anything.
uninstall_now="\"$install_win\\uninstall.exe\" /S _?=$install_win"
while_open=$("$WINE_LOADER" "$probe" "$install_win\\lexiweave.exe" "Free Lexiweave and Wrapper" \
               "$uninstall_now" 2>&1 | tr -d '\r')
wineserver_wait
[[ $while_open == *"while shown: status 2"* ]] ||
  fail "uninstalling while Lexiweave runs: $while_open"
[ -f "$install_dir/lexiweave.exe" ] && "$WINE_LOADER" reg query "$key" >/dev/null 2>&1 ||
  fail "uninstalling while Lexiweave runs removed some of it"

# What the user saved stays unless asked for.
mkdir -p "$saved_dir"
echo "red shoes" >"$saved_dir/lists.txt"
uninstall
expect_uninstalled
[ -f "$saved_dir/lists.txt" ] || fail "uninstall /S removed the user's saved lists"

install
uninstall /REMOVEDATA
expect_uninstalled "/REMOVEDATA "
[ ! -e "$saved_dir" ] || fail "uninstall /REMOVEDATA kept $saved_dir"

if ((failures > 0)); then
  echo "package test: $failures check(s) failed"
  exit 1
fi
echo "package test: passed"
