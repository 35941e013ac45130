/*
 * Replaces a file's content by way of a temporary file in the same folder. ReplaceFileContent
 * resolves the real path, lets the caller's write fill a mkostemp file, and gives that file the
 * original's mode and owner. It then syncs the file, optionally checks that the original is still
 * the expected version, and renames the temporary file over the original. For a hard-linked file
 * it copies the bytes into the original instead. The temporary file is unlinked on each path that
 * does not end in a successful rename.
 */
#include "document/FileReplacement.h"

#include "platform/NativeFiles.h"
#include "platform/NativeNames.h"
#include "platform/PathNames.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes from offset 0 with pwrite, going on after short writes and EINTR; returns 0 or the errno
// of the first other error.
int WriteAll(int fd, const QByteArray& data) {
    const char* p = data.constData();
    qsizetype left = data.size();
    off_t at = 0;
    while (left > 0) {
        const ssize_t n = pwrite(fd, p, size_t(left), at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        at += n;
        left -= n;
    }
    return 0;
}

int Overwrite(int fd, const QByteArray& data) {
    if (const int e = WriteAll(fd, data))
        return e;
    // Truncating to the new size drops the tail of a longer old content, e.g. old 10 bytes and new
    // 6 bytes leave 6. fsync makes success mean the bytes are on disk.
    if (ftruncate(fd, off_t(data.size())) != 0 || fsync(fd) != 0)
        return errno;
    return 0;
}

int ReadAll(const QByteArray& path, QByteArray& data) {
    QFile f;
    if (!OpenPath(f, DecodeFileName(path), QIODevice::ReadOnly))
        return f.error() == QFileDevice::PermissionsError ? EACCES : EIO;
    data = f.readAll();
    return f.error() == QFileDevice::NoError ? 0 : EIO;
}

// Every hard link keeps its inode: the bytes are written into the file itself. A read-only
// file is opened for writing by its owner for that moment only.
int RewriteInPlace(const QByteArray& real, const QByteArray& temp, const struct stat& st) {
    // Both contents are read in full before the file is opened for writing, so the old one is at
    // hand to restore.
    QByteArray fresh, old;
    if (const int e = ReadAll(temp, fresh))
        return e;
    if (const int e = ReadAll(real, old))
        return e;
    bool lifted = false;
    int fd = open(real.constData(), O_WRONLY | O_CLOEXEC);
    // Only the owner, refused with EACCES, lifts the mode: the other mode bits are kept and user
    // write is added.
    if (fd < 0 && errno == EACCES && st.st_uid == geteuid() &&
        chmod(real.constData(), (st.st_mode & 07777) | S_IWUSR) == 0) {
        lifted = true;
        fd = open(real.constData(), O_WRONLY | O_CLOEXEC);
    }
    int e = fd < 0 ? errno : Overwrite(fd, fresh);
    // The old content is written back; its own result is ignored, and e keeps the first error.
    if (e && fd >= 0)
        Overwrite(fd, old);
    if (fd >= 0)
        close(fd);
    // The original mode comes back once the file is closed.
    if (lifted)
        chmod(real.constData(), st.st_mode & 07777);
    return e;
}

FileVersion VersionOf(const struct stat& st) {
    // Device and inode tell a replaced file apart; size and nanosecond mtime tell a changed one
    // apart.
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
            static_cast<long long>(st.st_mtim.tv_nsec)};
}

std::function<void(const QString&)>& ReplacementHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

int SyncFile(const QByteArray& path) {
    // Opened read-only just to fsync the file the caller's write filled.
    const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int e = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    return e;
}

} // namespace

std::optional<FileVersion> VersionOfOpenFile(int fd) {
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0)
        return std::nullopt;
    return VersionOf(st);
}

void SetReplacementHook(std::function<void(const QString& path)> hook) {
    ReplacementHook() = std::move(hook);
}

int ReplaceFileContent(const QString& path,
                       const std::function<bool(const QString& tempPath)>& write,
                       const std::optional<FileVersion>& expected) {
    // realpath follows links, so the file they point to is replaced and the link itself stays.
    char* resolved = realpath(EncodeFileName(path).constData(), nullptr);
    if (!resolved)
        return errno;
    const QByteArray real = resolved;
    free(resolved);
    struct stat st;
    if (stat(real.constData(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EINVAL;

    // The temporary file sits in the real file's folder, so the final rename stays within one file
    // system.
    QByteArray temp = JoinNativePath(NativeFolderPart(real), ".vimo-XXXXXX");
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    // Closed at once: the caller's write opens the temporary file by its path.
    close(fd);
    int e = 0;
    try {
        if (!write(DecodeFileName(temp)))
            e = EIO;
    } catch (const std::bad_alloc&) {
        e = ENOMEM; // the temporary file goes below; the file is untouched
    }
    struct stat written;
    // Empty written content counts as a failed write: EIO.
    if (!e && (stat(temp.constData(), &written) != 0 || written.st_size == 0))
        e = EIO;
    if (!e && chmod(temp.constData(), st.st_mode & 07777) != 0)
        e = errno;
    // A chown failure is ignored and the replacement goes on.
    if (!e && (written.st_uid != st.st_uid || written.st_gid != st.st_gid))
        (void)!chown(temp.constData(), st.st_uid, st.st_gid); // as far as this user may
    if (!e)
        e = SyncFile(temp);
    if (!e && ReplacementHook())
        ReplacementHook()(DecodeFileName(real));
    // The new content was made from the version read: another one is never overwritten with it.
    struct stat now;
    if (!e && expected && (stat(real.constData(), &now) != 0 || VersionOf(now) != *expected))
        e = ESTALE;
    if (!e) {
        // More than one hard link: a rename would cut this path off from the other links, so the
        // bytes are written into the shared inode.
        if (st.st_nlink > 1)
            e = RewriteInPlace(real, temp, st);
        else if (::rename(temp.constData(), real.constData()) != 0)
            e = errno;
        else
            return 0;
    }
    // Reached on failure, and also after a successful in-place rewrite, which leaves the temporary
    // file behind.
    unlink(temp.constData());
    return e;
}
