#pragma once

// Names the program to the desktop once the application object exists: the desktop entry it
// belongs to (the app id of its Wayland windows, which the shell matches to the entry's name and
// icon) and the window icon, from the icon theme or the copy built into the program.
void ApplyDesktopIdentity();
