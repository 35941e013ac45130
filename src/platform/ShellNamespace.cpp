/*
 * Builds the items of the folder tree from the file system and the mount table. Root gives the
 * desktop, whose children are four fixed virtual folders followed by the desktop's own subfolders;
 * the computer item lists each shown mount as a drive; folders and drives list their non-hidden
 * subfolders, sorted naturally by display name. The mount table is read through the injected
 * reader at construction, in Root and whenever the computer item is expanded. Expand buttons come
 * from a quick subfolder check, except on non-local drives, which always show one without being
 * read.
 */
#include "platform/ShellNamespace.h"

#include "platform/PathNames.h"

#include "platform/MountRules.h"
#include "platform/NativeFiles.h"
#include "platform/NativeNames.h"
#include "platform/NaturalOrder.h"
#include "resources/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// DT_DIR settles it at once and other known types give false without a system call; links and
// unknown types are resolved by fstatat following links (flag 0), so a link to a folder counts as
// a folder.
bool EntryIsDir(int dirFd, const dirent* entry) {
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    struct stat st {};
    return fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// True only for exactly "." and ".."; names such as ".x" or "..x" give false.
bool IsDotOrDotDot(const char* n) {
    return n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'));
}

// Whether a folder holds any subfolder, hidden ones included.
bool HasSubfolder(const QString& path) {
    // stat follows links, so a link to a folder is checked as that folder.
    const QByteArray encoded = EncodeFileName(path);
    struct stat st {};
    // On most file systems a folder's link count is 2 plus its subfolders.
    if (stat(encoded.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_nlink > 2)
        return true;
    // A link count of 2 or less never settles it alone: the folder is read, so file systems that
    // keep no such count still get a correct answer.
    DIR* dir = opendir(encoded.constData());
    if (!dir)
        return false;
    bool found = false;
    // Stops at the first subfolder found; unlike FolderChildren, dot names other than "." and ".."
    // count here.
    while (const dirent* entry = readdir(dir)) {
        if (!IsDotOrDotDot(entry->d_name) && EntryIsDir(dirfd(dir), entry)) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// An empty or non-folder location falls back to the home folder; both results pass through
// cleanPath.
QString ExistingDirOrHome(const QString& dir) {
    if (!dir.isEmpty() && QFileInfo(dir).isDir())
        return QDir::cleanPath(dir);
    return QDir::cleanPath(QDir::homePath());
}

} // namespace

// Mounts are read before any item is described, so Describe and FolderChildren see a filled table.
ShellNamespace::ShellNamespace(QString desktopDir, QString documentsDir, MountReader readMounts)
    : desktopDir(std::move(desktopDir)), documentsDir(std::move(documentsDir)),
      readMounts(std::move(readMounts)) {
    ReadMounts();
}

ShellNamespace ShellNamespace::FromEnvironment() {
    return ShellNamespace(
        ExistingDirOrHome(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)),
        ExistingDirOrHome(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
}

// Without a reader the current table is kept as it is.
void ShellNamespace::ReadMounts() {
    if (readMounts)
        mounts = readMounts();
}

bool ShellNamespace::IsShownMountPoint(const QString& path) const {
    const std::vector<MountEntry> shown = mounts.Shown();
    return std::any_of(shown.begin(), shown.end(),
                       [&](const MountEntry& m) { return m.mountPoint == path; });
}

// A path under no known mount counts as local.
bool ShellNamespace::IsOnLocalDrive(const QString& path) const {
    const MountEntry* m = mounts.Holding(path);
    return !m || m->Local();
}

ShellItem ShellNamespace::Root() {
    ReadMounts();
    return Describe(ShellItem::Kind::Desktop, desktopDir);
}

ShellItem ShellNamespace::Describe(ShellItem::Kind kind, const QString& path) const {
    ShellItem item;
    item.kind = kind;
    switch (kind) {
    case ShellItem::Kind::Desktop:
        item.displayName = texts::DesktopName.toString();
        item.path = desktopDir;
        item.hasChildren = true;
        break;
    case ShellItem::Kind::Documents:
        item.displayName = texts::MyDocumentsName.toString();
        item.path = documentsDir;
        item.hasChildren = HasSubfolder(documentsDir);
        break;
    case ShellItem::Kind::Computer:
        item.displayName = texts::MyComputerName.toString();
        item.hasChildren = true;
        break;
    case ShellItem::Kind::Network:
        item.displayName = texts::MyNetworkName.toString();
        break;
    case ShellItem::Kind::Trash:
        item.displayName = texts::RecycleBinName.toString();
        break;
    case ShellItem::Kind::Drive: {
        const std::vector<MountEntry> shown = mounts.Shown();
        auto it = std::find_if(shown.begin(), shown.end(),
                               [&](const MountEntry& m) { return m.mountPoint == path; });
        // A path that is not a shown mount gets an entry holding only its mount point, with every
        // flag false.
        item.mount = it != shown.end() ? *it : MountEntry{path, {}, {}, {}, false, false, false};
        item.displayName = MountDisplayName(item.mount);
        item.path = path;
        item.local = item.mount.Local();
        // Slow or absent media are not looked into before the user opens them.
        item.hasChildren = !item.local || HasSubfolder(path);
        break;
    }
    case ShellItem::Kind::Folder: {
        const MountEntry* m = mounts.Holding(path);
        item = FolderItem(path, EntryName(path), m && !m->Local());
        break;
    }
    }
    return item;
}

ShellItem ShellNamespace::FolderItem(const QString& path, const QString& name,
                                     bool onNonLocalDrive) const {
    ShellItem item;
    item.kind = ShellItem::Kind::Folder;
    item.displayName = ShownName(name);
    item.path = path;
    item.hasChildren = onNonLocalDrive || HasSubfolder(path);
    return item;
}

std::vector<ShellItem> ShellNamespace::FolderChildren(const QString& folder) const {
    std::vector<ShellItem> children;
    const QByteArray encoded = EncodeFileName(folder);
    DIR* dir = opendir(encoded.constData());
    if (!dir)
        return children;

    // Children normally lie on the folder's own drive; a child that is itself a mount point
    // has its own.
    const MountEntry* own = mounts.Holding(folder);
    const bool ownNotLocal = own && !own->Local();
    QHash<QString, bool> mountedHere;
    for (const MountEntry& m : mounts.Entries())
        if (m.mountPoint != folder && QFileInfo(m.mountPoint).path() == folder)
            mountedHere.insert(m.mountPoint, !m.Local());

    while (const dirent* entry = readdir(dir)) {
        // Skips hidden names as well as "." and "..", and every non-folder.
        if (entry->d_name[0] == '.' || !EntryIsDir(dirfd(dir), entry))
            continue;
        const QString name = DecodeFileName(entry->d_name);
        const QString path = JoinPath(folder, name);
        // A child that is not a mount point inherits the folder's own non-local flag.
        children.push_back(FolderItem(path, name, mountedHere.value(path, ownNotLocal)));
    }
    closedir(dir);
    // Only the subfolders are sorted; the Desktop case appends them after its fixed items, which
    // keep their order.
    std::sort(children.begin(), children.end(), [](const ShellItem& a, const ShellItem& b) {
        return NaturalLess(a.displayName, b.displayName);
    });
    return children;
}

ShellNamespace::Listing ShellNamespace::Children(const ShellItem& parent) {
    Listing listing;
    // A folder that is gone has nothing to show and gives up its expand button; a drive keeps
    // it, as one without its medium does.
    const bool folder =
        parent.kind == ShellItem::Kind::Documents || parent.kind == ShellItem::Kind::Folder;
    // Drives are excluded here, so a drive without its medium falls through and lists nothing.
    if (folder && !IsFolderPath(parent.path)) {
        listing.local = true;
        return listing;
    }
    switch (parent.kind) {
    case ShellItem::Kind::Desktop:
        for (auto kind : {ShellItem::Kind::Documents, ShellItem::Kind::Computer,
                          ShellItem::Kind::Network, ShellItem::Kind::Trash})
            listing.children.push_back(Describe(kind, {}));
        for (ShellItem& child : FolderChildren(parent.path))
            listing.children.push_back(std::move(child));
        break;
    case ShellItem::Kind::Computer:
        // The table is reread so drives mounted since the last read appear.
        ReadMounts();
        for (const MountEntry& m : mounts.Shown())
            listing.children.push_back(Describe(ShellItem::Kind::Drive, m.mountPoint));
        break;
    case ShellItem::Kind::Documents:
    case ShellItem::Kind::Drive:
    case ShellItem::Kind::Folder:
        listing.children = FolderChildren(parent.path);
        break;
    case ShellItem::Kind::Network:
    case ShellItem::Kind::Trash:
        break;
    }
    // Local only when there is at least one child, the last child is local and the parent is
    // virtual or on a local drive; an empty listing, such as Network or Trash, gives false, and so
    // does Computer when its last drive is removable.
    listing.local = !listing.children.empty() && listing.children.back().local &&
                    (parent.path.isEmpty() || IsOnLocalDrive(parent.path));
    return listing;
}
