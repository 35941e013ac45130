#include "platform/NoReplaceRename.h"
#include "platform/NativeNames.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int RenameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    return RenameNoReplaceWithoutFlag(from, to);
}

int RenameNoReplace(const QString& from, const QString& to) {
    return RenameNoReplace(EncodeFileName(from), EncodeFileName(to));
}

int RenameNoReplaceWithoutFlag(const QByteArray& from, const QByteArray& to) {
    struct stat st;
    if (lstat(from.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode)) {
        // linkat without AT_SYMLINK_FOLLOW links a symbolic link itself, not what it points to.
        if (linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), 0) == 0) {
            if (unlink(from.constData()) == 0)
                return 0;
            const int e = errno;
            unlink(to.constData());
            return e;
        }
        // No hard links on this file system (or not for this file): only then check first.
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
            return errno;
    }
    if (lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}
