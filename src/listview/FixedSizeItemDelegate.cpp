/*
 * Paints the list's items with a shared icon set. Once a fixed size is set, every item in the icon
 * styles takes it. Without one, the detail table keeps natural sizes and draws its columns other
 * than the name with padded, elided text. initStyleOption attaches the icon of the item's icon key
 * to the name column, and the base class's paint draws it.
 */
#include "listview/FixedSizeItemDelegate.h"

#include "document/FolderModel.h"
#include "listview/ListIcons.h"

#include <QApplication>
#include <QPainter>

FixedSizeItemDelegate::FixedSizeItemDelegate(std::shared_ptr<ListIcons> icons, QObject* parent)
    : QStyledItemDelegate(parent), icons(std::move(icons)) {}

QSize FixedSizeItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    // A default QSize is invalid, so until SetItemSize gets a valid size each item keeps the base
    // class's size.
    return itemSize.isValid() ? itemSize : QStyledItemDelegate::sizeHint(option, index);
}

void FixedSizeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    if (itemSize.isValid() || index.column() == FolderModel::ColumnName) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The row's background, selection and focus as usual, the text inside the padding: a
    // right-aligned size never runs into the type beside it.
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    // A column 80 pixels wide leaves 80 - 2 x 6 = 68 pixels for the text; a longer text is cut
    // with an ellipsis to that width.
    const QRect area = item.rect.adjusted(columnPadding, 0, -columnPadding, 0);
    // The text colour comes from the colour group matching the item's state: disabled, otherwise
    // active or inactive.
    const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (item.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(
        group, (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(area, int(item.displayAlignment),
                      item.fontMetrics.elidedText(text, Qt::ElideRight, area.width()));
    painter->restore();
}

void FixedSizeItemDelegate::initStyleOption(QStyleOptionViewItem* option,
                                            const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() != FolderModel::ColumnName)
        return;
    option->icon = icons->Icon(index.data(FolderModel::IconKeyRole).toInt());
    option->features |= QStyleOptionViewItem::HasDecoration;
    // actualSize never exceeds the requested size, so a smaller icon shrinks the decoration area
    // instead of being scaled up.
    option->decorationSize = option->icon.actualSize(option->decorationSize);
}
