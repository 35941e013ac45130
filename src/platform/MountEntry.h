#pragma once

#include <QString>

// One mounted file system, as the folder tree needs it.
struct MountEntry {
    QString mountPoint;
    QString fsType;
    QString source; // the device or the remote share
    QString label;  // the volume label; empty when it has none
    bool removable = false;
    bool network = false;
    bool optical = false;

    // Fixed disks only; removable, optical and network mounts are not local.
    bool Local() const { return !removable && !network && !optical; }
};
