/*
 * Holds the listed items in display order and serves them to Qt views as a flat table: texts come
 * from the precomputed ListItem strings and finished cells from the shared CellStore, looked up by
 * slot. slotRows maps each slot back to its current row so that RowOfSlot, RowOf and CellChanged
 * need no search; IndexSlots rebuilds it after any change that shifts rows, while appends patch it
 * in place. Each mutator wraps its edit in the matching begin/end, dataChanged or layout signals,
 * so views and persistent indexes follow the items.
 */
#include "document/FolderModel.h"

#include "document/CellStore.h"
#include "document/FileRecord.h"
#include "platform/NativeNames.h"
#include "resources/Texts.h"

#include <QColor>

#include <algorithm>

namespace {

// A name that is not UTF-8 stands apart from the others, readable on the light background.
constexpr QRgb ForeignNameColour = 0xFF1F5FAF;

} // namespace

FolderModel::FolderModel(const CellStore& cells, QObject* parent)
    : QAbstractTableModel(parent), cells(cells) {}

int FolderModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has children, so any valid parent gets zero rows.
    return parent.isValid() ? 0 : int(items.size());
}

int FolderModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString FolderModel::Text(int row, int column) const {
    return TextOf(Item(row), column);
}

QString FolderModel::TextOf(const ListItem& item, int column) {
    switch (column) {
    case ColumnName:
        // A name that is not UTF-8 shows its shownName; any other shows the decoded name.
        return item.shownName.isEmpty() ? item.name : item.shownName;
    case ColumnSize:
        return item.sizeText;
    case ColumnType:
        return item.typeName;
    case ColumnModified:
        return item.dateText;
    }
    return {};
}

QVariant FolderModel::data(const QModelIndex& index, int role) const {
    // An out-of-range row yields an empty QVariant instead of reading past the items.
    if (!index.isValid() || index.row() >= int(items.size()))
        return {};
    const ListItem& item = items[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return Text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (index.column() == ColumnSize)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case SlotRole:
        return item.slot;
    case IconKeyRole:
        return item.iconKey;
    case CellRole:
        // The cell is fetched by slot, not by row, so it stays attached to its item across
        // reorders.
        return cells.Get(item.slot);
    case ForeignNameRole:
        // True exactly when shownName is set, which happens only for a name that is not UTF-8.
        return !item.shownName.isEmpty();
    case Qt::ToolTipRole:
        if (!item.shownName.isEmpty() && index.column() == ColumnName)
            return texts::NameNotUtf8.toString();
        return {};
    case Qt::ForegroundRole:
        if (!item.shownName.isEmpty() && index.column() == ColumnName)
            return QColor(ForeignNameColour);
        return {};
    }
    return {};
}

QVariant FolderModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case ColumnName:
            return texts::ColumnName.toString();
        case ColumnSize:
            return texts::ColumnSize.toString();
        case ColumnType:
            return texts::ColumnType.toString();
        case ColumnModified:
            return texts::ColumnModified.toString();
        }
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((section == ColumnSize ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags FolderModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid item can be selected and dragged, and none has children.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
           Qt::ItemNeverHasChildren;
}

std::vector<ListItem> FolderModel::SetItems(std::vector<ListItem> newItems) {
    // A full reset: views drop every index, so the selection is lost; the swap leaves the old
    // items in newItems to be handed back.
    beginResetModel();
    std::swap(items, newItems);
    IndexSlots();
    endResetModel();
    return newItems;
}

void FolderModel::AppendItem(ListItem item) {
    const int row = int(items.size());
    beginInsertRows({}, row, row);
    items.push_back(std::move(item));
    const int slot = items.back().slot;
    // A slot may lie beyond the table; the gap is filled with -1, meaning no row shows that slot.
    if (slot >= int(slotRows.size()))
        slotRows.resize(size_t(slot) + 1, -1);
    slotRows[size_t(slot)] = row;
    endInsertRows();
}

void FolderModel::AppendItems(std::vector<ListItem> added) {
    if (added.empty())
        return;
    const int first = int(items.size());
    beginInsertRows({}, first, first + int(added.size()) - 1);
    for (ListItem& item : added) {
        const int slot = item.slot;
        if (slot >= int(slotRows.size()))
            slotRows.resize(size_t(slot) + 1, -1);
        // The row is recorded before push_back, and it is exactly the index the item takes.
        slotRows[size_t(slot)] = int(items.size());
        items.push_back(std::move(item));
    }
    endInsertRows();
}

void FolderModel::SetName(int row, const QString& name) {
    if (row < 0 || row >= int(items.size()))
        return;
    items[size_t(row)].name = name;
    // shownName is recomputed from the new name, so colour and tool tip follow a rename into or
    // out of a non-UTF-8 name.
    items[size_t(row)].shownName = ShownNameIfForeign(name);
    Q_EMIT dataChanged(index(row, ColumnName), index(row, ColumnName));
}

void FolderModel::ReplaceItem(int row, ListItem item) {
    if (row < 0 || row >= int(items.size()))
        return;
    // The old item's slot is kept and the incoming one ignored, so slotRows stays valid without a
    // rebuild.
    item.slot = items[size_t(row)].slot;
    items[size_t(row)] = std::move(item);
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void FolderModel::RemoveRow(int row) {
    if (row < 0 || row >= int(items.size()))
        return;
    beginRemoveRows({}, row, row);
    items.erase(items.begin() + row);
    // Every row below the removed one moves up by one, so the slot index is rebuilt.
    IndexSlots();
    endRemoveRows();
}

void FolderModel::RemoveRows(std::vector<int> rows) {
    // Out-of-range and duplicate rows are dropped first, so any list of rows is accepted.
    std::erase_if(rows, [this](int row) { return row < 0 || row >= int(items.size()); });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the bottom up, so the rows still to go keep their numbers.
    for (auto last = rows.rbegin(); last != rows.rend();) {
        auto first = last;
        // Extends the run upward while rows are consecutive: for rows {2,3,4,7} it removes 7
        // alone, then 2 to 4.
        while (std::next(first) != rows.rend() && *std::next(first) == *first - 1)
            ++first;
        beginRemoveRows({}, *first, *last);
        items.erase(items.begin() + *first, items.begin() + *last + 1);
        endRemoveRows();
        last = std::next(first);
    }
    // Rebuilt once after all runs rather than once per run.
    IndexSlots();
}

void FolderModel::Reorder(const std::vector<int>& order) {
    // order must name each old row exactly once.
    Q_ASSERT(order.size() == items.size());
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // newRowOf[oldRow] is the new row, the inverse of order; for example order {2,0,1} gives
    // newRowOf {1,2,0}.
    std::vector<int> newRowOf(items.size());
    std::vector<ListItem> sorted;
    sorted.reserve(items.size());
    for (size_t row = 0; row < order.size(); ++row) {
        newRowOf[size_t(order[row])] = int(row);
        sorted.push_back(std::move(items[size_t(order[row])]));
    }
    items = std::move(sorted);
    // Persistent indexes (selection, current item) still hold old row numbers here and are moved
    // to the new ones; invalid ones stay invalid.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(index.isValid() && index.row() < int(newRowOf.size())
                         ? createIndex(newRowOf[size_t(index.row())], index.column())
                         : QModelIndex());
    changePersistentIndexList(before, after);
    IndexSlots();
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int FolderModel::RowOfSlot(int slot) const {
    return slot >= 0 && slot < int(slotRows.size()) ? slotRows[size_t(slot)] : -1;
}

FileRecord* FolderModel::RecordAt(int row) const {
    return row >= 0 && row < int(items.size()) ? items[size_t(row)].record : nullptr;
}

int FolderModel::RowOf(const FileRecord* record) const {
    if (!record)
        return -1;
    const int row = RowOfSlot(record->listIndex);
    // The record check makes a slot whose row now shows a different record answer -1.
    return row >= 0 && items[size_t(row)].record == record ? row : -1;
}

void FolderModel::CellChanged(int slot) {
    const int row = RowOfSlot(slot);
    // Only the name column is announced, and only for CellRole.
    if (row >= 0)
        Q_EMIT dataChanged(index(row, ColumnName), index(row, ColumnName), {CellRole});
}

void FolderModel::IndexSlots() {
    int largest = -1;
    for (const ListItem& item : items)
        largest = std::max(largest, item.slot);
    // Slots that no row shows map to -1; an empty list gives an empty table.
    slotRows.assign(size_t(largest + 1), -1);
    for (size_t row = 0; row < items.size(); ++row)
        slotRows[size_t(items[row].slot)] = int(row);
}
