# Started on a photo, the program shows it in the large view; with ClkMax "FALSE" in the full
# view, on top of the main window.
source "$(dirname "$0")/lib.sh" "$@"
photo a.jpg red
photo b.jpg lime

start_vimo "$PHOTOS/a.jpg"
window "테살리 VIMO" >/dev/null || fail "no main window"
centre_shows 255,0,0 || fail "the photo is not shown"
xdotool key Right
centre_shows 0,255,0 || fail "Right did not step to the next photo"
kill "$VIMO_PID"; wait "$VIMO_PID" 2>/dev/null || true

printf '[MainOption]\nClkMax=FALSE\n' >"$VIMO_INI"
start_vimo "$PHOTOS/b.jpg"
window "테살리 VIMO" >/dev/null || fail "no main window"
full=$(window "Vimo") || fail "no full view"
centre_shows 0,255,0 || fail "the full view is not on top with the photo"
eval "$(xdotool getwindowgeometry --shell "$full")"
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 800 ] || fail "the full view covers ${WIDTH}x$HEIGHT"
xdotool key Escape
wait_for 10 no_window "Vimo" || fail "Escape did not leave the full view"
vimo_alive || fail "the program ended"
echo PASS
