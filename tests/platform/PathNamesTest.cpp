#include "platform/PathNames.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(PathNames, CutAndJoin) {
    EXPECT_EQ(FolderPart("/home/u/a.jpg"), "/home/u");
    EXPECT_EQ(EntryName("/home/u/a.jpg"), "a.jpg");
    EXPECT_EQ(FolderPart("/a.jpg"), "/");
    EXPECT_EQ(EntryName("/a.jpg"), "a.jpg");
    EXPECT_EQ(FolderPart("a.jpg"), "a.jpg");
    EXPECT_EQ(JoinPath("/", "a.jpg"), "/a.jpg");
    EXPECT_EQ(JoinPath("/home/u", "a.jpg"), "/home/u/a.jpg");
}
