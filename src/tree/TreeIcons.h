#pragma once

#include "platform/ShellItem.h"

#include <QIcon>

// The folder tree's icons: the icon theme where it has them, the style's standard icons
// otherwise. A folder's icon opens when its node is selected.
class TreeIcons {
public:
    static QIcon For(const ShellItem& item);
};
