/*
 * Shows the document's folder listing in one of four styles and turns keys, menu commands and
 * header clicks into actions on it. Thumbnails, large icons and the simple list share one
 * QListView whose delegate, grid and mode ApplyArrangement swaps. Details uses a QTreeView, and a
 * stacked layout shows one of the two. Both views use the document's model and selection model, so
 * a style change keeps the items and the selection. The sort key and direction live here:
 * SortItems reorders the model, records the order with the document and emits sortChanged. The
 * constructor applies the style in force, ApplySavedSettings restores the saved style and order,
 * and the destructor saves them.
 */
#include "listview/CSarvo_ThumbNailView.h"

#include "document/CCorvanaDoc.h"
#include "document/CurrentImage.h"
#include "document/DocumentEvents.h"
#include "document/FileCommands.h"
#include "document/FolderModel.h"
#include "document/ListTexts.h"
#include "document/RowSelectionModel.h"
#include "document/ThumbnailJobs.h"
#include "listview/DragDetailView.h"
#include "listview/DragListView.h"
#include "listview/FixedSizeItemDelegate.h"
#include "listview/LeftControlFilter.h"
#include "listview/ListDragDrop.h"
#include "listview/ListFileCommands.h"
#include "listview/PaddedHeaderStyle.h"
#include "listview/SlowClickRename.h"
#include "listview/ThumbnailCellDelegate.h"
#include "platform/CodePageLength.h"
#include "platform/FileAttributes.h"
#include "platform/NativeFiles.h"
#include "platform/PathNames.h"
#include "platform/Prompter.h"
#include "resources/CommandIds.h"
#include "resources/KeyTable.h"
#include "resources/Texts.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QTreeView>

namespace {

constexpr int LargeIconSide = 32;
constexpr int MinimumDateColumnWidth = 130;

// The date column holds a whole date in the view's font, and is never narrower than 130 pixels.
int DateColumnWidth(const QFontMetrics& metrics) {
    // The widest digit is looked for so that the sample is the widest any date can be drawn. If
    // '4' were widest, the sample would become "4444-44-44 44:44:44".
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    QString sample = QStringLiteral("0000-00-00 00:00:00");
    sample.replace(QLatin1Char('0'), widest);
    // Room for the cell's margins on both sides.
    return std::max(MinimumDateColumnWidth, metrics.horizontalAdvance(sample) + 16);
}
constexpr int SmallIconSide = 16;
// The large-icon grid cell; the items drawn inside it are 4 pixels smaller on each side.
const QSize LargeIconGrid(84, 72);

} // namespace

CSarvo_ThumbNailView::CSarvo_ThumbNailView(CCorvanaDoc* document, QWidget* parent)
    : QWidget(parent), document(document), icons(std::make_shared<ListIcons>(document->Icons())) {
    fileCommands = new ListFileCommands(document, this);
    dragDrop = new ListDragDrop(document, this);
    model = &document->Model();
    selection = &document->Selection();
    listView = new DragListView(this);
    listView->setModel(model);
    listView->setSelectionModel(selection);
    listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listView->setUniformItemSizes(true);

    detailView = new DragDetailView(this);
    detailView->setModel(model);
    detailView->setSelectionModel(selection);
    detailView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    detailView->setSelectionBehavior(QAbstractItemView::SelectRows);
    detailView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    detailView->setRootIsDecorated(false);
    detailView->setItemsExpandable(false);
    detailView->setUniformRowHeights(true);
    detailView->setAllColumnsShowFocus(true);
    detailView->setIconSize(QSize(SmallIconSide, SmallIconSide));
    QHeaderView* header = detailView->header();
    header->setStretchLastSection(false);
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setAttribute(Qt::WA_Hover); // hot tracking
    // The style outlives the header: it is this pane's.
    header->setStyle(new PaddedHeaderStyle(FixedSizeItemDelegate::columnPadding, this));
    // The name column starts at the pane's stored name width, which SetNameColumnWidth keeps in
    // step with the simple list's grid.
    header->resizeSection(FolderModel::ColumnName, nameColumnWidth);
    header->resizeSection(FolderModel::ColumnSize, 82);
    header->resizeSection(FolderModel::ColumnType, 110);
    header->resizeSection(FolderModel::ColumnModified, DateColumnWidth(detailView->fontMetrics()));
    connect(header, &QHeaderView::sectionClicked, this, &CSarvo_ThumbNailView::ColumnClicked);

    // Both list delegates are owned by this pane rather than the list view, so the one not in use
    // survives while ApplyArrangement swaps them.
    cellDelegate = new ThumbnailCellDelegate(icons, CellSize(), this);
    plainDelegate = new FixedSizeItemDelegate(icons, this);
    detailView->setItemDelegate(new FixedSizeItemDelegate(icons, detailView));

    stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(listView);
    stack->addWidget(detailView);

    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(listView), static_cast<QAbstractItemView*>(detailView)}) {
        // Key events of both views pass through eventFilter before the view handles them.
        view->installEventFilter(this);
        // Drags start from the selected items and drops land on the viewport.
        view->setDragEnabled(true);
        view->setAcceptDrops(true);
        view->viewport()->setAcceptDrops(true);
        // The drag-and-drop helper watches each viewport, because drops are delivered to the
        // viewport rather than the view.
        view->viewport()->installEventFilter(dragDrop);
        connect(view, &QAbstractItemView::doubleClicked, this,
                &CSarvo_ThumbNailView::openCurrentItemRequested);
        new SlowClickRename(view, [this] { fileCommands->RenameCurrentItem(); });
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
            // A right click beside every item deselects them all, as a left click does (Qt's
            // views keep the selection), so the background's menu can be reached at all.
            if (!view->indexAt(pos).isValid())
                view->selectionModel()->clearSelection();
            Q_EMIT contextMenuRequested(view->viewport()->mapToGlobal(pos));
        });
    }
    // Drags from either view start in ListDragDrop rather than in Qt's default drag code.
    listView->dragStarter = [this] { dragDrop->StartDrag(); };
    detailView->dragStarter = [this] { dragDrop->StartDrag(); };
    // The Control shortcuts ask which Control key is down.
    LeftControlFilter::Track();
    // Items come and go with the document's announcements: the totals follow.
    connect(model, &QAbstractItemModel::rowsInserted, this, &CSarvo_ThumbNailView::countsChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CSarvo_ThumbNailView::countsChanged);
    // ... and a file read again may have another size, selected or not.
    connect(&document->Events(), &DocumentEvents::filesChanged, this,
            &CSarvo_ThumbNailView::countsChanged);
    // Any change of selection only emits countsChanged.
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            &CSarvo_ThumbNailView::OnSelectionChanged);

    ThumbnailJobs& jobs = document->Thumbnails();
    connect(&jobs, &ThumbnailJobs::finished, this, &CSarvo_ThumbNailView::OnCellsDone);
    // The cells on screen first, wherever the list is scrolled to.
    connect(listView->verticalScrollBar(), &QScrollBar::valueChanged, &jobs,
            &ThumbnailJobs::PrioritiseVisible);

    // Sets up the list view for the style the pane starts in and shows the matching view.
    ApplyArrangement();
}

CSarvo_ThumbNailView::~CSarvo_ThumbNailView() {
    // Whether anything is written depends on the StyleSave and SortSave settings.
    SaveListSettings();
}

// ---- IListPane ----

void CSarvo_ThumbNailView::SetItemText(int index, const QString& text) {
    model->SetName(index, text);
}

void CSarvo_ThumbNailView::FocusList() {
    ActiveView()->setFocus();
}

void CSarvo_ThumbNailView::MarkItem(int index) {
    // An index out of range sets an invalid current index, which clears the current item. NoUpdate
    // leaves the selection itself as it is.
    const QModelIndex item =
        index >= 0 && index < model->Count() ? model->index(index, 0) : QModelIndex();
    selection->setCurrentIndex(item, QItemSelectionModel::NoUpdate);
}

void CSarvo_ThumbNailView::ScrollToCurrent() {
    if (!document)
        return;
    ScrollToItem(document->CurrentRow());
    // The view lays its items out later: once more when it has.
    QTimer::singleShot(0, this, [this] {
        if (document)
            ScrollToItem(document->CurrentRow());
    });
}

void CSarvo_ThumbNailView::ScrollToItem(int index) {
    // Rows outside the model are ignored, so a document with no current row scrolls nothing.
    if (index >= 0 && index < model->Count())
        ActiveView()->scrollTo(model->index(index, 0), QAbstractItemView::EnsureVisible);
}

QAbstractItemView* CSarvo_ThumbNailView::ActiveView() const {
    // The tree view is active only in the details style; every other style uses the list view.
    return viewStyle == StyleDetails ? static_cast<QAbstractItemView*>(detailView)
                                     : static_cast<QAbstractItemView*>(listView);
}

QRect CSarvo_ThumbNailView::CellRect(int row) const {
    // Outside the thumbnail style, or for a row outside the model, the result is an empty rect.
    // Otherwise the delegate works out where the cell lies inside the item's visual rect.
    if (viewStyle != StyleThumbnails || row < 0 || row >= model->Count())
        return {};
    return cellDelegate->CellRect(listView->visualRect(model->index(row, 0)));
}

// ---- Filling ----

void CSarvo_ThumbNailView::ArrangeRecords() {
    // In the simple style the name column width follows the longest name, and SetNameColumnWidth
    // then re-applies the arrangement so the grid width changes too.
    if (viewStyle == StyleSimple)
        SetNameColumnWidth(::NameColumnWidth(document->LongestNameLength()));
    ActiveView()->viewport()->update();
    // When the listing is not in the chosen order, SortBy re-sorts it and its SortItems emits
    // sortChanged, so returning here avoids a second signal.
    if (!document->ListedInOrder(sortKey, sortDirection)) {
        SortBy(sortKey);
        return;
    }
    document->Thumbnails().PrioritiseVisible();
    Q_EMIT sortChanged(sortKey, sortDirection);
}

void CSarvo_ThumbNailView::RecordsShown() {
    ScrollToCurrent();
    // An empty folder selects nothing, yet its counts are new.
    Q_EMIT countsChanged();
    Q_EMIT listingShown();
}

CellGeometry CSarvo_ThumbNailView::Geometry() const {
    return {CellSize(), CellRatio()};
}

qreal CSarvo_ThumbNailView::CellRatio() const {
    // The cell ratio is the active viewport's device pixel ratio, so thumbnails are made for the
    // screen the pane is on.
    return ActiveView()->viewport()->devicePixelRatioF();
}

std::vector<int> CSarvo_ThumbNailView::VisibleRows() const {
    std::vector<int> rows;
    // Only the thumbnail style has its rows reported; the other styles give an empty list.
    if (viewStyle != StyleThumbnails || model->Count() == 0)
        return rows;
    const QSize grid = listView->gridSize();
    const QRect area = listView->viewport()->rect();
    if (grid.isEmpty() || area.isEmpty())
        return rows;
    // One probe per grid cell of the viewport, top to bottom, left to right; the rows half
    // visible at the edges count.
    std::vector<char> seen(size_t(model->Count()), 0);
    for (int y = area.top() + 1;; y += grid.height()) {
        // Probes start one pixel below the top and step by the grid height, and the last probe is
        // clamped one pixel above the bottom so a partly shown last row is found. For example, a
        // 500-pixel viewport with a 200-pixel grid is probed at y 1, 201, 401 and 498.
        const int probeY = std::min(y, area.bottom() - 1);
        // Each row of probes starts half a grid width in, at the centre of the first column, and
        // steps one grid width at a time.
        for (int x = area.left() + grid.width() / 2; x < area.right(); x += grid.width()) {
            const QModelIndex index = listView->indexAt(QPoint(x, probeY));
            if (index.isValid() && !seen[size_t(index.row())]) {
                seen[size_t(index.row())] = 1;
                rows.push_back(index.row());
            }
        }
        if (probeY >= area.bottom() - 1)
            break;
    }
    return rows;
}

void CSarvo_ThumbNailView::OnCellsDone() {
    // Repaints so that cells whose thumbnails have just finished are drawn.
    ActiveView()->viewport()->update();
    if (viewStyle == StyleLargeIcons)
        SetNameColumnWidth(240);
}

// ---- Selection and keys ----

void CSarvo_ThumbNailView::OnSelectionChanged() {
    // What is shown is the document's decision; the list only tells the new counts.
    Q_EMIT countsChanged();
}

bool CSarvo_ThumbNailView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != listView && watched != detailView)
        return QWidget::eventFilter(watched, event);
    // Accepting ShortcutOverride keeps an application shortcut from taking a key the list wants,
    // so the key arrives here again as a KeyPress.
    if (event->type() == QEvent::ShortcutOverride) {
        // A key the list takes comes as a key press, never as an application shortcut.
        auto* key = static_cast<QKeyEvent*>(event);
        if (DecideListKey(key).taken) {
            key->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        // While a key command runs, any key press it sends to a view passes to the view unhandled
        // instead of running another command inside this one.
        if (inKeyHandling)
            return false;
        const KeyDecision decision = DecideListKey(static_cast<QKeyEvent*>(event));
        if (!decision.taken)
            return false;
        inKeyHandling = true;
        RunKeyCommand(decision.command);
        inKeyHandling = false;
        // Returning true stops the view from also handling a key that has run a command.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool CSarvo_ThumbNailView::ImageViewIsFull() const {
    return document && document->FullView();
}

KeyDecision CSarvo_ThumbNailView::DecideListKey(const QKeyEvent* event) const {
    // Builds the state the key table needs: full view, whether a real picture is shown, which
    // Control key is down and whether a label is being edited. DecideKey then chooses the command
    // for the list pane.
    KeyState state;
    state.fullView = ImageViewIsFull();
    state.pictureShown = document && !document->Image().placeholderShown;
    state.leftControlDown = LeftControlFilter::LeftControlDown();
    state.labelEditing = fileCommands->IsLabelEditing();
    return DecideKey(KeyPane::List, state, event->key(), event->modifiers());
}

void CSarvo_ThumbNailView::RunKeyCommand(int command) {
    switch (command) {
    case ids::CtxSlideshow:
        Q_EMIT slideshowRequested();
        break;
    case ids::CtxFullView:
        Q_EMIT fullViewRequested();
        break;
    case keycmds::OpenCurrentItem:
        Q_EMIT openCurrentItemRequested();
        break;
    case keycmds::OpenParent:
        Q_EMIT openParentRequested();
        break;
    case keycmds::SelectNext:
        SelectNext();
        break;
    case keycmds::SelectPrevious:
        SelectPrevious();
        break;
    // Commands not matched above go to RunCommand, so key commands and menu commands share one
    // path.
    default:
        // Select all, cut, copy, paste, delete and rename: the list's own commands.
        RunCommand(command);
        break;
    }
}

void CSarvo_ThumbNailView::SelectNext() {
    const int count = model->Count();
    if (!document || count == 0)
        return;
    const int current = document->CurrentRow();
    document->SetItemSelected(current, false);
    // Moves the selection one row forward and wraps from the last row to the first: with 5 rows,
    // row 2 goes to 3 and row 4 goes to 0. The current row is deselected before the target is
    // scrolled to and selected.
    const int target = (current + 1 > count - 1 || current + 1 < 0) ? 0 : current + 1;
    ActiveView()->scrollTo(model->index(target, 0));
    document->SetItemSelected(target, true);
}

void CSarvo_ThumbNailView::SelectPrevious() {
    const int count = model->Count();
    if (!document || count == 0)
        return;
    const int current = document->CurrentRow();
    document->SetItemSelected(current, false);
    // Moves back one row and wraps from the first row to the last: with 5 rows, row 0 goes to 4.
    const int target = (current - 1 < 0 || current - 1 > count - 1) ? count - 1 : current - 1;
    ActiveView()->scrollTo(model->index(target, 0));
    document->SetItemSelected(target, true);
}

void CSarvo_ThumbNailView::OnInitialUpdate() {
    // Row 0 is shown only when the folder has items and the startup path is under three characters
    // long. The list takes focus in every case.
    if (document && model->Count() > 0 && document->startupPath.size() < 3)
        document->Image().ShowItem(0);
    FocusList();
}

// ---- Order and style ----

const std::vector<int>& CSarvo_ThumbNailView::HandledCommands() const {
    // Built once, on the first call. Each id listed here has its own case in RunCommand.
    static const std::vector<int> handled = {ids::StyleThumbnails,
                                             ids::StyleLargeIcons,
                                             ids::StyleSimple,
                                             ids::StyleDetails,
                                             ids::SortName,
                                             ids::SortSize,
                                             ids::SortType,
                                             ids::SortDate,
                                             ids::SortAscending,
                                             ids::SortDescending,
                                             ids::ListViewSettings,
                                             ids::DropStyleThumbnails,
                                             ids::DropStyleIcons,
                                             ids::DropStyleList,
                                             ids::DropStyleDetails,
                                             ids::CtxStyleThumbnails,
                                             ids::CtxStyleLargeIcons,
                                             ids::CtxStyleSimple,
                                             ids::CtxStyleDetails,
                                             ids::CtxSortName,
                                             ids::CtxSortSize,
                                             ids::CtxSortType,
                                             ids::CtxSortDate,
                                             ids::CtxSortAscending,
                                             ids::CtxSortDescending,
                                             ids::NewFolder,
                                             ids::CtxNewFolder,
                                             ids::CtxCut,
                                             ids::CtxCopy,
                                             ids::EditCut,
                                             ids::EditCopy,
                                             ids::CtxPaste,
                                             ids::EditPaste,
                                             ids::CtxDelete,
                                             ids::CtxRename,
                                             ids::Rename,
                                             ids::BatchRename,
                                             ids::ConvertNamesToUtf8,
                                             ids::SelectAll,
                                             ids::InvertSelection};
    return handled;
}

void CSarvo_ThumbNailView::RunCommand(int id) {
    switch (id) {
    case ids::NewFolder:
    case ids::CtxNewFolder:
        fileCommands->CreateNewFolder();
        break;
    case ids::CtxCut:
    case ids::CtxCopy:
    case ids::EditCut:
    case ids::EditCopy:
        // Cut and copy share one call, with the flag true only for the two cut ids.
        fileCommands->CopySelection(id == ids::CtxCut || id == ids::EditCut);
        break;
    case ids::CtxPaste:
    case ids::EditPaste:
        fileCommands->PasteFiles();
        break;
    case ids::CtxDelete:
        fileCommands->DeleteSelection();
        break;
    case ids::CtxRename:
        fileCommands->RenameCurrentItem();
        break;
    // The menu commands act on the list, which takes the focus first.
    case ids::Rename:
        // Rename runs only when fewer than two items are selected, and BatchRename only when two
        // or more are, so for any selection at most one of them acts.
        if (document && document->SelectedCount(2) < 2) {
            FocusList();
            fileCommands->RenameCurrentItem();
        }
        break;
    case ids::BatchRename:
        if (document && document->SelectedCount(2) >= 2)
            fileCommands->BatchRename();
        break;
    case ids::ConvertNamesToUtf8:
        fileCommands->ConvertNamesToUtf8();
        break;
    case ids::SelectAll:
        FocusList();
        fileCommands->SelectAll();
        break;
    case ids::InvertSelection:
        FocusList();
        fileCommands->InvertSelection();
        break;
    case ids::CtxStyleThumbnails:
    case ids::StyleThumbnails:
    case ids::DropStyleThumbnails:
        SetListStyle(StyleThumbnails);
        break;
    case ids::CtxStyleLargeIcons:
    case ids::StyleLargeIcons:
    case ids::DropStyleIcons:
        SetListStyle(StyleLargeIcons);
        break;
    case ids::CtxStyleSimple:
    case ids::StyleSimple:
    case ids::DropStyleList:
        SetListStyle(StyleSimple);
        break;
    case ids::CtxStyleDetails:
    case ids::StyleDetails:
    case ids::DropStyleDetails:
        SetListStyle(StyleDetails);
        break;
    case ids::ListViewSettings:
        // Steps to the next style in turn, wrapping after details.
        CycleListStyle();
        break;
    case ids::CtxSortName:
    case ids::SortName:
        ChooseSortKey(SortByName);
        break;
    case ids::CtxSortSize:
    case ids::SortSize:
        ChooseSortKey(SortBySize);
        break;
    case ids::CtxSortType:
    case ids::SortType:
        ChooseSortKey(SortByType);
        break;
    case ids::CtxSortDate:
    case ids::SortDate:
        ChooseSortKey(SortByModified);
        break;
    // Both direction commands reverse; the menus mark the one in force.
    case ids::CtxSortAscending:
    case ids::CtxSortDescending:
    case ids::SortAscending:
    case ids::SortDescending:
        ReverseSortDirection();
        break;
    default:
        break;
    }
}

QString CSarvo_ThumbNailView::ItemPath(int row) const {
    // Without a document the item's name is joined to an empty folder path.
    return JoinPath(document ? document->folderPath : QString(), model->Item(row).name);
}

void CSarvo_ThumbNailView::SortItems(int column) {
    // The next listing arrives in this order.
    document->SetListOrder(sortKey, sortDirection);
    std::vector<SortSource> sources(size_t(model->Count()));
    for (int row = 0; row < model->Count(); ++row) {
        SortSource& source = sources[size_t(row)];
        source.name = model->Text(row, FolderModel::ColumnName);
        // The sort key is used as the model column here, so the SortByName to SortByModified
        // values must equal the model's column numbers.
        source.columnText = model->Text(row, column);
        // The file system decides what is a folder now, as for an item added later.
        source.isDirectory = source.name != QLatin1String("..") && IsFolderPath(ItemPath(row));
    }
    // SortOrder gives the new row order, which Reorder applies to the model.
    model->Reorder(SortOrder(sources, SortKey(column), sortDirection));
    document->Thumbnails().PrioritiseVisible();
    Q_EMIT sortChanged(sortKey, sortDirection);
}

void CSarvo_ThumbNailView::SortBy(int key) {
    // Keys outside the four sort keys are ignored and leave the order as it is.
    if (key < SortByName || key > SortByModified)
        return;
    sortKey = SortKey(key);
    SortItems(key);
}

void CSarvo_ThumbNailView::ChooseSortKey(int key) {
    // Choosing the key already in force does nothing, and the direction never changes here.
    if (key != sortKey)
        SortBy(key);
}

void CSarvo_ThumbNailView::ReverseSortDirection() {
    // The direction is flipped first, so SortBy re-sorts with the same key in the new direction.
    sortDirection = sortDirection == SortAscending ? SortDescending : SortAscending;
    SortBy(sortKey);
}

void CSarvo_ThumbNailView::ColumnClicked(int column) {
    // Clicks on columns that are not sort keys are ignored.
    if (column < SortByName || column > SortByModified)
        return;
    // The new direction is worked out from the old key before that key is replaced, which lets the
    // click tell a repeat click on the same column from a switch to another one.
    sortDirection = DirectionAfterColumnClick(sortKey, sortDirection, column);
    sortKey = SortKey(column);
    SortItems(column);
    ActiveView()->viewport()->update();
}

QList<int> CSarvo_ThumbNailView::ColumnWidths() const {
    QList<int> widths;
    for (int column = 0; column < detailView->header()->count(); ++column)
        widths << detailView->header()->sectionSize(column);
    return widths;
}

void CSarvo_ThumbNailView::SetColumnWidths(const QList<int>& widths) {
    QHeaderView* header = detailView->header();
    // Widths below the header's minimum or above 4000 are skipped, entries beyond the header's
    // sections are ignored, and a short list leaves the remaining columns as they were.
    for (int column = 0; column < std::min(int(widths.size()), header->count()); ++column)
        if (widths[column] >= header->minimumSectionSize() && widths[column] <= 4000)
            header->resizeSection(column, widths[column]);
}

void CSarvo_ThumbNailView::SetNameColumnWidth(int width) {
    nameColumnWidth = width;
    detailView->header()->resizeSection(FolderModel::ColumnName, width);
    // In the simple style the name width is the list's grid width, so the arrangement is applied
    // again.
    if (viewStyle == StyleSimple)
        ApplyArrangement();
}

void CSarvo_ThumbNailView::ApplyArrangement() {
    // Details only brings the tree view forward; the list view keeps its settings for the next
    // list style.
    if (viewStyle == StyleDetails) {
        stack->setCurrentWidget(detailView);
        return;
    }
    // Painting is held off while mode, delegate and grid change, so no half-changed layout is
    // drawn.
    listView->setUpdatesEnabled(false);
    if (viewStyle == StyleSimple) {
        listView->setViewMode(QListView::ListMode);
        listView->setItemDelegate(plainDelegate);
        listView->setIconSize(QSize(SmallIconSide, SmallIconSide));
        listView->setWordWrap(false);
        // The simple list's row is at least 18 pixels, or the font height plus 4: a 15-pixel font
        // gives 19. The item is 4 pixels narrower than the grid.
        const int row = std::max(SmallIconSide + 2, listView->fontMetrics().height() + 4);
        listView->setGridSize(QSize(nameColumnWidth, row));
        plainDelegate->SetItemSize(QSize(nameColumnWidth - 4, row));
    } else if (viewStyle == StyleLargeIcons) {
        listView->setViewMode(QListView::IconMode);
        listView->setItemDelegate(plainDelegate);
        listView->setIconSize(QSize(LargeIconSide, LargeIconSide));
        listView->setWordWrap(true);
        listView->setGridSize(LargeIconGrid);
        plainDelegate->SetItemSize(LargeIconGrid - QSize(4, 4));
    } else {
        listView->setViewMode(QListView::IconMode);
        listView->setItemDelegate(cellDelegate);
        listView->setIconSize(CellSize());
        listView->setWordWrap(false);
        QStyleOptionViewItem option;
        option.initFrom(listView);
        // The thumbnail grid is the cell delegate's size hint plus 12 by 6 pixels of gap.
        listView->setGridSize(cellDelegate->sizeHint(option, {}) + QSize(12, 6));
    }
    // Items stay where the arrangement puts them; rows wrap with the pane's width.
    listView->setMovement(QListView::Static);
    // A static arrangement turns dragging and dropping off; the list does both itself.
    listView->setDragEnabled(true);
    listView->viewport()->setAcceptDrops(true);
    listView->setFlow(QListView::LeftToRight);
    listView->setWrapping(true);
    listView->setResizeMode(QListView::Adjust);
    listView->setSpacing(0);
    listView->setUpdatesEnabled(true);
    stack->setCurrentWidget(listView);
}

void CSarvo_ThumbNailView::SetListStyle(int style) {
    if (style < StyleThumbnails || style > StyleDetails)
        return;
    // The thumbnail style is refused without a document.
    if (style == StyleThumbnails && !document)
        return;
    // The style is stored before ApplyArrangement, which reads it. The new view is then repainted
    // and focused, the thumbnail jobs are re-ordered for it, and the current item is scrolled back
    // into sight.
    viewStyle = style;
    ApplyArrangement();
    RefreshIcons();
    FocusList();
    document->Thumbnails().PrioritiseVisible();
    // The current item stays in sight whatever the new style's layout.
    ScrollToCurrent();
    Q_EMIT styleChanged(viewStyle);
}

void CSarvo_ThumbNailView::CycleListStyle() {
    if (!document)
        return;
    viewStyle = viewStyle >= StyleDetails ? StyleThumbnails : viewStyle + 1;
    // Arriving at thumbnails by cycling resets the name width to 300 before the arrangement is
    // applied.
    if (viewStyle == StyleThumbnails)
        SetNameColumnWidth(300);
    ApplyArrangement();
    RefreshIcons();
    FocusList();
    document->Thumbnails().PrioritiseVisible();
    // The current item stays in sight whatever the new style's layout.
    ScrollToCurrent();
    Q_EMIT styleChanged(viewStyle);
}

void CSarvo_ThumbNailView::RefreshIcons() {
    // Each style draws the icon or cell it needs when painting; nothing is kept per item.
    ActiveView()->viewport()->update();
}

void CSarvo_ThumbNailView::ApplySavedSettings() {
    if (!document)
        return;
    const ListSettings saved =
        DecodeListSettings(Settings::StyleState(), Settings::SortState(), Settings::SortState2());
    // The style is set before the order. The direction is restored before SortBy, so the saved key
    // sorts in the saved direction; an out-of-range saved key leaves the order unsorted.
    SetListStyle(saved.style);
    sortDirection = saved.direction;
    SortBy(saved.key);
}

void CSarvo_ThumbNailView::SaveListSettings() {
    if (Settings::StyleSave())
        Settings::WriteInt(inikeys::StyleState, viewStyle);
    if (Settings::SortSave()) {
        Settings::WriteInt(inikeys::SortState, sortKey);
        // The direction is stored as text: "1" for ascending and "0" for descending.
        Settings::WriteText(inikeys::SortState2, sortDirection == SortAscending
                                                     ? QStringLiteral("1")
                                                     : QStringLiteral("0"));
    }
}

// ---- Cells and added items ----

void CSarvo_ThumbNailView::RemoveItem(int index) {
    model->RemoveRow(index);
    Q_EMIT countsChanged();
}

bool CSarvo_ThumbNailView::AddPathItem(const QString& path, bool select) {
    // A negative row from the document means the path was not added.
    const int row = document->AddPathItem(path);
    if (row < 0)
        return false;
    if (!select)
        return true;
    // With select set, the current row is deselected and the new row is selected and scrolled into
    // sight, so only the added item stays selected.
    document->SetItemSelected(document->CurrentRow(), false);
    document->SetItemSelected(row, true);
    ActiveView()->scrollTo(model->index(row, 0), QAbstractItemView::EnsureVisible);
    return true;
}
