/*
 * Paints thumbnail items at a fixed size: the cell centred at the top of the item, then one elided
 * line for the name below it. The cell image comes from the model's CellRole; while that image is
 * null, the shared ListIcons supplies a placeholder at the painter's pixel ratio. sizeHint and
 * CellRect use the same Margin, so the positions used by paint match the space the view reserves.
 */
#include "listview/ThumbnailCellDelegate.h"

#include "document/FolderModel.h"
#include "listview/CellPainting.h"
#include "listview/ListIcons.h"

#include <QApplication>
#include <QPainter>

namespace {
constexpr int Margin = 4; // around the cell, and between the cell and the name
}

ThumbnailCellDelegate::ThumbnailCellDelegate(std::shared_ptr<ListIcons> icons, QSize cell,
                                             QObject* parent)
    : QStyledItemDelegate(parent), icons(std::move(icons)), cell(cell) {}

QSize ThumbnailCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex&) const {
    // A 100 x 80 cell with a font height of 15 gives 108 x 107: margins above the cell, between
    // the cell and the name, and below the name.
    return {cell.width() + 2 * Margin, cell.height() + 3 * Margin + option.fontMetrics.height()};
}

QRect ThumbnailCellDelegate::CellRect(const QRect& itemRect) const {
    // Integer halving puts an odd leftover pixel on the right.
    return {itemRect.x() + (itemRect.width() - cell.width()) / 2, itemRect.y() + Margin,
            cell.width(), cell.height()};
}

void ThumbnailCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QRect cellRect = CellRect(option.rect);

    painter->save();
    // The finished image is drawn at its own size from the cell's top-left corner and is not
    // scaled to the cell.
    const QImage made = index.data(FolderModel::CellRole).value<QImage>();
    if (!made.isNull())
        painter->drawImage(cellRect.topLeft(), made);
    else
        DrawPlaceholderCell(*painter, cellRect,
                            icons->Placeholder(index.data(FolderModel::IconKeyRole).toInt(),
                                               painter->device()->devicePixelRatioF()));
    // The frame is drawn after the contents so it lies over the image.
    DrawCellFrame(*painter, cellRect, selected);

    // The name, highlighted like any selected label.
    const QPalette& palette = option.palette;
    const QRect textRect(option.rect.x(), cellRect.bottom() + 1 + Margin, option.rect.width(),
                         option.fontMetrics.height() + Margin);
    // Four pixels are held back for the highlight, which is widened by 2 pixels on each side
    // below.
    const QString name = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                       Qt::ElideRight, textRect.width() - 4);
    // The highlight and the focus frame use the text's own bounds, so they hug the name instead of
    // spanning the whole item.
    QRect label = option.fontMetrics.boundingRect(textRect, Qt::AlignHCenter | Qt::AlignTop, name);
    label.adjust(-2, 0, 2, 1);
    if (selected) {
        // In an inactive window the inactive highlight colours are used.
        const QPalette::ColorGroup group =
            (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        painter->fillRect(label, palette.brush(group, QPalette::Highlight));
        painter->setPen(palette.color(group, QPalette::HighlightedText));
    } else {
        // A name that is not UTF-8 has a colour of its own.
        const QVariant foreground = index.data(Qt::ForegroundRole);
        painter->setPen(foreground.isValid() ? foreground.value<QColor>()
                                             : palette.color(QPalette::Text));
    }
    painter->setFont(option.font);
    painter->drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, name);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies the view option's common fields, then narrows the focus frame to the label.
        focus.QStyleOption::operator=(option);
        focus.rect = label;
        focus.state |= QStyle::State_KeyboardFocusChange;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    // The saved state brings the pen, font and other painter settings back, so nothing changed
    // here reaches the next item.
    painter->restore();
}
