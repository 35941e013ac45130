#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent: apt runs only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang lld
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-image-formats-plugins qt6-translations-l10n qt6-qpa-plugins
  libturbojpeg0-dev libjpeg-dev libexif-dev libgif-dev zlib1g-dev libxcb1-dev
  libheif-dev libjxl-dev libraw-dev liblcms2-dev libwebp-dev libpng-dev
  libgtest-dev libgmock-dev
  xvfb xauth fonts-nanum xdotool openbox imagemagick x11-utils xclip
  librsvg2-bin desktop-file-utils appstream dpkg-dev file strace
  qt6-wayland weston
  libjpeg-turbo-progs trash-cli
  libheif-examples heif-thumbnailer libavif-bin libjxl-tools libraw-bin liblcms2-utils
  xdg-utils lintian
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
