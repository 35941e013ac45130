#pragma once

#include "document/FileRecord.h"
#include "platform/FileAttributes.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

struct TransferReport;

// What a command did to the file system, announced once by the document: the list, the tree and
// the shown picture each bring themselves up to date from it. Paths are absolute.
struct FileChanges {
    QStringList added;                                // entries that exist now
    QStringList removed;                              // entries that are gone
    QStringList changed;                              // entries whose content changed in place
    std::vector<std::pair<QString, QString>> renamed; // old path, new path
    // Paths of `added`, `removed` or `renamed` that are (or were) folders.
    QStringList folders;
    // A paste or a new folder: each new item of the listed folder is selected in turn, in place
    // of the current one, and the last one stays selected and shown.
    bool selectAdded = false;
    // What was read of added and changed entries off the UI thread (the folder watch): the
    // document takes it instead of reading the files again. An entry named here as Other is
    // listed like a picture; one not named is read when it is applied.
    struct Entry {
        FileAttributes info;
        RecordKind kind = RecordKind::Other;
    };
    QHash<QString, Entry> known;

    bool IsEmpty() const {
        return added.isEmpty() && removed.isEmpty() && changed.isEmpty() && renamed.empty();
    }
    bool IsFolder(const QString& path) const { return folders.contains(path); }
    // True when any folder came, went or was renamed: the folder tree shows it.
    bool TouchesFolders() const { return !folders.isEmpty(); }
    // Folders that went from their paths: removed, or renamed away.
    QStringList FoldersGone() const;
    // Folders that came to their paths: added, or renamed there.
    QStringList FoldersCome() const;
};

// What a paste or a drop did: targets written are added (or changed when they replaced a file),
// sources that no longer exist are removed.
FileChanges ChangesOfTransfer(const TransferReport& report);
