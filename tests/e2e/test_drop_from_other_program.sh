# Files dragged from another program onto the list move into the shown folder; a drag that
# offers only a copy leaves its files where they were.
source "$(dirname "$0")/lib.sh" "$@"
DRAG_SOURCE=${VIMO_DRAG_SOURCE:?the drag-source program}
SOURCE_PID=
# The list fetches a drop's data from the source after the drag ended there, so the source
# runs on, as a file manager does, until the files are checked.
end_source() {
    [ -n "$SOURCE_PID" ] && kill "$SOURCE_PID" 2>/dev/null || true
    SOURCE_PID=
}
trap 'end_source; cleanup' EXIT
photo a.jpg red
OUTSIDE=$WORK/outside
mkdir -p "$OUTSIDE"
convert -size 300x200 xc:lime "$OUTSIDE/moved one.jpg"
convert -size 300x200 xc:blue "$OUTSIDE/moved#2.jpg"
convert -size 300x200 xc:yellow "$OUTSIDE/copied.jpg"

start_vimo "$PHOTOS"
main=$(window "테살리 VIMO") || fail "no main window"
eval "$(xdotool getwindowgeometry --shell "$main")"
# A point in the middle of the list pane, left of the drag source's corner.
TX=$((X + WIDTH * 45 / 100))
TY=$((Y + HEIGHT * 45 / 100))

# Presses in the drag source, moves over the list in steps as a hand does, and lets go.
drag_from_source() {
    "$DRAG_SOURCE" "$@" >"$WORK/source.log" 2>&1 &
    SOURCE_PID=$!
    local src
    src=$(window "drag source") || fail "the drag source shows no window"
    xdotool windowmove --sync "$src" 1100 660 2>/dev/null || true
    eval "$(xdotool getwindowgeometry --shell "$src" | sed 's/^/S_/')"
    xdotool mousemove --sync $((S_X + 80)) $((S_Y + 60))
    xdotool mousedown 1
    sleep 0.3
    for i in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove --sync $((S_X + 80 + (TX - S_X - 80) * i / 10)) \
            $((S_Y + 60 + (TY - S_Y - 60) * i / 10))
        sleep 0.1
    done
    sleep 0.3
    xdotool mouseup 1
    wait_for 10 grep -q '^dropped:' "$WORK/source.log" || true
    grep -q '^dropped: [12]$' "$WORK/source.log" ||
        fail "the drag ended without a drop: $(cat "$WORK/source.log")"
}

drag_from_source "$OUTSIDE/moved one.jpg" "$OUTSIDE/moved#2.jpg"
wait_for 10 test -f "$PHOTOS/moved#2.jpg" || true
[ -f "$PHOTOS/moved one.jpg" ] || fail "the first dropped file is not in the shown folder"
[ -f "$PHOTOS/moved#2.jpg" ] || fail "the second dropped file is not in the shown folder"
[ ! -e "$OUTSIDE/moved one.jpg" ] && [ ! -e "$OUTSIDE/moved#2.jpg" ] ||
    fail "the dropped files were copied, not moved"
end_source
vimo_alive || fail "the program ended"
shot "${E2E_SHOTS:-$WORK}/drop-from-other-program.png"

drag_from_source --copy "$OUTSIDE/copied.jpg"
wait_for 10 test -f "$PHOTOS/copied.jpg" || true
[ -f "$PHOTOS/copied.jpg" ] || fail "the copy-only drop made no file"
[ -f "$OUTSIDE/copied.jpg" ] || fail "a copy-only drop took the source away"
cmp -s "$PHOTOS/copied.jpg" "$OUTSIDE/copied.jpg" || fail "the copy differs from its source"
end_source
vimo_alive || fail "the program ended"
echo PASS
