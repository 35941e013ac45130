# Tools > Options: unchecking "숨김파일 보이기" and pressing OK writes HideFile=FALSE to the INI
# file and lists the folder again without its hidden photo.
source "$(dirname "$0")/lib.sh" "$@"
photo a.jpg red
photo .hidden.jpg blue

start_vimo "$PHOTOS"
main=$(window "테살리 VIMO") || fail "no main window"
blue_shown() { [ "$(share_of blue 0 0 1280 800)" -ge 1 ]; }
wait_for 10 blue_shown || fail "the hidden photo is not listed at first"

# The menu bar by mouse: without a window manager no window is active for Alt keys.
xdotool mousemove --window "$main" 189 8 click 1
# The program takes its events in order: the key goes to the menu the click opened.
xdotool key o
options=$(window "테살리 VIMO 환경 설정") || fail "Tools > Options opened no dialog"
# A dialog's frame offers a title and a close button, nothing to minimise or maximise: the Motif
# hints Qt gives the window manager name no such function or decoration.
hints=$(xprop -id "$options" _MOTIF_WM_HINTS | sed 's/.*= //')
IFS=', ' read -r _ functions decorations _ <<<"$hints"
(( (functions & 1) == 0 && (functions & (8 | 16)) == 0 && (functions & 32) != 0 )) ||
    fail "the dialog's functions are $hints"
(( (decorations & 1) == 0 && (decorations & (32 | 64)) == 0 && (decorations & 8) != 0 )) ||
    fail "the dialog's decorations are $hints"
# On the first page: the check box "숨김파일 보이기", then the dialog's OK button.
xdotool mousemove --window "$options" 44 222 click 1
xdotool mousemove --window "$options" 288 445 click 1
wait_for 10 no_window "테살리 VIMO 환경 설정" || fail "OK left the dialog open"

grep -q '^HideFile=FALSE' "$VIMO_INI" || fail "HideFile=FALSE is not in the INI file: $(cat "$VIMO_INI")"
blue_gone() { ! blue_shown; }
wait_for 10 blue_gone || fail "the hidden photo is still on screen"
# The list takes the right two thirds of the window.
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$(share_of red $((X + WIDTH / 3)) "$Y" $((WIDTH * 2 / 3)) "$HEIGHT")" -ge 1 ] ||
    fail "a.jpg is no longer listed"
vimo_alive || fail "the program ended"
echo PASS
