# In the list: F2 renames the selected photo in place (an existing name is refused with a
# message and the file kept), Delete asks and moves it to the trash.
source "$(dirname "$0")/lib.sh" "$@"
photo a.jpg red
photo b.jpg lime
photo c.jpg blue

start_vimo "$PHOTOS"
window "테살리 VIMO" >/dev/null || fail "no main window"
sleep 1
# The first photo is selected; one step right selects b.jpg.
xdotool key Right
sleep 0.3

xdotool key F2
sleep 0.3
xdotool type --delay 20 "c.jpg"
xdotool key Return
window "테살리 VIMO" >/dev/null || fail "no main window after the refused rename"
for _ in $(seq 40); do
    [ "$(xdotool search --onlyvisible --name '^테살리 VIMO$' | wc -l)" -ge 2 ] && break
    sleep 0.05
done
[ "$(xdotool search --onlyvisible --name '^테살리 VIMO$' | wc -l)" -ge 2 ] ||
    fail "renaming onto c.jpg showed no message"
xdotool key Return
sleep 0.3
[ -f "$PHOTOS/b.jpg" ] || fail "the refused rename lost b.jpg"
[ "$(identify -format '%[pixel:p{1,1}]' "$PHOTOS/c.jpg")" != "" ] || fail "c.jpg is gone"

xdotool key F2
sleep 0.3
xdotool type --delay 20 "renamed.jpg"
xdotool key Return
for _ in $(seq 40); do [ -f "$PHOTOS/renamed.jpg" ] && break; sleep 0.05; done
[ -f "$PHOTOS/renamed.jpg" ] || fail "F2 did not rename b.jpg"
[ ! -f "$PHOTOS/b.jpg" ] || fail "b.jpg is still there after the rename"

xdotool key Delete
window "파일 삭제 확인" >/dev/null || fail "Delete asked nothing"
xdotool key y
for _ in $(seq 40); do [ -f "$PHOTOS/renamed.jpg" ] || break; sleep 0.05; done
[ ! -f "$PHOTOS/renamed.jpg" ] || fail "y kept the photo"
[ -f "$XDG_DATA_HOME/Trash/files/renamed.jpg" ] || fail "the photo is not in the trash"
[ -f "$PHOTOS/a.jpg" ] && [ -f "$PHOTOS/c.jpg" ] || fail "another photo went too"
vimo_alive || fail "the program ended"
echo PASS
