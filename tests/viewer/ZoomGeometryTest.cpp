/*
 * Tests the zoom helpers. NextZoomStep moves along a series of scales in steps of the cube root of
 * two, kept between 0.125 and 32. ZoomCanvas resizes the canvas to the natural size times the zoom
 * about an anchor point, then clamps it, or centres it where it fits. ZoomText writes a scale as a
 * rounded percentage.
 */
#include "viewer/ZoomGeometry.h"

#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const Edges& e, std::ostream* os) {
    *os << "(" << e.left << ", " << e.top << ", " << e.right << ", " << e.bottom << ")";
}

TEST(ZoomGeometry, StepsFollowTheSeriesFromAnyScale) {
    const struct {
        double current;
        bool in;
        double next;
    } cases[] = {
        {1.0, true, 1.2599},   {1.0, false, 0.7937},   {2.0, true, 2.5198},
        {0.5, false, 0.3969},  {0.26, true, 0.3150},   {0.26, false, 0.25},
        {0.999, true, 1.2599}, {1.005, false, 0.7937}, {0.125, false, 0.125}, // lowest step
        {32.0, true, 32.0},    {75.0, true, 75.0},     {75.0, false, 32.0},
        {0.01, true, 0.125},   {0.0, true, 1.0}, // no scale yet: actual size
    };
    for (const auto& c : cases)
        EXPECT_NEAR(NextZoomStep(c.current, c.in), c.next, 1e-4)
            << c.current << (c.in ? " in" : " out");
    // Three steps make a doubling: 100 % comes back to 100 % and reaches 400 %.
    double z = 1.0;
    for (int i = 0; i < 6; ++i)
        z = NextZoomStep(z, true);
    EXPECT_NEAR(z, 4.0, 1e-9);
    for (int i = 0; i < 6; ++i)
        z = NextZoomStep(z, false);
    EXPECT_NEAR(z, 1.0, 1e-9);
}

// Worked example: the anchor (400, 300) lies halfway across the 800x500 canvas. The new 1600x1000
// canvas keeps that point under the anchor, so left = 400 - 800 = -400 and top = 300 - 500 = -200.
// At 2 * 0.125 the picture would be under a pixel, so it stays 1x1, centred at (800 - 1) / 2.
TEST(ZoomGeometry, TheAnchorStaysAndTheViewShowsNoNeedlessGap) {
    const QSize view(800, 600);
    const struct {
        const char* what;
        Edges canvas;
        QSize natural;
        double zoom;
        QPointF anchor;
        Edges expected;
    } cases[] = {
        {"fitted picture doubled about the centre",
         {0, 50, 800, 550},
         {1600, 1000},
         1.0,
         {400, 300},
         {-400, -200, 1200, 800}},
        {"doubled about the pointer at the top-left quarter",
         {0, 50, 800, 550},
         {1600, 1000},
         1.0,
         {200, 175},
         {-200, -75, 1400, 925}},
        {"about a corner: the corner stays, no gap",
         {0, 50, 800, 550},
         {1600, 1000},
         1.0,
         {0, 50},
         {0, 0, 1600, 1000}},
        {"zoomed out until it fits: centred both ways",
         {-400, -200, 1200, 800},
         {1600, 1000},
         0.25,
         {100, 100},
         {200, 175, 600, 425}},
        {"fits across only: centred across, the anchor kept down",
         {100, -100, 700, 700},
         {600, 800},
         1.25,
         {400, 300},
         {25, -200, 775, 800}},
        {"a canvas of no size yet starts centred",
         {0, 0, 0, 0},
         {400, 300},
         4.0,
         {400, 300},
         {-400, -300, 1200, 900}},
        {"the smallest picture stays one pixel",
         {0, 0, 8, 8},
         {2, 2},
         0.125,
         {4, 4},
         {399, 299, 400, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZoomCanvas(c.canvas, c.natural, view, c.zoom, c.anchor), c.expected) << c.what;
    EXPECT_EQ(ZoomCanvas({}, {}, view, 2.0, {}), Edges{}) << "no picture";
}

// The percentage is rounded, so 0.125 gives 12.5, which is written as 13%.
TEST(ZoomGeometry, StatusFigure) {
    EXPECT_EQ(ZoomText(1.0), "100%");
    EXPECT_EQ(ZoomText(0.125), "13%");
    EXPECT_EQ(ZoomText(2.5198), "252%");
    EXPECT_EQ(ZoomText(32.0), "3200%");
}
