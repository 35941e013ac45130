#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

class CellStore;
struct FileRecord;

// One item of the list: what it shows, computed once when the item is made, and the record it
// stands for. Painting reads only the shown texts, never the record, so the list can be drawn
// while the document replaces its records.
struct ListItem {
    FileRecord* record = nullptr; // owned by the document
    QString name;                 // the entry's name as DecodeFileName gives it
    QString shownName; // set only for a name that is not UTF-8: what the list shows and sorts by
    QString sizeText;
    QString typeName;
    QString dateText;
    int slot = 0; // the record's listIndex: its thumbnail slot, whatever the order
    int iconKey = 0;
};

// The listed folder's items in display order, in the four columns "이름", "크기", "종류",
// "바뀐 날짜". All four styles of the list show this one model; the views draw an item's icon
// from its IconKeyRole and its finished cell from CellRole.
class FolderModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnName, ColumnSize, ColumnType, ColumnModified, ColumnCount };
    enum Role { SlotRole = Qt::UserRole + 1, IconKeyRole, CellRole, ForeignNameRole };

    // `cells` holds the finished cells by slot and must outlive the model.
    explicit FolderModel(const CellStore& cells, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Replaces the items; the old ones are handed back (to be freed where it costs nothing).
    std::vector<ListItem> SetItems(std::vector<ListItem> items);
    void AppendItem(ListItem item);
    // Appends all of them in one insertion.
    void AppendItems(std::vector<ListItem> added);
    // A renamed entry: the item shows its new name.
    void SetName(int row, const QString& name);
    // The same entry, read again (its file was replaced or rewritten): the row shows it anew.
    void ReplaceItem(int row, ListItem item);
    // Takes one row out; its slot stays unused.
    void RemoveRow(int row);
    // Takes these rows out, a run of neighbours in one removal.
    void RemoveRows(std::vector<int> rows);
    // Puts the items in a new order: order[newRow] is the item's old row. Selection and the
    // current item move with their items.
    void Reorder(const std::vector<int>& order);

    int Count() const { return int(items.size()); }
    const ListItem& Item(int row) const { return items.at(size_t(row)); }
    QString Text(int row, int column) const;
    static QString TextOf(const ListItem& item, int column);
    // The row showing a slot; -1 when none does.
    int RowOfSlot(int slot) const;
    // The record of a row; null outside the rows.
    FileRecord* RecordAt(int row) const;
    // The row of a record of this listing; -1 when none shows it.
    int RowOf(const FileRecord* record) const;
    // A cell arrived in the store or left it: the views draw the slot's item again.
    void CellChanged(int slot);

private:
    void IndexSlots();

    const CellStore& cells;
    std::vector<ListItem> items;
    std::vector<int> slotRows;
};
