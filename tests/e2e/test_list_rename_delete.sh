# In the list: F2 renames the selected photo in place (an existing name is refused with a
# message and the file kept), Delete asks and moves it to the trash.
source "$(dirname "$0")/lib.sh" "$@"
photo a.jpg red
photo b.jpg lime
photo c.jpg blue

start_vimo "$PHOTOS"
main=$(window "테살리 VIMO") || fail "no main window"
wait_for 10 preview_shows "$main" red || fail "the first photo is not previewed"
# One step right selects b.jpg.
xdotool key Right
wait_for 10 preview_shows "$main" lime || fail "Right did not select b.jpg"

# The program takes its key events in order: the name goes into the editor F2 opens, which
# selects the name without its extension.
xdotool key F2
xdotool type --delay 20 "c"
xdotool key Return
window "테살리 VIMO" >/dev/null || fail "no main window after the refused rename"
message_shown() { [ "$(windows_named "테살리 VIMO")" -ge 2 ]; }
wait_for 10 message_shown || fail "renaming onto c.jpg showed no message"
xdotool key Return
message_closed() { [ "$(windows_named "테살리 VIMO")" = 1 ]; }
wait_for 10 message_closed || fail "the message stayed after Return"
[ -f "$PHOTOS/b.jpg" ] || fail "the refused rename lost b.jpg"
[ "$(identify -format '%[pixel:p{1,1}]' "$PHOTOS/c.jpg")" != "" ] || fail "c.jpg is gone"

xdotool key F2
xdotool type --delay 20 "renamed"
xdotool key Return
wait_for 10 test -f "$PHOTOS/renamed.jpg" || true
[ -f "$PHOTOS/renamed.jpg" ] || fail "F2 did not rename b.jpg"
[ ! -f "$PHOTOS/b.jpg" ] || fail "b.jpg is still there after the rename"

xdotool key Delete
window "파일 삭제 확인" >/dev/null || fail "Delete asked nothing"
xdotool key y
wait_for 10 test ! -f "$PHOTOS/renamed.jpg" || true
[ ! -f "$PHOTOS/renamed.jpg" ] || fail "y kept the photo"
[ -f "$XDG_DATA_HOME/Trash/files/renamed.jpg" ] || fail "the photo is not in the trash"
[ -f "$PHOTOS/a.jpg" ] && [ -f "$PHOTOS/c.jpg" ] || fail "another photo went too"
vimo_alive || fail "the program ended"
echo PASS
