#!/usr/bin/env bash
# Starts the program on a photo in a headless Wayland compositor and finds the photo on screen:
# in the large view, then in the full view, which must cover the whole screen.
# Exits 77 (skipped) when weston or Qt's Wayland plug-in is missing or weston cannot start here.
set -uo pipefail
vimo=$(realpath "$1")
check=$(realpath "$2")

skip() { echo "SKIPPED: $*"; exit 77; }
command -v weston >/dev/null || skip "weston is not installed (scripts/deps.sh installs it)"
command -v weston-screenshooter >/dev/null || skip "weston-screenshooter is not installed"

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
weston_pid=
vimo_pid=
stop_vimo() {
  if [ -n "$vimo_pid" ]; then
    kill "$vimo_pid" 2>/dev/null
    wait "$vimo_pid" 2>/dev/null
    vimo_pid=
  fi
}
cleanup() {
  stop_vimo
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

socket=vimo-smoke
weston --backend=headless-backend.so --use-pixman --debug --socket=$socket \
  --width=1024 --height=768 --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 50); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  kill -0 $weston_pid 2>/dev/null || break
  sleep 0.1
done
if [ ! -S "$XDG_RUNTIME_DIR/$socket" ]; then
  tail -5 "$work/weston.log"
  skip "weston's headless backend did not start in this environment"
fi
export WAYLAND_DISPLAY=$socket
unset DISPLAY

mkdir "$work/photos" "$work/shots"
# Every file type ours already: the start-up association question would cover the photo.
VIMO=$vimo VIMO_REGISTRY=$work/registry.reg XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
# shellcheck source=../e2e/associations.sh
source "$(dirname "$0")/../e2e/associations.sh"
types_ours
"$check" photo "$work/photos/photo.jpg" || { echo "cannot write the test photo"; exit 1; }

# Starts the program with the INI text $2 and waits until each half of the photo covers the
# share $3 of the screen; $1 names the case.
show_photo() {
  local name=$1 ini=$2 share=$3 result="no screenshot" shot
  printf '%s' "$ini" >"$work/Vimo.ini"
  QT_QPA_PLATFORM=wayland VIMO_INI=$work/Vimo.ini VIMO_REGISTRY=$VIMO_REGISTRY "$vimo" "$work/photos/photo.jpg" >"$work/vimo.log" 2>&1 &
  vimo_pid=$!
  # The screenshooter writes into the current folder.
  cd "$work/shots" || exit 1
  for _ in $(seq 40); do
    sleep 0.25
    if ! kill -0 $vimo_pid 2>/dev/null; then
      grep -q 'Could not find the Qt platform plugin "wayland"' "$work/vimo.log" &&
        skip "Qt's Wayland platform plug-in is not installed (qt6-wayland)"
      echo "$name: the program ended early:"
      cat "$work/vimo.log"
      exit 1
    fi
    rm -f ./*.png
    weston-screenshooter >/dev/null 2>&1 || continue
    shot=$(ls ./*.png 2>/dev/null | head -1)
    [ -n "$shot" ] || continue
    if result=$("$check" check "$shot" "$share"); then
      echo "$name: $result"
      stop_vimo
      return 0
    fi
  done
  echo "$name: the photo did not appear as expected: $result"
  cat "$work/vimo.log"
  [ -n "${VIMO_KEEP_SCREENSHOT:-}" ] && [ -n "${shot:-}" ] && cp "$shot" "$VIMO_KEEP_SCREENSHOT"
  exit 1
}

show_photo "large view" "" 0.02
# With ClkMax "FALSE" a photo given at start opens in the full view.
show_photo "full view" $'[MainOption]\r\nClkMax=FALSE\r\n' 0.48
echo "the photo is on the Wayland screen in both views"
