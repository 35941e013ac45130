#pragma once

#include "platform/MountEntry.h"

#include <QString>

// One folder of the shell namespace shown by the folder tree.
struct ShellItem {
    enum class Kind { Desktop, Documents, Computer, Network, Trash, Drive, Folder };

    Kind kind = Kind::Folder;
    QString displayName;
    // Empty for the folders outside the file system (computer, network, trash).
    QString path;
    // Whether the tree shows an expand button before the item has been enumerated.
    bool hasChildren = false;
    // Removable, optical and network drives are not local.
    bool local = true;
    // Drives only.
    MountEntry mount;
};
