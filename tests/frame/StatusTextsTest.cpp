#include "frame/StatusTexts.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(StatusTexts, Formats) {
    EXPECT_EQ(ImageSizeText({640, 480}, 24, false, false),
              QString::fromUtf8("이미지 크기:640x480"));
    EXPECT_EQ(ImageSizeText({640, 480}, 24, false, true), QString());
    EXPECT_EQ(ImageSizeText({32, 16}, 8, true, false), QString::fromUtf8("이미지 크기:32x16x8"));
    // A picture of several pages shows its first.
    EXPECT_EQ(ImageSizeText({40, 30}, 24, false, false, 3),
              QString::fromUtf8("이미지 크기:40x30 1/3"));
    EXPECT_EQ(ImageSizeText({40, 30}, 24, false, false, 3, 2),
              QString::fromUtf8("이미지 크기:40x30 2/3"));
    EXPECT_EQ(ImageSizeText({40, 30}, 24, false, false, 1), QString::fromUtf8("이미지 크기:40x30"));
    EXPECT_EQ(ImageSizeText({40, 30}, 24, false, true, 3), QString());
    EXPECT_EQ(SelectionText(3, 3 * 1048576LL), QString::fromUtf8("선택된 개체:3 (3.00 MB)"));
    EXPECT_EQ(SelectionText(0, 0), QString::fromUtf8("선택된 개체:0 (0.00 MB)"));
    // Sums past 2 GiB stay right.
    EXPECT_EQ(SelectionText(2, 5LL << 30), QString::fromUtf8("선택된 개체:2 (5120.00 MB)"));
    EXPECT_EQ(TotalText(13, true), QString::fromUtf8("총 12 개체"));
    // The file system's root, mount roots and the desktop list no parent entry.
    EXPECT_EQ(TotalText(13, false), QString::fromUtf8("총 13 개체"));
    EXPECT_EQ(TotalText(0, false), QString::fromUtf8("총 0 개체"));
    EXPECT_EQ(PositionText(3, 12), QString::fromUtf8("3/12"));
}
