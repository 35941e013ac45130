# In the large view: End and Home step to the last and the first photo; Control with the wheel
# zooms, changing the status bar's figure without stepping; Ctrl+I opens "이미지 정보", whose
# text (copied with Ctrl+A, Ctrl+C) holds the camera model of the photo's EXIF block.
source "$(dirname "$0")/lib.sh" "$@"
photo a.jpg red
photo b.jpg lime
photo c.jpg blue
# c.jpg gets an EXIF block naming its camera model.
python3 - "$PHOTOS/c.jpg" <<'PY'
import struct, sys
path = sys.argv[1]
data = open(path, 'rb').read()
model = b'E2E Camera 7\0'
ifd = struct.pack('<H', 1) + struct.pack('<HHII', 0x0110, 2, len(model), 26) + struct.pack('<I', 0)
payload = b'Exif\0\0' + b'II*\0' + struct.pack('<I', 8) + ifd + model
segment = b'\xff\xe1' + struct.pack('>H', len(payload) + 2) + payload
open(path, 'wb').write(data[:2] + segment + data[2:])
PY

start_vimo "$PHOTOS/a.jpg"
main=$(window "테살리 VIMO") || fail "no main window"
centre_shows 255,0,0 || fail "the photo is not shown"
xdotool key End
centre_shows 0,0,255 || fail "End did not step to the last photo"
xdotool key Home
centre_shows 255,0,0 || fail "Home did not step to the first photo"

# The status bar, as a checksum of its pixels; the pointer stays put, so its read-out does too.
# The window's place on the screen, whether a window manager framed it or not.
info=$(xwininfo -id "$main")
X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
WIDTH=$(sed -n 's/.*Width: *//p' <<<"$info")
HEIGHT=$(sed -n 's/.*Height: *//p' <<<"$info")
status_bar() {
    shot "$WORK/status.png"
    convert "$WORK/status.png" -crop "${WIDTH}x16+${X}+$((Y + HEIGHT - 18))" +repage -format '%#' info:
}
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
sleep 0.5
before=$(status_bar)
xdotool keydown ctrl click 4 keyup ctrl
figure_changed() { [ "$(status_bar)" != "$before" ]; }
wait_for 10 figure_changed || fail "Control and the wheel did not change the status figure"
centre_shows 255,0,0 || fail "Control and the wheel stepped to another photo"

xdotool key End
centre_shows 0,0,255 || fail "End did not step to the photo with EXIF"
xdotool key ctrl+i
dialog=$(window "이미지 정보") || fail "Ctrl+I opened no picture information"
xdotool mousemove --window "$dialog" 60 60 click 1
xdotool key ctrl+a ctrl+c
copied() { xclip -o -selection clipboard 2>/dev/null | grep -q "카메라 모델: E2E Camera 7"; }
wait_for 10 copied || fail "the information does not name the camera: $(xclip -o -selection clipboard 2>&1 | head -20)"
vimo_alive || fail "the program ended"
echo PASS
