#pragma once

#include "document/DragPayload.h"
#include "document/FileChanges.h"
#include "document/FileRecord.h"
#include "document/FileTypeNames.h"
#include "document/IconClasses.h"
#include "document/ImageRotation.h"
#include "document/PaneInterfaces.h"
#include "platform/ShellFileOps.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CellStore;
class DocumentEvents;
class CxImage;
class FolderModel;
class ListingWatch;
struct ListItem;
class PictureCache;
struct PictureCacheEntry;
class PictureLoader;
class QThreadPool;
class RowSelectionModel;
class ThumbnailJobs;
struct LoadedPicture;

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
    // Copies or moves (when a cut is pending in the list or the tree) one path to another,
    // silently; 0 on success.
    int TransferFile(const QString& source, const QString& target);

    // Image file edits: see ImageEdits.cpp.
    struct RotationReport {
        std::vector<int> turned;       // list indexes whose files were turned
        QStringList failed;            // paths that could not be turned (each left as it was)
        bool backupFolderMade = false; // "테살리 원본" was made in the listed folder
    };
    // Turns the file of every selected image item, in list order; other items are skipped. The
    // turned items' cells are drawn again and a backup folder made now gets its item.
    RotationReport RotateSelection(bool clockwise);
    // Backs the file up (when ImageBackUp is on), turns it if list item `index` is an image,
    // and shows that item again. Nothing is turned when the backup fails.
    RotationResult RotateFile(const QString& path, int index, bool clockwise,
                              bool* backupFolderMade = nullptr);
    // Copies the file into "테살리 원본" of the listed folder; an earlier backup stays.
    BackupResult BackUpFile(const QString& path);
    // Save as: writes the image last shown to `target` in the format of its extension.
    bool OnSaveDocument(const QString& target);

    // File commands of the list: see FileCommands.cpp.
    // Deletes a listed entry into the trash or for good; a failure is tried once more.
    ShellFileOps::Result DeleteEntry(const QString& path, bool toTrash,
                                     FileProgress* progress = nullptr);
    // The large view's delete: the file of the shown picture goes for good (DeleteFile) or, when
    // the user agrees, into the trash. What became of it, and the list row that showed it (-1:
    // none), which the document has taken out when the file is gone. A file kept is shown again;
    // a file that was gone already is a failure.
    struct ShownDeletion {
        enum Result { NothingShown, Kept, Failed, Deleted } result = NothingShown;
        int row = -1;
        bool gone = false; // the file is not there any more: the view steps on
    };
    ShownDeletion DeleteShownFile();
    // Renames the entry of list item `index` in the listed folder, never replacing another;
    // the record takes the new name and path (the list shows it, then ShowItem shows the
    // picture under it). 0 or the errno of the refusal.
    int RenameItem(int index, const QString& newName);
    // Batch rename of list items with `batchBaseName` (see RenameInBatch): records take their
    // new names and paths. Per index its new name (empty when unchanged), and the failed index
    // with its errno.
    struct BatchReport {
        std::vector<QString> newNames;
        int failedIndex = -1;
        int error = 0;
    };
    BatchReport BatchRename(const std::vector<int>& indexes);
    // Drops the desktop's cached thumbnails of a file the program deleted, renamed, moved or
    // turned, so no viewer shows the old picture under its name.
    static void ForgetThumbnails(const QString& path);
    enum class NewFolderResult { Made, InvalidName, NameExists, Failed };
    // Makes the folder `name` (taken as typed) in the listed folder; `path` gets its path.
    NewFolderResult CreateFolder(const QString& name, QString* path = nullptr);

    // Current image: see CurrentImage.cpp.
    void ShowItem(int index);
    void ShowPlaceholder();
    bool ShowPath(const QString& path);
    void ReloadCurrent();
    void SelectByName(const QString& name);
    // Selects the first picture of the list (the parent entry when there is none, else the first
    // item) and shows it.
    void SelectFirstImage();
    // True when the item's record is the one whose picture (or placeholder) is shown.
    bool IsShown(int index) const;
    void StepAnimation();
    // What the image areas draw: the still picture or the animation's current frame.
    QImage DisplayImage() const;
    // What the large and full view draw: possibly reduced, see NeedFullPicture.
    QImage ViewImage();
    // A view that shows the picture larger than the reduced decode asks for the whole picture;
    // it is decoded off the UI thread and laid out again when it arrives.
    void NeedFullPicture();
    // True while a picture is being decoded.
    bool PictureLoading() const;
    // Blocks until the picture on its way has arrived (tests and benchmarks).
    void WaitForPicture();
    // The natural size of what is shown (also while the picture is held reduced).
    QSize DisplaySize() const;
    bool HoldsAnimation() const { return animation != nullptr; }
    // Bits per pixel of what is shown (a GIF's own colour depth).
    int DisplayBpp() const;
    // The placeholder picture: beside the executable, installed, or built in.
    static QString PlaceholderPath();
    // Decodes the shown picture; others watch it to give way while a picture is on its way.
    PictureLoader& Loader();
    // The shown picture and its neighbours, decoded ahead of a step.
    PictureCache& Cache();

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
    QString newFolderName;
    QString batchBaseName;

    // Current image
    // The row of the current item (the one ShowItem showed last, kept while a path or the
    // placeholder is shown), wherever removals, additions and sorting have moved it; -1 when
    // there is none.
    int CurrentRow() const;
    // Makes the item of `row` current (none outside the rows).
    void SetCurrentRow(int row);
    QString currentName;
    QString currentPath;
    QString startupPath;
    bool placeholderShown = false;
    bool multiSelected = false;
    bool navigatorEnabled = true;
    QImage picture;                     // the still picture, or null
    QSize pictureSize;                  // its natural size
    bool pictureReduced = false;        // decoded only as large as the preview or view needs
    bool fullPictureRequested = false;  // the whole picture has been asked for
    std::unique_ptr<CxImage> animation; // a GIF with all its frames, or none
    int loadedType = 0;

private:
    void ReleasePicture();
    // Drops an animation and stops its timer; false when none was held.
    bool StopAnimation();
    void ClearViewLayout();
    // Loads the picture of a path off the UI thread: a GIF by its extension, anything else as a
    // still picture. What is shown stays until the new picture arrives.
    void LoadPicture(const QString& path);
    // Asks for a still picture: reduced to what the preview pane or the view shows.
    void DecodeStill(const QString& path);
    // Takes an arrived picture in, when it is still the one asked for.
    void InstallPicture(LoadedPicture& loaded);
    // Shows a picture decoded ahead of the step onto it.
    void ShowDecodedAhead(const PictureCacheEntry& held);
    // Decodes the current item's neighbours ahead, the stepping direction's first.
    void DecodeAhead();

public:
    // Asks the preview pane (list mode, no full view) or the image view to lay out again.
    void NotifyImageArea();

private:
    struct ScanResult;
    // Takes the listing the worker read in, unless a later one was asked for.
    void TakeScan(const std::shared_ptr<ScanResult>& scan);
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
    quint64 shownRecordId = 0; // the record ShowItem showed last; 0 for a path or nothing
    // Declared in this order so the selection goes before the model it refers to.
    std::unique_ptr<CellStore> cells;
    std::unique_ptr<FolderModel> model;
    std::unique_ptr<RowSelectionModel> selection;
    // After the selection: it goes first, with the selection's connection to the document.
    std::unique_ptr<DocumentEvents> events;
    IconClasses iconClasses;
    FileTypeNames typeNames;
    int longestNameLength = 0;
    QString cameFrom;      // the folder listed before, when the listing went up from it
    QString installedPath; // the file of the picture held now
    // The cache outlives the loader, whose decoding thread tells it when to give way.
    std::unique_ptr<PictureCache> cache;
    std::unique_ptr<PictureLoader> loader;
    // Last: its workers end before the loader they give way to.
    std::unique_ptr<ThumbnailJobs> thumbnailJobs;
    // After everything it changes: it stops first.
    std::unique_ptr<ListingWatch> listingWatch;
};
