# Another program changes the folder of the shown photo with cp, mv and rm: the large view shows
# the rewritten photo, steps on when it is moved away or deleted, and a copied-in photo is there
# to step to.
source "$(dirname "$0")/lib.sh" "$@"
photo a.jpg red
photo b.jpg lime
photo c.jpg blue
convert -size 400x300 xc:yellow "$WORK/new.jpg"

start_vimo "$PHOTOS/b.jpg"
window "테살리 VIMO" >/dev/null || fail "no main window"
centre_shows 0,255,0 || fail "b.jpg is not shown"

cp "$WORK/new.jpg" "$PHOTOS/b.jpg"
centre_shows 255,255,0 || fail "b.jpg rewritten by cp is not shown again"

mv "$PHOTOS/b.jpg" "$WORK/moved.jpg"
centre_shows 0,0,255 || fail "the next photo is not shown after b.jpg was moved away"

rm "$PHOTOS/c.jpg"
centre_shows 255,0,0 || fail "a.jpg is not shown after c.jpg was deleted"

cp "$WORK/new.jpg" "$PHOTOS/n.jpg"
# Stepping reaches the new photo once the list has it.
shows_new() {
    xdotool key Right
    sleep 0.5
    near "$(pixel 640 400)" 255,255,0
}
wait_for 20 shows_new || fail "the photo copied in is not reached by stepping"
vimo_alive || fail "the program ended"
echo PASS
