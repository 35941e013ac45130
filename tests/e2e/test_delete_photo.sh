# Delete in the large view asks; "n" keeps the photo, "y" moves it to the trash and shows the next.
source "$(dirname "$0")/lib.sh" "$@"
photo a.jpg red
photo b.jpg lime
photo c.jpg blue

start_vimo "$PHOTOS/b.jpg"
window "테살리 VIMO" >/dev/null || fail "no main window"
centre_shows 0,255,0 || fail "b.jpg is not shown"

xdotool key Delete
window "파일 삭제 확인" >/dev/null || fail "Delete asked nothing"
xdotool key n
wait_for 10 no_window "파일 삭제 확인" || fail "the question stayed after n"
[ -f "$PHOTOS/b.jpg" ] || fail "n deleted the photo"
centre_shows 0,255,0 || fail "b.jpg is no longer shown after n"

xdotool key Delete
window "파일 삭제 확인" >/dev/null || fail "the second Delete asked nothing"
xdotool key y
wait_for 10 test ! -f "$PHOTOS/b.jpg" || true
[ ! -f "$PHOTOS/b.jpg" ] || fail "y kept the photo"
[ -f "$XDG_DATA_HOME/Trash/files/b.jpg" ] || fail "the photo is not in the trash"
grep -q "^Path=$PHOTOS/b.jpg\$" "$XDG_DATA_HOME/Trash/info/b.jpg.trashinfo" ||
    fail "the trash does not know where the photo came from"
centre_shows 0,0,255 || fail "the next photo is not shown after the delete"
vimo_alive || fail "the program ended"
echo PASS
