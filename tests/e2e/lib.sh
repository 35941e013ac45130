# Shared by the end-to-end scenarios: the real executable on a display of its own (started by
# xvfb-run), driven with xdotool, looked at through screenshots.
# Usage inside a scenario: source lib.sh "$@"  (arguments: VIMO_EXECUTABLE [openbox|none])
set -euo pipefail

VIMO=$1
WM=${2:-none}
export QT_QPA_PLATFORM=xcb
WORK=$(mktemp -d)
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data \
    XDG_CACHE_HOME=$WORK/cache XDG_RUNTIME_DIR=$WORK/run
export VIMO_INI=$WORK/Vimo.ini VIMO_REGISTRY=$WORK/registry.reg
unset XDG_CURRENT_DESKTOP
mkdir -p "$HOME/Desktop" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
PHOTOS=$HOME/Desktop/photos
mkdir -p "$PHOTOS"
VIMO_PID=
WM_PID=

cleanup() {
    [ -n "$VIMO_PID" ] && kill "$VIMO_PID" 2>/dev/null || true
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$VIMO_PID" ] && ! kill -0 "$VIMO_PID" 2>/dev/null; then
        local status=0
        wait "$VIMO_PID" 2>/dev/null || status=$?
        echo "the program had ended, exit status $status" >&2
    fi
    # What the program said last tells most of why.
    [ -s "$WORK/vimo.log" ] && tail -n 20 "$WORK/vimo.log" >&2
    shot "$WORK/failure.png" && cp "$WORK/failure.png" "${E2E_SHOTS:-/tmp}/e2e-failure-$$.png" || true
    exit 1
}

# One-colour photos, so the screen tells which one is shown.
photo() { convert -size "${3:-400x300}" "xc:$2" "$PHOTOS/$1"; }

source "$(dirname "${BASH_SOURCE[0]}")/associations.sh"

types_ours

# Runs the command given until it succeeds, for at most $1 seconds (a loaded machine is slow);
# false when the time is up.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# A window manager has taken the screen: it names its check window on the root window.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

if [ "$WM" = openbox ]; then
    openbox >/dev/null 2>&1 &
    WM_PID=$!
    wait_for 10 wm_running || fail "openbox did not start"
fi

start_vimo() {
    "$VIMO" "$@" >"$WORK/vimo.log" 2>&1 &
    VIMO_PID=$!
}

# Waits (up to some 10 s: a loaded machine starts slowly) for a visible window whose title is
# exactly $1; prints its id.
window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}

no_window() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# How many visible windows have exactly the title $1.
windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }

shot() { import -window root "$1"; }

# The colour of the screen at x,y as "R,G,B".
pixel() {
    shot "$WORK/shot.png"
    convert "$WORK/shot.png" -format '%[fx:int(255*p{'"$1,$2"'}.r)],%[fx:int(255*p{'"$1,$2"'}.g)],%[fx:int(255*p{'"$1,$2"'}.b)]' info:
}

# The share in percent of the screen rectangle X Y W H that shows the colour named (fuzz 15 %).
share_of() {
    shot "$WORK/shot.png"
    # Everything else turns black first, so white areas of the screen do not count.
    convert "$WORK/shot.png" -crop "${4}x${5}+${2}+${3}" +repage -fuzz 15% -fill black \
        +opaque "$1" -fill white -opaque "$1" -format '%[fx:int(100*mean)]' info:
}

# How many pixels of the whole screen show the colour named (fuzz 10 %).
pixels_of() {
    shot "$WORK/shot.png"
    convert "$WORK/shot.png" -fuzz 10% -fill black +opaque "$1" -fill white -opaque "$1" \
        -format '%[fx:int(w*h*mean+0.5)]' info:
}

# True when the colour "R,G,B" is within 40 of the expected one on every channel.
near() {
    local IFS=,
    read -r r g b <<<"$1"
    read -r er eg eb <<<"$2"
    [ $(( (r-er)*(r-er) < 1600 && (g-eg)*(g-eg) < 1600 && (b-eb)*(b-eb) < 1600 )) = 1 ]
}

# True when the preview pane (the bottom left of the main window $1) shows the colour named $2
# on at least a tenth of its area.
preview_shows() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    [ "$(share_of "$2" "$X" $((Y + HEIGHT * 2 / 3)) $((WIDTH / 4)) $((HEIGHT / 4)))" -ge 10 ]
}

# Waits until the screen's centre shows the colour "R,G,B".
centre_shows() {
    local c
    for _ in $(seq 60); do
        c=$(pixel 640 400)
        near "$c" "$1" && return 0
        sleep 0.1
    done
    echo "centre shows $c, not $1" >&2
    return 1
}

vimo_alive() { kill -0 "$VIMO_PID" 2>/dev/null; }
