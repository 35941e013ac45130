# Photos named on a Korean Windows PC (code page 949, not UTF-8): listed with their thumbnails
# under their Korean names; Delete puts the chosen one into the trash under its own bytes, F2
# shows the Korean name and renames the file to what was typed; such a path given on the command
# line opens that very photo.
source "$(dirname "$0")/lib.sh" "$@"
landscape=$(printf '\xc7\xb3\xb0\xe6.jpg') # "풍경.jpg"
picture=$(printf '\xbb\xe7\xc1\xf8.jpg')   # "사진.jpg"
photo a.jpg red
photo "$picture" blue
photo "$landscape" lime
sky=$(printf '\xc7\xcf\xb4\xc3.jpg') # "하늘.jpg"
photo "$sky" yellow
cp "$PHOTOS/$landscape" "$WORK/landscape.jpg"

start_vimo "$PHOTOS"
main=$(window "테살리 VIMO") || fail "no main window"
# In name order: a.jpg, 사진.jpg, 풍경.jpg, 하늘.jpg; the first photo is previewed.
wait_for 10 preview_shows "$main" red || fail "the first photo is not previewed"
thumbnails_drawn() { [ "$(pixels_of lime)" -ge 2000 ] && [ "$(pixels_of blue)" -ge 2000 ] &&
    [ "$(pixels_of yellow)" -ge 2000 ]; }
wait_for 10 thumbnails_drawn || fail "no thumbnails of the Korean-named photos"

xdotool key Right
wait_for 10 preview_shows "$main" blue || fail "Right did not show 사진.jpg"
xdotool key Delete
window "파일 삭제 확인" >/dev/null || fail "Delete asked nothing"
xdotool key y
wait_for 10 test ! -e "$PHOTOS/$picture" || fail "the photo was not deleted"
[ -f "$XDG_DATA_HOME/Trash/files/$picture" ] || fail "the trash has not the photo under its name"
grep -qx "Path=$PHOTOS/%BB%E7%C1%F8.jpg" "$XDG_DATA_HOME/Trash/info/$picture.trashinfo" ||
    fail "the trash does not know the photo's name: $(cat "$XDG_DATA_HOME/Trash/info/"*)"
[ -f "$PHOTOS/$landscape" ] && [ -f "$PHOTOS/a.jpg" ] || fail "another photo went"

# The item before the deleted one is selected: a.jpg; the next one now is 풍경.jpg.
wait_for 10 preview_shows "$main" red || fail "a.jpg is not selected after the delete"
xdotool key Right
wait_for 10 preview_shows "$main" lime || fail "Right did not show 풍경.jpg"
xdotool key F2
sleep 0.5
# The editor selects the name without its type; Shift+End takes the rest, which X keeps as the
# primary selection.
xdotool key shift+End
named() { [ "$(xclip -o -selection primary 2>/dev/null)" = "풍경.jpg" ]; }
wait_for 10 named || fail "the editor does not show the Korean name: $(xclip -o -selection primary 2>&1)"
xdotool type --delay 20 "landscape.jpg"
xdotool key Return
wait_for 10 test -f "$PHOTOS/landscape.jpg" || fail "F2 did not rename: $(ls "$PHOTOS" | od -c | head)"
cmp -s "$WORK/landscape.jpg" "$PHOTOS/landscape.jpg" || fail "the renamed file is not the photo"
[ ! -e "$PHOTOS/$landscape" ] || fail "the old name stayed"
[ -f "$PHOTOS/a.jpg" ] && [ -f "$PHOTOS/$sky" ] || fail "another photo went"
vimo_alive || fail "the program ended"

kill "$VIMO_PID"
wait "$VIMO_PID" 2>/dev/null || true
start_vimo "$PHOTOS/$sky"
window "테살리 VIMO" >/dev/null || fail "no main window for the path given"
centre_shows 255,255,0 || fail "the path given did not open 하늘.jpg"
vimo_alive || fail "the program ended"
echo PASS
