#!/usr/bin/env bash
# Makes the downloads in dist/, all named with the version from res/version.h:
#   Lexiweave-<version>-windows-x64.zip   the two programs, ready to run, with their notices
#   Lexiweave-<version>-setup.exe         the installer (per user, no administrator rights)
#   lexiweave_<version>_amd64.deb         the command-line tool for Debian and Ubuntu
#   SHA256SUMS                            checksums of the three
# Installs what is missing on a Debian machine first.
set -euo pipefail
source "$(dirname "$0")/common.sh"

ensure_packages "${NATIVE_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
cd "$LEXIWEAVE_ROOT"
version=$(cmake -P cmake/Version.cmake)
version_full=$(cmake -DLEXIWEAVE_PRINT=full -P cmake/Version.cmake)
dist=$LEXIWEAVE_ROOT/dist
stage=$LEXIWEAVE_ROOT/build/package/windows
zip_name=Lexiweave-$version-windows-x64.zip
setup_name=Lexiweave-$version-setup.exe

echo "== Building Lexiweave $version"
configure_windows
ninja -C build/windows -j"$(nproc)" lexiweave lexiweave_cli
configure_native
ninja -C build/native -j"$(nproc)" lexiweave_cli lexiweave_manual lexiweave_copyright

mkdir -p "$dist"
rm -f "$dist"/Lexiweave-*-windows-x64.zip "$dist"/Lexiweave-*-setup.exe "$dist"/lexiweave_*.deb \
      "$dist/SHA256SUMS"

echo "== $zip_name"
rm -rf "$stage"
mkdir -p "$stage"
for exe in build/windows/ui/lexiweave.exe build/windows/cli/lexiweave-cli.exe; do
  x86_64-w64-mingw32-strip -o "$stage/$(basename "$exe")" "$exe"
done
# Text files get Windows line ends, for Notepad.
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
sed "s/@LEXIWEAVE_VERSION@/$version/g" packaging/README-windows.txt >"$stage/README.lf"
crlf "$stage/README.lf" "$stage/README.txt"
crlf LICENSE "$stage/LICENSE.txt"
packaging/notices.sh windows "$stage/NOTICES.lf"
crlf "$stage/NOTICES.lf" "$stage/THIRD-PARTY-NOTICES.txt"
rm "$stage"/*.lf
(cd "$stage" && zip -q -X "$dist/$zip_name" lexiweave.exe lexiweave-cli.exe README.txt \
   LICENSE.txt THIRD-PARTY-NOTICES.txt)

echo "== $setup_name"
makensis -V2 -DVERSION="$version" -DVERSION_FULL="$version_full" -DSTAGE="$stage" \
  -DICON="$LEXIWEAVE_ROOT/res/lexiweave.ico" \
  -DHEADER_PICTURE="$LEXIWEAVE_ROOT/res/installer-header.bmp" \
  -DSIDE_PICTURE="$LEXIWEAVE_ROOT/res/installer-side.bmp" -DOUTFILE="$dist/$setup_name" \
  packaging/installer.nsi

echo "== The .deb"
(cd build/native && cpack -B "$LEXIWEAVE_ROOT/build/package/deb" >/dev/null)
cp "build/package/deb/lexiweave_${version}_amd64.deb" "$dist/"
rm -rf build/package/deb/_CPack_Packages

(cd "$dist" && sha256sum "$zip_name" "$setup_name" "lexiweave_${version}_amd64.deb" >SHA256SUMS)
echo "Made in dist/:"
ls -l "$dist"
