#include "platform/FileAttributes.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool StatxFollowing(const QByteArray& path, struct statx& sx) {
    const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    if (statx(AT_FDCWD, path.constData(), AT_STATX_SYNC_AS_STAT, mask, &sx) == 0)
        return true;
    // A dangling link: report the link itself.
    return statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, mask,
                 &sx) == 0;
}

bool ChangeOwnerWrite(const QString& path, bool writable) {
    const QByteArray p = QFile::encodeName(path);
    struct stat st;
    if (p.isEmpty() || stat(p.constData(), &st) != 0)
        return false;
    const mode_t mode = writable ? (st.st_mode | S_IWUSR) : (st.st_mode & ~S_IWUSR);
    return chmod(p.constData(), mode & 07777) == 0;
}

} // namespace

FileAttributes FileAttributes::Read(const QString& path) {
    FileAttributes a;
    const QByteArray p = QFile::encodeName(path);
    struct statx sx;
    if (p.isEmpty() || !StatxFollowing(p, sx))
        return a;
    a.exists = true;
    a.isFolder = S_ISDIR(sx.stx_mode);
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    a.hidden = IsHiddenName(trimmed.section(QLatin1Char('/'), -1));
    a.readOnly = (sx.stx_mode & S_IWUSR) == 0;
    a.size = a.isFolder ? 0 : sx.stx_size;
    if (sx.stx_mask & STATX_BTIME)
        a.created = sx.stx_btime.tv_sec;
    if (sx.stx_mask & STATX_ATIME)
        a.accessed = sx.stx_atime.tv_sec;
    if (sx.stx_mask & STATX_MTIME)
        a.modified = sx.stx_mtime.tv_sec;
    return a;
}

bool FileAttributes::IsHiddenName(const QString& name) {
    return name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

bool FileAttributes::SetArchiveOnly(const QString& path) {
    return ChangeOwnerWrite(path, true);
}

bool FileAttributes::SetReadOnly(const QString& path, bool readOnly) {
    return ChangeOwnerWrite(path, !readOnly);
}
