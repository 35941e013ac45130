/*
 * Checks the geometry helpers: FitSize scales an image into a box keeping its proportions,
 * SmallestCoveringScale picks the least decoder scale factor whose result still covers a target,
 * and ApplyOrientation with OrientedSize turns stored pixels upright for each EXIF orientation.
 * Each test runs a table of cases and prints the failing size or orientation.
 */
#include "imaging/ImageGeometry.h"
#include "imaging/Orientation.h"
#include "imaging/TurboJpeg.h"

#include <gtest/gtest.h>

#include <functional>

// Sizes round up, not to the nearest value: 300 x 20 into 94 gives a height of 94 x 20 / 300 =
// 6.27, which becomes 7. A zero width in either the image or the box gives an empty size.
TEST(ImageGeometry, FitKeepsProportionsAndCoversTheFit) {
    struct Case {
        QSize image, box, fit;
    } cases[] = {
        {{4000, 3000}, {94, 94}, {94, 71}}, // 70.5 rounds up so it covers
        {{3000, 4000}, {94, 94}, {71, 94}},
        {{1000, 250}, {94, 94}, {94, 24}},
        {{300, 20}, {94, 94}, {94, 7}},
        {{50, 50}, {94, 94}, {94, 94}},   // smaller pictures fit by enlarging
        {{100000, 1}, {94, 94}, {94, 1}}, // never below one pixel
        {{0, 10}, {94, 94}, {}},
        {{10, 10}, {0, 94}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitSize(c.image, c.box), c.fit) << c.image.width() << "x" << c.image.height();
}

// Scaled sizes also round up. 801 / 8 = 100.125 gives 101, so a 102-wide target skips 1/8 and
// takes 1/4, where 200.25 becomes 201.
TEST(ImageGeometry, SmallestCoveringScaleOfTheDecoder) {
    const auto& factors = TurboJpeg::ScaleFactors();
    ASSERT_FALSE(factors.empty());
    struct Case {
        QSize image, target;
        QSize scaled;
    } cases[] = {
        {{6000, 4000}, {94, 63}, {750, 500}}, // 1/8 is enough
        {{800, 600}, {94, 71}, {100, 75}},    // 1/8
        {{800, 600}, {200, 150}, {200, 150}}, // exactly 1/4
        {{800, 600}, {201, 150}, {300, 225}}, // just over 1/4: 3/8
        {{801, 601}, {101, 76}, {101, 76}},   // 100.1 rounds up to 101, as the decoder does
        {{801, 601}, {102, 76}, {201, 151}},
        {{50, 40}, {94, 75}, {50, 40}}, // no factor covers: full size, never enlarged
    };
    for (const Case& c : cases) {
        const ScaleFactor f = SmallestCoveringScale(c.image, c.target, factors);
        EXPECT_EQ(ScaledSize(c.image, f), c.scaled)
            << c.image.width() << " -> " << c.target.width();
    }
}

TEST(Orientation, EveryExifOrientationStandsUpright) {
    // 3 x 2 stored pixels, each a different colour.
    QImage stored(3, 2, QImage::Format_RGB32);
    // qRgb(x * 80, y * 200, 7) gives each of the six pixels its own colour, so a wrong mapping
    // cannot match by chance.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            stored.setPixel(x, y, qRgb(x * 80, y * 200, 7));
    const int W = 3, H = 2;
    // Which stored pixel each upright pixel shows.
    using Map = std::function<QPoint(int, int)>;
    // Indexed by orientation, so slot 0 is empty and never called. For 6, upright (0, 0) shows
    // stored (0, 1): the bottom-left stored pixel comes to the top left.
    const Map maps[9] = {
        {},
        [](int x, int y) { return QPoint(x, y); },
        [&](int x, int y) { return QPoint(W - 1 - x, y); },
        [&](int x, int y) { return QPoint(W - 1 - x, H - 1 - y); },
        [&](int x, int y) { return QPoint(x, H - 1 - y); },
        [](int x, int y) { return QPoint(y, x); },
        [&](int x, int y) { return QPoint(y, H - 1 - x); },
        [&](int x, int y) { return QPoint(W - 1 - y, H - 1 - x); },
        [&](int x, int y) { return QPoint(W - 1 - y, x); },
    };
    for (int o = 1; o <= 8; ++o) {
        const QImage upright = ApplyOrientation(stored, o);
        ASSERT_EQ(upright.size(), OrientedSize(stored.size(), o)) << o;
        // Orientations 5 to 8 swap width and height.
        EXPECT_EQ(upright.size(), o >= 5 ? QSize(2, 3) : QSize(3, 2)) << o;
        for (int y = 0; y < upright.height(); ++y)
            for (int x = 0; x < upright.width(); ++x)
                EXPECT_EQ(upright.pixel(x, y), stored.pixel(maps[o](x, y)))
                    << "orientation " << o << " at " << x << "," << y;
    }
    // Values outside 1..8 leave the picture as stored.
    EXPECT_EQ(ApplyOrientation(stored, 0), stored);
    EXPECT_EQ(ApplyOrientation(stored, 9), stored);
}
