#pragma once

class QPainter;
class QPixmap;
class QRect;

// What the list paints over and instead of the cells the workers make.

// The placeholder of an item without a thumbnail: white, the item's icon at 30 x 30 in the centre,
// the white border. Drawn at `cell` on the painter.
void DrawPlaceholderCell(QPainter& painter, const QRect& cell, const QPixmap& icon);

// The frame that shows whether a cell is selected: a pen of (0, 165, 211) and width 6 when
// selected, (200, 196, 200) and width 2 when not, then a white pen of width 2, all centred on the
// cell's outline and clipped to the cell.
void DrawCellFrame(QPainter& painter, const QRect& cell, bool selected);
