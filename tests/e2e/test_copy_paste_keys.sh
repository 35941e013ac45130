# In the list: Ctrl+C and Ctrl+V with the left Control copy the selected photo beside itself
# ("사본 - ..."), twice; Ctrl+X then Ctrl+V moves one to its copy name; the right Control does
# nothing.
source "$(dirname "$0")/lib.sh" "$@"
photo a.jpg red
photo b.jpg lime

start_vimo "$PHOTOS"
main=$(window "테살리 VIMO") || fail "no main window"
wait_for 10 preview_shows "$main" red || fail "the first photo is not previewed"
# One step right selects b.jpg.
xdotool key Right
wait_for 10 preview_shows "$main" lime || fail "Right did not select b.jpg"

# The program takes its key events in order: the paste comes after the copy.
xdotool key ctrl+c
xdotool key ctrl+v
wait_for 10 test -f "$PHOTOS/사본 - b.jpg" || true
[ -f "$PHOTOS/사본 - b.jpg" ] || fail "Ctrl+V made no copy"
cmp -s "$PHOTOS/b.jpg" "$PHOTOS/사본 - b.jpg" || fail "the copy differs from its source"
xdotool key ctrl+v
wait_for 10 test -f "$PHOTOS/사본 - b(1).jpg" || true
[ -f "$PHOTOS/사본 - b(1).jpg" ] || fail "the second Ctrl+V made no numbered copy"

# The right Control: nothing is kept, nothing pasted. xdotool presses the key symbol Control_R
# together with the keymap's first Control (the left one), so the right key goes by its keycode.
rctl=$(xkbcomp -xkb "$DISPLAY" - 2>/dev/null | sed -n 's/^ *<RCTL> = \([0-9]*\);.*/\1/p')
[ -n "$rctl" ] || fail "the keymap has no right Control"
before=$(ls "$PHOTOS" | wc -l)
xdotool keydown "$rctl" key c keyup "$rctl"
xdotool keydown "$rctl" key v keyup "$rctl"
# Nothing to wait for: a wrong paste gets the time a right one takes to show.
sleep 0.5
[ "$(ls "$PHOTOS" | wc -l)" = "$before" ] || fail "the right Control pasted something: $(ls "$PHOTOS" | tr "\n" " ")"

# The last copy is selected now: cut it and paste it beside itself.
xdotool key ctrl+x
xdotool key ctrl+v
wait_for 10 test -f "$PHOTOS/사본 - 사본 - b(1).jpg" || true
[ -f "$PHOTOS/사본 - 사본 - b(1).jpg" ] || fail "Ctrl+X, Ctrl+V did not move the copy"
[ ! -f "$PHOTOS/사본 - b(1).jpg" ] || fail "the cut file is still in its place"
[ -f "$PHOTOS/a.jpg" ] && [ -f "$PHOTOS/b.jpg" ] || fail "a photo went missing"
vimo_alive || fail "the program ended"
echo PASS
