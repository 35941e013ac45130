/*
 * Paints what the list draws itself on a thumbnail cell: the placeholder of an item without a
 * thumbnail and the selection frame. Each function restores the painter's state for its caller.
 */
#include "listview/CellPainting.h"

#include "worker/ThumbnailCell.h"

#include <QPainter>
#include <QPixmap>

namespace {
constexpr int IconSide = 30;
}

void DrawPlaceholderCell(QPainter& painter, const QRect& cell, const QPixmap& icon) {
    painter.save();
    painter.fillRect(cell, Qt::white);
    // The icon is centred: in a 100 x 100 cell at (0, 0) its left edge is 0 + 50 - 15 = 35, so it
    // spans 35 to 64.
    const QRect iconRect(cell.x() + cell.width() / 2 - IconSide / 2,
                         cell.y() + cell.height() / 2 - IconSide / 2, IconSide, IconSide);
    if (!icon.isNull())
        painter.drawPixmap(iconRect, icon);
    painter.setClipRect(cell);
    DrawWhiteBorder(painter, cell);
    painter.restore();
}

void DrawCellFrame(QPainter& painter, const QRect& cell, bool selected) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(cell);
    QPen pen = selected ? QPen(QColor(0, 165, 211), 6) : QPen(QColor(200, 196, 200), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(cell));
    DrawWhiteBorder(painter, cell);
    painter.restore();
}
