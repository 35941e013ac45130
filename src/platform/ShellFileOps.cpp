#include "platform/ShellFileOps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Path = std::string;
using Result = ShellFileOps::Result;

ShellFileOps::FaultHook& Hook() {
    static ShellFileOps::FaultHook hook;
    return hook;
}

QString Decode(const Path& p) {
    return QFile::decodeName(QByteArray::fromStdString(p));
}

int InjectedError(ShellFileOps::Step step, const Path& path) {
    const auto& hook = Hook();
    return hook ? hook(step, Decode(path)) : 0;
}

// Absolute, cleaned path in the file system's encoding; links are not resolved.
Path Absolute(const QString& p) {
    return QFile::encodeName(QDir::cleanPath(QFileInfo(p).absoluteFilePath())).toStdString();
}

Path ParentOf(const Path& p) {
    const auto slash = p.rfind('/');
    return slash == 0 || slash == Path::npos ? Path("/") : p.substr(0, slash);
}

Path NameOf(const Path& p) {
    const auto slash = p.rfind('/');
    return slash == Path::npos ? p : p.substr(slash + 1);
}

Path Join(const Path& dir, const Path& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

bool IsInside(const Path& child, const Path& parent) {
    return parent == "/" || child == parent || child.starts_with(parent + "/");
}

// The path with every link resolved; a missing tail is appended to its nearest existing folder.
Path ResolveNearest(const Path& abs) {
    Path head = abs;
    Path tail;
    for (;;) {
        if (char* real = realpath(head.c_str(), nullptr)) {
            Path r = real;
            free(real);
            return tail.empty() ? r : (r == "/" ? tail : r + tail);
        }
        if (head == "/")
            return abs;
        tail = "/" + NameOf(head) + tail;
        head = ParentOf(head);
    }
}

Result ErrorResult(int e, Result fallback) {
    switch (e) {
    case EACCES:
    case EPERM:
    case EROFS:
        return ShellFileOps::PermissionDenied;
    case EEXIST:
    case ENOTEMPTY:
        return ShellFileOps::TargetExists;
    default:
        return fallback;
    }
}

// Renames without replacing an existing target, unless `replace`.
int RenameInto(const Path& from, const Path& to, bool replace) {
    if (replace)
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without the no-replace flag: check, then rename.
    struct stat st;
    if (lstat(to.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int ListNames(DIR* d, std::vector<Path>& names) {
    for (;;) {
        errno = 0;
        const dirent* ent = readdir(d);
        if (!ent)
            return errno;
        const Path name = ent->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
}

int ListNames(const Path& dir, std::vector<Path>& names) {
    DIR* d = opendir(dir.c_str());
    if (!d)
        return errno;
    const int e = ListNames(d, names);
    closedir(d);
    return e;
}

int ReadLink(const Path& path, Path& text) {
    std::vector<char> buf(256);
    for (;;) {
        const ssize_t n = readlink(path.c_str(), buf.data(), buf.size());
        if (n < 0)
            return errno;
        if (static_cast<size_t>(n) < buf.size()) {
            text.assign(buf.data(), n);
            return 0;
        }
        buf.resize(buf.size() * 2);
    }
}

int WriteAll(int fd, const char* data, size_t size, off_t at) {
    while (size > 0) {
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

// Copies bytes [from, to) or up to the end of the file; `reached` is where it stopped.
int CopyRange(int in, int out, off_t from, off_t to, off_t& reached, std::vector<char>& buf) {
    reached = from;
    while (reached < to) {
        const size_t want = static_cast<size_t>(std::min<off_t>(buf.size(), to - reached));
        const ssize_t n = pread(in, buf.data(), want, reached);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        if (const int e = WriteAll(out, buf.data(), n, reached))
            return e;
        reached += n;
    }
    return 0;
}

// Copies the data of a file, leaving its holes as holes.
int CopyData(int in, int out) {
    thread_local std::vector<char> buf(1 << 20);
    off_t pos = 0;
    for (;;) {
        const off_t start = lseek(in, pos, SEEK_DATA);
        if (start < 0) {
            if (errno == ENXIO)
                break; // only a hole is left
            off_t reached = 0;
            if (const int e = CopyRange(in, out, pos, LLONG_MAX, reached, buf))
                return e;
            break;
        }
        const off_t end = lseek(in, start, SEEK_HOLE);
        if (end < 0)
            return errno;
        if (const int e = CopyRange(in, out, start, end, pos, buf))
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
    return Join(ParentOf(dst),
                ".vimo-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".part");
}

void SetTimes(const Path& path, const struct stat& st, bool link) {
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    utimensat(AT_FDCWD, path.c_str(), times, link ? AT_SYMLINK_NOFOLLOW : 0);
}

// Regular file: data into a temporary sibling, then renamed into place, so no partial target
// is ever visible and a replaced target stays whole until the copy is complete.
Result CopyRegular(const Path& src, const Path& dst, bool replace) {
    const int in = open(src.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0)
        return ErrorResult(errno, ShellFileOps::CopyFailed);
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return ShellFileOps::CopyFailed;
    }
    Path tmp = Join(ParentOf(dst), ".vimo-XXXXXX");
    const int out = mkostemp(tmp.data(), O_CLOEXEC);
    if (out < 0) {
        const int e = errno;
        close(in);
        return ErrorResult(e, ShellFileOps::CopyFailed);
    }
    int e = InjectedError(ShellFileOps::Step::CopyData, src);
    if (!e)
        e = CopyData(in, out);
    if (!e && fchmod(out, st.st_mode & 01777) != 0)
        e = errno;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (!e && futimens(out, times) != 0)
        e = errno;
    if (close(out) != 0 && !e)
        e = errno;
    close(in);
    if (!e)
        e = RenameInto(tmp, dst, replace);
    if (e) {
        unlink(tmp.c_str());
        return e == EEXIST ? ShellFileOps::TargetExists : ShellFileOps::CopyFailed;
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
        unlink(tmp.c_str());
        return ErrorResult(e, ShellFileOps::CopyFailed);
    }
    return ShellFileOps::Ok;
}

Result CopyEntry(const Path& src, const struct stat& st, const Path& dst, bool replace,
                 bool& created);

// Folder: made with owner-only rights while it fills, given the source's rights and times last.
Result CopyDir(const Path& src, const struct stat& st, const Path& dst, bool& created) {
    if (mkdir(dst.c_str(), S_IRWXU) != 0)
        return ErrorResult(errno, ShellFileOps::CopyFailed);
    created = true;
    std::vector<Path> names;
    if (const int e = ListNames(src, names))
        return ErrorResult(e, ShellFileOps::CopyFailed);
    for (const Path& name : names) {
        const Path child = Join(src, name);
        struct stat cst;
        if (lstat(child.c_str(), &cst) != 0) {
            if (errno == ENOENT)
                continue; // gone meanwhile
            return ErrorResult(errno, ShellFileOps::CopyFailed);
        }
        bool childCreated = false;
        const Result r = CopyEntry(child, cst, Join(dst, name), false, childCreated);
        if (r != ShellFileOps::Ok)
            return r == ShellFileOps::TargetExists ? ShellFileOps::CopyFailed : r;
    }
    chmod(dst.c_str(), st.st_mode & 07777);
    SetTimes(dst, st, false);
    return ShellFileOps::Ok;
}

Result CopyEntry(const Path& src, const struct stat& st, const Path& dst, bool replace,
                 bool& created) {
    if (S_ISREG(st.st_mode))
        return CopyRegular(src, dst, replace);
    if (S_ISDIR(st.st_mode))
        return CopyDir(src, st, dst, created);
    if (S_ISLNK(st.st_mode)) {
        Path text;
        if (const int e = ReadLink(src, text))
            return ErrorResult(e, ShellFileOps::CopyFailed);
        return PlaceNew(dst, replace, [&](const Path& at) {
            if (symlink(text.c_str(), at.c_str()) != 0)
                return errno;
            SetTimes(at, st, true);
            return 0;
        });
    }
    // Fifos, sockets, devices: recreated, never read.
    const Result r = PlaceNew(dst, replace, [&](const Path& at) {
        if (mknod(at.c_str(), (st.st_mode & S_IFMT) | (st.st_mode & 01777), st.st_rdev) != 0)
            return errno;
        SetTimes(at, st, false);
        return 0;
    });
    return r == ShellFileOps::PermissionDenied ? ShellFileOps::Unsupported : r;
}

// Removes `name` in the folder `dirfd`, a folder with everything in it. Links are removed, never
// followed. Goes on after errors and returns the first. `makeWritable` opens folders this
// process made read-only itself.
int RemoveAt(int dirfd, const char* name, bool makeWritable) {
    struct stat st;
    if (fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!S_ISDIR(st.st_mode))
        return unlinkat(dirfd, name, 0) == 0 || errno == ENOENT ? 0 : errno;
    if (makeWritable && (st.st_mode & S_IRWXU) != S_IRWXU)
        fchmodat(dirfd, name, (st.st_mode & 07777) | S_IRWXU, 0);
    int first = 0;
    const int fd = openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        first = errno;
    } else if (DIR* d = fdopendir(fd)) {
        std::vector<Path> names;
        first = ListNames(d, names);
        for (const Path& child : names) {
            const int e = RemoveAt(::dirfd(d), child.c_str(), makeWritable);
            if (!first)
                first = e;
        }
        closedir(d);
    } else {
        first = errno;
        close(fd);
    }
    if (unlinkat(dirfd, name, AT_REMOVEDIR) != 0 && !first)
        first = errno;
    return first;
}

int RemoveTree(const Path& path, bool makeWritable) {
    const int parent = open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return errno;
    const int e = RemoveAt(parent, NameOf(path).c_str(), makeWritable);
    close(parent);
    return e;
}

// Same types, same sizes of files, same link texts, every source entry present.
bool TreesMatch(const Path& a, const Path& b) {
    struct stat sa, sb;
    if (lstat(a.c_str(), &sa) != 0 || lstat(b.c_str(), &sb) != 0)
        return false;
    if ((sa.st_mode & S_IFMT) != (sb.st_mode & S_IFMT))
        return false;
    if (S_ISREG(sa.st_mode))
        return sa.st_size == sb.st_size;
    if (S_ISLNK(sa.st_mode)) {
        Path ta, tb;
        return ReadLink(a, ta) == 0 && ReadLink(b, tb) == 0 && ta == tb;
    }
    if (S_ISDIR(sa.st_mode)) {
        std::vector<Path> names;
        if (ListNames(a, names) != 0)
            return false;
        for (const Path& name : names)
            if (!TreesMatch(Join(a, name), Join(b, name)))
                return false;
    }
    return true;
}

bool FoldersRemovable(const Path& dir) {
    if (access(dir.c_str(), R_OK | W_OK | X_OK) != 0)
        return false;
    std::vector<Path> names;
    if (ListNames(dir, names) != 0)
        return false;
    for (const Path& name : names) {
        const Path child = Join(dir, name);
        struct stat st;
        if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && !FoldersRemovable(child))
            return false;
    }
    return true;
}

// Whether a move may delete its source afterwards; checked before anything is copied.
bool SourceRemovable(const Path& src, const struct stat& st) {
    const Path parent = ParentOf(src);
    struct stat pst;
    if (access(parent.c_str(), W_OK | X_OK) != 0 || stat(parent.c_str(), &pst) != 0)
        return false;
    const uid_t me = geteuid();
    if ((pst.st_mode & S_ISVTX) && me != 0 && st.st_uid != me && pst.st_uid != me)
        return false;
    return !S_ISDIR(st.st_mode) || FoldersRemovable(src);
}

// Checks shared by copy and move, after the source was found.
Result CheckTarget(const Path& src, const struct stat& st, const Path& dst, bool replace) {
    if (S_ISDIR(st.st_mode)) {
        const Path srcReal = ResolveNearest(src);
        const Path dstReal = Join(ResolveNearest(ParentOf(dst)), NameOf(dst));
        if (IsInside(dstReal, srcReal))
            return ShellFileOps::IntoItself;
    }
    struct stat dt;
    if (lstat(dst.c_str(), &dt) == 0) {
        if (dt.st_dev == st.st_dev && dt.st_ino == st.st_ino)
            return ShellFileOps::SameFile;
        if (!replace || S_ISDIR(st.st_mode) || S_ISDIR(dt.st_mode))
            return ShellFileOps::TargetExists;
    }
    struct stat pst;
    if (stat(ParentOf(dst).c_str(), &pst) != 0 || !S_ISDIR(pst.st_mode))
        return ShellFileOps::Failed;
    return ShellFileOps::Ok;
}

// Creates the missing folders of `dir` with `mode`; `made` lists them, outermost first.
int MakeFolders(const Path& dir, mode_t mode, std::vector<Path>& made) {
    struct stat st;
    if (stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (dir != "/")
        if (const int e = MakeFolders(ParentOf(dir), mode, made))
            return e;
    if (mkdir(dir.c_str(), mode) != 0)
        return errno == EEXIST ? 0 : errno;
    made.push_back(dir);
    return 0;
}

void RemoveEmptyFolders(const std::vector<Path>& made) {
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        rmdir(it->c_str());
}

Path Unescape(const Path& field) {
    Path out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const Path oct = field.substr(i + 1, 3);
            if (oct.find_first_not_of("01234567") == Path::npos) {
                out += static_cast<char>(std::stoi(oct, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// The path itself when it exists, else its nearest existing folder.
Path NearestExisting(const Path& abs) {
    Path p = abs;
    struct stat st;
    while (p != "/" && lstat(p.c_str(), &st) != 0)
        p = ParentOf(p);
    return p;
}

// Mount point field (the fifth) of a mount table line.
Path MountField(const Path& line) {
    size_t start = 0;
    for (int field = 0; field < 4; ++field) {
        start = line.find(' ', start);
        if (start == Path::npos)
            return {};
        ++start;
    }
    const size_t end = line.find(' ', start);
    return Unescape(line.substr(start, end == Path::npos ? Path::npos : end - start));
}

// Mount point holding an already resolved path: the longest mount point in the mount table that
// contains it; without a mount table, the highest folder on the same device.
Path MountOf(const Path& resolved) {
    if (FILE* f = fopen("/proc/self/mountinfo", "re")) {
        Path best;
        char* line = nullptr;
        size_t cap = 0;
        while (getline(&line, &cap, f) > 0) {
            const Path mp = MountField(line);
            if (!mp.empty() && IsInside(resolved, mp) && mp.size() >= best.size())
                best = mp;
        }
        free(line);
        fclose(f);
        if (!best.empty())
            return best;
    }
    Path p = NearestExisting(resolved);
    struct stat st, pst;
    if (stat(p.c_str(), &st) != 0)
        return "/";
    while (p != "/" && stat(ParentOf(p).c_str(), &pst) == 0 && pst.st_dev == st.st_dev)
        p = ParentOf(p);
    return p;
}

Path PercentEncoded(const Path& path) {
    static const char hex[] = "0123456789ABCDEF";
    Path out;
    for (const unsigned char c : path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A folder of this user, made with owner-only rights when missing; never a link.
bool OwnFolder(const Path& dir) {
    if (mkdir(dir.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

bool TrashSubfolders(const Path& trash) {
    return OwnFolder(Join(trash, "files")) && OwnFolder(Join(trash, "info"));
}

bool PrepareHomeTrash(const Path& trash) {
    std::vector<Path> made;
    if (MakeFolders(trash, S_IRWXU, made) != 0)
        return false;
    for (const char* sub : {"files", "info"}) {
        const Path dir = Join(trash, sub);
        struct stat st;
        if ((mkdir(dir.c_str(), S_IRWXU) != 0 && errno != EEXIST) || stat(dir.c_str(), &st) != 0 ||
            !S_ISDIR(st.st_mode))
            return false;
    }
    return true;
}

// The trash of another mount: $topdir/.Trash/$uid when the shared folder is sane (a real
// folder with the sticky bit), else $topdir/.Trash-$uid. Empty when neither can be used.
Path PrepareTopdirTrash(const Path& topdir) {
    const std::string uid = std::to_string(getuid());
    const Path shared = Join(topdir, ".Trash");
    struct stat st;
    if (lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const Path mine = Join(shared, uid);
        if (OwnFolder(mine) && TrashSubfolders(mine))
            return mine;
    }
    const Path mine = Join(topdir, ".Trash-" + uid);
    if (OwnFolder(mine) && TrashSubfolders(mine))
        return mine;
    return {};
}

// The name cut (at a character boundary) so that "NAME.NNNNN.trashinfo" fits a file name.
Path FitTrashName(const Path& name) {
    const size_t room = NAME_MAX - std::char_traits<char>::length(".99999.trashinfo");
    if (name.size() <= room)
        return name;
    size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut);
}

// The checks a copy and a move share: both paths given, the source there, the target allowed.
ShellFileOps::Result PrepareTransfer(const QString& source, const QString& target, bool overwrite,
                                     Path& src, Path& dst, struct stat& st) {
    if (source.isEmpty())
        return ShellFileOps::SourceMissing;
    if (target.isEmpty())
        return ShellFileOps::Failed;
    src = Absolute(source);
    dst = Absolute(target);
    if (lstat(src.c_str(), &st) != 0)
        return ShellFileOps::SourceMissing;
    return CheckTarget(src, st, dst, overwrite);
}

} // namespace

ShellFileOps::Result ShellFileOps::Copy(const QString& source, const QString& target,
                                        bool overwrite) {
    Path src, dst;
    struct stat st;
    if (const Result r = PrepareTransfer(source, target, overwrite, src, dst, st); r != Ok)
        return r;
    bool created = false;
    const Result r = CopyEntry(src, st, dst, overwrite, created);
    if (r != Ok && created)
        RemoveTree(dst, true);
    return r;
}

ShellFileOps::Result ShellFileOps::Move(const QString& source, const QString& target,
                                        bool overwrite) {
    Path src, dst;
    struct stat st;
    if (const Result r = PrepareTransfer(source, target, overwrite, src, dst, st); r != Ok)
        return r;
    int e = InjectedError(Step::Rename, src);
    if (!e)
        e = RenameInto(src, dst, overwrite);
    if (!e)
        return Ok;
    if (e != EXDEV)
        return ErrorResult(e, Failed);

    // Another file system: copy all, make it durable and check it before the source goes.
    if (!SourceRemovable(src, st))
        return PermissionDenied;
    bool created = false;
    Result r = CopyEntry(src, st, dst, overwrite, created);
    if (r != Ok) {
        if (created)
            RemoveTree(dst, true);
        return r;
    }
    const int dirFd = open(ParentOf(dst).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = dirFd >= 0 && syncfs(dirFd) == 0;
    if (dirFd >= 0)
        close(dirFd);
    if (!synced || !TreesMatch(src, dst)) {
        RemoveTree(dst, true);
        return synced ? VerifyFailed : CopyFailed;
    }
    return RemoveTree(src, false) == 0 ? Ok : SourceNotRemoved;
}

ShellFileOps::Result ShellFileOps::Delete(const QString& path) {
    if (path.isEmpty())
        return SourceMissing;
    const Path p = Absolute(path);
    struct stat st;
    if (lstat(p.c_str(), &st) != 0)
        return SourceMissing;
    if (p == "/")
        return PermissionDenied;
    const int e = RemoveTree(p, false);
    if (e == 0)
        return Ok;
    return ErrorResult(e, DeleteFailed) == PermissionDenied ? PermissionDenied : DeleteFailed;
}

ShellFileOps::Result ShellFileOps::MoveToTrash(const QString& path, QString* trashedPath) {
    if (path.isEmpty())
        return SourceMissing;
    const Path p = Absolute(path);
    struct stat st;
    if (lstat(p.c_str(), &st) != 0)
        return SourceMissing;
    if (p == "/")
        return TrashFailed;
    // The entry itself may be a link: only its folder is resolved.
    const Path parent = ResolveNearest(ParentOf(p));
    const Path original = Join(parent, NameOf(p));
    const Path mount = MountOf(parent);

    const Path home = QFile::encodeName(HomeTrashPath()).toStdString();
    Path trash;
    if (MountOf(ResolveNearest(home)) == mount) {
        if (!PrepareHomeTrash(home))
            return TrashFailed;
        trash = home;
    } else {
        trash = PrepareTopdirTrash(mount);
        if (trash.empty())
            return TrashFailed;
    }
    if (IsInside(ResolveNearest(trash), original))
        return IntoItself;

    const Path info = "[Trash Info]\nPath=" + PercentEncoded(original) + "\nDeletionDate=" +
                      QDateTime::currentDateTime()
                          .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"))
                          .toStdString() +
                      "\n";
    const Path base = FitTrashName(NameOf(original));
    for (int n = 1; n < 100000; ++n) {
        const Path name = n == 1 ? base : base + "." + std::to_string(n);
        // The info file claims the name; it is written before the entry moves.
        const Path infoPath = Join(Join(trash, "info"), name + ".trashinfo");
        const int fd = open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return ErrorResult(errno, TrashFailed);
        }
        int e = WriteAll(fd, info.data(), info.size(), -1);
        if (close(fd) != 0 && !e)
            e = errno;
        if (e) {
            unlink(infoPath.c_str());
            return TrashFailed;
        }
        const Path dest = Join(Join(trash, "files"), name);
        e = InjectedError(Step::Rename, p);
        if (!e)
            e = RenameInto(p, dest, false);
        if (!e) {
            if (trashedPath)
                *trashedPath = Decode(dest);
            return Ok;
        }
        unlink(infoPath.c_str());
        if (e == EEXIST || e == ENOTEMPTY)
            continue; // a leftover in files/ without its info file
        // Never copied across devices: a trash that cannot take the entry by rename is unusable.
        return e == EXDEV ? TrashFailed : ErrorResult(e, TrashFailed);
    }
    return TrashFailed;
}

ShellFileOps::Result ShellFileOps::Transfer(const QString& source, const QString& target,
                                            bool move) {
    if (source.isEmpty())
        return SourceMissing;
    if (target.isEmpty())
        return Failed;
    struct stat st;
    if (lstat(Absolute(source).c_str(), &st) != 0)
        return SourceMissing;
    std::vector<Path> made;
    if (const int e = MakeFolders(ParentOf(Absolute(target)), 0777, made)) {
        RemoveEmptyFolders(made);
        return ErrorResult(e, Failed);
    }
    const Result r = move ? Move(source, target) : Copy(source, target);
    if (r != Ok && r != SourceNotRemoved)
        RemoveEmptyFolders(made);
    return r;
}

QString ShellFileOps::HomeTrashPath() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data)) {
        QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty())
            home = QDir::homePath();
        data = home + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(data + QStringLiteral("/Trash"));
}

QString ShellFileOps::MountPointOf(const QString& path) {
    return Decode(MountOf(ResolveNearest(Absolute(path))));
}

bool ShellFileOps::SameDevice(const QString& a, const QString& b) {
    struct stat sa, sb;
    return stat(NearestExisting(ResolveNearest(Absolute(a))).c_str(), &sa) == 0 &&
           stat(NearestExisting(ResolveNearest(Absolute(b))).c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev;
}

void ShellFileOps::SetFaultHook(FaultHook hook) {
    Hook() = std::move(hook);
}
