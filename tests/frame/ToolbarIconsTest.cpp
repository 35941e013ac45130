#include "frame/ToolbarIcons.h"
#include "resources/CommandIds.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// Where the arrow's head lies: the mean x of the ink above the circle (centre x = 16).
double HeadCentreX(int id) {
    const QImage image = ToolbarIcon(id).pixmap(32, 32).toImage();
    double sum = 0, weight = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            sum += x * alpha;
            weight += alpha;
        }
    return weight > 0 ? sum / weight : -1;
}

} // namespace

// "+90" turns clockwise: the head at the top of the circle points right; "-90" the other way.
// The view tool bar's buttons carry the same pictures as the list tool bar's of the same names.
TEST(ToolbarIcons, RotationArrowsTurnTheWayTheirLabelsSay) {
    for (int id : {ids::ListRotatePlus90, ids::ViewRotatePlus90})
        EXPECT_GT(HeadCentreX(id), 17.0) << id;
    for (int id : {ids::ListRotateMinus90, ids::ViewRotateMinus90}) {
        EXPECT_GE(HeadCentreX(id), 0.0) << id;
        EXPECT_LT(HeadCentreX(id), 15.0) << id;
    }
}
