# The window comes back where and as large as it was left, and a start without a path opens the
# folder that was listed at exit.
source "$(dirname "$0")/lib.sh" "$@"
photo a.jpg red
mkdir "$PHOTOS/sub"

geometry() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $WIDTH $HEIGHT"
}
vimo_gone() { ! vimo_alive; }

start_vimo "$PHOTOS"
main=$(window "테살리 VIMO") || fail "no main window"
wait_for 10 preview_shows "$main" red || fail "the first photo is not previewed"
xdotool windowsize "$main" 900 600
xdotool windowmove "$main" 130 70
wait_for 10 test "$(geometry "$main" | cut -d' ' -f3-)" = "900 600" ||
    fail "the window did not take the new size: $(geometry "$main")"
sleep 0.5 # the window manager's answer to the move
left=$(geometry "$main")

# Quit with the File menu's 종료(&X), as a person does; the menu bar by mouse, as without a window
# manager no window is active for Alt keys.
xdotool mousemove --window "$main" 20 8 click 1
xdotool key x
wait_for 10 vimo_gone || fail "종료 did not end the program"
grep -q '^\[WindowState\]' "$VIMO_INI" || fail "nothing of the window was kept: $(cat "$VIMO_INI")"

start_vimo
main=$(window "테살리 VIMO") || fail "no main window after the restart"
wait_for 10 preview_shows "$main" red || fail "the restart did not open the folder left"
sleep 0.5
[ "$(geometry "$main")" = "$left" ] || fail "left at $left, back at $(geometry "$main")"
vimo_alive || fail "the program ended"
echo PASS
