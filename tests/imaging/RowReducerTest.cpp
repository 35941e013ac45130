#include "imaging/RowReducer.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds every row of `source` and returns the result.
QImage Reduce(const QImage& source, QSize target) {
    const bool alpha = source.format() == QImage::Format_ARGB32_Premultiplied;
    RowReducer reducer(source.size(), target, alpha);
    for (int y = 0; y < source.height(); ++y)
        reducer.AddRow(reinterpret_cast<const QRgb*>(source.constScanLine(y)));
    return reducer.Result();
}

QImage FromRows(const std::vector<std::vector<QRgb>>& rows, QImage::Format format) {
    QImage image(int(rows[0].size()), int(rows.size()), format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = rows[size_t(y)][size_t(x)];
    return image;
}

} // namespace

// Every target pixel is the rounded mean of the source pixels it covers, bands of uneven
// widths included; a target the source's size copies it.
TEST(RowReducer, EachPixelIsTheMeanOfTheSourcePixelsItCovers) {
    const QRgb k = qRgb(0, 0, 0);
    const QRgb w = qRgb(255, 255, 255);
    const QRgb r = qRgb(255, 0, 0);
    const QRgb b = qRgb(0, 0, 255);
    struct Case {
        const char* name;
        std::vector<std::vector<QRgb>> source;
        QSize target;
        std::vector<std::vector<QRgb>> expected;
        QImage::Format format = QImage::Format_RGB32;
    } cases[] = {
        {"2x2 blocks", {{k, w, r, r}, {w, k, r, r}}, {2, 1}, {{qRgb(128, 128, 128), r}}},
        {"same size", {{k, w}, {r, b}}, {2, 2}, {{k, w}, {r, b}}},
        // Columns 0 and 1 go to the first target column, column 2 to the second.
        {"uneven columns", {{r, b, w}}, {2, 1}, {{qRgb(128, 0, 128), w}}},
        {"uneven rows", {{r}, {r}, {b}}, {1, 2}, {{r}, {b}}},
        {"to one pixel", {{k, w}, {w, w}}, {1, 1}, {{qRgb(191, 191, 191)}}},
        // Premultiplied: transparent pixels weigh nothing in the colour.
        {"alpha",
         {{qRgba(0, 0, 0, 0), qRgba(255, 0, 0, 255)}},
         {1, 1},
         {{qRgba(128, 0, 0, 128)}},
         QImage::Format_ARGB32_Premultiplied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage result = Reduce(FromRows(c.source, c.format), c.target);
        ASSERT_EQ(result.size(), c.target);
        EXPECT_EQ(result.format(), c.format);
        for (int y = 0; y < c.target.height(); ++y)
            for (int x = 0; x < c.target.width(); ++x)
                EXPECT_EQ(
                    QString::number(reinterpret_cast<const QRgb*>(result.constScanLine(y))[x], 16),
                    QString::number(c.expected[size_t(y)][size_t(x)], 16))
                    << "at " << x << "," << y;
    }
}

// The result exists only once every row has come; rows beyond the height change nothing.
TEST(RowReducer, TheResultNeedsEveryRow) {
    QImage source(4, 4, QImage::Format_RGB32);
    source.fill(qRgb(10, 20, 30));
    RowReducer reducer(source.size(), {2, 2}, false);
    for (int y = 0; y < 3; ++y)
        reducer.AddRow(reinterpret_cast<const QRgb*>(source.constScanLine(y)));
    EXPECT_TRUE(reducer.Result().isNull());
    reducer.AddRow(reinterpret_cast<const QRgb*>(source.constScanLine(3)));
    QImage white(4, 1, QImage::Format_RGB32);
    white.fill(Qt::white);
    reducer.AddRow(reinterpret_cast<const QRgb*>(white.constScanLine(0)));
    const QImage result = reducer.Result();
    ASSERT_EQ(result.size(), QSize(2, 2));
    EXPECT_EQ(result.pixel(1, 1), qRgb(10, 20, 30));
}
