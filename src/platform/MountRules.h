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
// Network file systems and FUSE servers other than the local-disk kinds: never looked into to
// decide an expand button.
bool IsRemoteLikeFileSystem(const QString& fsType);
bool IsOpticalFileSystem(const QString& fsType);

// True when path is folder or lies inside it ("/" holds everything).
bool PathIsWithin(const QString& path, const QString& folder);

// Mounts shown as drives: "/" whatever its type, and the real file systems under /media, /mnt
// and /run/media.
bool IsShownMount(const MountEntry& entry);
// The folders where desktops mount what the user plugs in or opens: /media and /run/media.
bool IsUserMountPoint(const QString& mountPoint);

// "LABEL (MOUNT)"; without a label "로컬 디스크 (MOUNT)" for "/" and local disks, else
// "이동식 디스크 (MOUNT)". The mount point always stands between the last parentheses.
QString MountDisplayName(const MountEntry& entry);
