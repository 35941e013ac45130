#pragma once

#include <QItemSelectionModel>

// The one selection of the list, shared by the icon views (which show column 0) and the detail
// table (which shows every column): every selection covers whole rows, so an item is selected
// the same way whichever style selected it.
class RowSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    using QItemSelectionModel::QItemSelectionModel;

    void select(const QItemSelection& selection, SelectionFlags command) override;
    using QItemSelectionModel::select;

    // Selected rows, counting no further than stopAt; does not walk the rows one by one.
    int SelectedRowCount(int stopAt) const;
    bool IsRowSelected(int row) const;
};
