#include "viewer/WithoutEnlarging.h"
#include "viewer/FullViewBackground.h"
#include "viewer/ViewGeometry.h"

#include <gtest/gtest.h>

// A fit mode that would blow a small picture up shows it at its own size; one that shrinks the
// picture, or only fits the side that is too long, keeps its mode.
TEST(WithoutEnlarging, SmallPicturesKeepTheirSize) {
    const QSize view(800, 600);
    struct Case {
        int mode;
        QSize image;
        int laidOut;
    } cases[] = {
        {FitWindow, {320, 200}, FitActualSize},
        {FitWindow, {800, 600}, FitActualSize},
        {FitWindow, {1600, 200}, FitWindow},
        {FitWindow, {320, 1200}, FitWindow},
        {FitHeight, {1600, 200}, FitActualSize},
        {FitHeight, {320, 1200}, FitHeight},
        {FitWidth, {320, 1200}, FitActualSize},
        {FitWidth, {1600, 200}, FitWidth},
        {FitActualSize, {320, 200}, FitActualSize},
        {FitActualSize, {1600, 1200}, FitActualSize},
        {FitWindow, {0, 0}, FitWindow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + ": " + std::to_string(c.image.width()) + "x" +
                     std::to_string(c.image.height()));
        EXPECT_EQ(WithoutEnlarging(c.mode, c.image, view), c.laidOut);
    }
}

TEST(FullViewBackground, StoredNumbersAsColours) {
    EXPECT_EQ(FullViewBackground(0), QColor(Qt::white));
    EXPECT_EQ(FullViewBackground(1), QColor(128, 128, 128));
    EXPECT_EQ(FullViewBackground(2), QColor(Qt::black));
    for (int other : {-1, 3, 99})
        EXPECT_EQ(FullViewBackground(other), QColor(Qt::white)) << other;
}
