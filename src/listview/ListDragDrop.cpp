/*
 * Lets the thumbnail list act as a drag source and a drop target, working on the document's
 * records and announcing file changes to the document as FileChanges. StartDrag builds the data
 * with MakeDragData, runs the drag to its end and hands the result to DragEnded, which removes
 * items whose files left and, when another program took the drop, schedules rechecks through
 * takenTimer. Incoming drags reach eventFilter, which calls DragEnter, DragOver and Drop. DragOver
 * records in dropOnFolderItem whether this list's own drag is over a folder item, and Drop uses
 * that flag to choose between moving the selection into that folder and importing another
 * program's files.
 */
#include "listview/ListDragDrop.h"

#include "document/CCorvanaDoc.h"
#include "document/CurrentImage.h"
#include "document/DragPayload.h"
#include "document/FileChanges.h"
#include "document/FileTransfer.h"
#include "document/FolderModel.h"
#include "document/ThumbnailJobs.h"
#include "listview/CSarvo_ThumbNailView.h"
#include "listview/FileProgressDialog.h"
#include "platform/FileErrorReason.h"
#include "platform/NativeFiles.h"
#include "platform/PathNames.h"
#include "platform/Prompter.h"
#include "platform/ShellFileOps.h"
#include "resources/DragTexts.h"
#include "resources/Texts.h"

#include <QAbstractItemView>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <cerrno>

namespace {

bool Offers(const QMimeData* data, QStringView format) {
    return data && data->hasFormat(format.toString());
}

bool Exists(const QString& path) {
    return PathExists(path);
}

// Same entry, also when reached through another spelling or a link to its folder.
bool SameEntry(const QString& a, const QString& b) {
    // Identical spellings match without touching the file system; otherwise both are resolved, and
    // an empty canonical form never matches, so two paths that cannot be resolved count as
    // different entries.
    if (a == b)
        return true;
    const QString ca = CanonicalPath(a);
    return !ca.isEmpty() && ca == CanonicalPath(b);
}

} // namespace

// The timer is single-shot and drives the rechecks after a drop that another program took. Each
// timeout removes the taken items whose files are gone and then arms the next check.
ListDragDrop::ListDragDrop(CCorvanaDoc* document, CSarvo_ThumbNailView* list)
    : QObject(list), document(document), list(list) {
    takenTimer.setSingleShot(true);
    connect(&takenTimer, &QTimer::timeout, this, [this] {
        // A new listing makes the remembered paths meaningless for the rows now shown, so they are
        // dropped and no further check is scheduled.
        if (this->document->listingGeneration != takenGeneration) {
            takenPaths.clear();
            return;
        }
        // RemoveGoneItems takes the paths of gone files out of takenPaths, so the next check looks
        // only at the paths still present.
        RemoveGoneItems(takenPaths);
        CheckTakenLater();
    });
}

int ListDragDrop::ItemAt(const QPoint& point) const {
    const QModelIndex index = list->ActiveView()->indexAt(point);
    return index.isValid() ? index.row() : -1;
}

QMimeData* ListDragDrop::MakeDragData() {
    std::vector<FileRecord*> records;
    QStringList paths;
    for (const int index : document->SelectedIndexes()) {
        FileRecord* record = document->RecordAt(index);
        // Row 0 named ".." is the parent-folder entry and is never dragged.
        if (!record || (index == 0 && record->name == QLatin1String("..")))
            continue;
        records.push_back(record);
        paths << record->path;
    }
    if (records.empty())
        return nullptr;
    document->transferList = records;
    auto* data = new QMimeData;
    data->setData(dragformats::FileCopy.toString(), document->FileCopyPayload(records));
    data->setData(dragformats::UriList.toString(), EncodeUriList(paths));
    // The content of this format is never read; DragOver only checks whether it is present, to
    // tell this list's drag from another program's.
    data->setData(dragformats::ListDrag.toString(), QByteArray(1, '\0'));
    return data;
}

void ListDragDrop::StartDrag() {
    if (!document)
        return;
    if (document->Thumbnails().IsRunning()) {
        Prompter::Tell(texts::ImagesLoading.toString(), texts::AppTitle.toString());
        return;
    }
    QMimeData* data = MakeDragData();
    if (!data)
        return;
    auto* drag = new QDrag(list->ActiveView());
    drag->setMimeData(data);
    // exec blocks until the drop ends. Move is the default action and copy the alternative, and
    // the action the target chose is returned.
    const Qt::DropAction effect = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    DragEnded(effect);
}

void ListDragDrop::DragEnded(Qt::DropAction effect) {
    // A drop counts as taken only when the target reported copy or move. IgnoreAction is returned
    // when nobody took the drop, and also after this list's own folder drop, because Drop returns
    // false for it.
    const bool taken = effect == Qt::CopyAction || effect == Qt::MoveAction;
    // With dragMoveAccepted cleared, a taken drop changes nothing: every item stays, and the flag
    // is set back so the next drag starts out accepted.
    if (taken && !dragMoveAccepted) {
        dragMoveAccepted = true;
        return;
    }
    // Whoever took the drop may have moved the files: their items go. A drop on a folder item
    // of this list has removed its items itself.
    if (taken || (effect == Qt::IgnoreAction && !dropOnFolderItem)) {
        FileChanges gone;
        QStringList stillThere;
        const std::vector<int> selected = document->SelectedIndexes();
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
            const FileRecord* record = document->RecordAt(*it);
            if (!record || (*it == 0 && record->name == QLatin1String("..")))
                continue;
            // Only a file that no longer exists is taken out. After a copy the file is still
            // there, so its item stays.
            if (!Exists(record->path)) {
                gone.removed << record->path;
                if (record->IsFolder())
                    gone.folders << record->path;
            } else {
                stillThere << record->path;
            }
        }
        const bool removed = !gone.removed.isEmpty();
        document->Announce(gone);
        // After a removal the current row goes back to 0. Row 0 is also selected, but only when
        // nobody took the drop.
        if (removed) {
            document->SetCurrentRow(0);
            if (!taken && document->ItemCount() > 0)
                document->SetItemSelected(0, true);
        }
        // Under X a file manager fetches the paths, and moves the files, only after the drag
        // has ended here: their items are looked at again for a few seconds.
        if (taken && !stillThere.isEmpty()) {
            // The checks restart from the shortest delay and are tied to the listing shown now.
            takenPaths = stillThere;
            takenGeneration = document->listingGeneration;
            takenChecks = 0;
            CheckTakenLater();
        }
    }
    if (const int current = document->CurrentRow(); current >= 0)
        document->Image().ShowItem(current);
}

bool ListDragDrop::RemoveGoneItems(QStringList& gone) {
    FileChanges taken;
    for (int index = document->ItemCount() - 1; index >= 0; --index) {
        const FileRecord* record = document->RecordAt(index);
        // A row is removed only when its path is listed in `gone` and its file is really missing.
        // A path whose file is still present stays in `gone` for the next check.
        if (!record || !gone.contains(record->path) || Exists(record->path))
            continue;
        gone.removeOne(record->path);
        taken.removed << record->path;
        if (record->IsFolder())
            taken.folders << record->path;
    }
    const bool removed = !taken.removed.isEmpty();
    document->Announce(taken);
    if (removed) {
        document->SetCurrentRow(0);
        if (document->ItemCount() > 0)
            document->Image().ShowItem(0);
    }
    return removed;
}

void ListDragDrop::CheckTakenLater() {
    // 0.1 s, then twice as long each time: about 6 s in all.
    constexpr int FirstDelayMs = 100;
    constexpr int Checks = 6;
    // Checks stop after six timeouts or once every taken path has gone. takenChecks is shifted
    // before it is increased, so the delays are 100, 200, 400, 800, 1600 and 3200 ms, 6300 ms in
    // all.
    if (takenChecks >= Checks || takenPaths.isEmpty())
        return;
    takenTimer.start(FirstDelayMs << takenChecks++);
}

Qt::DropAction ListDragDrop::DragEnter(const QMimeData* data) {
    return Offers(data, dragformats::UriList) ? Qt::CopyAction : Qt::IgnoreAction;
}

Qt::DropAction ListDragDrop::DragOver(const QMimeData* data, const QPoint& point) {
    Qt::DropAction effect = Qt::IgnoreAction;
    const int item = ItemAt(point);
    const FileRecord* record = document->RecordAt(item);
    // A folder item under the pointer sets the folder-drop flag that Drop checks.
    if (record && record->IsFolder()) {
        if (Offers(data, dragformats::UriList))
            effect = Qt::CopyAction;
        dropOnFolderItem = true;
    }
    // A drag of another program may be dropped anywhere; one of this list only on a folder.
    if (!Offers(data, dragformats::ListDrag)) {
        // For another program's drag the flag is cleared again, so it stays set only for this
        // list's own drag over a folder. This list's drag over anything other than a folder item
        // gets IgnoreAction.
        if (Offers(data, dragformats::UriList))
            effect = Qt::CopyAction;
        dropOnFolderItem = false;
    }
    list->MarkItem(item);
    lastHoverItem = item;
    return effect;
}

bool ListDragDrop::Drop(const QMimeData* data, const QPoint& point, Qt::DropActions possible) {
    // Set by the last DragOver: this list's own drag was released over a folder item.
    if (dropOnFolderItem) {
        MoveSelectionInto(ItemAt(point));
        // The source sees no effect and removes nothing more.
        return false;
    }
    // When the source allows no move, the files are copied; otherwise they are moved.
    return ImportDroppedFiles(data, !(possible & Qt::MoveAction));
}

void ListDragDrop::MoveSelectionInto(int target) {
    const FileRecord* folder = document->RecordAt(target);
    if (!folder || !folder->IsFolder())
        return;
    // A selected folder is not moved into itself.
    document->SetItemSelected(target, false);

    TransferRequest request;
    std::vector<const FileRecord*> records;
    for (const int index : document->SelectedIndexes()) {
        const FileRecord* record = document->RecordAt(index);
        if (!record || (index == 0 && record->name == QLatin1String("..")))
            continue;
        // Folders stay: only files move onto a folder item.
        if (record->IsFolder() || IsFolderPath(record->path))
            continue;
        // A file that already lies in the target folder, under any spelling, is left out rather
        // than moved onto itself.
        if (SameEntry(record->path, JoinPath(folder->path, record->name)))
            continue;
        request.sources << record->path;
        records.push_back(record);
    }
    request.targetFolder = folder->path;
    request.moveFiles = true;
    request.copyNaming = false;
    request.replaceQuestion = texts::ReplaceOnDrop.toString();
    TransferReport report;
    {
        // The dialog is scoped so that it closes before the list is updated.
        FileProgressDialog progress(FileProgressDialog::Work::Move, list->window());
        progress.Run([&] { report = TransferFiles(request, &progress); });
    }

    int lastRemoved = -1;
    // Report items are paired with records by position. A source that no longer exists was moved,
    // and the row of the last such record is kept.
    for (size_t i = 0; i < report.items.size() && i < records.size(); ++i)
        if (!Exists(report.items[i].source))
            lastRemoved = document->Model().RowOf(records[i]);
    // Rows after a removed one move up: the last one's row counts the earlier removals.
    int earlier = 0;
    for (size_t i = 0; i < report.items.size() && i < records.size(); ++i) {
        const int row = document->Model().RowOf(records[i]);
        // Example: removed rows 2, 5 and 7 give lastRemoved 7 and earlier 2. After the removal
        // that place is row 5, so row 4 is selected.
        if (!Exists(report.items[i].source) && row >= 0 && row < lastRemoved)
            ++earlier;
    }
    if (lastRemoved >= 0)
        lastRemoved -= earlier;
    document->Announce(ChangesOfTransfer(report));
    // The row before the last moved file is selected on its own. When nothing moved, or the move
    // was from row 0, row 0 is selected.
    const int mark = std::max(lastRemoved - 1, 0);
    for (const int index : document->SelectedIndexes())
        document->SetItemSelected(index, false);
    if (mark < document->ItemCount())
        document->SetItemSelected(mark, true);
}

bool ListDragDrop::ImportDroppedFiles(const QMimeData* data, bool copyOnly) {
    if (!document || !Offers(data, dragformats::UriList))
        return false;
    // The platform may hand the list over already parsed.
    QStringList sources = LocalPaths(data->urls());
    if (sources.isEmpty())
        sources = DecodeUriList(data->data(dragformats::UriList.toString()));
    const QString folder = document->folderPath;
    // The item count before the drop is the row of the first added item, and the list scrolls to
    // it at the end.
    const int firstNew = document->ItemCount();
    FileProgressDialog progress(
        copyOnly ? FileProgressDialog::Work::Copy : FileProgressDialog::Work::Move, list->window());
    bool ended = false;
    for (const QString& source : std::as_const(sources)) {
        // A file dropped onto the folder it already lies in is skipped.
        if (SameEntry(source, JoinPath(folder, EntryName(source))))
            continue;
        // Each source is transferred on its own, so its single outcome decides whether the drop
        // goes on.
        TransferRequest request;
        request.sources = {source};
        request.targetFolder = folder;
        request.moveFiles = !copyOnly;
        request.moveFolders = !copyOnly;
        request.copyNaming = false;
        request.replaceQuestion = texts::ReplaceOnDrop.toString();
        TransferReport report;
        progress.Run([&] { report = TransferFiles(request, &progress); });
        // A missing target folder or a cancel ends the whole drop at once, without scrolling to
        // the items added so far.
        if (report.targetMissing || report.cancelled)
            return false;
        const TransferItem& item = report.items.front();
        if (item.outcome == TransferOutcome::Done) {
            FileChanges added = ChangesOfTransfer(report);
            added.selectAdded = true;
            document->Announce(added);
        }
        // A name met in the folder ends the drop, whatever the answer; the replaced file keeps
        // the item it has.
        if (item.outcome == TransferOutcome::Declined ||
            item.outcome == TransferOutcome::Replaced ||
            (!item.folder && item.outcome == TransferOutcome::Failed && Exists(item.target))) {
            ended = true;
            break;
        }
    }
    if (firstNew < document->ItemCount())
        list->ScrollToItem(firstNew);
    return !ended;
}

bool ListDragDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* e = static_cast<QDragEnterEvent*>(event);
        const Qt::DropAction effect = DragEnter(e->mimeData());
        // Accepted for now: the moves over the items decide where a drop may land.
        e->setDropAction(effect == Qt::IgnoreAction ? Qt::CopyAction : effect);
        e->accept();
        return true;
    }
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        const Qt::DropAction effect = DragOver(e->mimeData(), e->position().toPoint());
        if (effect == Qt::IgnoreAction) {
            e->ignore();
        } else {
            // Files of another program are moved when their source lets them be.
            e->setDropAction(!dropOnFolderItem && (e->possibleActions() & Qt::MoveAction)
                                 ? Qt::MoveAction
                                 : effect);
            e->accept();
        }
        return true;
    }
    case QEvent::DragLeave:
        list->MarkItem(-1);
        return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const bool accepted = Drop(e->mimeData(), e->position().toPoint(), e->possibleActions());
        if (accepted) {
            // A successful import answers copy, even when files were moved; a refused drop answers
            // IgnoreAction.
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            e->setDropAction(Qt::IgnoreAction);
            e->ignore();
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
