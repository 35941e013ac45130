#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QTimer>
#include <functional>

class QAbstractItemView;

// Renaming as file managers do: a click on the name of the item that was already the only one
// selected, in a view that had the focus, opens the in-place editor once the time for a double
// click has passed without one. A double click, a drag or another click cancels it.
class SlowClickRename : public QObject {
    Q_OBJECT
public:
    // `rename` opens the editor on the view's current item; `allowed` says whether that item
    // may be renamed now.
    SlowClickRename(QAbstractItemView* view, std::function<void()> rename,
                    std::function<bool()> allowed = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the item's name is written: the line under a tall cell, else beside the icon.
    QRect LabelRect(const QModelIndex& index) const;
    bool OnlySelected(const QModelIndex& index) const;
    void Cancel();

    QAbstractItemView* view;
    std::function<void()> rename;
    std::function<bool()> allowed;
    QTimer timer;
    QPersistentModelIndex armed; // the item a press on its label may rename
    QPoint pressPos;
};
