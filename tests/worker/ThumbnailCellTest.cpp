#include "support/Fixtures.h"

#include "worker/ThumbnailCell.h"

#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

const QSize Cell(100, 100);
const QRgb White = qRgb(255, 255, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 128, 0);

QImage Filled(QSize size, QRgb colour, QImage::Format format = QImage::Format_RGB32) {
    QImage image(size, format);
    image.fill(colour);
    return image;
}

// A one-bit picture with a coloured palette, as a two-colour PNG decodes.
QImage MonoPicture(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_Mono);
    image.setColorTable({colour, qRgb(0, 0, 0)});
    image.fill(0);
    return image;
}

} // namespace

TEST(ThumbnailCellTest, FitAndThumbnailRectangles) {
    struct Case {
        QSize picture;
        CellFit fit;
        QRect thumbnail;
    } cases[] = {
        // Wide: fitted to 100 x 25, drawn at 94 x 19 three pixels in.
        {{1000, 250}, {0, 37, 100, 25}, {3, 40, 94, 19}},
        // trunc(100 * 20 / 300) = 6 is under 15: no inset.
        {{300, 20}, {0, 47, 100, 6}, {0, 47, 100, 6}},
        {{250, 1000}, {37, 0, 25, 100}, {40, 3, 19, 94}},
        {{20, 300}, {47, 0, 6, 100}, {47, 0, 6, 100}},
        {{100, 100}, {0, 0, 100, 100}, {3, 3, 94, 94}},
        {{4000, 3000}, {0, 12, 100, 75}, {3, 15, 94, 69}},
        {{3000, 4000}, {12, 0, 75, 100}, {15, 3, 69, 94}},
        // 15 pixels is the smallest fitted side that gets the inset.
        {{100, 15}, {0, 42, 100, 15}, {3, 45, 94, 9}},
        {{100, 14}, {0, 43, 100, 14}, {0, 43, 100, 14}},
        // Pictures smaller than the cell are enlarged to fit, as before.
        {{10, 5}, {0, 25, 100, 50}, {3, 28, 94, 44}},
        {{0, 0}, {}, {}},
    };
    for (const auto& c : cases) {
        const CellFit fit = FitIntoCell(c.picture, Cell);
        EXPECT_EQ(fit, c.fit) << c.picture.width() << "x" << c.picture.height() << " -> " << fit.x
                              << "," << fit.y << " " << fit.w << "x" << fit.h;
        EXPECT_EQ(ThumbnailRect(fit), c.thumbnail)
            << c.picture.width() << "x" << c.picture.height();
    }
}

TEST(ThumbnailCellTest, CellsAreWhiteWithThePictureInItsRectangle) {
    struct Case {
        QImage picture;
        QSize natural; // invalid: the picture's own size
        QRect expected;
    } cases[] = {
        {Filled({1000, 250}, Red), {}, {3, 40, 94, 19}},
        // A reduced picture is laid out by the size of the full one.
        {Filled({500, 125}, Red), {1000, 250}, {3, 40, 94, 19}},
        // No inset: the white border still covers the outermost pixels.
        {Filled({300, 20}, Green), {}, {1, 47, 98, 6}},
        // A one-bit picture keeps its colours through the smooth scaling.
        {MonoPicture({300, 20}, Green), {}, {1, 47, 98, 6}},
        // A picture with alpha lies on white.
        {Filled({100, 100}, qRgba(255, 0, 0, 255), QImage::Format_ARGB32), {}, {3, 3, 94, 94}},
        {QImage(), {}, {}},
    };
    for (const auto& c : cases) {
        const QImage cell = RenderImageCell(c.picture, c.natural, Cell);
        ASSERT_EQ(cell.size(), Cell);
        EXPECT_LE(cell.sizeInBytes(), 32 * 1024);
        const QRgb colour = c.picture.isNull() ? White : c.picture.pixel(0, 0);
        int wrong = 0;
        for (int y = 0; y < Cell.height(); ++y)
            for (int x = 0; x < Cell.width(); ++x) {
                const QRgb expected = c.expected.contains(x, y) ? colour : White;
                if (cell.pixel(x, y) != (expected | 0xff000000u))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << c.picture.width() << "x" << c.picture.height();
    }
}

TEST(ThumbnailCellTest, CellsForDenseScreensHaveTheirDevicePixels) {
    // The layout stays in logical pixels; every edge lands on twice its logical position.
    struct Case {
        QImage picture;
        QSize natural;
        QRect expected; // in device pixels
    } cases[] = {
        {Filled({1000, 250}, Red), {}, {6, 80, 188, 38}},
        {Filled({500, 125}, Red), {1000, 250}, {6, 80, 188, 38}},
        {Filled({300, 20}, Green), {}, {2, 94, 196, 12}},
        {QImage(), {}, {}},
    };
    for (const auto& c : cases) {
        const QImage cell = RenderImageCell(c.picture, c.natural, Cell, 2.0);
        ASSERT_EQ(cell.size(), Cell * 2);
        EXPECT_EQ(cell.devicePixelRatio(), 2.0);
        const QRgb colour = c.picture.isNull() ? White : c.picture.pixel(0, 0);
        int wrong = 0;
        QPoint first;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x) {
                const QRgb expected = c.expected.contains(x, y) ? colour : White;
                if (cell.pixel(x, y) != (expected | 0xff000000u) && wrong++ == 0)
                    first = {x, y};
            }
        EXPECT_EQ(wrong, 0) << c.picture.width() << "x" << c.picture.height() << ", first at "
                            << first.x() << "," << first.y();
    }
}

TEST(ThumbnailCellTest, FilesBecomeCellsAndBadFilesWhiteCells) {
    QTemporaryDir dir;
    ASSERT_TRUE(fixtures::WriteImage(dir.filePath("wide.png"), 1000, 250, "PNG", Qt::red));
    ASSERT_TRUE(fixtures::WriteBytes(dir.filePath("bad.jpg"), QByteArray(500, 'x')));

    const QImage wide = MakeThumbnailCell(dir.filePath("wide.png"), Cell);
    EXPECT_EQ(wide.pixel(50, 49), qRgb(255, 0, 0));
    EXPECT_EQ(wide.pixel(50, 39), White);
    EXPECT_EQ(wide.pixel(50, 40), qRgb(255, 0, 0));
    EXPECT_EQ(wide.pixel(50, 58), qRgb(255, 0, 0));
    EXPECT_EQ(wide.pixel(50, 59), White);
    EXPECT_EQ(wide.pixel(2, 49), White);
    EXPECT_EQ(wide.pixel(3, 49), qRgb(255, 0, 0));

    for (const char* name : {"bad.jpg", "missing.jpg"}) {
        const QImage cell = MakeThumbnailCell(dir.filePath(name), Cell);
        ASSERT_EQ(cell.size(), Cell) << name;
        QImage white(Cell, cell.format());
        white.fill(Qt::white);
        EXPECT_EQ(cell, white) << name;
    }
}

// Both pens are centred on the cell's outline (0, 0, 100, 100) and clipped to the cell: the
// white width-2 pen covers one pixel inside, the blue width-6 pen three, so two blue pixels show
// inside the white edge; the grey width-2 pen lies entirely under the white one.
