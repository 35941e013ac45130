#include "platform/NoReplaceRename.h"
#include "platform/FileErrorReason.h"

#include "platform/FileTreeHelpers.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace fixture;

namespace {

using RenameFunction = int (*)(const QByteArray&, const QByteArray&);

// Both ways of renaming must refuse the same targets and leave both entries as they were.
void ExpectRenamesNeverReplace(RenameFunction rename) {
    Scratch tmp;
    const QString t = tmp.path();
    ASSERT_TRUE(WriteFile(t + "/a.jpg", "a"));
    ASSERT_TRUE(WriteFile(t + "/b.jpg", "b"));
    ASSERT_TRUE(MakeDir(t + "/album"));
    ASSERT_TRUE(MakeDir(t + "/empty"));
    ASSERT_TRUE(MakeLink("a.jpg", t + "/link.jpg"));
    ASSERT_EQ(link(Native(t + "/a.jpg"), Native(t + "/same.jpg")), 0); // a second hard link

    struct Case {
        const char* from;
        const char* to;
        int expected;
    } refused[] = {
        {"/a.jpg", "/b.jpg", EEXIST},     // a file onto a file
        {"/a.jpg", "/album", EEXIST},     // a file onto a folder
        {"/album", "/empty", EEXIST},     // rename() would replace an empty folder
        {"/album", "/b.jpg", EEXIST},     // a folder onto a file
        {"/a.jpg", "/same.jpg", EEXIST},  // rename() would do nothing and report success
        {"/link.jpg", "/b.jpg", EEXIST},  // a link onto a file
        {"/missing", "/new", ENOENT},     // nothing to rename
        {"/a.jpg", "/no/such/x", ENOENT}, // no such folder
    };
    for (const Case& c : refused)
        EXPECT_EQ(rename(Native(t + c.from), Native(t + c.to)), c.expected) << c.from << c.to;
    EXPECT_EQ(ReadFile(t + "/a.jpg"), "a");
    EXPECT_EQ(ReadFile(t + "/b.jpg"), "b");
    EXPECT_EQ(ReadFile(t + "/same.jpg"), "a");
    EXPECT_TRUE(S_ISDIR(Lstat(t + "/empty").st_mode));

    // Free names: files, links (as links) and folders with their contents move.
    const ino_t inode = Lstat(t + "/b.jpg").st_ino;
    EXPECT_EQ(rename(Native(t + "/b.jpg"), Native(t + "/사진.jpg")), 0);
    EXPECT_FALSE(Exists(t + "/b.jpg"));
    EXPECT_EQ(Lstat(t + "/사진.jpg").st_ino, inode);
    EXPECT_EQ(Lstat(t + "/사진.jpg").st_nlink, 1u);
    EXPECT_EQ(rename(Native(t + "/link.jpg"), Native(t + "/link2.jpg")), 0);
    EXPECT_EQ(LinkText(t + "/link2.jpg"), "a.jpg");
    EXPECT_EQ(ReadFile(t + "/a.jpg"), "a");
    ASSERT_TRUE(WriteFile(t + "/album/in.txt", "in"));
    EXPECT_EQ(rename(Native(t + "/album"), Native(t + "/renamed")), 0);
    EXPECT_EQ(ReadFile(t + "/renamed/in.txt"), "in");
}

} // namespace

TEST(NoReplaceRename, NeverReplacesAnExistingEntry) {
    ExpectRenamesNeverReplace(RenameNoReplace);
}

TEST(NoReplaceRename, WithoutTheKernelFlagFilesMoveByLinkAndFoldersByCheckedRename) {
    ExpectRenamesNeverReplace(RenameNoReplaceWithoutFlag);
}

TEST(FileErrorReason, EveryErrorHasItsPhrase) {
    struct Case {
        int error;
        FileErrorReason reason;
        const char* text;
    } cases[] = {
        {EEXIST, FileErrorReason::NameExists, "이미 있는 이름입니다"},
        {ENOTEMPTY, FileErrorReason::NameExists, "이미 있는 이름입니다"},
        {EACCES, FileErrorReason::PermissionDenied, "권한이 없습니다"},
        {EPERM, FileErrorReason::PermissionDenied, "권한이 없습니다"},
        {EROFS, FileErrorReason::PermissionDenied, "권한이 없습니다"},
        {ENOSPC, FileErrorReason::DiskFull, "디스크 공간이 부족합니다"},
        {EDQUOT, FileErrorReason::DiskFull, "디스크 공간이 부족합니다"},
        {ENOENT, FileErrorReason::NotFound, "파일을 찾을 수 없습니다"},
        {ENOTDIR, FileErrorReason::NotFound, "파일을 찾을 수 없습니다"},
        {EIO, FileErrorReason::Unknown, "알 수 없는 오류"},
        {EXDEV, FileErrorReason::Unknown, "알 수 없는 오류"},
        {0, FileErrorReason::Unknown, "알 수 없는 오류"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileErrorReasonOf(c.error), c.reason) << c.error;
        EXPECT_EQ(FileErrorReasonText(c.reason), QString::fromUtf8(c.text)) << c.error;
    }
    struct ResultCase {
        ShellFileOps::Result result;
        FileErrorReason reason;
    } results[] = {
        {ShellFileOps::TargetExists, FileErrorReason::NameExists},
        {ShellFileOps::PermissionDenied, FileErrorReason::PermissionDenied},
        {ShellFileOps::NoSpace, FileErrorReason::DiskFull},
        {ShellFileOps::SourceMissing, FileErrorReason::NotFound},
        {ShellFileOps::CopyFailed, FileErrorReason::Unknown},
    };
    for (const ResultCase& c : results)
        EXPECT_EQ(FileErrorReasonOfResult(c.result), c.reason) << c.result;

    // The name is taken literally, even when it looks like a placeholder.
    EXPECT_EQ(FileErrorMessage("%2 b.jpg", FileErrorReason::NameExists),
              QString::fromUtf8("'%2 b.jpg' 파일을 처리하지 못했습니다.\n이미 있는 이름입니다"));
}
