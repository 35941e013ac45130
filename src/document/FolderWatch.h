#pragma once

#include "document/FileChanges.h"
#include "document/FolderScan.h"
#include "document/WatchCoalescing.h"

#include <QObject>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Follows folders through inotify, on a thread of its own: the events of a burst are joined
// into one change (NetChanges), a file is handed on once its writer is done (WriteSettled), and
// what came or changed is examined there as a listing would examine it. Each change arrives on
// the owner's thread through `changed`.
//
// Folders on network and FUSE file systems are not followed (changes made elsewhere never reach
// inotify there). When the kernel's limits are reached, a line on standard error tells it and
// the folders are simply not followed.
class FolderWatch : public QObject {
    Q_OBJECT
public:
    // The file-system type holding a folder ("ext4", "nfs4", "fuse.sshfs" ...).
    using FileSystemOf = std::function<QString(const QString& folder)>;

    explicit FolderWatch(QObject* parent = nullptr);
    ~FolderWatch() override;

    // The system's mount table unless set.
    void SetFileSystemOf(FileSystemOf fileSystemOf);
    void SetTimings(const WatchTimings& timings);
    // Follows exactly these folders from now on; the others are let go. Entries are examined by
    // `rules`; with `foldersOnly` files are not followed at all.
    void Watch(const QStringList& folders, const ScanRules& rules, bool foldersOnly = false);
    // The folders the kernel follows now (tests).
    QStringList Watched() const;

Q_SIGNALS:
    // What changed in the followed folders since the last change told.
    void changed(const FileChanges& changes);

private:
    void Run();

    FileSystemOf fileSystemOf;
    mutable std::mutex mutex;
    // Handed to the thread under the mutex.
    QStringList wanted;
    ScanRules rules;
    bool foldersOnly = false;
    WatchTimings timings;
    bool wantedChanged = false;
    bool quitting = false;
    QStringList watching;

    int wakeFd = -1;
    std::thread thread;
};
