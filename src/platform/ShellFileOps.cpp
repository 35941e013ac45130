#include "platform/ShellFileOps.h"

#include "platform/FileProgress.h"
#include "platform/FileSystemCalls.h"
#include "platform/NoReplaceRename.h"
#include "platform/PathNames.h"

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Path = QByteArray;
using Result = ShellFileOps::Result;
using native::ErrorResult;
using native::InjectedFault;

// The progress of one operation; without a FileProgress it reports nothing and never stops.
struct Job {
    FileProgress* progress = nullptr;
    bool Cancelled() const { return progress && progress->CancelRequested(); }
    void Done(int items = 1) const {
        if (progress)
            for (int i = 0; i < items; ++i)
                progress->ItemDone();
    }
};

// Files, links and folders in a tree, the tree's top included; links are not followed.
int CountTree(const Path& path) {
    struct stat st;
    if (lstat(path.constData(), &st) != 0)
        return 0;
    int count = 1;
    if (S_ISDIR(st.st_mode)) {
        std::vector<Path> names;
        native::ListNames(path, names);
        for (const Path& name : names)
            count += CountTree(JoinNativePath(path, name));
    }
    return count;
}

// Renames without replacing an existing target, unless `replace`.
int RenameInto(const Path& from, const Path& to, bool replace) {
    if (replace)
        return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    return RenameNoReplace(from, to);
}

// Copies bytes [from, to) or up to the end of the file; `reached` is where it stopped. The
// kernel copies (and may share the blocks, where the file system can) unless it cannot do so
// between these two files; then the bytes go through `buf`.
int CopyRange(int in, int out, off_t from, off_t to, off_t& reached, std::vector<char>& buf,
              const Job& job) {
    constexpr off_t kChunk = 8 << 20; // between two questions whether to stop
    thread_local bool kernelHasIt = true;
    bool kernelCopy = kernelHasIt;
    reached = from;
    while (reached < to) {
        if (job.Cancelled())
            return ECANCELED;
        if (kernelCopy) {
            loff_t inAt = reached, outAt = reached;
            const ssize_t n = copy_file_range(in, &inAt, out, &outAt,
                                              size_t(std::min<off_t>(kChunk, to - reached)), 0);
            if (n > 0) {
                reached += n;
                continue;
            }
            if (n == 0)
                break;
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP &&
                errno != EBADF)
                return errno;
            kernelHasIt = errno != ENOSYS;
            kernelCopy = false;
        }
        const size_t want = static_cast<size_t>(std::min<off_t>(buf.size(), to - reached));
        const ssize_t n = pread(in, buf.data(), want, reached);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        if (const int e = native::WriteAll(out, buf.data(), n, reached))
            return e;
        reached += n;
    }
    return 0;
}

// Copies the data of a file, leaving its holes as holes.
int CopyData(int in, int out, const Job& job) {
    thread_local std::vector<char> buf(1 << 20);
    off_t pos = 0;
    for (;;) {
        const off_t start = lseek(in, pos, SEEK_DATA);
        if (start < 0) {
            if (errno == ENXIO)
                break; // only a hole is left
            off_t reached = 0;
            if (const int e = CopyRange(in, out, pos, LLONG_MAX, reached, buf, job))
                return e;
            break;
        }
        const off_t end = lseek(in, start, SEEK_HOLE);
        if (end < 0)
            return errno;
        if (const int e = CopyRange(in, out, start, end, pos, buf, job))
            return e;
        if (pos < end)
            break; // the file shrank meanwhile
    }
    struct stat st;
    if (fstat(in, &st) != 0)
        return errno;
    return ftruncate(out, st.st_size) == 0 ? 0 : errno;
}

// A name beside `dst` for building an entry before it is renamed into place.
Path TempSibling(const Path& dst) {
    static std::atomic<unsigned> counter = 0;
    return JoinNativePath(NativeFolderPart(dst), ".vimo-" + QByteArray::number(getpid()) + "-" +
                                                     QByteArray::number(++counter) + ".part");
}

void SetTimes(const Path& path, const struct stat& st, bool link) {
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    utimensat(AT_FDCWD, path.constData(), times, link ? AT_SYMLINK_NOFOLLOW : 0);
}

// The file a copy is written into: unnamed (O_TMPFILE) where the file system allows, so that
// nothing of it can be seen or left behind before it is complete; elsewhere a hidden name of
// ours beside the target.
struct CopyFile {
    int fd = -1;
    Path name; // empty while the file has no name
};

CopyFile OpenCopyFile(const Path& folder) {
    CopyFile f;
    if (!InjectedFault(ShellFileOps::Step::UnnamedFile, folder))
        f.fd = open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (f.fd < 0) {
        f.name = JoinNativePath(folder, ".vimo-XXXXXX");
        f.fd = mkostemp(f.name.data(), O_CLOEXEC);
    }
    return f;
}

// Gives an unnamed file the name `to`; an existing entry is never replaced (EEXIST).
int NameUnnamed(int fd, const Path& to) {
    const Path self = "/proc/self/fd/" + QByteArray::number(fd);
    if (linkat(AT_FDCWD, self.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int e = errno;
    if (e != ENOENT || access("/proc/self/fd", F_OK) == 0)
        return e;
    // Without /proc; this way needs a privilege most users lack.
    return linkat(fd, "", AT_FDCWD, to.constData(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// Gives an unnamed file a temporary name beside `dst`.
int NameBeside(CopyFile& f, const Path& dst) {
    int e = EEXIST;
    for (int tries = 0; tries < 100 && e == EEXIST; ++tries) {
        f.name = TempSibling(dst);
        e = NameUnnamed(f.fd, f.name);
    }
    if (e)
        f.name.clear();
    return e;
}

// Regular file: data into an unnamed or temporary file, which takes the target's name only
// when complete, so no partial target is ever visible and a replaced target stays whole until
// the copy is complete.
Result CopyRegular(const Path& src, const Path& dst, bool replace, const Job& job) {
    const int in = open(src.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0)
        return ErrorResult(errno, ShellFileOps::CopyFailed);
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return ShellFileOps::CopyFailed;
    }
    CopyFile out = OpenCopyFile(NativeFolderPart(dst));
    if (out.fd < 0) {
        const int e = errno;
        close(in);
        return ErrorResult(e, ShellFileOps::CopyFailed);
    }
    const bool unnamed = out.name.isEmpty();
    int e = InjectedFault(ShellFileOps::Step::CopyData, src);
    if (!e)
        e = CopyData(in, out.fd, job);
    if (!e && fchmod(out.fd, st.st_mode & 01777) != 0)
        e = errno;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    // A named temporary file gets the old times only at the end (below): until then it does not
    // look like one left behind long ago.
    if (!e && unnamed && futimens(out.fd, times) != 0)
        e = errno;
    // A complete unnamed file takes the target's name while it is open, or a temporary one to
    // be renamed over the target it replaces.
    bool placed = false;
    if (!e && unnamed && !replace) {
        e = NameUnnamed(out.fd, dst);
        placed = e == 0;
    } else if (!e && unnamed) {
        e = NameBeside(out, dst);
    }
    // Some file systems report write errors only when the file is closed.
    if (close(out.fd) != 0 && !e)
        e = errno;
    close(in);
    if (!e && !unnamed &&
        utimensat(AT_FDCWD, out.name.constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        e = errno;
    if (!e && !placed)
        e = RenameInto(out.name, dst, replace);
    if (e) {
        if (placed)
            unlink(dst.constData()); // the name this copy just gave
        else if (!out.name.isEmpty())
            unlink(out.name.constData());
        if (e == EEXIST)
            return ShellFileOps::TargetExists;
        if (e == ECANCELED)
            return ShellFileOps::Cancelled;
        return e == ENOSPC || e == EDQUOT ? ShellFileOps::NoSpace : ShellFileOps::CopyFailed;
    }
    return ShellFileOps::Ok;
}

// Links and special files: made by `make` at the target, or beside it and renamed over it.
template <typename Make> Result PlaceNew(const Path& dst, bool replace, Make make) {
    if (!replace) {
        const int e = make(dst);
        return e ? ErrorResult(e, ShellFileOps::CopyFailed) : ShellFileOps::Ok;
    }
    Path tmp;
    int e = EEXIST;
    for (int tries = 0; tries < 100 && e == EEXIST; ++tries) {
        tmp = TempSibling(dst);
        e = make(tmp);
    }
    if (!e)
        e = RenameInto(tmp, dst, true);
    if (e) {
        unlink(tmp.constData());
        return ErrorResult(e, ShellFileOps::CopyFailed);
    }
    return ShellFileOps::Ok;
}

Result CopyEntry(const Path& src, const struct stat& st, const Path& dst, bool replace,
                 bool& created, const Job& job);
Result CopyOther(const Path& src, const struct stat& st, const Path& dst, bool replace,
                 const Job& job);

// Folder: made with owner-only rights while it fills, given the source's rights and times last.
Result CopyDir(const Path& src, const struct stat& st, const Path& dst, bool& created,
               const Job& job) {
    if (mkdir(dst.constData(), S_IRWXU) != 0)
        return ErrorResult(errno, ShellFileOps::CopyFailed);
    created = true;
    std::vector<Path> names;
    if (const int e = native::ListNames(src, names))
        return ErrorResult(e, ShellFileOps::CopyFailed);
    bool cancelled = false;
    for (const Path& name : names) {
        const Path child = JoinNativePath(src, name);
        struct stat cst;
        if (lstat(child.constData(), &cst) != 0) {
            if (errno == ENOENT)
                continue; // gone meanwhile
            return ErrorResult(errno, ShellFileOps::CopyFailed);
        }
        bool childCreated = false;
        const Result r = CopyEntry(child, cst, JoinNativePath(dst, name), false, childCreated, job);
        if (r == ShellFileOps::Cancelled) {
            cancelled = true; // what is done stays, with the folder's own rights and times
            break;
        }
        if (r != ShellFileOps::Ok)
            return r == ShellFileOps::TargetExists ? ShellFileOps::CopyFailed : r;
    }
    cancelled = cancelled || job.Cancelled();
    chmod(dst.constData(), st.st_mode & 07777);
    SetTimes(dst, st, false);
    if (cancelled)
        return ShellFileOps::Cancelled;
    job.Done();
    return ShellFileOps::Ok;
}

Result CopyEntry(const Path& src, const struct stat& st, const Path& dst, bool replace,
                 bool& created, const Job& job) {
    if (job.Cancelled())
        return ShellFileOps::Cancelled;
    if (S_ISDIR(st.st_mode))
        return CopyDir(src, st, dst, created, job);
    const Result r = CopyOther(src, st, dst, replace, job);
    if (r == ShellFileOps::Ok)
        job.Done();
    return r;
}

Result CopyOther(const Path& src, const struct stat& st, const Path& dst, bool replace,
                 const Job& job) {
    if (S_ISREG(st.st_mode))
        return CopyRegular(src, dst, replace, job);
    if (S_ISLNK(st.st_mode)) {
        Path text;
        if (const int e = native::ReadLink(src, text))
            return ErrorResult(e, ShellFileOps::CopyFailed);
        return PlaceNew(dst, replace, [&](const Path& at) {
            if (symlink(text.constData(), at.constData()) != 0)
                return errno;
            SetTimes(at, st, true);
            return 0;
        });
    }
    // Fifos, sockets, devices: recreated, never read.
    const Result r = PlaceNew(dst, replace, [&](const Path& at) {
        if (mknod(at.constData(), (st.st_mode & S_IFMT) | (st.st_mode & 01777), st.st_rdev) != 0)
            return errno;
        SetTimes(at, st, false);
        return 0;
    });
    return r == ShellFileOps::PermissionDenied ? ShellFileOps::Unsupported : r;
}

// Removes `name` in the folder `dirfd`, a folder with everything in it. Links are removed, never
// followed. Goes on after errors and returns the first. `makeWritable` opens folders this
// process made read-only itself.
int RemoveAt(int dirfd, const char* name, bool makeWritable, const Job& job) {
    if (job.Cancelled())
        return ECANCELED;
    struct stat st;
    if (fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!S_ISDIR(st.st_mode)) {
        if (unlinkat(dirfd, name, 0) != 0 && errno != ENOENT)
            return errno;
        job.Done();
        return 0;
    }
    if (makeWritable && (st.st_mode & S_IRWXU) != S_IRWXU)
        fchmodat(dirfd, name, (st.st_mode & 07777) | S_IRWXU, 0);
    int first = 0;
    const int fd = openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        first = errno;
    } else if (DIR* d = fdopendir(fd)) {
        std::vector<Path> names;
        first = native::ListNames(d, names);
        for (const Path& child : names) {
            const int e = RemoveAt(::dirfd(d), child.constData(), makeWritable, job);
            if (!first)
                first = e;
            if (e == ECANCELED)
                break;
        }
        closedir(d);
    } else {
        first = errno;
        close(fd);
    }
    if (first == ECANCELED)
        return first;
    if (unlinkat(dirfd, name, AT_REMOVEDIR) != 0) {
        if (!first)
            first = errno;
    } else {
        job.Done();
    }
    return first;
}

int RemoveTree(const Path& path, bool makeWritable, const Job& job = {}) {
    const int parent = open(NativeFolderPart(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return errno;
    const int e = RemoveAt(parent, NativeEntryName(path).constData(), makeWritable, job);
    close(parent);
    return e;
}

// Same types, same sizes of files, same link texts, every source entry present.
bool TreesMatch(const Path& a, const Path& b) {
    struct stat sa, sb;
    if (lstat(a.constData(), &sa) != 0 || lstat(b.constData(), &sb) != 0)
        return false;
    if ((sa.st_mode & S_IFMT) != (sb.st_mode & S_IFMT))
        return false;
    if (S_ISREG(sa.st_mode))
        return sa.st_size == sb.st_size;
    if (S_ISLNK(sa.st_mode)) {
        Path ta, tb;
        return native::ReadLink(a, ta) == 0 && native::ReadLink(b, tb) == 0 && ta == tb;
    }
    if (S_ISDIR(sa.st_mode)) {
        std::vector<Path> names;
        if (native::ListNames(a, names) != 0)
            return false;
        for (const Path& name : names)
            if (!TreesMatch(JoinNativePath(a, name), JoinNativePath(b, name)))
                return false;
    }
    return true;
}

bool FoldersRemovable(const Path& dir) {
    if (access(dir.constData(), R_OK | W_OK | X_OK) != 0)
        return false;
    std::vector<Path> names;
    if (native::ListNames(dir, names) != 0)
        return false;
    for (const Path& name : names) {
        const Path child = JoinNativePath(dir, name);
        struct stat st;
        if (lstat(child.constData(), &st) == 0 && S_ISDIR(st.st_mode) && !FoldersRemovable(child))
            return false;
    }
    return true;
}

// Whether a move may delete its source afterwards; checked before anything is copied.
bool SourceRemovable(const Path& src, const struct stat& st) {
    const Path parent = NativeFolderPart(src);
    struct stat pst;
    if (access(parent.constData(), W_OK | X_OK) != 0 || stat(parent.constData(), &pst) != 0)
        return false;
    const uid_t me = geteuid();
    if ((pst.st_mode & S_ISVTX) && me != 0 && st.st_uid != me && pst.st_uid != me)
        return false;
    return !S_ISDIR(st.st_mode) || FoldersRemovable(src);
}

// Checks shared by copy and move, after the source was found.
Result CheckTarget(const Path& src, const struct stat& st, const Path& dst, bool replace) {
    if (S_ISDIR(st.st_mode)) {
        const Path srcReal = native::ResolveNearest(src);
        const Path dstReal =
            JoinNativePath(native::ResolveNearest(NativeFolderPart(dst)), NativeEntryName(dst));
        if (NativePathIsWithin(dstReal, srcReal))
            return ShellFileOps::IntoItself;
    }
    struct stat dt;
    if (lstat(dst.constData(), &dt) == 0) {
        if (dt.st_dev == st.st_dev && dt.st_ino == st.st_ino)
            return ShellFileOps::SameFile;
        if (!replace || S_ISDIR(st.st_mode) || S_ISDIR(dt.st_mode))
            return ShellFileOps::TargetExists;
    }
    struct stat pst;
    if (stat(NativeFolderPart(dst).constData(), &pst) != 0 || !S_ISDIR(pst.st_mode))
        return ShellFileOps::Failed;
    return ShellFileOps::Ok;
}

void RemoveEmptyFolders(const std::vector<Path>& made) {
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        rmdir(it->constData());
}

// The checks a copy and a move share: both paths given, the source there, the target allowed.
Result PrepareTransfer(const QString& source, const QString& target, bool overwrite, Path& src,
                       Path& dst, struct stat& st) {
    if (source.isEmpty())
        return ShellFileOps::SourceMissing;
    if (target.isEmpty())
        return ShellFileOps::Failed;
    src = native::Absolute(source);
    dst = native::Absolute(target);
    if (lstat(src.constData(), &st) != 0)
        return ShellFileOps::SourceMissing;
    return CheckTarget(src, st, dst, overwrite);
}

// The names our temporary files take: ".vimo-" and six letters or digits (mkostemp), or
// ".vimo-<process>-<number>.part".
bool IsOurTemporaryName(const Path& name) {
    static const QRegularExpression form(
        QStringLiteral("^\\.vimo-([A-Za-z0-9]{6}|[0-9]+-[0-9]+\\.part)$"));
    return form.match(QString::fromLatin1(name)).hasMatch();
}

} // namespace

void ShellFileOps::RemoveStaleTemporaries(const QString& folder) {
    constexpr time_t kDay = 24 * 60 * 60;
    const Path dir = native::Absolute(folder);
    std::vector<Path> names;
    if (native::ListNames(dir, names) != 0)
        return;
    const time_t before = time(nullptr) - kDay;
    for (const Path& name : names) {
        if (!IsOurTemporaryName(name))
            continue;
        const Path path = JoinNativePath(dir, name);
        struct stat st;
        if (lstat(path.constData(), &st) == 0 && !S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
            st.st_mtim.tv_sec < before)
            unlink(path.constData());
    }
}

ShellFileOps::Result ShellFileOps::Copy(const QString& source, const QString& target,
                                        bool overwrite, FileProgress* progress) {
    Path src, dst;
    struct stat st;
    if (const Result r = PrepareTransfer(source, target, overwrite, src, dst, st); r != Ok)
        return r;
    bool created = false;
    const Result r = CopyEntry(src, st, dst, overwrite, created, Job{progress});
    // A cancelled folder copy keeps what it finished; a failed one leaves nothing.
    if (r != Ok && r != Cancelled && created)
        RemoveTree(dst, true);
    return r;
}

ShellFileOps::Result ShellFileOps::Move(const QString& source, const QString& target,
                                        bool overwrite, FileProgress* progress) {
    Path src, dst;
    struct stat st;
    if (const Result r = PrepareTransfer(source, target, overwrite, src, dst, st); r != Ok)
        return r;
    const Job job{progress};
    if (job.Cancelled())
        return Cancelled;
    const int items = progress ? CountTree(src) : 0;
    int e = InjectedFault(Step::Rename, src);
    if (!e)
        e = RenameInto(src, dst, overwrite);
    if (!e) {
        job.Done(items);
        return Ok;
    }
    if (e != EXDEV)
        return ErrorResult(e, Failed);

    // Another file system: copy all, make it durable and check it before the source goes.
    if (!SourceRemovable(src, st))
        return PermissionDenied;
    // A cancelled move leaves the source whole and removes its partial target.
    bool created = false;
    Result r = CopyEntry(src, st, dst, overwrite, created, job);
    if (r != Ok) {
        if (created)
            RemoveTree(dst, true);
        return r;
    }
    const int dirFd = open(NativeFolderPart(dst).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = dirFd >= 0 && syncfs(dirFd) == 0;
    if (dirFd >= 0)
        close(dirFd);
    if (!synced || !TreesMatch(src, dst)) {
        RemoveTree(dst, true);
        return synced ? VerifyFailed : CopyFailed;
    }
    return RemoveTree(src, false) == 0 ? Ok : SourceNotRemoved;
}

ShellFileOps::Result ShellFileOps::Delete(const QString& path, FileProgress* progress) {
    if (path.isEmpty())
        return SourceMissing;
    const Path p = native::Absolute(path);
    struct stat st;
    if (lstat(p.constData(), &st) != 0)
        return SourceMissing;
    if (p == "/")
        return PermissionDenied;
    const int e = RemoveTree(p, false, Job{progress});
    if (e == 0)
        return Ok;
    if (e == ECANCELED)
        return Cancelled;
    return ErrorResult(e, DeleteFailed) == PermissionDenied ? PermissionDenied : DeleteFailed;
}

ShellFileOps::Result ShellFileOps::Transfer(const QString& source, const QString& target, bool move,
                                            FileProgress* progress) {
    if (source.isEmpty())
        return SourceMissing;
    if (target.isEmpty())
        return Failed;
    struct stat st;
    if (lstat(native::Absolute(source).constData(), &st) != 0)
        return SourceMissing;
    std::vector<Path> made;
    if (const int e = native::MakeFolders(NativeFolderPart(native::Absolute(target)), 0777, made)) {
        RemoveEmptyFolders(made);
        return ErrorResult(e, Failed);
    }
    const Result r =
        move ? Move(source, target, false, progress) : Copy(source, target, false, progress);
    if (r != Ok && r != SourceNotRemoved)
        RemoveEmptyFolders(made);
    return r;
}

int ShellFileOps::CountItems(const QStringList& paths) {
    int count = 0;
    for (const QString& path : paths)
        if (!path.isEmpty())
            count += CountTree(native::Absolute(path));
    return count;
}

bool ShellFileOps::SameDevice(const QString& a, const QString& b) {
    struct stat sa, sb;
    return stat(native::NearestExisting(native::ResolveNearest(native::Absolute(a))).constData(),
                &sa) == 0 &&
           stat(native::NearestExisting(native::ResolveNearest(native::Absolute(b))).constData(),
                &sb) == 0 &&
           sa.st_dev == sb.st_dev;
}
