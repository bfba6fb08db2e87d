#!/usr/bin/env bash
# Writes the licence notices that ship with the programs, copied from the copyright files of
# the Debian packages the programs are built from, so they always match what was linked.
#
#   notices.sh windows FILE      notices of everything linked into the .exe files
#   notices.sh deb-copyright FILE  the .deb's machine-readable copyright file
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
doc=${LEXIWEAVE_DEBIAN_DOC:-/usr/share/doc}

copyright_of() {
  local file=$doc/$1/copyright
  [ -r "$file" ] || { echo "$file is missing: install the $1 package" >&2; exit 1; }
  echo "$file"
}

# The stand-alone "License: NAME" paragraph of a Debian copyright file.
license_paragraph() {
  awk -v name="$2" '
    /^License: / && !in_files && $2 == name { found = 1 }
    /^Files: / { in_files = 1 }
    /^$/ { in_files = 0; if (found) exit }
    found' "$1"
}

# The "Copyright:" lines of the "Files: *" paragraph, without the field name.
main_copyright() {
  awk '
    /^Files: \*$/ { in_main = 1; next }
    /^$/ { in_main = 0 }
    in_main && /^Copyright: / { sub(/^Copyright: /, ""); print; more = 1; next }
    in_main && more && /^[ \t]/ { sub(/^[ \t]+/, ""); print; next }
    { more = 0 }' "$1"
}

# LICENSE as a copyright-file licence body: indented, blank lines as " .".
as_field_body() {
  sed -e 's/^$/./' -e 's/^/ /' "$1"
}

section() {
  printf '\n%s\n%s\n\n' "$1" "$(printf '%s' "$1" | tr '[:print:]' '=')"
}

windows_notices() {
  local gcc
  gcc=$(copyright_of gcc-mingw-w64-x86-64-posix-runtime)
  cat <<'TEXT'
Third-party software in Lexiweave for Windows

lexiweave.exe and lexiweave-cli.exe are linked statically with these libraries:

- the mingw-w64 runtime and its winpthreads library (both programs)
- the GCC runtime libraries libstdc++ and libgcc (both programs), under the GNU General
  Public License version 3 with the GCC Runtime Library Exception 3.1
- xxHash (both programs), BSD 2-clause licence
- CLI11 (lexiweave-cli.exe), BSD 3-clause licence

Their copyright and licence notices follow, as the Debian packages they were built from
state them.
TEXT
  section "xxHash (Debian package libxxhash-dev)"
  cat "$(copyright_of libxxhash-dev)"
  section "CLI11 (Debian package libcli11-dev)"
  cat "$(copyright_of libcli11-dev)"
  section "mingw-w64 runtime and winpthreads (Debian package mingw-w64-x86-64-dev)"
  cat "$(copyright_of mingw-w64-x86-64-dev)"
  section "GCC runtime libraries (Debian package gcc-mingw-w64-x86-64-posix-runtime)"
  awk '/^The following runtime libraries are licensed/ { on = 1 }
       on && /^The libbacktrace library/ { exit }
       on' "$gcc"
  local exception
  exception=$(awk '/^GCC RUNTIME LIBRARY EXCEPTION$/ { on = 1 }
                   on { print }
                   on && /requirements of the license of GCC\.$/ { exit }' "$gcc")
  [ -n "$exception" ] || { echo "$gcc holds no GCC Runtime Library Exception" >&2; exit 1; }
  printf '%s\n' "$exception"
  section "GNU General Public License, version 3"
  cat /usr/share/common-licenses/GPL-3
}

deb_copyright() {
  local xxhash cli11
  xxhash=$(copyright_of libxxhash-dev)
  cli11=$(copyright_of libcli11-dev)
  cat <<TEXT
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Lexiweave
Comment: The program contains CLI11's and xxHash's headers, compiled in from Debian's
 libcli11-dev and libxxhash-dev packages.

Files: *
Copyright: 2026 Lexiweave
License: Expat

Files: CLI/*
Copyright: $(main_copyright "$cli11" | sed '2,$s/^/           /')
License: BSD-3-clause

Files: xxhash.h
Copyright: $(main_copyright "$xxhash" | sed '2,$s/^/           /')
License: BSD-2-clause

License: Expat
$(as_field_body "$root/LICENSE")

$(license_paragraph "$cli11" BSD-3-clause)

$(license_paragraph "$xxhash" BSD-2-clause)
TEXT
}

[ $# -eq 2 ] || { echo "usage: $0 windows|deb-copyright FILE" >&2; exit 2; }
case $1 in
  windows) windows_notices >"$2.tmp" ;;
  deb-copyright) deb_copyright >"$2.tmp" ;;
  *) echo "unknown kind: $1" >&2; exit 2 ;;
esac
mv "$2.tmp" "$2"
