#pragma once

#include "platform/MountTable.h"
#include "platform/ShellItem.h"

#include <QString>
#include <functional>
#include <vector>

// The desktop namespace the folder tree shows, built from the Linux desktop: the root
// "바탕 화면" (the desktop folder) holding "내 문서", "내 컴퓨터" (the shown mounts),
// "내 네트워크 환경", "휴지통" and then the desktop's folders. Hidden folders are left out.
class ShellNamespace {
public:
    using MountReader = std::function<MountTable()>;

    ShellNamespace(QString desktopDir, QString documentsDir,
                   MountReader readMounts = &MountTable::ReadSystem);
    // The XDG desktop and documents folders (the home folder for one that does not exist).
    static ShellNamespace FromEnvironment();

    const QString& DesktopDir() const { return desktopDir; }
    const QString& DocumentsDir() const { return documentsDir; }

    // The root item; reads the mount table again.
    ShellItem Root();
    // An item of the given kind for a path; the special folders ignore the path.
    ShellItem Describe(ShellItem::Kind kind, const QString& path) const;

    struct Listing {
        std::vector<ShellItem> children; // in the order shown
        // False when nothing was found, when the last child is not local, or when the parent
        // lies on a drive that is not local.
        bool local = false;
    };
    // The child folders of an item. Listing the computer reads the mount table again. A folder
    // that no longer exists lists nothing and counts as local.
    Listing Children(const ShellItem& parent);

    // The mounts as last read.
    const MountTable& Mounts() const { return mounts; }
    std::vector<MountEntry> ShownMounts() const { return mounts.Shown(); }
    bool IsShownMountPoint(const QString& path) const;
    // Whether a folder lies on a fixed, local drive.
    bool IsOnLocalDrive(const QString& path) const;

private:
    void ReadMounts();
    std::vector<ShellItem> FolderChildren(const QString& folder) const;
    ShellItem FolderItem(const QString& path, const QString& name, bool onNonLocalDrive) const;

    QString desktopDir;
    QString documentsDir;
    MountReader readMounts;
    MountTable mounts;
};
