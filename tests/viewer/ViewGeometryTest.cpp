/*
 * Tests the geometry behind the full view and its navigator. Each test runs a table of cases
 * through one function and prints the inputs on failure. A canvas is an Edges of left, top, right
 * and bottom in view coordinates; a picture larger than the view gives negative left or top. The
 * functions map stored fit-mode numbers, lay out a canvas, clamp, centre and pan it, and place the
 * navigator, its canvas and its red mark. ViewMetrics holds the view size, the drawn size, the
 * picture size and three flags that differ between the actual-size, fit-width and fit-height
 * cases.
 */
#include "viewer/ViewGeometry.h"
#include "viewer/NavigatorGeometry.h"

#include <gtest/gtest.h>
#include <ostream>

// Lets gtest print an Edges in a failure message as its four numbers.
inline void PrintTo(const Edges& e, std::ostream* os) {
    *os << "(" << e.left << ", " << e.top << ", " << e.right << ", " << e.bottom << ")";
}

namespace {

// Formats the picture and view sizes for failure messages, e.g. "100x50 in 400x400".
std::string Describe(QSize image, QSize view) {
    return std::to_string(image.width()) + "x" + std::to_string(image.height()) + " in " +
           std::to_string(view.width()) + "x" + std::to_string(view.height());
}

} // namespace

// Numbers 0 to 3 map to actual size, fit window, fit height and fit width. Any other number, such
// as -1, 4 or 7, falls back to FitWindow.
TEST(ViewGeometry, StoredNumbersAsModes) {
    const struct {
        int stored, mode;
    } cases[] = {{0, FitActualSize}, {1, FitWindow},  {2, FitHeight}, {3, FitWidth},
                 {7, FitWindow},     {-1, FitWindow}, {4, FitWindow}};
    for (const auto& c : cases)
        EXPECT_EQ(FitModeFromNumber(c.stored), c.mode) << c.stored;
    // An animation is always drawn at its own size.
    for (int mode : {0, 1, 2, 3})
        EXPECT_EQ(EffectiveFitMode(mode, true), FitActualSize) << mode;
    // With the animation flag false, the mode is returned unchanged.
    EXPECT_EQ(EffectiveFitMode(FitHeight, false), FitHeight);
}

// The first layout in each mode.
TEST(ViewGeometry, FirstLayoutOfEachMode) {
    // Worked example for FitWindow: 6000x4000 in 1280x800 is relatively wider than tall in height
    // terms, so the height fits. Width = 800 * 1.5 = 1200 and left = (1280 - 1200) / 2 = 40. For
    // actual size, 1000x801 in 400x400 gives top = (400 - 801) / 2, truncated to -200, so bottom =
    // 601.
    const struct {
        int mode;
        QSize image, view;
        Edges canvas;
        QSize display;
    } cases[] = {
        // Fit window enlarges small pictures and centres them.
        {FitWindow, {100, 50}, {400, 400}, {0, 100, 400, 300}, {400, 200}},
        {FitWindow, {50, 100}, {400, 400}, {100, 0, 300, 400}, {200, 400}},
        {FitWindow, {6000, 4000}, {1280, 800}, {40, 0, 1240, 800}, {1200, 800}},
        // Equal proportions: the width fits, dh = trunc(w * imgRatio).
        {FitWindow, {300, 200}, {600, 400}, {0, 0, 600, 400}, {600, 400}},
        {FitWindow, {3, 1}, {100, 100}, {0, 33, 100, 66}, {100, 33}},
        // Actual size: centred when it fits, centred on the longer axis otherwise.
        {FitActualSize, {100, 50}, {400, 400}, {150, 175, 250, 225}, {100, 50}},
        {FitActualSize, {1000, 801}, {400, 400}, {-300, -200, 700, 601}, {1000, 801}},
        // Fit height: a relatively taller picture is placed as in fit window; a wider one is
        // as high as the view and starts centred across.
        {FitHeight, {100, 400}, {400, 400}, {150, 0, 250, 400}, {100, 400}},
        {FitHeight, {1000, 400}, {400, 400}, {-300, 0, 700, 400}, {1000, 400}},
        {FitHeight, {300, 100}, {400, 200}, {-100, 0, 500, 200}, {600, 200}},
        // Fit width: the mirror image.
        {FitWidth, {400, 100}, {400, 400}, {0, 150, 400, 250}, {400, 100}},
        {FitWidth, {400, 1000}, {400, 400}, {0, -300, 400, 700}, {400, 1000}},
        {FitWidth, {100, 300}, {200, 400}, {0, -100, 200, 500}, {200, 600}},
    };
    for (const auto& c : cases) {
        // With the last argument false, the current canvas {7, 7, 9, 9} has no effect: every
        // expected value is a fresh layout.
        EXPECT_EQ(LayOutCanvas(c.mode, c.image, c.view, {7, 7, 9, 9}, false), c.canvas)
            << "mode " << c.mode << ": " << Describe(c.image, c.view);
        // The display size always equals the width and height of the canvas laid out for the same
        // case.
        EXPECT_EQ(DisplaySize(c.mode, c.image, c.view), c.display)
            << "mode " << c.mode << ": " << Describe(c.image, c.view);
    }
}

// Later layouts (a resized view, the same picture again) keep the scroll position within the
// clamp, and the canvas keeps its size.
TEST(ViewGeometry, LaterLayoutsKeepTheScrollPosition) {
    // With the last argument true, the old offset is kept and then clamped. For fit height,
    // 1000x400 in a view lowered to 200 becomes 500x200, and the left of -100 scales by 200 / 400
    // to -50. A zero canvas, or a picture that fits on an axis, is laid out as if new.
    const struct {
        const char* what;
        int mode;
        QSize image, view;
        Edges current, expected;
    } cases[] = {
        {"actual, scrolled, view grows a little",
         FitActualSize,
         {1000, 800},
         {500, 500},
         {-100, -50, 900, 750},
         {-100, -50, 900, 750}},
        {"actual, gap at right and bottom pulled to the edge",
         FitActualSize,
         {1000, 800},
         {500, 500},
         {-600, -400, 400, 400},
         {-500, -300, 500, 500}},
        {"actual, gap at left and top pulled to the edge",
         FitActualSize,
         {1000, 800},
         {400, 400},
         {20, 30, 1020, 830},
         {0, 0, 1000, 800}},
        {"actual, view now wider than the picture: centred across",
         FitActualSize,
         {300, 800},
         {400, 400},
         {-10, -300, 290, 500},
         {50, -300, 350, 500}},
        {"actual, zero canvas: placed afresh",
         FitActualSize,
         {1000, 800},
         {400, 400},
         {0, 0, 0, 0},
         {-300, -200, 700, 600}},
        {"fit height, view lower: offset scaled by the heights",
         FitHeight,
         {1000, 400},
         {400, 200},
         {-100, 0, 900, 400},
         {-50, 0, 450, 200}},
        {"fit height, view wider: gap pulled to the edge",
         FitHeight,
         {1000, 400},
         {500, 400},
         {-600, 0, 400, 400},
         {-500, 0, 500, 400}},
        {"fit height, picture fits across: centred",
         FitHeight,
         {100, 400},
         {400, 400},
         {-30, 0, 70, 400},
         {150, 0, 250, 400}},
        {"fit width, view narrower: offset scaled by the widths",
         FitWidth,
         {400, 1000},
         {200, 400},
         {0, -100, 400, 900},
         {0, -50, 200, 450}},
        {"fit width, view higher: gap pulled to the edge",
         FitWidth,
         {400, 1000},
         {400, 500},
         {0, -600, 400, 400},
         {0, -500, 400, 500}},
        // A picture of the view's own proportions fits exactly: the view that grew to it (the
        // full view entered from a lower large view) shows all of it, with no band at the side.
        {"fit height, proportions equal after the view grew",
         FitHeight,
         {2560, 1600},
         {1280, 800},
         {80, 0, 1200, 700},
         {0, 0, 1280, 800}},
        {"fit height, small picture of equal proportions",
         FitHeight,
         {320, 200},
         {1600, 1000},
         {130, 0, 1450, 825},
         {0, 0, 1600, 1000}},
        {"fit width, proportions equal after the view grew",
         FitWidth,
         {1600, 2560},
         {800, 1280},
         {0, 80, 700, 1200},
         {0, 0, 800, 1280}},
        {"actual, as wide as the view: centred across, not kept at an offset",
         FitActualSize,
         {400, 800},
         {400, 400},
         {-20, -100, 380, 700},
         {0, -100, 400, 700}},
        {"fit window ignores the old place",
         FitWindow,
         {100, 50},
         {400, 400},
         {-50, -50, 10, 10},
         {0, 100, 400, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayOutCanvas(c.mode, c.image, c.view, c.current, true), c.expected) << c.what;
}

// ClampCanvas shifts the canvas only on the enabled axes where it is longer than the view, 400
// here, so that no gap shows. For example, {-200, -200, 300, 300} leaves a 100-pixel gap at right
// and bottom, so it moves by +100 to {-100, -100, 400, 400}. A canvas exactly as long as the view
// is left at -10.
TEST(ViewGeometry, ClampOnlyAxesLongerThanTheView) {
    const struct {
        Edges in;
        bool h, v;
        Edges out;
    } cases[] = {
        {{10, 10, 510, 510}, true, true, {0, 0, 500, 500}},
        {{-200, -200, 300, 300}, true, true, {-100, -100, 400, 400}},
        {{10, 10, 510, 510}, true, false, {0, 10, 500, 510}},
        {{10, 10, 510, 510}, false, true, {10, 0, 510, 500}},
        {{50, 50, 250, 250}, true, true, {50, 50, 250, 250}}, // fits: left alone
        {{-10, 0, 390, 400}, true, true, {-10, 0, 390, 400}}, // as long as the view: left alone
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClampCanvas(c.in, {400, 400}, c.h, c.v), c.out);
}

// CentreCanvas scales the point from a picture drawn refWidth wide to the canvas and centres it in
// the view, then clamps. The navigator case scales (60, 40) by 1000 / 200 to (300, 200), which
// gives left = 200 - 300 = -100. The top of 0 is clamped to -1. At the clamped ends the one-pixel
// offsets of the expected values apply: for example, fit height stops at left -1 and right 401.
TEST(ViewGeometry, CentreOnClampsWithItsOnePixelOffsets) {
    ViewMetrics actual{{400, 400}, {1000, 800}, {1000, 800}, true, false, false};
    ViewMetrics height{{400, 400}, {1000, 400}, {2000, 800}, false, false, true};
    ViewMetrics width{{400, 400}, {400, 1000}, {800, 2000}, false, true, false};
    const struct {
        const char* what;
        ViewMetrics m;
        Edges canvas;
        QPoint point;
        int refWidth;
        Edges expected;
        Qt::Orientations follow;
    } cases[] = {
        {"actual, centre",
         actual,
         {-300, -200, 700, 600},
         {500, 400},
         1000,
         {-300, -200, 700, 600},
         {}},
        {"actual, top-left corner",
         actual,
         {-300, -200, 700, 600},
         {0, 0},
         1000,
         {-1, -1, 1000, 800},
         {}},
        {"actual, bottom-right corner",
         actual,
         {-300, -200, 700, 600},
         {1000, 800},
         1000,
         {-600, -400, 400, 400},
         {}},
        {"actual, from a navigator five times smaller",
         actual,
         {-300, -200, 700, 600},
         {60, 40},
         200,
         {-100, -1, 900, 800},
         {}},
        {"fit height, left end",
         height,
         {-300, 0, 700, 400},
         {0, 200},
         1000,
         {-1, 0, 999, 400},
         Qt::Horizontal},
        {"fit height, right end",
         height,
         {-300, 0, 700, 400},
         {1000, 200},
         1000,
         {-599, 0, 401, 400},
         Qt::Horizontal},
        {"fit height, middle",
         height,
         {-300, 0, 700, 400},
         {600, 200},
         1000,
         {-400, 0, 600, 400},
         Qt::Horizontal},
        {"fit width, top end",
         width,
         {0, -300, 400, 700},
         {200, 0},
         400,
         {0, -1, 400, 999},
         Qt::Vertical},
        {"fit width, bottom end",
         width,
         {0, -300, 400, 700},
         {200, 1000},
         400,
         {0, -599, 400, 400},
         Qt::Vertical},
        {"a picture that fits does not move",
         ViewMetrics{{400, 400}, {400, 200}, {100, 50}},
         {0, 100, 400, 300},
         {0, 0},
         400,
         {0, 100, 400, 300},
         {}},
    };
    for (const auto& c : cases) {
        // The follow out-parameter is checked too. It is empty for the actual-size and fitting
        // cases, and names the scrolled axis for fit height and fit width.
        Qt::Orientations follow;
        EXPECT_EQ(CentreCanvas(c.m, c.canvas, c.point, c.refWidth, &follow), c.expected) << c.what;
        EXPECT_EQ(follow, c.follow) << c.what;
    }
}

// PanCanvas adds the delta only on axes longer than the view, then clamps with the same one-pixel
// ends as CentreCanvas. For example, {-300, -200} plus (50, -30) gives {-250, -230}. With a
// picture only 300 high, actualWide drops the vertical 80 and reports Horizontal alone.
TEST(ViewGeometry, PanningStopsAtThePictureEdges) {
    ViewMetrics actual{{400, 400}, {1000, 800}, {1000, 800}, true, false, false};
    ViewMetrics actualWide{{400, 400}, {1000, 300}, {1000, 300}, true, false, false};
    ViewMetrics height{{400, 400}, {1000, 400}, {2000, 800}, false, false, true};
    ViewMetrics width{{400, 400}, {400, 1000}, {800, 2000}, false, true, false};
    ViewMetrics fits{{400, 400}, {400, 200}, {100, 50}, false, false, false};
    const struct {
        const char* what;
        ViewMetrics m;
        Edges canvas;
        QPoint delta;
        Edges expected;
        Qt::Orientations follow;
    } cases[] = {
        {"both axes, inside",
         actual,
         {-300, -200, 700, 600},
         {50, -30},
         {-250, -230, 750, 570},
         Qt::Horizontal | Qt::Vertical},
        {"both axes, past the top-left",
         actual,
         {-300, -200, 700, 600},
         {400, 400},
         {-1, -1, 1000, 800},
         Qt::Horizontal | Qt::Vertical},
        {"both axes, past the bottom-right",
         actual,
         {-300, -200, 700, 600},
         {-400, -400},
         {-600, -400, 400, 400},
         Qt::Horizontal | Qt::Vertical},
        {"actual, across only, vertical movement ignored",
         actualWide,
         {-300, 50, 700, 350},
         {-50, 80},
         {-350, 50, 650, 350},
         Qt::Horizontal},
        {"actual, across, past the right end",
         actualWide,
         {-300, 50, 700, 350},
         {-400, 0},
         {-600, 50, 400, 350},
         Qt::Horizontal},
        {"fit height, past the left end",
         height,
         {-300, 0, 700, 400},
         {400, 0},
         {-1, 0, 999, 400},
         Qt::Horizontal},
        {"fit height, past the right end",
         height,
         {-300, 0, 700, 400},
         {-400, 0},
         {-599, 0, 401, 400},
         Qt::Horizontal},
        {"fit width, past the top",
         width,
         {0, -300, 400, 700},
         {0, 400},
         {0, -1, 400, 999},
         Qt::Vertical},
        {"fit width, past the bottom",
         width,
         {0, -300, 400, 700},
         {0, -400},
         {0, -600, 400, 400},
         Qt::Vertical},
        {"a picture that fits never pans",
         fits,
         {0, 100, 400, 300},
         {50, 50},
         {0, 100, 400, 300},
         {}},
    };
    for (const auto& c : cases) {
        Qt::Orientations follow;
        EXPECT_EQ(PanCanvas(c.m, c.canvas, c.delta, &follow), c.expected) << c.what;
        EXPECT_EQ(follow, c.follow) << c.what;
    }
}

// The first position is the view's right and bottom edges minus fixed amounts, 900 - 138 and 650 -
// 161. The alternative position is near the top-right corner.
TEST(NavigatorGeometry, PositionsAtTheViewsCorners) {
    const QRect view(100, 50, 800, 600);
    EXPECT_EQ(NavigatorFirstPosition(view, {126, 147}), QPoint(900 - 138, 650 - 161));
    EXPECT_EQ(NavigatorAlternativePosition(view, {126, 147}), QPoint(900 - 151, 50 + 36));
}

// NavigatorCanvas fits the picture into the client area below a strip. For example, 1000x400 in
// 126x147 gives a 116x46 canvas at left 5, top 55. The animated case of the same picture is placed
// higher and is shorter, at 53 to 93. An empty picture gives an empty Edges.
TEST(NavigatorGeometry, CanvasBelowTheDragStrip) {
    const struct {
        QSize image, client;
        bool animated;
        Edges canvas;
    } cases[] = {
        {{1000, 400}, {126, 147}, false, {5, 55, 121, 101}},
        {{400, 1000}, {126, 147}, false, {38, 15, 88, 142}},
        {{100, 100}, {210, 100}, false, {65, 15, 145, 95}},
        {{1000, 400}, {126, 147}, true, {5, 53, 121, 93}},
        {{0, 0}, {126, 147}, false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NavigatorCanvas(c.image, c.client, c.animated), c.canvas)
            << Describe(c.image, c.client) << (c.animated ? " animated" : "");
}

// NavigatorView lists the picture's drawn width and height, the scroll offsets and the view size;
// the mark is the shown part scaled to the navigator canvas. In "both axes" the scale is 100 /
// 1000, so 500 and 400 become 50 and 40, and the 400x400 view becomes 40x40. Negative offsets
// start the mark at 0. A picture narrower than the view is marked whole, one pixel short of the
// canvas.
TEST(NavigatorGeometry, RedRectangleOverTheShownPart) {
    const struct {
        const char* what;
        QSize item;
        NavigatorView v;
        QRect mark;
    } cases[] = {
        // 1000 x 400 drawn in a 400 x 400 view scrolled to left = -300, in a 200 x 80 canvas:
        // the height 80 would reach past the canvas and loses a pixel.
        {"fit height", {200, 80}, {1000, 400, 300, 0, 400, 400}, QRect(60, 0, 80, 79)},
        {"both axes", {100, 80}, {1000, 800, 500, 400, 400, 400}, QRect(50, 40, 40, 40)},
        {"canvas past the view's leading edge",
         {100, 80},
         {1000, 800, -1, -1, 400, 400},
         QRect(0, 0, 40, 40)},
        {"picture narrower than the view",
         {100, 50},
         {400, 200, 0, 0, 800, 800},
         QRect(0, 0, 99, 49)},
        {"nothing to navigate", {100, 80}, {0, 800, 5, 5, 400, 400}, QRect()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NavigatorMark(c.item, c.v), c.mark) << c.what;
}
