#!/usr/bin/env bash
# Installs the build into a temporary prefix, validates the desktop files there, and starts the
# installed program: it answers --version, finds its placeholder under <prefix>/share/vimo and
# leaves no settings file in the bin folder.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
expect_file() {
  if [ ! -f "$prefix/$1" ]; then
    echo "missing after install: $1"
    fail=1
  fi
}
expect_file bin/Vimo
expect_file share/vimo/advertisement.jpg
expect_file share/applications/kr.tessaly.Vimo.desktop
expect_file share/metainfo/kr.tessaly.Vimo.metainfo.xml
expect_file share/icons/hicolor/scalable/apps/kr.tessaly.Vimo.svg
expect_file share/man/man1/Vimo.1.gz
expect_file share/doc/vimo/copyright
expect_file share/doc/vimo/changelog.gz
for size in 16 22 24 32 48 64 128 256; do
  png=share/icons/hicolor/${size}x${size}/apps/kr.tessaly.Vimo.png
  expect_file "$png"
  if [ -f "$prefix/$png" ] && ! file "$prefix/$png" | grep -q "PNG image data, $size x $size,"; then
    echo "not a $size px PNG: $png"
    fail=1
  fi
done
[ $fail -eq 0 ] || exit 1

# Hints and warnings count as failures too.
out=$(desktop-file-validate "$prefix/share/applications/kr.tessaly.Vimo.desktop" 2>&1) || {
  echo "$out"; exit 1; }
if [ -n "$out" ]; then echo "desktop-file-validate: $out"; exit 1; fi
appstreamcli validate --no-net --strict "$prefix/share/metainfo/kr.tessaly.Vimo.metainfo.xml"

grep -qx 'Exec=Vimo %F' "$prefix/share/applications/kr.tessaly.Vimo.desktop"
grep -qx 'TryExec=Vimo' "$prefix/share/applications/kr.tessaly.Vimo.desktop"

export XDG_CONFIG_HOME=$work/config VIMO_REGISTRY=$work/registry.reg
unset VIMO_INI DISPLAY WAYLAND_DISPLAY
version=$(env -u QT_QPA_PLATFORM "$prefix/bin/Vimo" --version)
[[ $version =~ ^Vimo\ [0-9]+\.[0-9]+ ]] || { echo "unexpected --version: $version"; exit 1; }

# The manual page renders without a complaint and names every switch --help lists, and the
# files the program writes.
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
  "$prefix/share/man/man1/Vimo.1.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || { echo "man: $man_warnings"; exit 1; }
manual=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$prefix/share/man/man1/Vimo.1.gz" 2>/dev/null)
mapfile -t switches < <(env -u QT_QPA_PLATFORM "$prefix/bin/Vimo" --help |
  awk -F '  +' '/^  [-\x27]/ { n = split($2, s, ", "); for (i = 1; i <= n; ++i) print s[i] }')
[ ${#switches[@]} -ge 3 ] || { echo "--help lists no switches"; exit 1; }
for name in "${switches[@]}" Vimo.ini registry.reg thumbnails mimeapps.list \
  kr.tessaly.Vimo.desktop; do
  grep -qF -- "$name" <<<"$manual" || { echo "the manual page does not name $name"; exit 1; }
done

# Started on a folder, the program shows the placeholder; the trace shows where it was read.
mkdir -p "$work/pictures/folder"
QT_QPA_PLATFORM=offscreen timeout -s TERM 4 \
  strace -f -qq -e trace=openat -o "$work/trace" "$prefix/bin/Vimo" "$work/pictures/folder" \
  >/dev/null 2>&1 || true
if ! grep -E "openat\(.*\"$prefix/share/vimo/advertisement.jpg\".* = [0-9]+$" "$work/trace" \
  >/dev/null; then
  echo "the installed program did not read $prefix/share/vimo/advertisement.jpg"
  grep advertisement "$work/trace" || true
  exit 1
fi
leftover=$(ls "$prefix/bin")
if [ "$leftover" != Vimo ]; then
  echo "files beside the installed executable: $leftover"
  exit 1
fi
echo "install into a prefix: ok"
