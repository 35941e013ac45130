#pragma once

// True when the compositor alone places top-level windows (Wayland): a program cannot move its
// windows or put them on top there, and asks for full screen or an interactive move instead.
bool CompositorPlacesWindows();
