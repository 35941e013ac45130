/*
 * Turns a finished or cancelled transfer into the paths the document must add, change or remove,
 * and lists the folders that went or came with a change. Only items that were done, replaced, or
 * cancelled folders whose target exists count.
 */
#include "document/FileChanges.h"

#include "document/FileTransfer.h"
#include "platform/NativeFiles.h"

namespace {

bool Exists(const QString& path) {
    return PathExists(path);
}

} // namespace

FileChanges ChangesOfTransfer(const TransferReport& report) {
    FileChanges changes;
    for (const TransferItem& item : report.items) {
        const bool done =
            item.outcome == TransferOutcome::Done || item.outcome == TransferOutcome::Replaced;
        // A folder keeps what was finished before a cancel.
        const bool partial =
            item.outcome == TransferOutcome::Cancelled && item.folder && Exists(item.target);
        if (!done && !partial)
            continue;
        // A replaced target already existed, so it counts as changed, not added.
        if (item.outcome == TransferOutcome::Replaced)
            changes.changed << item.target;
        else
            changes.added << item.target;
        if (item.folder)
            changes.folders << item.target;
        // A source that is gone after the transfer was moved, so it leaves the list too.
        if (!Exists(item.source)) {
            changes.removed << item.source;
            if (item.folder)
                changes.folders << item.source;
        }
    }
    return changes;
}

QStringList FileChanges::FoldersGone() const {
    QStringList gone;
    for (const QString& path : removed)
        if (IsFolder(path))
            gone << path;
    for (const auto& [from, to] : renamed)
        if (IsFolder(from))
            gone << from;
    return gone;
}

QStringList FileChanges::FoldersCome() const {
    QStringList came;
    for (const auto& [from, to] : renamed)
        if (IsFolder(from))
            came << to;
    for (const QString& path : added)
        if (IsFolder(path))
            came << path;
    return came;
}
