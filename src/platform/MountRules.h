#pragma once

#include "platform/MountEntry.h"

#include <QByteArray>
#include <QString>

// Decisions about mounted file systems, free of any system call.

// Undoes the octal escapes of /proc/self/mountinfo ("\040" for a blank); the bytes are UTF-8.
QString UnescapeMountField(const QByteArray& field);
// Undoes udev's "\xHH" escapes in /dev/disk/by-label names.
QString UnescapeLabelName(const QByteArray& name);

// Kernel and RAM file systems that hold no user files.
bool IsPseudoFileSystem(const QString& fsType);
bool IsNetworkFileSystem(const QString& fsType);
bool IsOpticalFileSystem(const QString& fsType);

// True when path is folder or lies inside it ("/" holds everything).
bool PathIsWithin(const QString& path, const QString& folder);

// Mounts shown as drives: "/" whatever its type, and the real file systems under /media, /mnt
// and /run/media.
bool IsShownMount(const MountEntry& entry);
// Everything under /media and /run/media is plugged in by the user.
bool IsRemovableMountPoint(const QString& mountPoint);

// "로컬 디스크 (/)", "LABEL (MOUNT)", or "이동식 디스크 (MOUNT)" without a label; the mount
// point always stands between the last parentheses.
QString MountDisplayName(const MountEntry& entry);
