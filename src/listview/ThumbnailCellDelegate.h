#pragma once

#include <QImage>
#include <QSize>
#include <QStyledItemDelegate>
class CellStore;
class ListIcons;

// Draws an item of the thumbnail style: its cell (the finished thumbnail of its slot, or, while
// the slot has none, the placeholder made from the item's icon), the selection frame over the
// cell, and the name below it.
class ThumbnailCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ThumbnailCellDelegate(const CellStore& thumbnails, ListIcons& icons, QSize cell,
                          QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the cell lies in an item's rectangle.
    QRect CellRect(const QRect& itemRect) const;

private:
    const CellStore& thumbnails;
    ListIcons& icons;
    const QSize cell;
};
