#pragma once

#include "document/DragPayload.h"
#include "document/FileChanges.h"
#include "document/FileRecord.h"
#include "document/FileTypeNames.h"
#include "document/IconClasses.h"
#include "document/ListOrdering.h"
#include "document/PaneInterfaces.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class CellStore;
class CurrentImage;
class FileCommands;
class ImageEdits;
class DocumentEvents;
class FolderModel;
class ListingWatch;
struct ListItem;
class QThreadPool;
class RowSelectionModel;
class ThumbnailJobs;

using FileList = std::vector<std::unique_ptr<FileRecord>>;

// Which item a new listing selects and shows.
struct ListingTarget {
    enum Kind {
        Start,      // the folder the listing came up from, else the first item
        Name,       // the item of that name, else as Start
        FirstImage, // the first picture, else "..", else the first item
    } kind = Start;
    QString name;
};

// The folder document: the records of the listed folder and the shown picture.
class CCorvanaDoc {
public:
    CCorvanaDoc();
    ~CCorvanaDoc();
    CCorvanaDoc(const CCorvanaDoc&) = delete;
    CCorvanaDoc& operator=(const CCorvanaDoc&) = delete;

    // What the panes show, as they tell it (the document never asks a pane).
    // List mode (the preview shows the picture) or the large view.
    void SetListMode(bool on) { listMode = on; }
    bool ListMode() const { return listMode; }
    // The image view is the full view.
    void SetFullView(bool on) { fullView = on; }
    bool FullView() const { return fullView; }
    // The size the view's pictures are decoded to cover (its screen's), or an invalid size when
    // the view needs whole pictures (actual size).
    void SetDecodeBox(QSize box) { decodeBox = box; }
    QSize DecodeBox() const { return decodeBox; }
    // The order the list shows its items in: a listing arrives sorted so, sorted on the worker.
    void SetListOrder(SortKey key, SortDirection direction) { listOrder = {key, direction}; }
    // The listing shown last arrived sorted by this key and direction.
    bool ListedInOrder(SortKey key, SortDirection direction) const {
        return listedOrder && listedOrder->key == key && listedOrder->direction == direction;
    }
    // Folders whose listing has no "..": the tree's top and the mounts it shows as drives.
    void SetParentlessFolders(const QStringList& folders) { parentlessFolders = folders; }

    // The listed folder's items in display order, their one selection and their finished cells:
    // the list fills them and its views show them. They live as long as the document.
    FolderModel& Model() const { return *model; }
    RowSelectionModel& Selection() const { return *selection; }
    CellStore& Cells() const { return *cells; }
    // The making of the listing's cells.
    ThumbnailJobs& Thumbnails() const { return *thumbnailJobs; }
    // What the document tells the panes.
    DocumentEvents& Events() const { return *events; }
    // What follows the listed folder for changes made by other programs.
    ListingWatch& Watch() const { return *listingWatch; }
    // The icon classes the items' IconKeyRole names.
    const IconClasses& Icons() const { return iconClasses; }
    // The item that shows a record in slot `slot`. An item added after the listing shows when its
    // file was last read (`added`), the listing's items when theirs were last written.
    ListItem MakeItem(FileRecord& record, int slot, bool added = false);
    // One item per record of the listing, in listing order; the cells of the last listing go.
    // ListFolder fills the model before it hands the listing to the list.
    void FillModel();
    // Appends an item for a path a file operation has just made: a folder or a picture. Its row,
    // or -1 when no item was added (with a message when the path is gone).
    int AddPathItem(const QString& path);
    // A command changed the file system: the items of the listed folder and the shown picture
    // follow (renamed items keep their place, removed ones go, new ones are appended, rewritten
    // ones are read again), then the panes are told (Events().filesChanged).
    void Announce(const FileChanges& changes);
    // The row whose record has this path, or -1.
    int RowOfPath(const QString& path) const;
    // The length of the longest name of the listing, in the units of the simple list's column.
    int LongestNameLength() const { return longestNameLength; }
    int ItemCount() const;
    // The record of a row; null outside the rows and while a listing has replaced the records
    // and the list has not been filled again.
    FileRecord* RecordAt(int row) const;
    // The record of this listing with that id, or null.
    FileRecord* RecordById(quint64 id) const;
    // The text of column 0.
    QString ItemText(int row) const;
    // The selected rows, in row order.
    std::vector<int> SelectedIndexes() const;
    // Number of selected rows, counting no further than stopAt.
    int SelectedCount(int stopAt) const;
    // The focused row (the selection mark), or -1.
    int CurrentItem() const;
    // Selects or deselects one row, together with its focus state; also moves the selection mark.
    void SetItemSelected(int row, bool selected);
    // Leaves exactly this row selected, in one change of the selection, and shows it.
    void SelectOnlyRow(int row);

    using ListingTarget = ::ListingTarget;
    // Lists a folder (a missing path lists its parent; a file lists its folder). The folder is
    // read on a worker; when it arrives, and no later listing was asked for meanwhile, the model
    // is filled, the list orders it, the cells start and the target is selected and shown. The
    // listing shown before stays meanwhile.
    void ListFolder(const QString& path, const ListingTarget& target = {});
    // A listing is on its way.
    bool ListingPending() const { return scanGeneration != shownScanGeneration; }
    // The folder listed, or the one on its way.
    QString ListingFolder() const { return ListingPending() ? pendingFolder : folderPath; }
    // Blocks until the listing on its way is shown (tests and benchmarks).
    void WaitForListing();
    // True when the file's content is a decodable picture.
    static bool ProbeImage(const QString& path);
    void FreeFileList();

    // The shown picture, the file commands and the picture edits of this document.
    CurrentImage& Image() const { return *image; }
    FileCommands& Files() const { return *files; }
    ImageEdits& Edits() const { return *edits; }

    // Selects the item of that name, if any, and shows it.
    void SelectByName(const QString& name);
    // Selects the first picture of the list (the parent entry when there is none, else the first
    // item) and shows it.
    void SelectFirstImage();

    // Listing
    QString folderPath;
    std::unique_ptr<FileList> fileList; // none before the first listing
    bool hasParentEntry = false;        // the listing holds ".."

    // Transfers between panes
    // The "FormatFileCopy" payload of records of this listing.
    QByteArray FileCopyPayload(const std::vector<FileRecord*>& records) const;
    // Makes the records a payload names the transferList; a payload of another process, of an
    // earlier listing, truncated or naming an unknown record is refused and changes nothing.
    PayloadCheck TakeFileCopyPayload(const QByteArray& payload);
    // Counts the listings: a payload's record ids are valid only in the listing it names.
    quint64 listingGeneration = 1;
    std::vector<FileRecord*> transferList;
    // The program's clipboard holds the entries of the last cut or copy, wherever it was made:
    // a copy after a cut elsewhere is a copy. `clipFolder` is the folder the tree marks as the
    // clipboard's (the listed folder for the list's, the folder itself for the tree's).
    enum class ClipOrigin { List, Tree };
    void SetClipboard(const QStringList& paths, bool cut, ClipOrigin origin,
                      const QString& clipFolder);
    // The list's cut: a paste moves the kept paths instead of copying them (set by cut and copy).
    bool cutSelection = false;
    // A cut in the tree waits for its paste.
    bool TreeCutPending() const { return clipCut && clipOrigin == ClipOrigin::Tree; }
    QStringList transferPaths;
    ClipOrigin clipOrigin = ClipOrigin::List;
    bool clipCut = false; // the last cut or copy, wherever made, was a cut
    QString clipFolder;

    // The current item
    // The row of the current item (the one ShowItem showed last, kept while a path or the
    // placeholder is shown), wherever removals, additions and sorting have moved it; -1 when
    // there is none.
    int CurrentRow() const;
    // Makes the item of `row` current (none outside the rows).
    void SetCurrentRow(int row);
    QString startupPath;
    bool multiSelected = false;
    bool navigatorEnabled = true;

private:
    struct ScanResult;
    // Takes the listing the worker read in, unless a later one was asked for.
    void TakeScan(std::shared_ptr<ScanResult> scan);
    // The one rule of what is shown: a selection of one item shows that item; three or more
    // mark the multiple selection; two change nothing.
    void OnSelectionChanged();
    // Leaves exactly one item selected and shows it unless it is shown already.
    void SelectOnly(int index);
    // The row a listing target names, or -1 (no such name, no picture and no "..").
    int RowOfTarget(const ListingTarget& target) const;
    // Hands a filled model to the list and shows the listing's target.
    void ShowListing(const ListingTarget& target);

    // Apply one change to the items and the shown picture; false when it was applied before.
    bool ApplyRename(const QString& from, const QString& to);
    // `row`: the item of the path, or -1.
    bool ApplyChanged(const QString& path, int row, const FileChanges::Entry* known);
    // The record of a new entry: a folder or a picture (or what `known` says); null when none.
    std::unique_ptr<FileRecord> ReadEntry(const QString& path,
                                          const FileChanges::Entry* known) const;
    // The row of each listed path.
    QHash<QString, int> RowsByPath() const;
    // Appends the item of a new entry of the listed folder, without a message; -1 when none.
    // `slot`: the one taken for it, or -1 to take one when an item is made.
    int AddEntryItem(const QString& path, int slot = -1);

    bool listMode = true;
    bool fullView = false;
    QSize decodeBox;
    struct ListOrder {
        SortKey key = SortByName;
        SortDirection direction = SortAscending;
    };
    ListOrder listOrder;
    std::optional<ListOrder> listedOrder;
    QStringList parentlessFolders;
    // Listings asked for and shown; a scan of another generation is dropped when it arrives.
    quint64 scanGeneration = 0;
    quint64 shownScanGeneration = 0;
    QString pendingFolder;
    ListingTarget pendingTarget;
    std::shared_ptr<std::atomic<bool>> scanCancel;
    std::mutex scanMutex;
    std::shared_ptr<ScanResult> arrivedScan; // read in, not yet taken (guarded by scanMutex)
    std::unique_ptr<QThreadPool> scanPool;
    // Records are identified by id, not by row: rows move as items come and go.
    quint64 currentRecordId = 0;
    // Declared in this order so the selection goes before the model it refers to.
    std::unique_ptr<CellStore> cells;
    std::unique_ptr<FolderModel> model;
    std::unique_ptr<RowSelectionModel> selection;
    // After the selection: it goes first, with the selection's connection to the document.
    std::unique_ptr<DocumentEvents> events;
    IconClasses iconClasses;
    FileTypeNames typeNames;
    int longestNameLength = 0;
    QString cameFrom; // the folder listed before, when the listing went up from it
    std::unique_ptr<FileCommands> files;
    std::unique_ptr<ImageEdits> edits;
    // Its loader outlives the thumbnail workers that give way to it.
    std::unique_ptr<CurrentImage> image;
    // Last: its workers end before the loader they give way to.
    std::unique_ptr<ThumbnailJobs> thumbnailJobs;
    // After everything it changes: it stops first.
    std::unique_ptr<ListingWatch> listingWatch;
};
