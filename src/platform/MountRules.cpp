/*
 * Decides things about mounts from text alone: undoes the escapes in mountinfo fields and udev
 * label names, sorts file-system types into pseudo, network, remote-like and optical kinds, and
 * picks which mounts are shown as drives and their names. MountTable calls the type checks while
 * parsing and IsShownMount when listing drives; MountDisplayName only reads fields already filled
 * in.
 */
#include "platform/MountRules.h"

#include "resources/Texts.h"

#include <QSet>

namespace {

// -1 lets the caller keep a malformed escape as plain text.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QString UnescapeMountField(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // A backslash needs three more bytes: a first digit 0 to 3, so the value fits a byte, and
        // two octal digits. Otherwise it is copied as it is. \040 gives 0*64 + 4*8 + 0 = 32.
        if (c == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], d = field[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && d >= '0' && d <= '7') {
                out.append(char(((a - '0') << 6) | ((b - '0') << 3) | (d - '0')));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return QString::fromUtf8(out);
}

QString UnescapeLabelName(const QByteArray& name) {
    QByteArray out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        // \x with two hex digits in either case gives one byte, e.g. \x41 gives 4*16 + 1 = 65.
        // Bytes are read as UTF-8 only at the end, so a character split over several escapes comes
        // out whole.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const int hi = HexValue(name[i + 2]), lo = HexValue(name[i + 3]);
            if (hi >= 0 && lo >= 0) {
                out.append(char(hi << 4 | lo));
                i += 3;
                continue;
            }
        }
        out.append(name[i]);
    }
    return QString::fromUtf8(out);
}

bool IsPseudoFileSystem(const QString& fsType) {
    static const QSet<QString> pseudo = {
        "autofs",          "binfmt_misc", "bpf",        "cgroup",     "cgroup2",
        "configfs",        "debugfs",     "devpts",     "devtmpfs",   "efivarfs",
        "fusectl",         "hugetlbfs",   "mqueue",     "nsfs",       "proc",
        "pstore",          "ramfs",       "rpc_pipefs", "securityfs", "selinuxfs",
        "sysfs",           "tmpfs",       "tracefs",    "nfsd",       "fuse.portal",
        "fuse.gvfsd-fuse", "fuse.lxcfs",
    };
    return pseudo.contains(fsType);
}

bool IsNetworkFileSystem(const QString& fsType) {
    static const QSet<QString> network = {
        "nfs",
        "nfs4",
        "cifs",
        "smb3",
        "smbfs",
        "ncpfs",
        "9p",
        "afs",
        "ceph",
        "glusterfs",
        "lustre",
        "davfs",
        "fuse.sshfs",
        "fuse.rclone",
        "fuse.s3fs",
        "fuse.davfs2",
        "fuse.glusterfs",
        "fuse.ceph",
        "fuse.gcsfuse",
        "fuse.curlftpfs",
    };
    return network.contains(fsType);
}

bool IsRemoteLikeFileSystem(const QString& fsType) {
    // A FUSE server may be anywhere and may hang: only the kinds that drive local disks are
    // treated as local.
    static const QSet<QString> localFuse = {"fuseblk", "fuse.ntfs-3g", "fuse.exfat"};
    // fuseblk neither equals "fuse" nor starts with "fuse.", so it counts as local unless it is
    // listed as network.
    const bool fuse = fsType == QLatin1String("fuse") || fsType.startsWith(QLatin1String("fuse."));
    return IsNetworkFileSystem(fsType) || (fuse && !localFuse.contains(fsType));
}

bool IsOpticalFileSystem(const QString& fsType) {
    return fsType == QLatin1String("iso9660") || fsType == QLatin1String("udf");
}

bool PathIsWithin(const QString& path, const QString& folder) {
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // After the prefix test path is longer than folder, so the character at folder.size() exists;
    // requiring a slash there keeps /mnt/disk10 out of /mnt/disk1.
    return path == folder ||
           (path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/'));
}

bool IsUserMountPoint(const QString& mountPoint) {
    return mountPoint.startsWith(QLatin1String("/media/")) ||
           mountPoint.startsWith(QLatin1String("/run/media/"));
}

bool IsShownMount(const MountEntry& entry) {
    // "/" is checked before the pseudo check, so a root of any type stays a drive. The folders
    // /mnt and /media themselves are not shown.
    if (entry.mountPoint == QLatin1String("/"))
        return true;
    if (IsPseudoFileSystem(entry.fsType))
        return false;
    return IsUserMountPoint(entry.mountPoint) ||
           entry.mountPoint.startsWith(QLatin1String("/mnt/"));
}

QString MountDisplayName(const MountEntry& entry) {
    // The root never shows its label. Network and optical mounts without a label are not Local()
    // and get the removable-disk text.
    if (entry.mountPoint == QLatin1String("/"))
        return texts::LocalDiskName.toString().arg(entry.mountPoint);
    if (!entry.label.isEmpty())
        return QStringLiteral("%1 (%2)").arg(entry.label, entry.mountPoint);
    if (entry.Local())
        return texts::LocalDiskName.toString().arg(entry.mountPoint);
    return texts::RemovableDiskName.toString().arg(entry.mountPoint);
}
