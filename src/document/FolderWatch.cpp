/*
 * Follows folders for changes with inotify on a background thread and reports them to the Qt side
 * through the changed signal. Watch filters out empty, repeated and remote-like folders, stores
 * the wish under the mutex and wakes the thread through an eventfd; Run then passes the list to a
 * Follower, which owns the inotify descriptor and its watches. Raw events are collected, held
 * while files are still being written, and released by Flush once a burst is quiet or has run long
 * enough; they are then netted, examined as the listing would examine them and emitted on the
 * object's thread.
 */
#include "document/FolderWatch.h"

#include "platform/MountRules.h"
#include "platform/MountTable.h"
#include "platform/NativeNames.h"
#include "platform/PathNames.h"

#include <QFile>
#include <QHash>
#include <QMetaObject>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

namespace {

// IN_ONLYDIR refuses a path that is not a directory; IN_EXCL_UNLINK stops events for children that
// have already been unlinked.
constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB |
                           IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR | IN_EXCL_UNLINK;

qint64 NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Monotonic milliseconds, so changes to the wall clock cannot stretch or shorten the quiet and
    // wait times.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void Complain(const char* what, const QString& folder) {
    std::fprintf(stderr, "Vimo: %s; %s is not followed for changes\n", what,
                 EncodeFileName(folder).constData());
}

// The program writes a file under a temporary name and renames it into place; what matters is
// the name it takes, never the temporary one.
bool IsOurTemporary(const char* name) {
    return std::strncmp(name, ".vimo-", 6) == 0;
}

WatchEvent::Kind KindOf(uint32_t mask) {
    // When several bits come together the first test wins, with Attribute as the fallback.
    if (mask & IN_CREATE)
        return WatchEvent::Created;
    if (mask & IN_DELETE)
        return WatchEvent::Deleted;
    if (mask & IN_MOVED_FROM)
        return WatchEvent::MovedFrom;
    if (mask & IN_MOVED_TO)
        return WatchEvent::MovedTo;
    if (mask & IN_CLOSE_WRITE)
        return WatchEvent::Written;
    if (mask & IN_MODIFY)
        return WatchEvent::Modified;
    return WatchEvent::Attribute;
}

// The thread's own state: the kernel's watches and the events not handed on yet.
class Follower {
public:
    explicit Follower(const std::function<void(const FileChanges&)>& hand) : hand(hand) {}
    ~Follower() {
        if (fd >= 0)
            ::close(fd);
    }

    int Fd() const { return fd; }
    bool Pending() const { return !events.empty(); }

    // Follows exactly these folders; returns those the kernel took.
    QStringList Follow(const QStringList& folders, const ScanRules& newRules, bool onlyFolders) {
        rules = newRules;
        foldersOnly = onlyFolders;
        const QSet<QString> keep(folders.begin(), folders.end());
        // Watches for folders no longer wanted are removed, keeping both maps in step.
        for (auto it = wdOf.begin(); it != wdOf.end();) {
            if (keep.contains(it.key())) {
                ++it;
                continue;
            }
            inotify_rm_watch(fd, it.value());
            folderOf.remove(it.value());
            it = wdOf.erase(it);
        }
        // What was seen in a folder let go concerns no one now.
        std::erase_if(events, [this](const WatchEvent& event) {
            return !wdOf.contains(FolderPart(event.path));
        });
        // The inotify instance is made only when there is something to follow; if it cannot be
        // made, nothing is followed.
        if (!folders.isEmpty() && fd < 0) {
            fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (fd < 0) {
                Complain("the limit of inotify instances is reached", folders.front());
                return {};
            }
        }
        for (const QString& folder : folders) {
            // A folder already watched keeps its descriptor and is not added again.
            if (wdOf.contains(folder))
                continue;
            const int wd = inotify_add_watch(fd, EncodeFileName(folder).constData(), kMask);
            if (wd < 0) {
                if (errno == ENOSPC)
                    Complain("the limit of inotify watches is reached", folder);
                // Any other failure skips the folder silently; only running out of watches is
                // reported.
                continue;
            }
            wdOf.insert(folder, wd);
            folderOf.insert(wd, folder);
        }
        // What the kernel really took, which Run publishes as watching.
        return wdOf.keys();
    }

    // Reads what the kernel has; false when its queue overflowed (then nothing is followed).
    bool Read() {
        // Aligned for inotify_event so that the casts below read whole records.
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            // The descriptor is non-blocking, so a result of zero or below ends the draining.
            if (got <= 0)
                return true;
            const qint64 now = NowMs();
            for (ssize_t at = 0; at < got;) {
                const auto* raw = reinterpret_cast<const inotify_event*>(buffer + at);
                // Each record is the fixed header followed by len bytes of padded name.
                at += ssize_t(sizeof(inotify_event) + raw->len);
                if (raw->mask & IN_Q_OVERFLOW)
                    return false;
                if (raw->mask & IN_IGNORED) {
                    // The watch is gone on the kernel's side, so both maps forget it.
                    wdOf.remove(folderOf.take(raw->wd));
                    continue;
                }
                const auto folder = folderOf.constFind(raw->wd);
                // Events about the watched folder itself carry no name and are skipped, as are
                // events for descriptors no longer known.
                if (folder == folderOf.constEnd() || raw->len == 0)
                    continue;
                const bool isFolder = raw->mask & IN_ISDIR;
                // When only folders matter, file events are dropped before any bookkeeping.
                if ((foldersOnly && !isFolder) || IsOurTemporary(raw->name))
                    continue;
                WatchEvent event;
                event.kind = KindOf(raw->mask);
                event.path = JoinPath(*folder, DecodeFileName(raw->name));
                event.folder = isFolder;
                event.cookie = raw->cookie;
                Note(event, now);
                // firstEventMs marks the start of a burst and is set only on its first event;
                // lastEventMs moves with every event.
                if (events.empty())
                    firstEventMs = now;
                lastEventMs = now;
                events.push_back(std::move(event));
            }
        }
    }

    void Overflowed() {
        Complain("too many changes at once",
                 folderOf.isEmpty() ? QString() : folderOf.begin().value());
        for (auto it = wdOf.cbegin(); it != wdOf.cend(); ++it)
            inotify_rm_watch(fd, it.value());
        wdOf.clear();
        folderOf.clear();
        events.clear();
        activity.clear();
    }

    // Hands on what has settled, once the burst is over or has gone on long enough.
    void Flush(const WatchTimings& timings) {
        const qint64 now = NowMs();
        // Nothing is handed on until the last event is quietMs old or maxWaitMs has passed since
        // the first; for example, with quietMs 200 and maxWaitMs 2000 a steady stream still
        // flushes every 2 seconds.
        if (events.empty() ||
            (now - lastEventMs < timings.quietMs && now - firstEventMs < timings.maxWaitMs))
            return;
        QSet<QString> busy;
        for (auto it = activity.begin(); it != activity.end();) {
            // Each file still marked as being written is read again, and WriteSettled judges from
            // its activity, current size (-1 when gone) and version whether it has settled;
            // unsettled paths become busy.
            const FileAttributes info = FileAttributes::Read(it.key());
            const qint64 size = info.exists ? qint64(info.size) : -1;
            if (WriteSettled(*it, size, qint64(info.version), now, timings)) {
                it = activity.erase(it);
            } else {
                busy.insert(it.key());
                ++it;
            }
        }
        // A rename stays with its other half.
        QSet<quint32> heldMoves;
        // A busy path holds back both halves of any rename it takes part in, matched by cookie.
        for (const WatchEvent& event : events)
            if (event.cookie != 0 && busy.contains(event.path))
                heldMoves.insert(event.cookie);
        std::vector<WatchEvent> ready, held;
        for (WatchEvent& event : events) {
            const bool hold = busy.contains(event.path) ||
                              (event.cookie != 0 && heldMoves.contains(event.cookie));
            (hold ? held : ready).push_back(std::move(event));
        }
        events = std::move(held);
        // The held events start a new waiting window from now.
        firstEventMs = now;
        if (ready.empty())
            return;
        // NetChanges folds the ready events into one set of changes, and Examine then drops what
        // is gone or would not be listed.
        FileChanges changes = NetChanges(ready);
        Examine(changes);
        if (!changes.IsEmpty())
            hand(changes);
    }

private:
    void Note(const WatchEvent& event, qint64 now) {
        switch (event.kind) {
        case WatchEvent::Created:
        case WatchEvent::Modified: {
            // Folders are not tracked for writing; only a file's creation or modification opens an
            // activity entry.
            if (event.folder)
                return;
            WriteActivity& entry = activity[event.path];
            entry.writing = true;
            entry.lastEventMs = now;
            if (event.kind == WatchEvent::Modified) {
                entry.modified = true;
                return;
            }
            // On creation, the size and version at that moment are kept for Flush to compare
            // against later reads.
            const FileAttributes info = FileAttributes::Read(event.path);
            entry.sizeAtEvent = info.exists ? qint64(info.size) : -1;
            entry.stampAtEvent = qint64(info.version);
            break;
        }
        case WatchEvent::Written:
        case WatchEvent::MovedTo:
            // A close after writing, or a rename into place, ends the write, so the path is no
            // longer held.
            activity.remove(event.path);
            break;
        default:
            break;
        }
    }

    // What came or changed, as the listing would show it; what is gone by now or would not be
    // listed is left to the events still to come.
    void Examine(FileChanges& changes) const {
        QStringList added;
        for (const QString& path : std::as_const(changes.added)) {
            const ScannedEntry entry = ExamineEntry(path, rules);
            // An added path is dropped when it is gone, not listed under the rules, or a file
            // while only folders are followed.
            if (!entry.info.exists || !entry.listed || (foldersOnly && !entry.info.isFolder))
                continue;
            added << path;
            changes.known.insert(path, Known(entry));
        }
        changes.added = added;
        QStringList rewritten;
        for (const QString& path : std::as_const(changes.changed)) {
            const ScannedEntry entry = ExamineEntry(path, rules);
            // A changed path is kept whenever it still exists, even if the rules would not list
            // it.
            if (!entry.info.exists)
                continue;
            rewritten << path;
            changes.known.insert(path, Known(entry));
        }
        changes.changed = rewritten;
    }

    static FileChanges::Entry Known(const ScannedEntry& entry) {
        const RecordKind kind = entry.info.isFolder ? RecordKind::Folder
                                : entry.image       ? RecordKind::Image
                                                    : RecordKind::Other;
        return {entry.info, kind};
    }

    std::function<void(const FileChanges&)> hand;
    int fd = -1;
    QHash<QString, int> wdOf;
    QHash<int, QString> folderOf;
    ScanRules rules;
    bool foldersOnly = false;
    std::vector<WatchEvent> events;
    QHash<QString, WriteActivity> activity;
    qint64 firstEventMs = 0;
    qint64 lastEventMs = 0;
};

QString SystemFileSystemOf(const QString& folder) {
    const MountTable mounts = MountTable::ReadSystem();
    // A folder on no known mount gives an empty file system type.
    const MountEntry* mount = mounts.Holding(folder);
    return mount ? mount->fsType : QString();
}

} // namespace

FolderWatch::FolderWatch(QObject* parent)
    : QObject(parent), fileSystemOf(&SystemFileSystemOf),
      wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    thread = std::thread([this] { Run(); });
}

FolderWatch::~FolderWatch() {
    {
        std::lock_guard lock(mutex);
        // quitting is set under the mutex before the wake, so Run sees it once it reads the
        // eventfd.
        quitting = true;
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
    thread.join();
    ::close(wakeFd);
}

// Not locked: within this code fileSystemOf is read only by Watch, on the caller's thread.
void FolderWatch::SetFileSystemOf(FileSystemOf given) {
    fileSystemOf = std::move(given);
}

void FolderWatch::SetTimings(const WatchTimings& given) {
    std::lock_guard lock(mutex);
    timings = given;
}

void FolderWatch::Watch(const QStringList& folders, const ScanRules& given, bool onlyFolders) {
    QStringList followed;
    for (const QString& folder : folders) {
        // Empty and repeated folders are skipped, keeping the first occurrence.
        if (folder.isEmpty() || followed.contains(folder))
            continue;
        // Changes made on another machine never reach inotify.
        if (fileSystemOf && IsRemoteLikeFileSystem(fileSystemOf(folder)))
            continue;
        followed << folder;
    }
    {
        std::lock_guard lock(mutex);
        wanted = followed;
        rules = given;
        foldersOnly = onlyFolders;
        // Several Watch calls before Run wakes collapse into the last one, since Run reads only
        // the latest wanted list.
        wantedChanged = true;
    }
    const uint64_t one = 1;
    // Each write adds 1 to the eventfd counter, and a single read in Run resets it to zero.
    [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
}

QStringList FolderWatch::Watched() const {
    std::lock_guard lock(mutex);
    // Can hold fewer folders than were asked for, since the kernel may refuse some.
    return watching;
}

void FolderWatch::Run() {
    Follower follower([this](const FileChanges& changes) {
        // The lambda copies changes, so the queued emission does not depend on the Follower's
        // data.
        QMetaObject::invokeMethod(
            this, [this, changes] { Q_EMIT this->changed(changes); }, Qt::QueuedConnection);
    });
    for (;;) {
        WatchTimings now;
        {
            std::lock_guard lock(mutex);
            // Timings are copied once per loop, so SetTimings can change them without the lock
            // being held during poll.
            now = timings;
        }
        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {follower.Fd(), POLLIN, 0}};
        // While events are pending, poll wakes every quarter of quietMs, but at least every 10 ms,
        // so Flush can try again; quietMs 200 gives 50 ms. With nothing pending it waits
        // indefinitely.
        const int tick = std::max(10, now.quietMs / 4);
        // Without an inotify descriptor only the eventfd is polled.
        const int ready = poll(fds, follower.Fd() >= 0 ? 2 : 1, follower.Pending() ? tick : -1);
        // An interrupted poll just goes round again; any other poll error ends the thread.
        if (ready < 0 && errno != EINTR)
            return;
        if (fds[0].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = ::read(wakeFd, &count, sizeof count);
            std::unique_lock lock(mutex);
            if (quitting)
                return;
            if (wantedChanged) {
                wantedChanged = false;
                const QStringList folders = wanted;
                const ScanRules scanRules = rules;
                const bool onlyFolders = foldersOnly;
                // Follow runs unlocked, so Watch and Watched are not blocked while it makes system
                // calls.
                lock.unlock();
                const QStringList taken = follower.Follow(folders, scanRules, onlyFolders);
                lock.lock();
                watching = taken;
            }
        }
        // After an overflow every watch is dropped and watching is emptied; folders are followed
        // again only after the next Watch.
        if (follower.Fd() >= 0 && (fds[1].revents & POLLIN) && !follower.Read()) {
            follower.Overflowed();
            std::lock_guard lock(mutex);
            watching.clear();
        }
        // Flush runs on every wake, whether by timeout, eventfd or inotify, and returns early
        // while the burst has not settled.
        follower.Flush(now);
    }
}
