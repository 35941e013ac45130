/*
 * Paints cell frames and the placeholder cell onto red canvases and checks single pixels. The
 * selected frame leaves a one-pixel white edge, a two-pixel blue band inside it and the interior
 * untouched. The unselected frame leaves only the white edge. Nothing may land outside the cell,
 * and the placeholder fills its cell white with the icon centred.
 */
#include "listview/CellPainting.h"

#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb Blue = qRgb(0, 165, 211);
const QRgb Red = qRgb(255, 0, 0);

QImage Filled(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(CellPaintingTest, SelectionFramesLandWhereThePensDo) {
    struct Case {
        bool selected;
        std::vector<std::pair<int, QRgb>> acrossRow;  // x, colour on row 50
        std::vector<std::pair<int, QRgb>> downColumn; // y, colour on column 50
    } cases[] = {
        {true,
         {{0, White},
          {1, Blue},
          {2, Blue},
          {3, Red},
          {96, Red},
          {97, Blue},
          {98, Blue},
          {99, White}},
         {{0, White}, {1, Blue}, {2, Blue}, {3, Red}, {97, Blue}, {98, Blue}, {99, White}}},
        {false,
         {{0, White}, {1, Red}, {2, Red}, {97, Red}, {98, Red}, {99, White}},
         {{0, White}, {1, Red}, {98, Red}, {99, White}}},
    };
    for (const auto& c : cases) {
        // The cell sits inside a larger canvas, as in the list; nothing may land outside it.
        QImage canvas = Filled({120, 130}, Red);
        // The cell is offset to (10, 20), so every expected position is measured from the cell's
        // corner rather than the canvas's.
        const QRect cell(10, 20, 100, 100);
        {
            QPainter painter(&canvas);
            DrawCellFrame(painter, cell, c.selected);
        }
        for (auto [x, colour] : c.acrossRow)
            EXPECT_EQ(canvas.pixel(cell.x() + x, cell.y() + 50), colour)
                << (c.selected ? "selected" : "unselected") << " x=" << x;
        for (auto [y, colour] : c.downColumn)
            EXPECT_EQ(canvas.pixel(cell.x() + 50, cell.y() + y), colour)
                << (c.selected ? "selected" : "unselected") << " y=" << y;
        // One pixel beyond each edge of the cell must stay the canvas's red.
        for (QPoint outside : {QPoint(9, 70), QPoint(110, 70), QPoint(60, 19), QPoint(60, 120)})
            EXPECT_EQ(canvas.pixel(outside), Red) << outside.x() << "," << outside.y();
        if (!c.selected) {
            // Scans the whole canvas, so this grey may appear nowhere for an unselected cell.
            bool grey = false;
            for (int y = 0; y < canvas.height(); ++y)
                for (int x = 0; x < canvas.width(); ++x)
                    grey = grey || canvas.pixel(x, y) == qRgb(200, 196, 200);
            EXPECT_FALSE(grey);
        }
    }
}

TEST(CellPaintingTest, PlaceholderHasTheIconInTheCentre) {
    QPixmap icon(30, 30);
    icon.fill(Qt::blue);
    QImage canvas = Filled({100, 100}, Red);
    {
        QPainter painter(&canvas);
        DrawPlaceholderCell(painter, QRect(0, 0, 100, 100), icon);
    }
    // A 30-pixel icon centred in 100 pixels starts at (100 - 30) / 2 = 35 and ends at 64, so 34
    // and 65 are background.
    EXPECT_EQ(canvas.pixel(34, 50), White);
    EXPECT_EQ(canvas.pixel(35, 35), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.pixel(64, 64), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.pixel(65, 50), White);
    // The corners being white shows that the whole cell is filled, not only the area around the
    // icon.
    EXPECT_EQ(canvas.pixel(0, 0), White);
    EXPECT_EQ(canvas.pixel(99, 99), White);
}
