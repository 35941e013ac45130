# A photo dragged from the list onto another program's window: a move takes it out of the folder
# and out of the list, and the list's first item (the parent folder) is shown instead of it; a
# copy leaves it where it was.
source "$(dirname "$0")/lib.sh" "$@"
DROP_TARGET=${VIMO_DROP_TARGET:?the drop-target program}
TARGET_PID=
end_target() {
    [ -n "$TARGET_PID" ] && kill "$TARGET_PID" 2>/dev/null || true
    TARGET_PID=
}
trap 'end_target; cleanup' EXIT
photo "a.jpg" red
photo "b b#1.jpg" lime
photo "c.jpg" blue
OUTSIDE=$WORK/outside
mkdir -p "$OUTSIDE"

start_vimo "$PHOTOS"
main=$(window "테살리 VIMO") || fail "no main window"

# The centre "X Y" of the screen's area of one colour, which must be one cell.
centre_of() {
    shot "$WORK/shot.png"
    local box
    box=$(convert "$WORK/shot.png" -fuzz 10% -fill black +opaque "$1" -fill white -opaque "$1" \
        -trim -format '%w %h %X %Y' info:)
    read -r w h x y <<<"$box"
    [ "$w" -gt 10 ] && [ "$w" -lt 120 ] || return 1
    echo "$((x + w / 2)) $((y + h / 2))"
}

# The thumbnails are made (no drag starts before) and the first photo is shown.
thumbnails_shown() { centre_of lime >/dev/null && centre_of blue >/dev/null; }
wait_for 10 thumbnails_shown || fail "the thumbnails are not shown"
wait_for 10 preview_shows "$main" red || fail "the first photo is not previewed"

# Starts the drop target, presses on the cell of colour $1, drags it there in steps and lets go.
drag_cell_out() {
    local colour=$1
    shift
    "$DROP_TARGET" "$@" "$OUTSIDE" >"$WORK/target.log" 2>&1 &
    TARGET_PID=$!
    local target cell
    target=$(window "drop target") || fail "the drop target shows no window"
    wait_for 10 centre_of "$colour" >/dev/null || fail "no single $colour cell in the list"
    cell=$(centre_of "$colour") || fail "no single $colour cell in the list"
    read -r CX CY <<<"$cell"
    eval "$(xdotool getwindowgeometry --shell "$target" | sed 's/^/T_/')"
    local tx=$((T_X + 100)) ty=$((T_Y + 75))
    xdotool mousemove --sync "$CX" "$CY"
    xdotool mousedown 1
    sleep 0.3
    for i in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove --sync $((CX + (tx - CX) * i / 10)) $((CY + (ty - CY) * i / 10))
        sleep 0.1
    done
    sleep 0.3
    xdotool mouseup 1
    wait_for 10 grep -q '^file:' "$WORK/target.log" || true
    grep -q '^file:' "$WORK/target.log" ||
        fail "nothing was dropped: $(cat "$WORK/target.log")"
}

# A move: the file manager takes the file; the list and the preview let go of it.
drag_cell_out lime
grep -qx "file: $PHOTOS/b b#1.jpg" "$WORK/target.log" ||
    fail "the drop did not name the dragged photo: $(cat "$WORK/target.log")"
grep -q '^failed:' "$WORK/target.log" && fail "the target could not take the photo"
[ -f "$OUTSIDE/b b#1.jpg" ] || fail "the photo did not arrive"
[ ! -e "$PHOTOS/b b#1.jpg" ] || fail "the moved photo is still in the folder"
lime_gone() { [ "$(pixels_of lime)" = 0 ]; }
wait_for 10 lime_gone || fail "the moved photo is still on screen"
[ "$(pixels_of red)" -gt 1000 ] && [ "$(pixels_of blue)" -gt 1000 ] ||
    fail "the photos left behind are not in the list"
shot "${E2E_SHOTS:-$WORK}/drag-to-other-program.png"
end_target
[ -f "$PHOTOS/a.jpg" ] && [ -f "$PHOTOS/c.jpg" ] || fail "another photo went too"

# A copy: the photo stays in the folder and in the list.
drag_cell_out blue --copy
grep -qx "file: $PHOTOS/c.jpg" "$WORK/target.log" || fail "the copy did not name the photo"
[ -f "$OUTSIDE/c.jpg" ] || fail "the copied photo did not arrive"
[ -f "$PHOTOS/c.jpg" ] || fail "a copy took the photo away"
# Nothing to wait for: a wrong removal gets the time the move's took to show.
sleep 0.5
[ "$(pixels_of blue)" -gt 1000 ] || fail "the copied photo left the list"
end_target
vimo_alive || fail "the program ended"
echo PASS
