#pragma once

#include <QString>
#include <QtGlobal>

// The attributes a folder listing shows for one entry, read from the file system.
// hidden: the name starts with "." ("." and ".." excepted); readOnly: the owner may not write;
// archive and system do not exist here and stay false. Times are seconds since 1970, 0 when the
// file system does not report them. Links are followed; a dangling link reports itself.
struct FileAttributes {
    bool exists = false;
    bool isFolder = false;
    bool hidden = false;
    bool readOnly = false;
    bool archive = false;
    bool system = false;
    quint64 size = 0;    // bytes, 64-bit; 0 for folders
    qint64 created = 0;  // birth time where the file system keeps one
    qint64 accessed = 0; // last access
    qint64 modified = 0; // last modification
    // Tells one content of the entry from another: its inode, size and modification time to the
    // nanosecond, mixed. 0 when it cannot be read.
    quint64 version = 0;

    // Reads the attributes of a path; `exists` is false when it cannot be read.
    static FileAttributes Read(const QString& path);
    // The same for the entry `name` (as the file system spells it) of an open folder.
    static FileAttributes ReadAt(int folderFd, const QByteArray& name);
    // True for names that count as hidden.
    static bool IsHiddenName(QStringView name);
    // Clears the read-only state (gives the owner write permission); true on success.
    static bool SetArchiveOnly(const QString& path);
    // Sets or clears the read-only state (removes or gives owner write permission).
    static bool SetReadOnly(const QString& path, bool readOnly);
};
