#include "document/WatchCoalescing.h"

#include <QHash>
#include <algorithm>

namespace {

// An entry as it stands now: where it was before the burst (empty: it is new) and whether its
// content changed. `order` keeps the output in the order things happened.
struct Entry {
    QString origin;
    bool modified = false;
    bool folder = false;
    qint64 order = 0;
};

struct Gone {
    bool folder = false;
    qint64 order = 0;
};

} // namespace

FileChanges NetChanges(const std::vector<WatchEvent>& events) {
    QHash<QString, Entry> present;
    QHash<QString, Gone> gone;
    QHash<quint32, Entry> moving;
    qint64 order = 0;
    const auto leave = [&](const Entry& entry, const QString& path) {
        // An entry that was there before the burst is gone; one made during it never was.
        if (!entry.origin.isEmpty())
            gone.insert(entry.origin, {entry.folder, order++});
        present.remove(path);
    };

    for (const WatchEvent& event : events) {
        switch (event.kind) {
        case WatchEvent::Created:
            if (const auto found = present.find(event.path); found != present.end())
                found->modified = true;
            else
                present.insert(event.path, {QString(), false, event.folder, order++});
            break;
        case WatchEvent::Deleted:
            if (const auto found = present.constFind(event.path); found != present.constEnd())
                leave(*found, event.path);
            else
                gone.insert(event.path, {event.folder, order++});
            break;
        case WatchEvent::Modified:
        case WatchEvent::Written:
        case WatchEvent::Attribute:
            // A folder's own times change with its entries, which are followed one by one.
            if (event.folder)
                break;
            if (const auto found = present.find(event.path); found != present.end())
                found->modified = true;
            else
                present.insert(event.path, {event.path, true, false, order++});
            break;
        case WatchEvent::MovedFrom: {
            Entry entry = present.value(event.path, {event.path, false, event.folder, order++});
            present.remove(event.path);
            moving.insert(event.cookie, entry);
            break;
        }
        case WatchEvent::MovedTo: {
            Entry entry{QString(), false, event.folder, order++};
            if (const auto found = moving.constFind(event.cookie); found != moving.constEnd()) {
                entry = *found;
                moving.erase(found);
            }
            // A name moved over another one: the other entry is gone.
            if (const auto found = present.constFind(event.path); found != present.constEnd())
                leave(*found, event.path);
            entry.order = order++;
            present.insert(event.path, entry);
            break;
        }
        }
    }
    // Moved away to where no watch sees it.
    for (const Entry& entry : std::as_const(moving))
        if (!entry.origin.isEmpty())
            gone.insert(entry.origin, {entry.folder, order++});

    std::vector<std::pair<QString, Entry>> now;
    for (auto it = present.constBegin(); it != present.constEnd(); ++it)
        now.emplace_back(it.key(), it.value());
    std::sort(now.begin(), now.end(),
              [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    FileChanges changes;
    for (const auto& [path, entry] : now) {
        if (entry.origin.isEmpty()) {
            // Made again where one went: read again as it is now.
            changes.added << path;
            gone.remove(path);
            if (entry.folder)
                changes.folders << path;
        } else if (entry.origin != path) {
            // The renamed item takes the place of one that went under its new name.
            changes.renamed.emplace_back(entry.origin, path);
            gone.remove(path);
            if (entry.modified)
                changes.changed << path;
            if (entry.folder)
                changes.folders << entry.origin << path;
        } else if (entry.modified) {
            changes.changed << path;
        }
    }
    std::vector<std::pair<QString, Gone>> went;
    for (auto it = gone.constBegin(); it != gone.constEnd(); ++it)
        went.emplace_back(it.key(), it.value());
    std::sort(went.begin(), went.end(),
              [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    for (const auto& [path, entry] : went) {
        changes.removed << path;
        if (entry.folder)
            changes.folders << path;
    }
    return changes;
}

bool WriteSettled(const WriteActivity& activity, qint64 sizeNow, qint64 stampNow, qint64 nowMs,
                  const WatchTimings& timings) {
    if (!activity.writing || sizeNow < 0)
        return true;
    if (nowMs - activity.lastEventMs >= timings.settleMs)
        return true;
    // Made whole at once (a link, a rename into place elsewhere): content, and no change since.
    return !activity.modified && sizeNow > 0 && sizeNow == activity.sizeAtEvent &&
           stampNow == activity.stampAtEvent;
}
