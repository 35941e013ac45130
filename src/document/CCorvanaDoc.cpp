#include "document/CCorvanaDoc.h"

#include "document/CellStore.h"
#include "document/DocumentEvents.h"
#include "document/FolderModel.h"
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
#include "platform/PathNames.h"
#include "platform/Prompter.h"
#include "platform/ShellFileOps.h"
#include "resources/Texts.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include <unistd.h>

namespace {

// A missing path lists one level up (not tested again); a file lists its folder.
QString NormaliseFolder(const QString& given) {
    // "a/b/.." lists "a", as a file manager shows it.
    const QString path = given.isEmpty() ? given : QDir::cleanPath(given);
    const QFileInfo info(path);
    if (info.isDir())
        return path;
    return FolderPart(path);
}

} // namespace

CCorvanaDoc::CCorvanaDoc()
    : cells(std::make_unique<CellStore>()), model(std::make_unique<FolderModel>(*cells)),
      selection(std::make_unique<RowSelectionModel>(model.get())),
      events(std::make_unique<DocumentEvents>()),
      thumbnailJobs(std::make_unique<ThumbnailJobs>(*this)) {
    QObject::connect(selection.get(), &QItemSelectionModel::selectionChanged, events.get(),
                     [this] { OnSelectionChanged(); });
}

void CCorvanaDoc::OnSelectionChanged() {
    if (listingInProgress || modelFilling)
        return;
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
    if (!IsShown(row))
        ShowItem(row);
}

CCorvanaDoc::~CCorvanaDoc() {
    FreeFileList();
}

int CCorvanaDoc::ItemCount() const {
    return model->Count();
}

FileRecord* CCorvanaDoc::RecordAt(int row) const {
    if (row < 0 || row >= model->Count() || (listingInProgress && !fillingList))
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

void CCorvanaDoc::NotifyImageArea() {
    const bool listMode = panes.frame && panes.frame->IsListMode();
    const bool fullView = panes.view && panes.view->IsFullView();
    IImageArea* target =
        (listMode && !fullView) ? panes.preview : static_cast<IImageArea*>(panes.view);
    if (target)
        target->RequestLayout();
}

void CCorvanaDoc::ListFolder(const QString& path) {
    const QString folder = NormaliseFolder(path);
    // The root of the file system, like a drive root, has no parent entry.
    const bool hideParent =
        folder == QLatin1String("/") || (panes.tree && panes.tree->HidesParentEntry(folder));

    currentRecordId = 0;
    if (panes.frame)
        panes.frame->StopAnimationTimer();
    if (listingInProgress)
        return;
    // The new records are not shown yet, whatever their rows.
    shownRecordId = 0;
    listingInProgress = true;

    thumbnailJobs->Stop();
    Cache().Clear();
    NotifyImageArea();

    FreeFileList();
    fileList = std::make_unique<FileList>();
    // Going up a level selects the folder one came from, as file managers do.
    cameFrom = FolderPart(folderPath) == folder && folderPath != folder ? folderPath : QString();
    folderPath = folder;
    hasParentEntry = false;

    ScanRules rules;
    rules.hideParent = hideParent;
    rules.listHidden = Settings::HideFile();
    rules.imagesOnly = Settings::ImageFileView();
    // Keep the window responsive while a large folder is listed, and tell how far it got.
    const std::vector<ScannedEntry> entries =
        ScanFolder(folder, rules, [this](int examined, int total) {
            if (panes.frame)
                panes.frame->SetListingProgress(examined, total);
            QCoreApplication::processEvents();
        });
    fileList->reserve(entries.size());
    for (const ScannedEntry& entry : entries) {
        if (!entry.listed)
            continue;
        const FileAttributes& info = entry.info;
        const RecordKind kind = info.isFolder ? RecordKind::Folder
                                : entry.image ? RecordKind::Image
                                              : RecordKind::Other;
        auto record = MakeRecord(JoinPath(folder, entry.name), entry.name, info, kind);
        hasParentEntry = hasParentEntry || entry.dotDot;
        fileList->push_back(std::move(record));
    }

    FillModel();
    ShowListing();
}

void CCorvanaDoc::ShowListing() {
    if (!panes.list) {
        listingInProgress = false;
        return;
    }
    fillingList = true;
    panes.list->ArrangeRecords();
    // Paint the ordered items before the first picture is asked for.
    QCoreApplication::processEvents();
    thumbnailJobs->Start();
    if (ItemCount() > 0) {
        const int first = std::max(RowOfPath(cameFrom), 0);
        SetItemSelected(first, true);
        ShowItem(first);
    }
    fillingList = false;
    listingInProgress = false;
    panes.list->RecordsShown();
}

ListItem CCorvanaDoc::MakeItem(FileRecord& record, int slot, bool added) {
    record.listIndex = slot;
    ListItem item;
    item.record = &record;
    item.name = record.name;
    item.slot = slot;
    item.iconKey = iconClasses.KeyFor(record.name, record.kind);
    item.typeName = typeNames.TypeName(record.name, record.IsFolder());
    if (!item.typeName.isEmpty() && item.typeName != texts::FolderTypeName)
        item.sizeText = SizeText(record.size);
    const qint64 shownTime = added ? record.accessed : record.modified;
    if (!item.typeName.isEmpty() && (!added || shownTime != 0))
        item.dateText = DateText(shownTime);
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
    const QString name = EntryName(path);
    const FileAttributes info = FileAttributes::Read(path);
    if (!info.exists)
        return -1;
    std::unique_ptr<FileRecord> record;
    if (info.isFolder && name != QLatin1String("."))
        record = MakeRecord(path, name, info, RecordKind::Folder);
    else if (!info.isFolder && ProbeImage(path))
        record = MakeRecord(path, name, info, RecordKind::Image);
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

int CCorvanaDoc::RowOfPath(const QString& path) const {
    for (int row = 0; row < model->Count(); ++row)
        if (const FileRecord* record = RecordAt(row); record && record->path == path)
            return row;
    return -1;
}

void CCorvanaDoc::ApplyRename(const QString& from, const QString& to) {
    ForgetThumbnails(from);
    const int row = RowOfPath(from);
    if (FileRecord* record = RecordAt(row)) {
        record->path = to;
        record->name = EntryName(to);
        model->SetName(row, record->name);
    }
    // The shown picture follows its file.
    if (!placeholderShown && currentPath == from) {
        currentPath = to;
        currentName = EntryName(to);
    }
    if (installedPath == from)
        installedPath = to;
}

void CCorvanaDoc::ApplyChanged(const QString& path) {
    ForgetThumbnails(path);
    const int row = RowOfPath(path);
    FileRecord* record = RecordAt(row);
    if (!record)
        return;
    const FileAttributes info = FileAttributes::Read(path);
    if (!info.exists)
        return;
    const RecordKind kind = info.isFolder      ? RecordKind::Folder
                            : ProbeImage(path) ? RecordKind::Image
                                               : RecordKind::Other;
    const quint64 id = record->id;
    *record = *MakeRecord(path, record->name, info, kind);
    record->id = id;
    model->ReplaceItem(row, MakeItem(*record, model->Item(row).slot));
    thumbnailJobs->Redraw(row);
}

void CCorvanaDoc::Announce(const FileChanges& changes) {
    if (changes.IsEmpty())
        return;
    const QString shownBefore = placeholderShown ? QString() : currentPath;
    bool reloadShown = false;
    // A picture decoded ahead shows the file as it was.
    for (const auto& [from, to] : changes.renamed)
        Cache().Forget(from);
    for (const QString& path : changes.removed + changes.changed + changes.added)
        Cache().Forget(path);
    for (const auto& [from, to] : changes.renamed) {
        ApplyRename(from, to);
        reloadShown = reloadShown || from == shownBefore;
    }
    for (const QString& path : changes.removed) {
        const int row = RowOfPath(path);
        if (row >= 0)
            model->RemoveRow(row);
    }
    for (const QString& path : changes.changed) {
        ApplyChanged(path);
        reloadShown = reloadShown || path == shownBefore;
    }
    for (const QString& path : changes.added) {
        if (FolderPart(path) != folderPath)
            continue;
        int row = RowOfPath(path);
        if (row >= 0)
            ApplyChanged(path);
        else
            row = AddEntryItem(path);
        reloadShown = reloadShown || path == shownBefore;
        if (changes.selectAdded && row >= 0) {
            SetItemSelected(CurrentRow(), false);
            SetItemSelected(row, true);
        }
    }
    // What is shown now is the file on disk: its new name, its new content.
    if (reloadShown && !shownBefore.isEmpty()) {
        const int row = CurrentRow();
        if (const FileRecord* record = RecordAt(row); record && record->path == currentPath)
            shownRecordId = record->id;
        ReloadCurrent();
        if (panes.frame)
            panes.frame->UpdateImageStatus(RecordAt(row));
    }
    Q_EMIT events->filesChanged(changes);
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
    cells->Clear();
    std::vector<ListItem> items;
    items.reserve(count);
    int longest = 0;
    modelFilling = true;
    for (size_t i = 0; i < count; ++i) {
        FileRecord& record = *(*fileList)[i];
        items.push_back(MakeItem(record, int(i)));
        longest = std::max(longest, CodePageLength(record.name));
    }
    model->SetItems(std::move(items));
    modelFilling = false;
    longestNameLength = longest;
}

int CCorvanaDoc::TransferFile(const QString& source, const QString& target) {
    const bool move = cutSelection || (panes.tree && panes.tree->IsCutPending());
    const int result = ShellFileOps::Transfer(source, target, move);
    if (move && result == 0)
        ForgetThumbnails(source);
    return result;
}
