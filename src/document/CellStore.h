#pragma once

#include <QCache>
#include <QImage>

// The finished cells of the list by slot, costed in bytes: past the budget the cells used
// longest ago are let go (the workers make them again, from the desktop's thumbnail cache, when
// they are on screen again). Used on the list's thread only.
class CellStore {
public:
    // About 200 MB: some 6,800 cells of 100 x 100, many screenfuls.
    static constexpr qint64 DefaultBudget = qint64(200) << 20;

    explicit CellStore(qint64 budget = DefaultBudget);

    void SetBudget(qint64 bytes);
    // A null cell drops the slot's cell.
    void Put(int slot, const QImage& cell);
    // The slot's cell, or null when it was never made or has been let go.
    QImage Get(int slot) const;
    void Clear();
    int Count() const { return int(cells.count()); }
    qint64 Bytes() const { return qint64(cells.totalCost()); }

private:
    // Reading a cell makes it the most recently used one.
    mutable QCache<int, QImage> cells;
};
