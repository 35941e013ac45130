#pragma once

#include <QIcon>

// Our own icons for items the desktop's icon theme has nothing for, drawn in code at the sizes
// the list uses, so that no item is ever blank.
namespace FallbackIcons {
QIcon Folder();
// The parent entry "..": a folder with an arrow pointing up.
QIcon Parent();
QIcon Image();
QIcon File();
} // namespace FallbackIcons
