#pragma once

#include "platform/ShellFileOps.h"

#include <QString>

// The freedesktop.org trash: the home trash for the home file system, $topdir/.Trash/$uid or
// $topdir/.Trash-$uid on other mounts. Entries only ever move into it by rename.
class Trash {
public:
    // Moves a path into the trash of its file system; `trashedPath` gets its new path in the
    // trash's files/ folder.
    static ShellFileOps::Result MoveToTrash(const QString& path, QString* trashedPath = nullptr);
    // The trash folder of the home file system: $XDG_DATA_HOME/Trash or ~/.local/share/Trash.
    static QString HomeTrashPath();
    // Mount point of the file system that holds the path (links resolved; a missing tail of the
    // path is taken as lying in its nearest existing folder).
    static QString MountPointOf(const QString& path);
};
