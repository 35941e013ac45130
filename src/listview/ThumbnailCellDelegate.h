#pragma once

#include <QImage>
#include <QSize>
#include <QStyledItemDelegate>
#include <memory>

class ListIcons;

// Draws an item of the thumbnail style: its cell (the model's finished cell, or, while there is
// none, the placeholder made from the item's icon), the selection frame over the
// cell, and the name below it.
class ThumbnailCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ThumbnailCellDelegate(std::shared_ptr<ListIcons> icons, QSize cell, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the cell lies in an item's rectangle.
    QRect CellRect(const QRect& itemRect) const;

private:
    std::shared_ptr<ListIcons> icons;
    const QSize cell;
};
