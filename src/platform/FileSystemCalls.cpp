/*
 * Implements the native helpers on raw file-system bytes, together with the process-wide fault
 * hook. Tests set the hook through ShellFileOps::SetFaultHook, and the operations consult it
 * through InjectedFault. Paths go in and out as QByteArray in the file-system encoding, and Decode
 * turns a path back into text only for the hook. The helpers return errno values, and ErrorResult
 * maps them to ShellFileOps results.
 */
#include "platform/FileSystemCalls.h"

#include "platform/NativeNames.h"
#include "platform/PathNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ShellFileOps::FaultHook& Hook() {
    // A function-local static, so the hook exists at its first use from any translation unit.
    static ShellFileOps::FaultHook hook;
    return hook;
}

} // namespace

void ShellFileOps::SetFaultHook(FaultHook hook) {
    Hook() = std::move(hook);
}

namespace native {

QByteArray Absolute(const QString& path) {
    // QFileInfo makes the path absolute against the current folder, and cleanPath folds "." and
    // ".." as text without touching links.
    return EncodeFileName(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

QString Decode(const QByteArray& path) {
    return DecodeFileName(path);
}

QByteArray ResolveNearest(const QByteArray& absolute) {
    QByteArray head = absolute;
    QByteArray tail;
    for (;;) {
        if (char* real = realpath(head.constData(), nullptr)) {
            const QByteArray r = real;
            free(real);
            // E.g. for /a/b/c where only /a exists and resolves to /x, the loop peels off c, then
            // b, and returns /x/b/c; when the real head is "/", the tail alone is returned so no
            // double slash appears.
            return tail.isEmpty() ? r : (r == "/" ? tail : r + tail);
        }
        // If even "/" cannot be resolved, the input is returned unchanged.
        if (head == "/")
            return absolute;
        tail = "/" + NativeEntryName(head) + tail;
        head = NativeFolderPart(head);
    }
}

QByteArray NearestExisting(const QByteArray& absolute) {
    QByteArray p = absolute;
    struct stat st;
    // lstat is used, so a dangling link counts as existing; the walk stops at "/" even if that
    // lstat fails.
    while (p != "/" && lstat(p.constData(), &st) != 0)
        p = NativeFolderPart(p);
    return p;
}

int InjectedFault(ShellFileOps::Step step, const QByteArray& path) {
    const auto& hook = Hook();
    return hook ? hook(step, Decode(path)) : 0;
}

int WriteAll(int fd, const char* data, size_t size, off_t at) {
    while (size > 0) {
        // A negative at means writing at the file position; otherwise pwrite writes at that
        // offset, which advances after each partial write.
        const ssize_t n = at < 0 ? write(fd, data, size) : pwrite(fd, data, size, at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= n;
        if (at >= 0)
            at += n;
    }
    return 0;
}

int ListNames(DIR* dir, std::vector<QByteArray>& names) {
    for (;;) {
        // readdir returns null both at the end and on an error; clearing errno first makes the end
        // of the folder return 0.
        errno = 0;
        const dirent* ent = readdir(dir);
        if (!ent)
            return errno;
        const QByteArray name = ent->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
}

int ListNames(const QByteArray& dir, std::vector<QByteArray>& names) {
    DIR* d = opendir(dir.constData());
    if (!d)
        return errno;
    const int e = ListNames(d, names);
    closedir(d);
    return e;
}

int ReadLink(const QByteArray& path, QByteArray& text) {
    QByteArray buf(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = readlink(path.constData(), buf.data(), size_t(buf.size()));
        if (n < 0)
            return errno;
        // A result that fills the buffer may be cut short, so the buffer doubles and the link is
        // read again.
        if (n < buf.size()) {
            text = buf.left(n);
            return 0;
        }
        buf.resize(buf.size() * 2);
    }
}

int MakeFolders(const QByteArray& dir, mode_t mode, std::vector<QByteArray>& made) {
    struct stat st;
    // An existing path ends the recursion: 0 when it is a folder, ENOTDIR otherwise.
    if (stat(dir.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (dir != "/")
        if (const int e = MakeFolders(NativeFolderPart(dir), mode, made))
            return e;
    if (mkdir(dir.constData(), mode) != 0)
        return errno == EEXIST ? 0 : errno;
    // Pushed after its parents, so made lists the folders outermost first.
    made.push_back(dir);
    return 0;
}

ShellFileOps::Result ErrorResult(int error, ShellFileOps::Result fallback) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return ShellFileOps::PermissionDenied;
    case EEXIST:
    case ENOTEMPTY:
        return ShellFileOps::TargetExists;
    case ENOSPC:
    case EDQUOT:
        return ShellFileOps::NoSpace;
    default:
        // ETXTBSY and ENOENT are not mapped here and give the caller's fallback.
        return fallback;
    }
}

} // namespace native
