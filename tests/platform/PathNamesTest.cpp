/*
 * Checks the helpers that cut a path into its folder part and entry name, join the two back, and
 * test whether one path lies within a folder, both for QString paths and for raw byte paths whose
 * names need not be UTF-8.
 */
#include "platform/PathNames.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(PathNames, CutAndJoin) {
    EXPECT_EQ(FolderPart("/home/u/a.jpg"), "/home/u");
    EXPECT_EQ(EntryName("/home/u/a.jpg"), "a.jpg");
    EXPECT_EQ(FolderPart("/a.jpg"), "/");
    EXPECT_EQ(EntryName("/a.jpg"), "a.jpg");
    // A path with no slash has no folder to cut off, and FolderPart returns the whole path rather
    // than an empty string.
    EXPECT_EQ(FolderPart("a.jpg"), "a.jpg");
    EXPECT_EQ(JoinPath("/", "a.jpg"), "/a.jpg");
    EXPECT_EQ(JoinPath("/home/u", "a.jpg"), "/home/u/a.jpg");
}

TEST(PathNames, NativePathsCutJoinAndContain) {
    const QByteArray latin1Name("\xff\xfe.jpg"); // not UTF-8: must come back byte for byte
    EXPECT_EQ(NativeFolderPart("/home/u/" + latin1Name), "/home/u");
    EXPECT_EQ(NativeEntryName("/home/u/" + latin1Name), latin1Name);
    EXPECT_EQ(NativeFolderPart("/a.jpg"), "/");
    EXPECT_EQ(JoinNativePath("/", "a.jpg"), "/a.jpg");
    EXPECT_EQ(JoinNativePath("/home/u", latin1Name), "/home/u/" + latin1Name);

    struct Case {
        const char* path;
        const char* folder;
        bool within;
    } cases[] = {
        {"/a/b", "/a", true},  {"/a", "/a", true},  {"/ab", "/a", false},
        {"/a", "/a/b", false}, {"/x/y", "/", true}, {"/", "/", true},
    };
    // Containment goes by whole components: "/ab" is not within "/a", a folder counts as within
    // itself, and every absolute path is within "/".
    for (const Case& c : cases)
        EXPECT_EQ(NativePathIsWithin(c.path, c.folder), c.within) << c.path << " in " << c.folder;
}
