/*
 * Answers path questions, and opens and writes files, through POSIX calls on the bytes
 * EncodeFileName gives, so a name holding escaped bytes reaches its own file. The checks differ
 * only in whether they follow links: stat for folders, files and sizes, lstat for existence and
 * links. OpenPath leaves plain UTF-8 and resource paths to QFile; WriteWholeFile always uses
 * native calls.
 */
#include "platform/NativeFiles.h"

#include "platform/FileSystemCalls.h"
#include "platform/NativeNames.h"
#include "platform/PathNames.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Stat(const QString& path, struct stat* st) {
    return !path.isEmpty() && ::stat(EncodeFileName(path).constData(), st) == 0;
}

} // namespace

bool PathExists(const QString& path) {
    struct stat st;
    return !path.isEmpty() && ::lstat(EncodeFileName(path).constData(), &st) == 0;
}

bool IsFolderPath(const QString& path) {
    struct stat st;
    return Stat(path, &st) && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const QString& path) {
    struct stat st;
    return Stat(path, &st) && S_ISREG(st.st_mode);
}

bool IsLinkPath(const QString& path) {
    struct stat st;
    return !path.isEmpty() && ::lstat(EncodeFileName(path).constData(), &st) == 0 &&
           S_ISLNK(st.st_mode);
}

qint64 PathSize(const QString& path) {
    struct stat st;
    return Stat(path, &st) ? qint64(st.st_size) : -1;
}

QString CanonicalPath(const QString& path) {
    if (path.isEmpty())
        return {};
    char* real = ::realpath(EncodeFileName(path).constData(), nullptr);
    if (!real)
        return {};
    const QString canonical = DecodeFileName(QByteArray(real));
    ::free(real);
    return canonical;
}

QString AbsolutePath(const QString& path) {
    // Text only: QFileInfo asks the file system nothing for this.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QUrl LocalFileUrl(const QString& path) {
    if (IsUtf8Name(path))
        return QUrl::fromLocalFile(path);
    // Keeping "/" leaves the separators as they are; every other byte outside the unreserved set,
    // valid UTF-8 or not, becomes %XX.
    return QUrl::fromEncoded("file://" + EncodeFileName(path).toPercentEncoding("/"));
}

bool OpenPath(QFile& file, const QString& path, QIODevice::OpenMode mode) {
    file.setFileName(path);
    // Resource paths starting with ":" exist only inside Qt, so only QFile can open them.
    if (IsUtf8Name(path) || path.startsWith(QLatin1Char(':')))
        return file.open(mode);
    // Read and write creates the file without truncating; write alone truncates unless Append is
    // asked. Reading opens with O_NONBLOCK so a named pipe without a writer cannot block the open.
    // The flag is cleared afterwards, so reads wait as usual.
    int flags = O_CLOEXEC;
    const bool reads = mode & QIODevice::ReadOnly;
    const bool writes = mode & QIODevice::WriteOnly;
    if (reads && writes)
        flags |= O_RDWR | O_CREAT;
    else if (writes)
        flags |= O_WRONLY | O_CREAT | ((mode & QIODevice::Append) ? O_APPEND : O_TRUNC);
    else
        flags |= O_RDONLY | O_NONBLOCK;
    const int fd = ::open(EncodeFileName(path).constData(), flags, 0666);
    if (fd < 0)
        return false;
    if (flags & O_NONBLOCK)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // QFile does not own a descriptor it refused, so it is closed here.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

int WriteWholeFile(const QString& path, const QByteArray& data) {
    const QByteArray target = EncodeFileName(path);
    // The temporary file lies beside the target, so rename() stays on one file system and replaces
    // the name in one step.
    QByteArray temp = JoinNativePath(NativeFolderPart(target), ".vimo-XXXXXX");
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    int e = native::WriteAll(fd, data.constData(), size_t(data.size()), -1);
    // Only the first error is kept. fsync comes before the rename, so the name never points at
    // content not yet on disk.
    if (!e && ::fsync(fd) != 0)
        e = errno;
    if (::close(fd) != 0 && !e)
        e = errno;
    // A replaced file keeps its permissions; a new one may be read by others, as usual.
    struct stat st;
    // mkostemp makes the file readable by its owner only, hence the chmod before the rename.
    const mode_t mode = ::stat(target.constData(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (!e && ::chmod(temp.constData(), mode) != 0)
        e = errno;
    if (!e && ::rename(temp.constData(), target.constData()) != 0)
        e = errno;
    // On any failure the target has not been renamed over, so it keeps its old content.
    if (e)
        ::unlink(temp.constData());
    return e;
}

bool MayStandForAnotherName(const QString& path) {
    std::vector<QByteArray> names;
    native::ListNames(EncodeFileName(FolderPart(path)), names);
    const QString name = EntryName(path);
    // Qt's UTF-8 reading turns invalid bytes into U+FFFD, so a sibling with non-UTF-8 bytes that
    // read as the same text may be the file meant.
    for (const QByteArray& bytes : names)
        if (!IsUtf8Name(DecodeFileName(bytes)) && QString::fromUtf8(bytes) == name)
            return true;
    return false;
}
