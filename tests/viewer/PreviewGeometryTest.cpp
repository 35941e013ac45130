/*
 * Checks PreviewCanvasRect, which scales a picture into a pane keeping its proportions, enlarging
 * small ones, and centres it. For a GIF the rectangle is inset five pixels on each side, and an
 * empty picture or an empty pane gives an empty QRect.
 */
#include "viewer/PreviewGeometry.h"

#include <gtest/gtest.h>

TEST(PreviewGeometry, FitsEnlargingAndInsetsGifs) {
    struct Case {
        QSize image, pane;
        bool gif;
        QRect expected;
    } cases[] = {
        {{10, 10}, {200, 100}, false, QRect(50, 0, 100, 100)},
        {{10, 10}, {200, 100}, true, QRect(QPoint(55, 5), QPoint(144, 94))}, // (55,5)-(145,95)
        {{400, 100}, {200, 100}, false, QRect(0, 25, 200, 50)},
        {{300, 200}, {150, 150}, false, QRect(0, 25, 150, 100)},
        {{1, 3}, {100, 100}, false, QRect(33, 0, 33, 100)}, // trunc(100 / 3.0f)
        {{0, 0}, {100, 100}, false, QRect()},
        {{10, 10}, {0, 100}, false, QRect()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewCanvasRect(c.image, c.pane, c.gif), c.expected)
            << c.image.width() << "x" << c.image.height() << " in " << c.pane.width() << "x"
            << c.pane.height();
}
