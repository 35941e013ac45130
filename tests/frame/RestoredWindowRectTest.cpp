/*
 * Checks RestoredWindowRect against a table of saved rectangles, screen lists and expected
 * placements with an 820x525 minimum size. A null QRect is expected when nothing usable was saved
 * or there is no screen.
 */
#include "frame/RestoredWindowRect.h"

#include <gtest/gtest.h>
#include <ostream>

// gtest calls this PrintTo to show a QRect in failure messages as "x,y wxh".
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

// A window comes back where it was while that place is still on a screen, and wholly on a
// screen when the screens changed since.
TEST(RestoredWindowRect, StaysWhereItWasOrComesBackOnAScreen) {
    const QRect wide(0, 0, 1920, 1080);
    const QRect laptop(0, 0, 1280, 800);
    const QRect right(1920, 0, 1280, 1024); // a second screen right of the wide one
    const QSize minimum(820, 525);
    struct Case {
        const char* name;
        QRect saved;
        QList<QRect> screens;
        // For example, with only the 1920-wide screen left, a 900-wide window saved at x=2000
        // moves to 1920-900=1020. A 1900x1000 window is cut down to the 1280x800 screen.
        QRect placed;
    } cases[] = {
        {"as it was", {100, 80, 1000, 700}, {wide}, {100, 80, 1000, 700}},
        {"on the second screen", {2000, 50, 900, 600}, {wide, right}, {2000, 50, 900, 600}},
        {"second screen gone", {2000, 50, 900, 600}, {wide}, {1020, 50, 900, 600}},
        {"half off the right edge", {1500, 100, 1000, 700}, {wide}, {920, 100, 1000, 700}},
        {"above and left of the screen", {-300, -200, 1000, 700}, {wide}, {0, 0, 1000, 700}},
        {"mostly on the second screen",
         {1800, 100, 1000, 700},
         {wide, right},
         {1920, 100, 1000, 700}},
        {"larger than the smaller screen", {0, 0, 1900, 1000}, {laptop}, {0, 0, 1280, 800}},
        {"under the minimum size", {10, 10, 300, 200}, {wide}, {10, 10, 820, 525}},
        {"screen below a panel", {0, 0, 1000, 700}, {QRect(0, 32, 1920, 1048)}, {0, 32, 1000, 700}},
        {"nothing stored", {0, 0, 0, 0}, {wide}, {}},
        {"a negative size", {10, 10, -5, 700}, {wide}, {}},
        {"no screen", {100, 80, 1000, 700}, {}, {}},
    };
    for (const Case& c : cases) {
        // Names the failing case in the failure message.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RestoredWindowRect(c.saved, c.screens, minimum), c.placed);
    }
}
