#include "listview/FixedSizeItemDelegate.h"

QSize FixedSizeItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    return itemSize.isValid() ? itemSize : QStyledItemDelegate::sizeHint(option, index);
}
