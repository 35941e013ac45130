/*
 * Wraps POSIX and Qt calls for tests that build file trees. Each helper turns a QString path into
 * local bytes with Native and reports failure as a bool, an empty value or a zero mode, never by
 * throwing. Scratch owns a temporary folder for one test.
 */
#pragma once

// Small helpers for building and inspecting file trees in test fixtures.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fixture {

// POSIX calls need the file system's byte encoding of the path, which QFile::encodeName gives.
inline QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

inline bool WriteFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    // An unopenable file yields a marker text rather than an empty array, so a comparison with an
    // expected empty content still fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

inline bool MakeDir(const QString& path) {
    // Fails if the folder exists or its parent is missing.
    return mkdir(Native(path).constData(), 0755) == 0;
}

inline bool MakeLink(const QString& text, const QString& at) {
    // The link text is stored as given, relative or not. The target need not exist.
    return symlink(Native(text).constData(), Native(at).constData()) == 0;
}

inline QString LinkText(const QString& path) {
    char buf[4096];
    const ssize_t n = readlink(Native(path).constData(), buf, sizeof buf);
    // readlink does not add a NUL, so the length it returns bounds the bytes. A text longer than
    // the buffer is cut to 4096 bytes.
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buf, int(n)));
}

// Sets access and modification time (seconds, plus nanoseconds for the modification).
inline bool SetTimes(const QString& path, qint64 atime, qint64 mtime, long mtimeNs = 0) {
    const struct timespec times[2] = {{time_t(atime), 0}, {time_t(mtime), mtimeNs}};
    // AT_SYMLINK_NOFOLLOW makes a link get the times itself, not its target.
    return utimensat(AT_FDCWD, Native(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

inline struct stat Lstat(const QString& path) {
    struct stat st {};
    // A zero mode marks failure, since any existing entry has type bits set. A dangling link is
    // found because lstat does not follow it.
    if (lstat(Native(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

inline bool Exists(const QString& path) {
    return Lstat(path).st_mode != 0;
}

// A temporary folder removed at the end even when a test left read-only folders in it.
class Scratch {
public:
    // Without a pattern the folder goes under the system temp path. A pattern must end in XXXXXX,
    // which QTemporaryDir replaces.
    explicit Scratch(const QString& pattern = QString())
        : dir_(pattern.isEmpty() ? QDir::tempPath() + QStringLiteral("/vimo-test-XXXXXX")
                                 : pattern) {}
    // Gives every subfolder, hidden ones included, mode 0700 so that dir_'s destructor, which runs
    // after this body, can enter and delete them.
    ~Scratch() {
        QDirIterator it(dir_.path(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            chmod(Native(it.next()).constData(), 0700);
    }
    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

} // namespace fixture
