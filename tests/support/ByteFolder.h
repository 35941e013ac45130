#pragma once

// Folders as the file system has them, names as bytes: for tests of names that are not UTF-8,
// where no Qt path may stand between the test and the file.

#include <QByteArray>

#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace fixtures {

// Name -> content of each entry of a folder.
using ByteListing = std::map<QByteArray, QByteArray>;

inline ByteListing ListBytes(const QByteArray& folder) {
    ByteListing entries;
    DIR* dir = opendir(folder.constData());
    if (!dir)
        return entries;
    while (const dirent* d = readdir(dir)) {
        const QByteArray name = d->d_name;
        if (name == "." || name == "..")
            continue;
        QByteArray content;
        const int fd = ::open((folder + '/' + name).constData(), O_RDONLY);
        char buf[65536];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0;)
            content.append(buf, n);
        if (fd >= 0)
            ::close(fd);
        entries[name] = content;
    }
    closedir(dir);
    return entries;
}

// A new file of exactly this name; false when it exists or cannot be written.
inline bool MakeFile(const QByteArray& path, const QByteArray& content) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    const bool ok = fd >= 0 && ::write(fd, content.constData(), size_t(content.size())) ==
                                   ssize_t(content.size());
    if (fd >= 0)
        ::close(fd);
    return ok;
}

} // namespace fixtures
