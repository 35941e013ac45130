#include "listview/FixedSizeItemDelegate.h"

#include "document/FolderModel.h"
#include "listview/ListIcons.h"

FixedSizeItemDelegate::FixedSizeItemDelegate(std::shared_ptr<ListIcons> icons, QObject* parent)
    : QStyledItemDelegate(parent), icons(std::move(icons)) {}

QSize FixedSizeItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    return itemSize.isValid() ? itemSize : QStyledItemDelegate::sizeHint(option, index);
}

void FixedSizeItemDelegate::initStyleOption(QStyleOptionViewItem* option,
                                            const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() != FolderModel::ColumnName)
        return;
    option->icon = icons->Icon(index.data(FolderModel::IconKeyRole).toInt());
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = option->icon.actualSize(option->decorationSize);
}
