/*
 * Widens every selection change to whole rows, and counts selected rows from the selection ranges.
 */
#include "document/RowSelectionModel.h"

void RowSelectionModel::select(const QItemSelection& selection, SelectionFlags command) {
    if (command != NoUpdate)
        command |= Rows;
    QItemSelectionModel::select(selection, command);
}

int RowSelectionModel::SelectedRowCount(int stopAt) const {
    // Ranges are whole rows and never overlap.
    int count = 0;
    for (const QItemSelectionRange& range : selection()) {
        // Only ranges starting at column 0 are counted. With stopAt 2 and a first range of 3 rows,
        // the result is 2.
        if (range.left() != 0)
            continue;
        count += range.height();
        if (count >= stopAt)
            return stopAt;
    }
    return count;
}

bool RowSelectionModel::IsRowSelected(int row) const {
    return model() && isSelected(model()->index(row, 0));
}
