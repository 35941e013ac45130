#pragma once

#include "document/ListOrdering.h"
#include "document/PaneInterfaces.h"
#include "listview/ListIcons.h"

#include <QImage>
#include <QSize>
#include <QWidget>
#include <memory>
#include <vector>

class CCorvanaDoc;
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
// for all styles. The items, their selection and their cells are the document's; the list orders
// them and tells the document where its cells are on screen. Things the frame acts on are
// signals.
class CSarvo_ThumbNailView : public QWidget, public IListPane, public ICommandTarget {
    Q_OBJECT
public:
    explicit CSarvo_ThumbNailView(CCorvanaDoc* document, QWidget* parent = nullptr);
    // Saves the style and order (when the settings say so).
    ~CSarvo_ThumbNailView() override;

    // IListPane
    void ArrangeRecords() override;
    void RecordsShown() override;
    CellGeometry Geometry() const override;
    // The rows on screen in the thumbnail style, top to bottom; none in the other styles.
    std::vector<int> VisibleRows() const override;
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

    // Added and removed items
    // Appends an item for a path a file operation has just made (CCorvanaDoc::AddPathItem); false
    // when no item was added. `select`: the new item becomes the only selected one and is shown.
    bool AddPathItem(const QString& path, bool select = true);
    // Takes one item out of the list (its record stays with the document until the next
    // listing).
    void RemoveItem(int index);

    int ViewStyle() const { return viewStyle; }
    SortKey CurrentSortKey() const { return sortKey; }
    SortDirection CurrentSortDirection() const { return sortDirection; }
    QSize CellSize() const { return {thumbWidth, thumbHeight}; }
    // Device pixels per logical pixel of the screen the list is on: cells are made at that
    // density.
    qreal CellRatio() const;
    // The item view of the current style.
    QAbstractItemView* ActiveView() const;
    // Where an item's cell lies in the thumbnail style, in the view's viewport; empty otherwise.
    QRect CellRect(int row) const;
    int NameColumnWidth() const { return nameColumnWidth; }
    // The detail table's column widths, left to right; widths out of reason are left alone.
    QList<int> ColumnWidths() const;
    void SetColumnWidths(const QList<int>& widths);
    ListFileCommands* FileCommands() const { return fileCommands; }
    ListDragDrop* DragDrop() const { return dragDrop; }
    // Puts the selection mark and focus on an item (none: -1) without changing the selection.
    void MarkItem(int index);
    void ScrollToItem(int index);
    // Brings the document's current item into view, now and once the view has laid it out.
    void ScrollToCurrent();

Q_SIGNALS:
    // The selection changed: the frame writes the status counts.
    void countsChanged();
    // Double-click or Enter: the frame opens the document's current item.
    void openCurrentItemRequested();
    // Backspace: the frame opens the parent entry.
    void openParentRequested();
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
    // The listing's cells are all made.
    void OnCellsDone();
    void OnSelectionChanged();
    // The list's rows of the key table: the decision for a key pressed in the list.
    KeyDecision DecideListKey(const QKeyEvent* event) const;
    void RunKeyCommand(int command);
    void SetNameColumnWidth(int width);
    bool ImageViewIsFull() const;
    QString ItemPath(int row) const;

    CCorvanaDoc* document;

    const int thumbWidth = 100;
    const int thumbHeight = 100;
    int viewStyle = StyleThumbnails;
    SortKey sortKey = SortByName;
    SortDirection sortDirection = SortDescending;
    int nameColumnWidth = 318;
    bool inKeyHandling = false;
    // Shared with the delegates, which the base class deletes after the members are gone.
    std::shared_ptr<ListIcons> icons;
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
