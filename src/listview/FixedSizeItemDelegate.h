#pragma once

#include <QSize>
#include <QStyledItemDelegate>

// The standard drawing of an icon and its name, every item the same size: the icon views lay
// items out on a grid, and a name may use the whole width of its place (wrapped in the large-icon
// style, beside the icon in the simple style).
class FixedSizeItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void SetItemSize(QSize size) { itemSize = size; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QSize itemSize;
};
