#!/usr/bin/env bash
# Builds the Debian package and checks its contents and its relations.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"; exit 1; }
debs=("$work"/vimo_*.deb)
[ -f "${debs[0]}" ] || { echo "no vimo_*.deb"; ls "$work"; exit 1; }
deb=${debs[0]}

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
fail=0
for path in /usr/bin/Vimo /usr/share/vimo/advertisement.jpg \
  /usr/share/applications/kr.tessaly.Vimo.desktop \
  /usr/share/metainfo/kr.tessaly.Vimo.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/kr.tessaly.Vimo.svg \
  /usr/share/man/man1/Vimo.1.gz /usr/share/doc/vimo/copyright /usr/share/doc/vimo/changelog.gz \
  /usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/kr.tessaly.Vimo.png; do
  if ! grep -qx "$path" "$work/files"; then
    echo "not in the package: $path"
    fail=1
  fi
done

field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
# Found by dpkg-shlibdeps from the executable's libraries.
for name in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libturbojpeg0 libexif12 libgif7; do
  if ! grep -Eq "(^|, )$name( |,|$)" <<<"$depends"; then
    echo "Depends lacks $name: $depends"
    fail=1
  fi
done
for name in qt6-image-formats-plugins qt6-translations-l10n fonts-nanum; do
  grep -q "$name" <<<"$depends" || { echo "Depends lacks $name: $depends"; fail=1; }
done
[ "$(field Recommends)" = qt6-wayland ] || { echo "Recommends: $(field Recommends)"; fail=1; }
[ "$(field Package)" = vimo ] || { echo "Package: $(field Package)"; fail=1; }

# No maintainer script: removal (as root) must not reach into users' associations.
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm; do
  if [ -e "$work/control/$script" ]; then
    echo "unexpected maintainer script: $script"
    fail=1
  fi
done
[ $fail -eq 0 ] || exit 1
echo "package $(basename "$deb"): ok"
