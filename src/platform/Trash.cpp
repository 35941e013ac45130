#include "platform/Trash.h"

#include "platform/FileSystemCalls.h"
#include "platform/MountTable.h"
#include "platform/NativeNames.h"
#include "platform/NoReplaceRename.h"
#include "platform/PathNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using native::ErrorResult;

// Mount point holding an already resolved path; without a mount table, the highest folder on
// the same device.
QByteArray MountOf(const QByteArray& resolved) {
    const MountTable mounts = MountTable::ReadSystem();
    if (const MountEntry* holding = mounts.Holding(native::Decode(resolved)))
        return EncodeFileName(holding->mountPoint);
    QByteArray p = native::NearestExisting(resolved);
    struct stat st, pst;
    if (stat(p.constData(), &st) != 0)
        return "/";
    while (p != "/" && stat(NativeFolderPart(p).constData(), &pst) == 0 && pst.st_dev == st.st_dev)
        p = NativeFolderPart(p);
    return p;
}

QByteArray PercentEncoded(const QByteArray& path) {
    return path.toPercentEncoding("/");
}

// A folder of this user, made with owner-only rights when missing; never a link.
bool OwnFolder(const QByteArray& dir) {
    if (mkdir(dir.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    return lstat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

bool TrashSubfolders(const QByteArray& trash) {
    return OwnFolder(JoinNativePath(trash, "files")) && OwnFolder(JoinNativePath(trash, "info"));
}

bool PrepareHomeTrash(const QByteArray& trash) {
    std::vector<QByteArray> made;
    if (native::MakeFolders(trash, S_IRWXU, made) != 0)
        return false;
    for (const char* sub : {"files", "info"}) {
        const QByteArray dir = JoinNativePath(trash, sub);
        struct stat st;
        if ((mkdir(dir.constData(), S_IRWXU) != 0 && errno != EEXIST) ||
            stat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
    }
    return true;
}

// The trash of another mount: $topdir/.Trash/$uid when the shared folder is sane (a real
// folder with the sticky bit), else $topdir/.Trash-$uid. Empty when neither can be used.
QByteArray PrepareTopdirTrash(const QByteArray& topdir) {
    const QByteArray uid = QByteArray::number(getuid());
    const QByteArray shared = JoinNativePath(topdir, ".Trash");
    struct stat st;
    if (lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QByteArray mine = JoinNativePath(shared, uid);
        if (OwnFolder(mine) && TrashSubfolders(mine))
            return mine;
    }
    const QByteArray mine = JoinNativePath(topdir, ".Trash-" + uid);
    if (OwnFolder(mine) && TrashSubfolders(mine))
        return mine;
    return {};
}

// The name cut (at a character boundary) so that "NAME.NNNNN.trashinfo" fits a file name.
QByteArray FitTrashName(const QByteArray& name) {
    const qsizetype room = NAME_MAX - qsizetype(sizeof(".99999.trashinfo") - 1);
    if (name.size() <= room)
        return name;
    qsizetype cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.left(cut);
}

} // namespace

ShellFileOps::Result Trash::MoveToTrash(const QString& path, QString* trashedPath) {
    if (path.isEmpty())
        return ShellFileOps::SourceMissing;
    const QByteArray p = native::Absolute(path);
    struct stat st;
    if (lstat(p.constData(), &st) != 0)
        return ShellFileOps::SourceMissing;
    if (p == "/")
        return ShellFileOps::TrashFailed;
    // The entry itself may be a link: only its folder is resolved.
    const QByteArray parent = native::ResolveNearest(NativeFolderPart(p));
    const QByteArray original = JoinNativePath(parent, NativeEntryName(p));
    const QByteArray mount = MountOf(parent);

    const QByteArray home = EncodeFileName(HomeTrashPath());
    QByteArray trash;
    if (MountOf(native::ResolveNearest(home)) == mount) {
        if (!PrepareHomeTrash(home))
            return ShellFileOps::TrashFailed;
        trash = home;
    } else {
        trash = PrepareTopdirTrash(mount);
        if (trash.isEmpty())
            return ShellFileOps::TrashFailed;
    }
    if (NativePathIsWithin(native::ResolveNearest(trash), original))
        return ShellFileOps::IntoItself;

    const QByteArray info =
        "[Trash Info]\nPath=" + PercentEncoded(original) + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toUtf8() +
        "\n";
    const QByteArray base = FitTrashName(NativeEntryName(original));
    for (int n = 1; n < 100000; ++n) {
        const QByteArray name = n == 1 ? base : base + "." + QByteArray::number(n);
        // The info file claims the name; it is written before the entry moves.
        const QByteArray infoPath =
            JoinNativePath(JoinNativePath(trash, "info"), name + ".trashinfo");
        const int fd = open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return ErrorResult(errno, ShellFileOps::TrashFailed);
        }
        int e = native::WriteAll(fd, info.constData(), size_t(info.size()), -1);
        if (close(fd) != 0 && !e)
            e = errno;
        if (e) {
            unlink(infoPath.constData());
            return ShellFileOps::TrashFailed;
        }
        const QByteArray dest = JoinNativePath(JoinNativePath(trash, "files"), name);
        e = native::InjectedFault(ShellFileOps::Step::Rename, p);
        if (!e)
            e = RenameNoReplace(p, dest);
        if (!e) {
            if (trashedPath)
                *trashedPath = native::Decode(dest);
            return ShellFileOps::Ok;
        }
        unlink(infoPath.constData());
        if (e == EEXIST || e == ENOTEMPTY)
            continue; // a leftover in files/ without its info file
        // Never copied across devices: a trash that cannot take the entry by rename is unusable.
        return e == EXDEV ? ShellFileOps::TrashFailed : ErrorResult(e, ShellFileOps::TrashFailed);
    }
    return ShellFileOps::TrashFailed;
}

QString Trash::HomeTrashPath() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data)) {
        QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty())
            home = QDir::homePath();
        data = home + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(data + QStringLiteral("/Trash"));
}

QString Trash::MountPointOf(const QString& path) {
    return native::Decode(MountOf(native::ResolveNearest(native::Absolute(path))));
}
