/*
 * Takes the changes FolderWatch reports and announces the part within the listed folder to the
 * document, as its own commands are announced. Changes arriving while a listing is pending are
 * queued, then taken again 50 ms later in arrival order, and queued anew if the listing is still
 * pending. When the shown picture's path is removed, the row of the item before it is found and
 * told so the view steps on.
 */
#include "document/ListingWatch.h"

#include "document/CCorvanaDoc.h"
#include "document/CurrentImage.h"
#include "document/DocumentEvents.h"
#include "platform/PathNames.h"
#include "settings/Settings.h"

namespace {

// The part of a change that concerns the entries of `folder`.
FileChanges Within(const FileChanges& seen, const QString& folder) {
    // Only direct entries count: a path in a subfolder has another folder part.
    const auto inside = [&folder](const QString& path) { return FolderPart(path) == folder; };
    FileChanges changes;
    for (const QString& path : seen.added)
        if (inside(path))
            changes.added << path;
    for (const QString& path : seen.removed)
        if (inside(path))
            changes.removed << path;
    for (const QString& path : seen.changed)
        if (inside(path))
            changes.changed << path;
    // A rename crossing the folder's edge becomes a removal or an addition on this side; a rename
    // with neither end inside is dropped.
    for (const auto& [from, to] : seen.renamed) {
        if (inside(from) && inside(to))
            changes.renamed.emplace_back(from, to);
        else if (inside(from))
            changes.removed << from;
        else if (inside(to))
            changes.added << to;
    }
    // Folders and known are copied whole, not filtered by folder.
    changes.folders = seen.folders;
    changes.known = seen.known;
    return changes;
}

} // namespace

ListingWatch::ListingWatch(CCorvanaDoc& document) : document(document) {
    connect(&watch, &FolderWatch::changed, this, &ListingWatch::Take);
    retry.setSingleShot(true);
    retry.setInterval(50);
    connect(&retry, &QTimer::timeout, this, [this] {
        std::vector<FileChanges> seen;
        seen.swap(waiting);
        for (const FileChanges& changes : seen)
            Take(changes);
    });
}

void ListingWatch::Follow(const QString& folder) {
    // Changes still queued are dropped before the new folder is followed.
    waiting.clear();
    ScanRules rules;
    rules.listHidden = Settings::HideFile();
    rules.imagesOnly = Settings::ImageFileView();
    watch.Watch({folder}, rules);
}

void ListingWatch::Stop() {
    waiting.clear();
    // An empty folder list lets every folder go.
    watch.Watch({}, {});
}

void ListingWatch::Take(const FileChanges& seen) {
    // A listing being made reads the folder anew; what was seen meanwhile follows it.
    if (document.ListingPending()) {
        // Restarting the single-shot timer delays the retry until 50 ms after the latest change.
        waiting.push_back(seen);
        retry.start();
        return;
    }
    Apply(Within(seen, document.folderPath));
}

void ListingWatch::Apply(const FileChanges& changes) {
    if (changes.IsEmpty())
        return;
    const QString shown =
        document.Image().placeholderShown ? QString() : document.Image().currentPath;
    // The row is read before Announce changes the list; it is -1 unless the shown path is among
    // the removed ones.
    const int shownRow = changes.removed.contains(shown) ? document.RowOfPath(shown) : -1;
    // The view steps on from the item before the one that went, as after its own delete.
    quint64 beforeId = 0;
    // Walks up from the row above the shown one to the first record not removed in the same
    // change; 0 stays as the sign that none was found.
    for (int row = shownRow - 1; row >= 0 && beforeId == 0; --row)
        if (const FileRecord* record = document.RecordAt(row);
            record && !changes.removed.contains(record->path))
            beforeId = record->id;

    document.Announce(changes);

    // Nothing is told when no shown picture was removed or its path still has a row after the
    // announcement.
    if (shownRow < 0 || document.RowOfPath(shown) >= 0)
        return;
    // The earlier record is found again by id after the announcement and its row looked up; the
    // row stays -1 when no record before the shown one remained.
    const FileRecord* before = document.RecordById(beforeId);
    int beforeRow = -1;
    for (int row = 0; before && row < document.ItemCount(); ++row)
        if (document.RecordAt(row) == before)
            beforeRow = row;
    Q_EMIT document.Events().shownFileGone(beforeRow);
}
