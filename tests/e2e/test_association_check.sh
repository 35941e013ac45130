# On a desktop where nothing is Vimo's, the start-up check opens the options dialog; OK makes
# Vimo the default for JPEG as the desktop's own client sees it, and the question is not asked
# again. The uninstall switch gives the previous default back.
source "$(dirname "$0")/lib.sh" "$@"
photo a.jpg red
types_not_ours
# Another viewer is the desktop's default before.
mkdir -p "$XDG_DATA_HOME/applications"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %%F\nMimeType=image/jpeg;\n' \
    >"$XDG_DATA_HOME/applications/other-viewer.desktop"
printf '[Default Applications]\nimage/jpeg=other-viewer.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
[ "$(xdg-mime query default image/jpeg)" = other-viewer.desktop ] || fail "set-up"

start_vimo "$PHOTOS/a.jpg"
window "테살리 VIMO 환경 설정" >/dev/null || fail "no question at start-up"
xdotool key Return
wait_for 10 no_window "테살리 VIMO 환경 설정" || fail "OK did not close the dialog"
[ "$(xdg-mime query default image/jpeg)" = kr.tessaly.Vimo.desktop ] ||
    fail "xdg-mime gives $(xdg-mime query default image/jpeg)"
grep -qF "Exec=$VIMO %F" "$XDG_DATA_HOME/applications/kr.tessaly.Vimo.desktop" ||
    fail "the user entry does not run this program"
centre_shows 255,0,0 || fail "the photo is not shown after the question"
kill "$VIMO_PID"; wait "$VIMO_PID" 2>/dev/null || true

start_vimo "$PHOTOS/a.jpg"
window "테살리 VIMO" >/dev/null || fail "no main window"
# The question would come before the photo, and cover the centre.
centre_shows 255,0,0 || fail "the photo is not shown on the second start"
no_window "테살리 VIMO 환경 설정" || fail "asked again after OK"
kill "$VIMO_PID"; wait "$VIMO_PID" 2>/dev/null || true

status=0
"$VIMO" '"/UNINSTALL"' || status=$?
[ "$status" = 1 ] || fail "the uninstall switch ended with $status"
[ "$(xdg-mime query default image/jpeg)" = other-viewer.desktop ] ||
    fail "after the uninstall switch xdg-mime gives $(xdg-mime query default image/jpeg)"
[ ! -e "$XDG_DATA_HOME/applications/kr.tessaly.Vimo.desktop" ] || fail "the user entry is left"
echo PASS
