/*
 * Checks FileAttributes::Read against real files made in a Scratch folder, and checks the helpers
 * that change attributes. The hidden flag comes from the last name in the path. Read-only comes
 * from the owner's write bit alone. The tests also cover sizes past 32 bits, access and
 * modification times, an optional birth time, folders, symbolic links and missing paths.
 */
#include "platform/FileAttributes.h"

#include "platform/FileTreeHelpers.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace fixture;

TEST(FileAttributes, HiddenMeansANameStartingWithADot) {
    struct Case {
        const char* name;
        bool hidden;
    } cases[] = {
        {".hidden", true}, {"...", true}, {".a.jpg", true}, {"visible", false}, {"a.jpg", false},
        {"a.", false},     {".", false},  {"..", false},    {"", false},        {" .x", false},
    };
    // A name is hidden when it starts with a dot, except "." and "..". A leading space, or a dot
    // only at the end, does not count.
    for (const Case& c : cases)
        EXPECT_EQ(FileAttributes::IsHiddenName(QString::fromUtf8(c.name)), c.hidden) << '"' << c.name << '"';

    Scratch tmp;
    ASSERT_TRUE(MakeDir(tmp.path() + "/.config"));
    ASSERT_TRUE(WriteFile(tmp.path() + "/.config/a.jpg", "x"));
    // A trailing slash still yields ".config" as the name. A path ending in ".." is judged by that
    // "..", so it is not hidden even though its parent's name is.
    EXPECT_TRUE(FileAttributes::Read(tmp.path() + "/.config").hidden);
    EXPECT_TRUE(FileAttributes::Read(tmp.path() + "/.config/").hidden);
    EXPECT_FALSE(FileAttributes::Read(tmp.path() + "/.config/a.jpg").hidden);
    EXPECT_FALSE(FileAttributes::Read(tmp.path() + "/.config/..").hidden);
}

TEST(FileAttributes, ReadOnlyFollowsTheOwnersWritePermission) {
    Scratch tmp;
    const QString file = tmp.path() + "/f.jpg";
    ASSERT_TRUE(WriteFile(file, "x"));
    struct Case {
        mode_t mode;
        bool readOnly;
    } cases[] = {
        {0644, false}, {0200, false}, {0444, true}, {0400, true}, {0466, true}, {0000, true},
    };
    // Only bit 0200 matters: 0200 is writable although unreadable, and 0466 is read-only although
    // the group and others may write.
    for (const Case& c : cases) {
        ASSERT_EQ(chmod(Native(file).constData(), c.mode), 0);
        EXPECT_EQ(FileAttributes::Read(file).readOnly, c.readOnly) << std::oct << c.mode;
    }

    // Clearing and setting read-only touch the owner's write bit only.
    ASSERT_EQ(chmod(Native(file).constData(), 0454), 0);
    // Starting from 0454, clearing read-only adds only 0200, giving 0654. Setting it again removes
    // only that bit, and the group and other bits never move. A missing file makes the call fail.
    ASSERT_TRUE(FileAttributes::SetArchiveOnly(file));
    EXPECT_EQ(Lstat(file).st_mode & 07777, 0654u);
    EXPECT_FALSE(FileAttributes::Read(file).readOnly);
    ASSERT_TRUE(FileAttributes::SetReadOnly(file, true));
    EXPECT_EQ(Lstat(file).st_mode & 07777, 0454u);
    EXPECT_TRUE(FileAttributes::Read(file).readOnly);
    ASSERT_TRUE(FileAttributes::SetReadOnly(file, false));
    EXPECT_EQ(Lstat(file).st_mode & 07777, 0654u);
    EXPECT_FALSE(FileAttributes::SetArchiveOnly(tmp.path() + "/missing"));
}

TEST(FileAttributes, SizesAndTimes) {
    Scratch tmp;
    const QString big = tmp.path() + "/big.raw";
    // 5 GiB plus 123 bytes needs more than 32 bits, so the size must be carried in 64 bits.
    // Extending the file with truncate makes it sparse, so the disk does not have to hold it.
    const quint64 bigSize = (quint64(5) << 30) + 123; // sparse: takes no space
    ASSERT_TRUE(WriteFile(big, ""));
    ASSERT_EQ(truncate(Native(big).constData(), off_t(bigSize)), 0);
    const QString small = tmp.path() + "/small.jpg";
    const qint64 before = QDateTime::currentSecsSinceEpoch() - 1;
    ASSERT_TRUE(WriteFile(small, "12345"));
    const qint64 after = QDateTime::currentSecsSinceEpoch() + 1;
    ASSERT_TRUE(SetTimes(small, 1234567890, 1300000000));
    ASSERT_TRUE(MakeDir(tmp.path() + "/dir"));
    ASSERT_TRUE(WriteFile(tmp.path() + "/dir/inside", QByteArray(10000, 'x')));

    const FileAttributes b = FileAttributes::Read(big);
    EXPECT_TRUE(b.exists);
    EXPECT_EQ(b.size, bigSize);
    EXPECT_FALSE(b.archive);
    EXPECT_FALSE(b.system);

    // SetTimes set the access time to 1234567890 and the modification time to 1300000000 seconds.
    // Read must return them unchanged.
    const FileAttributes s = FileAttributes::Read(small);
    EXPECT_EQ(s.size, 5u);
    EXPECT_EQ(s.accessed, 1234567890);
    EXPECT_EQ(s.modified, 1300000000);
    // Birth time where the file system keeps one, else 0; never the modification time set above.
    EXPECT_TRUE(s.created == 0 || (s.created >= before && s.created <= after)) << s.created;

    const FileAttributes d = FileAttributes::Read(tmp.path() + "/dir");
    EXPECT_TRUE(d.exists);
    EXPECT_TRUE(d.isFolder);
    // A folder reports size 0 even when a 10000-byte file is inside it.
    EXPECT_EQ(d.size, 0u);

    // A link reports what it points to; a dangling one reports itself; nothing reports nothing.
    ASSERT_TRUE(MakeLink(big, tmp.path() + "/to-big"));
    // The link's size equals the target's, so Read follows links. A dangling link still exists
    // because the link itself is there. A missing path or an empty one does not exist.
    EXPECT_EQ(FileAttributes::Read(tmp.path() + "/to-big").size, bigSize);
    ASSERT_TRUE(MakeLink(tmp.path() + "/gone", tmp.path() + "/dangling"));
    EXPECT_TRUE(FileAttributes::Read(tmp.path() + "/dangling").exists);
    EXPECT_FALSE(FileAttributes::Read(tmp.path() + "/missing").exists);
    EXPECT_FALSE(FileAttributes::Read(QString()).exists);
}
