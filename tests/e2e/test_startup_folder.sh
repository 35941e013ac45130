# Started on a folder, the program lists it in list mode with its first photo in the preview.
source "$(dirname "$0")/lib.sh" "$@"
photo a.jpg red 300x300
photo b.jpg lime
mkdir "$PHOTOS/sub"

start_vimo "$PHOTOS"
main=$(window "테살리 VIMO") || fail "no main window"
# The preview pane sits at the bottom left of the window and shows the first photo; the
# thumbnails take a small part of the rest.
wait_for 10 preview_shows "$main" red || fail "the preview does not show a.jpg"
no_window "Vimo" || fail "a folder opened the full view"
vimo_alive || fail "the program ended"
echo PASS
