# Started on a folder, the program lists it in list mode with its first photo in the preview.
source "$(dirname "$0")/lib.sh" "$@"
photo a.jpg red 300x300
photo b.jpg lime
mkdir "$PHOTOS/sub"

start_vimo "$PHOTOS"
main=$(window "테살리 VIMO") || fail "no main window"
sleep 1
no_window "Vimo" || fail "a folder opened the full view"
# The preview pane sits at the bottom left of the window and shows the first photo; the
# thumbnails take a small part of the rest.
eval "$(xdotool getwindowgeometry --shell "$main")"
preview=$(share_of red "$X" $((Y + HEIGHT * 2 / 3)) $((WIDTH / 4)) $((HEIGHT / 4)))
[ "$preview" -ge 20 ] || fail "the preview does not show a.jpg ($preview % red)"
vimo_alive || fail "the program ended"
echo PASS
