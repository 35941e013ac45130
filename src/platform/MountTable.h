#pragma once

#include "platform/MountEntry.h"

#include <QString>
#include <vector>

// The mounted file systems: parsed from mountinfo text, with volume labels from udev's by-label
// links and the removable flag from sysfs.
class MountTable {
public:
    static constexpr const char* SystemMountInfo = "/proc/self/mountinfo";
    static constexpr const char* SystemLabelDir = "/dev/disk/by-label";
    static constexpr const char* SystemBlockDir = "/sys/class/block";

    MountTable() = default;
    // Every mount of the text in mount order; a later mount on the same point hides the earlier
    // one. Labels and removable flags are looked up under the given folders.
    static MountTable FromMountInfo(const QByteArray& text,
                                    const QString& labelDir = SystemLabelDir,
                                    const QString& blockDir = SystemBlockDir);
    // The running system's mounts.
    static MountTable ReadSystem();

    const std::vector<MountEntry>& Entries() const { return entries; }
    // The mounts shown as drives, "/" first, the others in natural order of their mount points.
    std::vector<MountEntry> Shown() const;
    // The mount holding a path: the longest mount-point prefix; nullptr when none holds it.
    const MountEntry* Holding(const QString& path) const;
    static const MountEntry* Holding(const std::vector<MountEntry>& mounts, const QString& path);

private:
    std::vector<MountEntry> entries;
};
