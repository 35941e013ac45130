#include "document/CCorvanaDoc.h"

#include "document/CellStore.h"
#include "document/CurrentImage.h"
#include "document/DocumentEvents.h"
#include "document/FileCommands.h"
#include "document/FolderModel.h"
#include "document/ImageEdits.h"
#include "document/ListingWatch.h"
#include "document/RowSelectionModel.h"
#include "document/ThumbnailJobs.h"

#include "document/FolderScan.h"
#include "document/ListTexts.h"
#include "document/PictureCache.h"
#include "document/PictureLoader.h"
#include "imaging/CxImage.h"
#include "imaging/ImageDecoder.h"
#include "platform/CodePageLength.h"
#include "platform/FileAttributes.h"
#include "platform/NativeFiles.h"
#include "platform/NativeNames.h"
#include "platform/PathNames.h"
#include "platform/Prompter.h"
#include "platform/ShellFileOps.h"
#include "resources/Texts.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <algorithm>

#include <unistd.h>

namespace {

// A missing path lists one level up (not tested again); a file lists its folder.
QString NormaliseFolder(const QString& given) {
    // "a/b/.." lists "a", as a file manager shows it.
    const QString path = given.isEmpty() ? given : QDir::cleanPath(given);
    if (IsFolderPath(path))
        return path;
    return FolderPart(path);
}

// An item with its texts, all but its icon class; any thread may make it, with a type-name table
// of its own.
ListItem ItemTexts(FileRecord& record, int slot, bool added, FileTypeNames& typeNames) {
    record.listIndex = slot;
    ListItem item;
    item.record = &record;
    item.name = record.name;
    item.shownName = ShownNameIfForeign(record.name);
    item.slot = slot;
    item.typeName = typeNames.TypeName(record.name, record.IsFolder());
    if (!item.typeName.isEmpty() && item.typeName != texts::FolderTypeName)
        item.sizeText = SizeText(record.size);
    const qint64 shownTime = added ? record.accessed : record.modified;
    if (!item.typeName.isEmpty() && (!added || shownTime != 0))
        item.dateText = DateText(shownTime);
    return item;
}

} // namespace

CCorvanaDoc::CCorvanaDoc()
    : scanPool(std::make_unique<QThreadPool>()), cells(std::make_unique<CellStore>()),
      model(std::make_unique<FolderModel>(*cells)),
      selection(std::make_unique<RowSelectionModel>(model.get())),
      events(std::make_unique<DocumentEvents>()), files(std::make_unique<FileCommands>(*this)),
      edits(std::make_unique<ImageEdits>(*this)), image(std::make_unique<CurrentImage>(*this)),
      thumbnailJobs(std::make_unique<ThumbnailJobs>(*this)),
      listingWatch(std::make_unique<ListingWatch>(*this)) {
    // One folder is read at a time; a scan overtaken by another stops at its next chunk.
    scanPool->setMaxThreadCount(1);
    QObject::connect(selection.get(), &QItemSelectionModel::selectionChanged, events.get(),
                     [this] { OnSelectionChanged(); });
}

void CCorvanaDoc::OnSelectionChanged() {
    const int count = SelectedCount(3);
    if (count >= 3) {
        multiSelected = true;
        return;
    }
    if (count != 1)
        return;
    multiSelected = false;
    const std::vector<int> rows = SelectedIndexes();
    const int row = rows.empty() ? -1 : rows.front();
    const FileRecord* record = RecordAt(row);
    if (!record)
        return;
    // Picked before the workers reached it: its cell comes next.
    if (record->IsImage() && thumbnailJobs->Cell(model->Item(row).slot).isNull())
        thumbnailJobs->Redraw(row);
    if (!image->IsShown(row))
        image->ShowItem(row);
}

CCorvanaDoc::~CCorvanaDoc() {
    if (scanCancel)
        *scanCancel = true;
    scanPool->waitForDone();
    FreeFileList();
}

int CCorvanaDoc::ItemCount() const {
    return model->Count();
}

FileRecord* CCorvanaDoc::RecordAt(int row) const {
    if (row < 0 || row >= model->Count())
        return nullptr;
    return model->Item(row).record;
}

QString CCorvanaDoc::ItemText(int row) const {
    return row >= 0 && row < model->Count() ? model->Item(row).name : QString();
}

std::vector<int> CCorvanaDoc::SelectedIndexes() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selection->selection())
        if (range.left() == 0)
            for (int row = range.top(); row <= range.bottom(); ++row)
                rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    return rows;
}

FileRecord* CCorvanaDoc::RecordById(quint64 id) const {
    if (!fileList || id == 0)
        return nullptr;
    // Records are appended as they are made, so the list is in id order.
    const auto found = std::lower_bound(
        fileList->begin(), fileList->end(), id,
        [](const std::unique_ptr<FileRecord>& record, quint64 key) { return record->id < key; });
    return found != fileList->end() && (*found)->id == id ? found->get() : nullptr;
}

int CCorvanaDoc::SelectedCount(int stopAt) const {
    return selection->SelectedRowCount(stopAt);
}

int CCorvanaDoc::CurrentItem() const {
    const QModelIndex current = selection->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void CCorvanaDoc::SelectOnlyRow(int row) {
    if (row < 0 || row >= model->Count())
        return;
    // One change of the selection: no other item is shown on the way.
    selection->setCurrentIndex(model->index(row, 0), QItemSelectionModel::ClearAndSelect);
    OnSelectionChanged();
}

void CCorvanaDoc::SetItemSelected(int row, bool selected) {
    if (row < 0 || row >= model->Count())
        return;
    selection->setCurrentIndex(model->index(row, 0), selected ? QItemSelectionModel::Select
                                                              : QItemSelectionModel::Deselect);
    // Selecting an item that was selected already changes no selection, yet the rule holds.
    if (selected)
        OnSelectionChanged();
}

bool CCorvanaDoc::ProbeImage(const QString& path) {
    return ImageDecoder::Probe(path);
}

void CCorvanaDoc::FreeFileList() {
    transferList.clear();
    fileList.reset();
    ++listingGeneration;
}

QByteArray CCorvanaDoc::FileCopyPayload(const std::vector<FileRecord*>& records) const {
    std::vector<quint64> ids;
    ids.reserve(records.size());
    for (const FileRecord* record : records)
        ids.push_back(record->id);
    return EncodeFileCopy(quint32(::getpid()), listingGeneration, ids);
}

PayloadCheck CCorvanaDoc::TakeFileCopyPayload(const QByteArray& payload) {
    std::vector<quint64> ids;
    const PayloadCheck check =
        DecodeFileCopy(payload, quint32(::getpid()), listingGeneration, &ids);
    if (check != PayloadCheck::Ok)
        return check;
    std::vector<FileRecord*> records;
    records.reserve(ids.size());
    for (const quint64 id : ids) {
        FileRecord* found = RecordById(id);
        if (!found)
            return PayloadCheck::UnknownRecord;
        records.push_back(found);
    }
    transferList = std::move(records);
    return PayloadCheck::Ok;
}

// A folder read in by the worker, records made, waiting for the UI thread.
struct CCorvanaDoc::ScanResult {
    quint64 generation = 0;
    QString folder;
    std::unique_ptr<FileList> records;
    std::vector<ListItem> items; // one per record, in the same order, but for the icon keys
    // The icon classes met, each once, and per item the index of its class: a big folder has
    // few classes, so the UI thread looks up a handful of keys, not one per item.
    std::vector<IconClasses::Class> iconClasses;
    std::vector<int> iconClassOfItem;
    int longestNameLength = 0;
    bool hasParentEntry = false;
    ListOrder order;
};

void CCorvanaDoc::ListFolder(const QString& path, const ListingTarget& target) {
    const QString folder = NormaliseFolder(path);
    ScanRules rules;
    // The root of the file system, like a drive root, has no parent entry.
    rules.hideParent = folder == QLatin1String("/") || parentlessFolders.contains(folder);
    rules.listHidden = Settings::HideFile();
    rules.imagesOnly = Settings::ImageFileView();

    if (scanCancel)
        *scanCancel = true;
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    scanCancel = cancel;
    const quint64 generation = ++scanGeneration;
    pendingFolder = folder;
    pendingTarget = target;
    // Followed from before it is read: what changes meanwhile is applied to the new listing.
    listingWatch->Follow(folder);

    DocumentEvents* receiver = events.get(); // outlives the scans: the destructor waits for them
    scanPool->start([this, receiver, folder, rules, generation, cancel, order = listOrder] {
        auto scan = std::make_shared<ScanResult>();
        scan->generation = generation;
        scan->folder = folder;
        scan->order = order;
        const std::vector<ScannedEntry> entries =
            ScanFolder(folder, rules, [&](int examined, int total) {
                if (*cancel)
                    return false;
                // Tell how far it got; the document may be gone by the time it arrives.
                QMetaObject::invokeMethod(
                    receiver,
                    [this, generation, examined, total] {
                        if (generation == scanGeneration && examined < total)
                            Q_EMIT events->listingProgress(examined, total);
                    },
                    Qt::QueuedConnection);
                return true;
            });
        if (*cancel)
            return;
        scan->records = std::make_unique<FileList>();
        scan->records->reserve(entries.size());
        for (const ScannedEntry& entry : entries) {
            if (!entry.listed)
                continue;
            const FileAttributes& info = entry.info;
            const RecordKind kind = info.isFolder ? RecordKind::Folder
                                    : entry.image ? RecordKind::Image
                                                  : RecordKind::Other;
            scan->records->push_back(
                MakeRecord(JoinPath(folder, entry.name), entry.name, info, kind));
            scan->hasParentEntry = scan->hasParentEntry || entry.dotDot;
        }
        // The items' texts are made here too: for a big folder they are most of the work.
        FileTypeNames names;
        QHash<QString, int> classIndex[4];
        scan->items.reserve(scan->records->size());
        scan->iconClassOfItem.reserve(scan->records->size());
        for (size_t i = 0; i < scan->records->size(); ++i) {
            FileRecord& record = *(*scan->records)[i];
            scan->items.push_back(ItemTexts(record, int(i), false, names));
            IconClasses::Class c = IconClasses::ClassOfName(record.name, record.kind);
            QHash<QString, int>& index = classIndex[int(c.type)];
            auto found = index.constFind(c.suffix);
            if (found == index.constEnd()) {
                found = index.insert(c.suffix, int(scan->iconClasses.size()));
                scan->iconClasses.push_back(std::move(c));
            }
            scan->iconClassOfItem.push_back(*found);
            scan->longestNameLength =
                std::max(scan->longestNameLength, CodePageLength(record.name));
        }
        // Sorted here, as the list would: a big folder's sort would hold up the window.
        std::vector<SortSource> sources(scan->items.size());
        for (size_t i = 0; i < sources.size(); ++i) {
            const ListItem& item = scan->items[i];
            sources[i].name = FolderModel::TextOf(item, FolderModel::ColumnName);
            sources[i].columnText = FolderModel::TextOf(item, order.key);
            sources[i].isDirectory =
                item.record->kind == RecordKind::Folder && item.name != QLatin1String("..");
        }
        const std::vector<int> sorted = SortOrder(sources, order.key, order.direction);
        std::vector<ListItem> items;
        std::vector<int> classes;
        items.reserve(sorted.size());
        classes.reserve(sorted.size());
        for (int from : sorted) {
            items.push_back(std::move(scan->items[size_t(from)]));
            classes.push_back(scan->iconClassOfItem[size_t(from)]);
        }
        scan->items = std::move(items);
        scan->iconClassOfItem = std::move(classes);
        {
            std::lock_guard lock(scanMutex);
            arrivedScan = scan;
        }
        QMetaObject::invokeMethod(
            receiver,
            [this] {
                std::shared_ptr<ScanResult> taken;
                {
                    std::lock_guard lock(scanMutex);
                    taken.swap(arrivedScan);
                }
                if (taken)
                    TakeScan(std::move(taken));
            },
            Qt::QueuedConnection);
    });
}

void CCorvanaDoc::WaitForListing() {
    scanPool->waitForDone();
    std::shared_ptr<ScanResult> taken;
    {
        std::lock_guard lock(scanMutex);
        taken.swap(arrivedScan);
    }
    if (taken)
        TakeScan(std::move(taken));
}

void CCorvanaDoc::TakeScan(std::shared_ptr<ScanResult> scan) {
    if (scan->generation != scanGeneration)
        return;
    shownScanGeneration = scan->generation;
    // The progress ends before the listing's first record is named.
    Q_EMIT events->listingProgress(1, 1);
    currentRecordId = 0;
    image->SetShownRecord(0);
    Q_EMIT events->animationStopped();
    thumbnailJobs->Stop();
    image->Cache().Clear();
    image->NotifyImageArea();

    // The old records and items go on the worker: a big folder's take long to free.
    transferList.clear();
    auto oldRecords = std::make_shared<std::unique_ptr<FileList>>(std::move(fileList));
    ++listingGeneration;
    // Going up a level selects the folder one came from, as file managers do.
    cameFrom = FolderPart(folderPath) == scan->folder && folderPath != scan->folder ? folderPath
                                                                                    : QString();
    folderPath = scan->folder;
    fileList = std::move(scan->records);
    hasParentEntry = scan->hasParentEntry;
    std::vector<int> keys;
    keys.reserve(scan->iconClasses.size());
    for (const IconClasses::Class& c : scan->iconClasses)
        keys.push_back(iconClasses.KeyFor(c));
    for (size_t i = 0; i < scan->items.size(); ++i)
        scan->items[i].iconKey = keys[size_t(scan->iconClassOfItem[i])];
    cells->Clear();
    auto oldItems =
        std::make_shared<std::vector<ListItem>>(model->SetItems(std::move(scan->items)));
    longestNameLength = scan->longestNameLength;
    listedOrder = scan->order;
    // What is left of the scan is freed there as well.
    scanPool->start([oldRecords, oldItems, spent = std::move(scan)]() mutable {
        oldItems->clear();
        oldRecords->reset();
        spent.reset();
    });
    ShowListing(pendingTarget);
}

void CCorvanaDoc::ShowListing(const ListingTarget& target) {
    Q_EMIT events->listingFilled();
    thumbnailJobs->Start();
    if (ItemCount() > 0) {
        int row = RowOfTarget(target);
        if (row < 0)
            row = std::max(RowOfPath(cameFrom), 0);
        SelectOnlyRow(row);
        // A picture the program chose keeps the keys in the list.
        if (target.kind != ListingTarget::Start)
            Q_EMIT events->listFocusRequested();
    }
    Q_EMIT events->listingShown();
}

ListItem CCorvanaDoc::MakeItem(FileRecord& record, int slot, bool added) {
    ListItem item = ItemTexts(record, slot, added, typeNames);
    item.iconKey = iconClasses.KeyFor(record.name, record.kind);
    return item;
}

int CCorvanaDoc::AddPathItem(const QString& path) {
    // The slot is taken first, whether an item comes of it or not.
    const int slot = thumbnailJobs->NewSlot();
    const FileAttributes info = FileAttributes::Read(path);
    if (!info.exists) {
        Prompter::Tell(texts::CannotOpenFile.toString());
        Prompter::Tell(texts::CannotAdd.toString());
        return -1;
    }
    return AddEntryItem(path, slot);
}

int CCorvanaDoc::AddEntryItem(const QString& path, int slot) {
    std::unique_ptr<FileRecord> record = ReadEntry(path, nullptr);
    if (!record)
        return -1;
    ListItem item = MakeItem(*record, slot >= 0 ? slot : thumbnailJobs->NewSlot(), true);
    if (!fileList)
        fileList = std::make_unique<FileList>();
    fileList->push_back(std::move(record));
    model->AppendItem(std::move(item));
    const int row = model->Count() - 1;
    // A folder's cell is its icon; a picture's is made first, as the user looks at it.
    thumbnailJobs->Redraw(row);
    return row;
}

std::unique_ptr<FileRecord> CCorvanaDoc::ReadEntry(const QString& path,
                                                   const FileChanges::Entry* known) const {
    const QString name = EntryName(path);
    if (known) {
        // Read off the UI thread by the folder watch, which lists what a listing would.
        if (!known->info.exists || (known->info.isFolder && name == QLatin1String(".")))
            return nullptr;
        return MakeRecord(path, name, known->info, known->kind);
    }
    const FileAttributes info = FileAttributes::Read(path);
    if (!info.exists)
        return nullptr;
    if (info.isFolder && name != QLatin1String("."))
        return MakeRecord(path, name, info, RecordKind::Folder);
    if (!info.isFolder && ProbeImage(path))
        return MakeRecord(path, name, info, RecordKind::Image);
    return nullptr;
}

int CCorvanaDoc::RowOfPath(const QString& path) const {
    if (path.isEmpty())
        return -1;
    for (int row = 0; row < model->Count(); ++row)
        if (const FileRecord* record = RecordAt(row); record && record->path == path)
            return row;
    return -1;
}

QHash<QString, int> CCorvanaDoc::RowsByPath() const {
    QHash<QString, int> rows;
    rows.reserve(model->Count());
    for (int row = 0; row < model->Count(); ++row)
        if (const FileRecord* record = RecordAt(row))
            rows.insert(record->path, row);
    return rows;
}

bool CCorvanaDoc::ApplyRename(const QString& from, const QString& to) {
    const int row = RowOfPath(from);
    FileRecord* record = RecordAt(row);
    // Seen again after it was applied: the item has its new name already.
    if (!record && RowOfPath(to) >= 0)
        return false;
    FileCommands::ForgetThumbnails(from);
    if (record) {
        // Moved over another listed entry: that entry's item goes, this one takes its name.
        if (const int replaced = RowOfPath(to); replaced >= 0) {
            if (CurrentRow() == replaced)
                SetCurrentRow(row);
            thumbnailJobs->Forget(model->Item(replaced).slot);
            model->RemoveRow(replaced);
        }
        const int renamedRow = RowOfPath(from);
        record->path = to;
        record->name = EntryName(to);
        model->SetName(renamedRow, record->name);
    }
    // The shown picture follows its file.
    image->FollowRename(from, to);
    return true;
}

bool CCorvanaDoc::ApplyChanged(const QString& path, int row, const FileChanges::Entry* known) {
    FileRecord* record = RecordAt(row);
    const FileAttributes info = known ? known->info : FileAttributes::Read(path);
    if (!record || !info.exists) {
        FileCommands::ForgetThumbnails(path);
        return true;
    }
    // The item shows this content already: the same change seen twice.
    if (record->version != 0 && record->version == info.version)
        return false;
    FileCommands::ForgetThumbnails(path);
    const RecordKind kind = known              ? known->kind
                            : info.isFolder    ? RecordKind::Folder
                            : ProbeImage(path) ? RecordKind::Image
                                               : RecordKind::Other;
    const quint64 id = record->id;
    *record = *MakeRecord(path, record->name, info, kind);
    record->id = id;
    model->ReplaceItem(row, MakeItem(*record, model->Item(row).slot));
    thumbnailJobs->Redraw(row);
    return true;
}

void CCorvanaDoc::Announce(const FileChanges& changes) {
    if (changes.IsEmpty())
        return;
    const QString shownBefore = image->placeholderShown ? QString() : image->currentPath;
    bool reloadShown = false;
    // A picture decoded ahead shows the file as it was.
    for (const auto& [from, to] : changes.renamed)
        image->Cache().Forget(from);
    for (const QString& path : changes.removed + changes.changed + changes.added)
        image->Cache().Forget(path);
    // What changed nothing here (the change was applied before, by the command that made it or
    // by an earlier look of the folder watch) is not told again.
    FileChanges told = changes;
    told.known.clear();
    const auto inListing = [this](const QString& path) { return FolderPart(path) == folderPath; };
    const auto knownOf = [&changes](const QString& path) {
        const auto found = changes.known.constFind(path);
        return found == changes.known.constEnd() ? nullptr : &*found;
    };

    told.renamed.clear();
    for (const auto& [from, to] : changes.renamed) {
        if (!ApplyRename(from, to) && inListing(from) && inListing(to))
            continue;
        told.renamed.emplace_back(from, to);
        reloadShown = reloadShown || from == shownBefore || to == shownBefore;
    }

    // One look-up of every path: a burst of changes in a big folder is not a search per path.
    QHash<QString, int> rows = RowsByPath();
    told.removed.clear();
    std::vector<int> removedRows;
    for (const QString& path : changes.removed) {
        const int row = rows.value(path, -1);
        if (row >= 0)
            removedRows.push_back(row);
        else if (inListing(path))
            continue;
        told.removed << path;
    }
    if (!removedRows.empty()) {
        // Their cells are let go: no row shows those slots again.
        for (const int row : removedRows)
            thumbnailJobs->Forget(model->Item(row).slot);
        model->RemoveRows(std::move(removedRows));
        rows = RowsByPath();
    }

    told.changed.clear();
    for (const QString& path : changes.changed) {
        if (!ApplyChanged(path, rows.value(path, -1), knownOf(path)))
            continue;
        told.changed << path;
        reloadShown = reloadShown || path == shownBefore;
    }

    told.added.clear();
    std::vector<ListItem> newItems;
    std::vector<int> selectRows;
    for (const QString& path : changes.added) {
        if (!inListing(path)) {
            told.added << path;
            continue;
        }
        const FileChanges::Entry* known = knownOf(path);
        int row = rows.value(path, -1);
        bool tell = true;
        if (row >= 0) {
            tell = ApplyChanged(path, row, known);
            reloadShown = reloadShown || (tell && path == shownBefore);
        } else if (std::unique_ptr<FileRecord> record = ReadEntry(path, known)) {
            row = model->Count() + int(newItems.size());
            newItems.push_back(MakeItem(*record, thumbnailJobs->NewSlot(), true));
            if (!fileList)
                fileList = std::make_unique<FileList>();
            fileList->push_back(std::move(record));
            rows.insert(path, row);
        }
        if (tell)
            told.added << path;
        // Listed already by the watch, the paste still selects what it made.
        if (changes.selectAdded && row >= 0)
            selectRows.push_back(row);
    }
    if (!newItems.empty()) {
        const int first = model->Count();
        const int count = int(newItems.size());
        model->AppendItems(std::move(newItems));
        std::vector<int> addedRows(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            addedRows[size_t(i)] = first + i;
        // A folder's cell is its icon; a picture's is made, those on screen first.
        thumbnailJobs->DrawAdded(addedRows);
    }
    for (const int row : selectRows) {
        SetItemSelected(CurrentRow(), false);
        SetItemSelected(row, true);
    }
    // What is shown now is the file on disk: its new name, its new content.
    if (reloadShown && !shownBefore.isEmpty()) {
        const int row = CurrentRow();
        if (const FileRecord* record = RecordAt(row); record && record->path == image->currentPath)
            image->SetShownRecord(record->id);
        image->ReloadCurrent();
        Q_EMIT events->imageStatusChanged(RecordAt(row));
    }
    if (told.IsEmpty())
        return;
    // Folders that changed nothing here may still show in the tree.
    Q_EMIT events->filesChanged(told);
}

void CCorvanaDoc::SetClipboard(const QStringList& paths, bool cut, ClipOrigin origin,
                               const QString& folder) {
    transferPaths = paths;
    cutSelection = cut && origin == ClipOrigin::List;
    clipCut = cut;
    clipOrigin = origin;
    clipFolder = folder;
    Q_EMIT events->clipboardChanged();
}

void CCorvanaDoc::FillModel() {
    const size_t count = fileList ? fileList->size() : 0;
    std::vector<ListItem> items;
    items.reserve(count);
    int longest = 0;
    for (size_t i = 0; i < count; ++i) {
        FileRecord& record = *(*fileList)[i];
        items.push_back(ItemTexts(record, int(i), false, typeNames));
        longest = std::max(longest, CodePageLength(record.name));
    }
    cells->Clear();
    // The icon classes are the document's own: their keys last as long as it does.
    for (ListItem& item : items)
        item.iconKey = iconClasses.KeyFor(item.record->name, item.record->kind);
    model->SetItems(std::move(items));
    longestNameLength = longest;
}

int CCorvanaDoc::RowOfTarget(const ListingTarget& target) const {
    const int count = ItemCount();
    if (target.kind == ListingTarget::Name) {
        for (int i = 0; i < count; ++i)
            if (ItemText(i) == target.name)
                return i;
    } else if (target.kind == ListingTarget::FirstImage) {
        for (int i = 0; i < count; ++i)
            if (const FileRecord* r = RecordAt(i); r && r->IsImage())
                return i;
        for (int i = 0; i < count; ++i)
            if (ItemText(i) == QLatin1String(".."))
                return i;
    }
    return -1;
}

void CCorvanaDoc::SelectByName(const QString& name) {
    if (const int row = RowOfTarget({ListingTarget::Name, name}); row >= 0)
        SelectOnly(row);
}

void CCorvanaDoc::SelectFirstImage() {
    if (ItemCount() > 0)
        SelectOnly(std::max(RowOfTarget({ListingTarget::FirstImage, {}}), 0));
}

int CCorvanaDoc::CurrentRow() const {
    return model->RowOf(RecordById(currentRecordId));
}

void CCorvanaDoc::SetCurrentRow(int row) {
    const FileRecord* record = RecordAt(row);
    currentRecordId = record ? record->id : 0;
}

void CCorvanaDoc::SelectOnly(int index) {
    Q_EMIT events->listFocusRequested();
    SelectOnlyRow(index);
    Q_EMIT events->listFocusRequested();
}
