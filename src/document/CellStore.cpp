/*
 * Keeps the list's cells in a QCache keyed by slot. Each cell is costed by its byte size, so an
 * insert past the budget drops the least recently used cells.
 */
#include "document/CellStore.h"

CellStore::CellStore(qint64 budget) : cells(qsizetype(budget)) {}

void CellStore::SetBudget(qint64 bytes) {
    cells.setMaxCost(qsizetype(bytes));
}

void CellStore::Put(int slot, const QImage& cell) {
    if (cell.isNull()) {
        cells.remove(slot);
        return;
    }
    // The cost is at least 1, so even an empty image counts against the budget.
    cells.insert(slot, new QImage(cell), qsizetype(std::max<qint64>(1, cell.sizeInBytes())));
}

QImage CellStore::Get(int slot) const {
    const QImage* cell = cells.object(slot);
    return cell ? *cell : QImage();
}

void CellStore::Clear() {
    cells.clear();
}
