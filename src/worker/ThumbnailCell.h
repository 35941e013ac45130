#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
class QPixmap;
class ThumbnailCache;

// The thumbnail cell: a picture fitted into a white cell with a white margin, the placeholder
// cell of items without a thumbnail, and the selection frame drawn over a cell.

// Where a picture lands in the cell when fitted with its proportions kept.
struct CellFit {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const CellFit&) const = default;
};

// Fits a picture of `picture` pixels into `cell`, in single precision with truncation as the
// cell layout has always been computed. An empty picture gives an empty fit.
CellFit FitIntoCell(QSize picture, QSize cell);

// The rectangle the scaled picture is drawn into: the fit inset by 3 pixels on every side, or the
// fit itself when either side is under 15 pixels (an inset would leave next to nothing).
QRect ThumbnailRect(const CellFit& fit);

// A finished cell: white, the picture (of upright size `natural`, possibly reduced already)
// scaled into its ThumbnailRect, and the white 2-pixel border. RGB888, so a 100 x 100 cell costs
// 30 KB. A null picture gives the white cell alone. The layout is in `cell`'s logical pixels; the
// image has `ratio` times as many device pixels and carries that ratio, so a high-density screen
// shows it crisp rather than scaled up.
QImage RenderImageCell(const QImage& picture, QSize natural, QSize cell, qreal ratio = 1.0);

// Renders the cell of a file from its cached thumbnail when `cache` holds a valid one, else from a
// decode (which then fills the cache); a file that cannot be decoded gives the white cell. Safe on
// any thread. `ratio` is the screen's device pixel ratio, as for RenderImageCell.
QImage MakeThumbnailCell(const QString& path, QSize cell, const ThumbnailCache* cache = nullptr,
                         qreal ratio = 1.0);

// The device pixels of a `logical` size on a screen of `ratio`.
QSize DeviceSize(QSize logical, qreal ratio);

// The white border every cell gets: a white pen of width 2 centred on the outline.
void DrawWhiteBorder(QPainter& painter, const QRect& cell);
