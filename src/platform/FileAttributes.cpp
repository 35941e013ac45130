/*
 * Reads an entry's attributes through statx and maps them into FileAttributes. Read works on a
 * path and ReadAt on a name inside an open folder; both go through StatxFollowing and FromStatx.
 * Read-only means the owner's write bit is clear, and both setters change only that bit with
 * chmod.
 */
#include "platform/FileAttributes.h"
#include "platform/NativeNames.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool StatxFollowing(int dirFd, const char* path, struct statx& sx) {
    const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    // AT_STATX_SYNC_AS_STAT asks for what stat would report; STATX_BTIME is requested but may not
    // come back.
    if (statx(dirFd, path, AT_STATX_SYNC_AS_STAT, mask, &sx) == 0)
        return true;
    // A dangling link: report the link itself.
    return statx(dirFd, path, AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, mask, &sx) == 0;
}

FileAttributes FromStatx(const struct statx& sx, bool hidden) {
    FileAttributes a;
    a.exists = true;
    a.isFolder = S_ISDIR(sx.stx_mode);
    a.hidden = hidden;
    a.readOnly = (sx.stx_mode & S_IWUSR) == 0;
    a.size = a.isFolder ? 0 : sx.stx_size;
    // Each time is copied only when stx_mask says the file system filled it in; otherwise it stays
    // 0.
    if (sx.stx_mask & STATX_BTIME)
        a.created = sx.stx_btime.tv_sec;
    if (sx.stx_mask & STATX_ATIME)
        a.accessed = sx.stx_atime.tv_sec;
    if (sx.stx_mask & STATX_MTIME)
        a.modified = sx.stx_mtime.tv_sec;
    // Any mix will do that changes when one of them does; never 0 for an entry that exists.
    quint64 v = sx.stx_ino * 0x9E3779B97F4A7C15ull;
    v ^= sx.stx_size + 0x632BE59BD9B4E019ull + (v << 6) + (v >> 2);
    v ^= quint64(sx.stx_mtime.tv_sec) * 1000000000ull + sx.stx_mtime.tv_nsec + (v << 6) + (v >> 2);
    // A mix that comes out 0 is made 1, which keeps 0 for entries that could not be read.
    a.version = v ? v : 1;
    return a;
}

bool ChangeOwnerWrite(const QString& path, bool writable) {
    const QByteArray p = EncodeFileName(path);
    struct stat st;
    if (p.isEmpty() || stat(p.constData(), &st) != 0)
        return false;
    const mode_t mode = writable ? (st.st_mode | S_IWUSR) : (st.st_mode & ~S_IWUSR);
    // mode & 07777 drops the file-type bits and keeps only the permission bits that chmod sets.
    return chmod(p.constData(), mode & 07777) == 0;
}

} // namespace

FileAttributes FileAttributes::Read(const QString& path) {
    const QByteArray p = EncodeFileName(path);
    struct statx sx;
    if (p.isEmpty() || !StatxFollowing(AT_FDCWD, p.constData(), sx))
        return {};
    QStringView trimmed(path);
    // Trailing slashes are dropped so "dir/.hidden/" still yields the name ".hidden"; a lone "/"
    // is kept and gives an empty, non-hidden name.
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    // With no slash, lastIndexOf gives -1 and the whole path is the name.
    return FromStatx(sx, IsHiddenName(trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1)));
}

FileAttributes FileAttributes::ReadAt(int folderFd, const QByteArray& name) {
    struct statx sx;
    if (name.isEmpty() || !StatxFollowing(folderFd, name.constData(), sx))
        return {};
    return FromStatx(sx, name.startsWith('.') && name != "." && name != "..");
}

bool FileAttributes::IsHiddenName(QStringView name) {
    return name.startsWith(QLatin1Char('.')) && name != u"." && name != u"..";
}

bool FileAttributes::SetArchiveOnly(const QString& path) {
    return ChangeOwnerWrite(path, true);
}

bool FileAttributes::SetReadOnly(const QString& path, bool readOnly) {
    return ChangeOwnerWrite(path, !readOnly);
}
