#pragma once

#include "document/CellStore.h"
#include "document/ListOrdering.h"
#include "document/PaneInterfaces.h"
#include "listview/ListIcons.h"
#include "worker/WorkerFlags.h"

#include <QImage>
#include <QSize>
#include <QWidget>
#include <memory>
#include <vector>

class CCorvanaDoc;
class CCorvanaThreadMain;
class QAbstractItemView;
class QItemSelection;
class QKeyEvent;
struct KeyDecision;
class QStackedLayout;
class DragDetailView;
class DragListView;
class RowSelectionModel;
class ThumbnailCellDelegate;
class FolderModel;
class FixedSizeItemDelegate;
class ListDragDrop;
class ListFileCommands;

// The list pane of the current folder: one item per record of the document, shown as 100 x 100
// thumbnails, large icons, a simple list of small icons or a detail table, with one selection
// for all styles. It fills itself when the document has listed a folder and runs one thumbnail
// worker per listing, whose finished cells it keeps in its slot store (slot = the record's
// listIndex). Things the frame acts on are signals.
class CSarvo_ThumbNailView : public QWidget, public IListPane, public ICommandTarget {
    Q_OBJECT
public:
    explicit CSarvo_ThumbNailView(CCorvanaDoc* document, QWidget* parent = nullptr);
    // Stops the worker and saves the style and order (when the settings say so).
    ~CSarvo_ThumbNailView() override;

    // IListPane
    void ShowRecords() override;
    void StopWorker() override;
    bool IsWorkerRunning() const override { return flags.workerRunning; }
    void FocusList() override;

    // The rows are the document's (CCorvanaDoc::ItemCount, RecordAt ...).
    void SetItemText(int index, const QString& text);

    // Move the selection from the document's current item by one, wrapping around.
    void SelectNext();
    void SelectPrevious();
    // Called once by the frame when its panes are in place.
    void OnInitialUpdate();

    // ICommandTarget: style and order, and the file commands of the list.
    const std::vector<int>& HandledCommands() const override;
    void RunCommand(int id) override;

    // Order and style
    void SortBy(int key);
    // The sort commands of the menus: a key other than the current one sorts by it.
    void ChooseSortKey(int key);
    // The direction commands of the menus: reverse the direction and sort again.
    void ReverseSortDirection();
    // A click on a header of the detail table: a second click on the same column reverses.
    void ColumnClicked(int column);
    void SetListStyle(int style);
    void CycleListStyle();
    void RefreshIcons();
    void ApplySavedSettings();
    void SaveListSettings();

    // Cells and added items
    // Appends an item for a path a file operation has just made; false (with a message when the
    // path is gone) when no item was added.
    // `select`: the new item becomes the only selected one and is shown.
    bool AddPathItem(const QString& path, bool select = true);
    // Takes one item out of the list (its record stays with the document until the next
    // listing).
    void RemoveItem(int index);
    // Takes out the first item whose record has this path (a file that was replaced).
    void RemovePathItem(const QString& path);
    // Draws the cell of slot `slots` - 1 for an added path, first making room for `slots` slots.
    bool MakeItemThumbnail(int slots, const QString& path);
    // Draws an item's cell again from its file (after a rotation). The selection frame is not part
    // of the cell: it is drawn over the cell whenever the item is painted.
    void RedrawThumbnail(int item);

    int ViewStyle() const { return viewStyle; }
    SortKey CurrentSortKey() const { return sortKey; }
    SortDirection CurrentSortDirection() const { return sortDirection; }
    QSize CellSize() const { return {thumbWidth, thumbHeight}; }
    // Device pixels per logical pixel of the screen the list is on: cells are made at that
    // density.
    qreal CellRatio() const;
    int SlotCount() const { return slotCount; }
    // The finished cell of a slot; null while the slot is drawn from the item's icon.
    QImage Thumbnail(int slot) const;
    // The bytes of cells the list keeps at most (cells on screen are made again when needed).
    void SetCellBudget(qint64 bytes);
    const CellStore& Cells() const;
    // The item view of the current style.
    QAbstractItemView* ActiveView() const;
    // Where an item's cell lies in the thumbnail style, in the view's viewport; empty otherwise.
    QRect CellRect(int row) const;
    // The rows on screen in the thumbnail style, top to bottom; none in the other styles.
    std::vector<int> VisibleRows() const;
    int NameColumnWidth() const { return nameColumnWidth; }
    ListFileCommands* FileCommands() const { return fileCommands; }
    ListDragDrop* DragDrop() const { return dragDrop; }
    // Puts the selection mark and focus on an item (none: -1) without changing the selection.
    void MarkItem(int index);
    void ScrollToItem(int index);

Q_SIGNALS:
    // The selection changed: the frame writes the status counts.
    void countsChanged();
    // Double-click or Enter: the frame opens the document's current item.
    void openCurrentItemRequested();
    // A right click (the selection has followed it): the frame shows the context menu.
    void contextMenuRequested(const QPoint& globalPos);
    // Alt+A and Alt+Enter on an image.
    void slideshowRequested();
    void fullViewRequested();
    // A listing has been shown (the fill, sort and first selection are done).
    void listingShown();
    void styleChanged(int style);
    void sortChanged(int key, int direction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyArrangement();
    void SortItems(int column);
    void StartWorker();
    // Moves the cells on screen that are not made yet to the front of the workers' queue.
    void PrioritiseVisible();
    void OnCellReady(quint64 generation, int slot, const QImage& cell);
    void OnWorkerDone(quint64 generation);
    void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    // The list's rows of the key table: the decision for a key pressed in the list.
    KeyDecision DecideListKey(const QKeyEvent* event) const;
    void RunKeyCommand(int command);
    void SetNameColumnWidth(int width);
    void UpdateItem(int row);
    // False while the document is replacing its records (the items' records are gone then).
    bool RecordsUsable() const;
    bool ImageViewIsFull() const;
    QString ItemPath(int row) const;

    CCorvanaDoc* document;

    // Shared with the workers, which are kept across listings.
    WorkerFlags flags;
    std::unique_ptr<CCorvanaThreadMain> worker;
    // Names the listing a worker's cells belong to; cells of another listing are dropped.
    quint64 generation = 0;

    const int thumbWidth = 100;
    const int thumbHeight = 100;
    int viewStyle = StyleThumbnails;
    SortKey sortKey = SortByName;
    SortDirection sortDirection = SortDescending;
    int slotCount = 0;
    int nameColumnWidth = 318;
    bool inKeyHandling = false;
    // The document's record list of the last fill; added items append their records to it.
    std::vector<std::unique_ptr<FileRecord>>* records = nullptr;

    ListIcons icons;
    // The document's; a slot without a finished cell draws the item's icon.
    CellStore& thumbnails;
    FolderModel* model;
    RowSelectionModel* selection;
    QStackedLayout* stack;
    DragListView* listView;
    DragDetailView* detailView;
    ThumbnailCellDelegate* cellDelegate;
    FixedSizeItemDelegate* plainDelegate;
    ListFileCommands* fileCommands;
    ListDragDrop* dragDrop;
};
