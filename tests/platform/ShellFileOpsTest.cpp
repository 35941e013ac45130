/*
 * Tests copy, move, transfer and delete on real temporary trees. The copy must keep contents,
 * times, rights, links as links, names that are not UTF-8 and the holes of sparse files. Copies
 * that would loop, replace a folder or hit the same file are refused, and failure, cancellation or
 * a full disk must leave both source and target in a known state. A process-wide fault hook, set
 * and cleared through HookGuard, makes chosen steps fail with an errno. This produces cross-device
 * moves and copy errors on a single file system, while RecordingProgress counts finished items and
 * asks for cancellation at a chosen point.
 */
#include "platform/ShellFileOps.h"

#include "platform/FileProgress.h"

#include "platform/FileTreeHelpers.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

#include <cerrno>

using namespace fixture;
using Step = ShellFileOps::Step;

namespace {

// Removes the fault hook whatever the test's outcome.
struct HookGuard {
    // The hook is process-wide, and the destructor clears whatever hook is set at the time, so
    // guards must not overlap.
    explicit HookGuard(ShellFileOps::FaultHook hook) {
        ShellFileOps::SetFaultHook(std::move(hook));
    }
    ~HookGuard() { ShellFileOps::SetFaultHook({}); }
};

// Renames report "another file system", so moves take the copy path on one file system.
ShellFileOps::FaultHook CrossDevice(QString failCopyOf = {}) {
    // failCopyOf is captured by value, so the hook keeps it after this function returns. Every
    // Rename fails with EXDEV, a data copy of a path ending in failCopyOf fails with EIO, and
    // every other step goes ahead with 0.
    return [failCopyOf](Step step, const QString& path) {
        if (step == Step::Rename)
            return EXDEV;
        if (step == Step::CopyData && !failCopyOf.isEmpty() && path.endsWith(failCopyOf))
            return EIO;
        return 0;
    };
}

// album/ with a file, nested folders, a relative link, a link looping to its own folder, an
// empty folder and, when `locked`, a read-only folder; known times everywhere.
void MakeAlbum(const QString& root, bool locked = false) {
    ASSERT_TRUE(MakeDir(root));
    ASSERT_TRUE(WriteFile(root + "/photo.jpg", "jpeg bytes"));
    ASSERT_TRUE(MakeDir(root + "/sub"));
    ASSERT_TRUE(MakeDir(root + "/sub/deep"));
    // Hangul and a space in the name check that names pass through the copy intact.
    ASSERT_TRUE(WriteFile(root + "/sub/deep/사진 1.png", QByteArray(300000, 'x')));
    ASSERT_TRUE(MakeLink("../photo.jpg", root + "/sub/link.jpg"));
    // A link to its own folder: a copy or count that followed links would descend into it without
    // end.
    ASSERT_TRUE(MakeLink(".", root + "/sub/loop"));
    ASSERT_TRUE(MakeDir(root + "/empty"));
    if (locked) {
        ASSERT_TRUE(MakeDir(root + "/locked"));
        ASSERT_TRUE(WriteFile(root + "/locked/inside.txt", "in a read-only folder"));
        // 0555 means nothing inside can be removed, so for a non-root user this source cannot be
        // deleted after a move.
        chmod(Native(root + "/locked").constData(), 0555);
    }
    chmod(Native(root + "/photo.jpg").constData(), 0640);
    // The second number becomes the seconds of st_mtim and the third its nanoseconds, as
    // ExpectAlbum checks.
    ASSERT_TRUE(SetTimes(root + "/photo.jpg", 1000000000, 1100000000, 123456789));
    ASSERT_TRUE(SetTimes(root + "/sub/deep/사진 1.png", 1000000000, 1200000000));
    // Folder times are set deepest first and after their contents, because adding an entry to a
    // folder changes that folder's modification time.
    ASSERT_TRUE(SetTimes(root + "/sub/deep", 1000000000, 1300000000));
    ASSERT_TRUE(SetTimes(root + "/sub", 1000000000, 1400000000));
    ASSERT_TRUE(SetTimes(root, 1000000000, 1500000000));
}

// The copy at `copy` is the album made by MakeAlbum, with its times and rights.
void ExpectAlbum(const QString& copy, bool locked = false) {
    EXPECT_EQ(ReadFile(copy + "/photo.jpg"), "jpeg bytes");
    EXPECT_EQ(ReadFile(copy + "/sub/deep/사진 1.png"), QByteArray(300000, 'x'));
    const struct stat photo = Lstat(copy + "/photo.jpg");
    EXPECT_EQ(photo.st_mtim.tv_sec, 1100000000);
    EXPECT_EQ(photo.st_mtim.tv_nsec, 123456789);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits.
    EXPECT_EQ(photo.st_mode & 07777, 0640u);
    EXPECT_EQ(Lstat(copy + "/sub/deep/사진 1.png").st_mtim.tv_sec, 1200000000);
    // Folder times must match too, so a copy has to set each folder's time after filling it.
    EXPECT_EQ(Lstat(copy + "/sub/deep").st_mtim.tv_sec, 1300000000);
    EXPECT_EQ(Lstat(copy + "/sub").st_mtim.tv_sec, 1400000000);
    EXPECT_EQ(Lstat(copy).st_mtim.tv_sec, 1500000000);
    if (locked) {
        EXPECT_EQ(ReadFile(copy + "/locked/inside.txt"), "in a read-only folder");
        EXPECT_EQ(Lstat(copy + "/locked").st_mode & 07777, 0555u);
    }
    EXPECT_TRUE(S_ISDIR(Lstat(copy + "/empty").st_mode));
    // lstat and the link text show the links were copied as links, not followed to their targets.
    EXPECT_TRUE(S_ISLNK(Lstat(copy + "/sub/link.jpg").st_mode));
    EXPECT_EQ(LinkText(copy + "/sub/link.jpg"), "../photo.jpg");
    EXPECT_TRUE(S_ISLNK(Lstat(copy + "/sub/loop").st_mode));
    EXPECT_EQ(LinkText(copy + "/sub/loop"), ".");
}

QStringList LeftoverTemporaries(const QString& dir) {
    // Only the top level of dir is searched; Hidden is needed because the pattern starts with a
    // dot.
    return QDir(dir).entryList({".vimo-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

} // namespace

TEST(ShellFileOps, CopiesTreeWithContentsTimesRightsAndLinksAsLinks) {
    Scratch tmp;
    const QString src = tmp.path() + "/album";
    MakeAlbum(src, true);
    // The locked folder is 0555 in the source, so the copy must create its contents before giving
    // it those rights.
    ASSERT_EQ(ShellFileOps::Copy(src, tmp.path() + "/copy"), ShellFileOps::Ok);
    ExpectAlbum(tmp.path() + "/copy", true);
    // The source is checked too: copying must not change its times or rights.
    ExpectAlbum(src, true);
    EXPECT_TRUE(LeftoverTemporaries(tmp.path()).isEmpty());

    // A single file, and a link at the top, which stays a link.
    ASSERT_EQ(ShellFileOps::Copy(src + "/photo.jpg", tmp.path() + "/one.jpg"), ShellFileOps::Ok);
    EXPECT_EQ(ReadFile(tmp.path() + "/one.jpg"), "jpeg bytes");
    EXPECT_EQ(Lstat(tmp.path() + "/one.jpg").st_mtim.tv_sec, 1100000000);
    // A top-level link to "." is copied as a link and not as the folder it names.
    ASSERT_EQ(ShellFileOps::Copy(src + "/sub/loop", tmp.path() + "/loop"), ShellFileOps::Ok);
    EXPECT_EQ(LinkText(tmp.path() + "/loop"), ".");
}

TEST(ShellFileOps, NamesThatAreNoValidTextAreCopiedAndMovedByteForByte) {
    Scratch tmp;
    const QByteArray root = Native(tmp.path());
    // These bytes are not UTF-8, so the name reaches the copy intact only if the tree walk passes
    // names as raw bytes.
    const QByteArray odd("\xff\xfe \xc0.jpg");
    ASSERT_EQ(mkdir(root + "/album", 0755), 0);
    {
        const int fd = open(root + "/album/" + odd, O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, "odd", 3), 3);
        close(fd);
    }
    ASSERT_EQ(ShellFileOps::Copy(tmp.path() + "/album", tmp.path() + "/copy"), ShellFileOps::Ok);
    EXPECT_EQ(access(root + "/copy/" + odd, F_OK), 0);
    // Delete must reach the odd name as well, or the folder would not be empty and would remain.
    ASSERT_EQ(ShellFileOps::Delete(tmp.path() + "/copy"), ShellFileOps::Ok);
    EXPECT_NE(access(root + "/copy", F_OK), 0);
}

TEST(ShellFileOps, CopiesDataBetweenHolesAndKeepsTheHoles) {
    Scratch tmp;
    const QString src = tmp.path() + "/sparse.raw";
    // Five GiB plus 7 bytes, holding data only at the start and at 3 GiB; all the rest is holes.
    const qint64 size = (qint64(5) << 30) + 7;
    {
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.write("head") == 4 && f.seek(qint64(3) << 30) && f.write("middle") == 6);
        // resize extends the file without writing, which leaves a hole up to the end.
        ASSERT_TRUE(f.resize(size));
    }
    ASSERT_EQ(ShellFileOps::Copy(src, tmp.path() + "/copy.raw"), ShellFileOps::Ok);
    QFile copy(tmp.path() + "/copy.raw");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.size(), size);
    // The byte after "head" lies in a hole and reads as zero.
    EXPECT_EQ(copy.read(5), QByteArray("head\0", 5));
    ASSERT_TRUE(copy.seek((qint64(3) << 30) - 1));
    EXPECT_EQ(copy.read(8), QByteArray("\0middle\0", 8));
    ASSERT_TRUE(copy.seek(size - 1));
    EXPECT_EQ(copy.read(2), QByteArray(1, '\0'));
    // st_blocks counts 512-byte units, so the copy allocates under 64 MiB, where writing out the
    // zeros would take about 5 GiB.
    EXPECT_LT(Lstat(tmp.path() + "/copy.raw").st_blocks * 512, qint64(64) << 20);
}

TEST(ShellFileOps, CopyRefusesWhatWouldLoopOrReplace) {
    Scratch tmp;
    const QString t = tmp.path();
    ASSERT_TRUE(MakeDir(t + "/a"));
    ASSERT_TRUE(MakeDir(t + "/a/inner"));
    ASSERT_TRUE(MakeDir(t + "/b"));
    // into-a points into a, so a target under into-a resolves to a place inside a.
    ASSERT_TRUE(MakeLink(t + "/a/inner", t + "/into-a"));
    ASSERT_TRUE(WriteFile(t + "/a/f.txt", "source"));
    ASSERT_TRUE(WriteFile(t + "/g.txt", "existing"));

    struct Case {
        const char* source;
        const char* target;
        bool overwrite;
        ShellFileOps::Result expected;
    } cases[] = {
        {"/a", "/a/inner/copy", false, ShellFileOps::IntoItself},
        {"/a", "/a", false, ShellFileOps::IntoItself},
        {"/a", "/into-a/copy", false, ShellFileOps::IntoItself}, // inside, through a link
        {"/a/f.txt", "/g.txt", false, ShellFileOps::TargetExists},
        {"/a/f.txt", "/a/f.txt", true, ShellFileOps::SameFile},
        {"/a", "/b", true, ShellFileOps::TargetExists}, // folders are never replaced
        {"/a/f.txt", "/b", true, ShellFileOps::TargetExists},
        {"/missing", "/c", false, ShellFileOps::SourceMissing},
        {"/a/f.txt", "/no-such-folder/f.txt", false, ShellFileOps::Failed},
    };
    // Each case must fail without leaving anything behind, as the checks after the loop show.
    for (const Case& c : cases) {
        EXPECT_EQ(ShellFileOps::Copy(t + c.source, t + c.target, c.overwrite), c.expected)
            << c.source << " -> " << c.target;
    }
    EXPECT_EQ(ReadFile(t + "/g.txt"), "existing");
    EXPECT_EQ(ReadFile(t + "/a/f.txt"), "source");
    EXPECT_FALSE(Exists(t + "/a/inner/copy"));
    // b stays empty: copying a folder or a file onto an existing folder is refused, not merged.
    EXPECT_TRUE(QDir(t + "/b").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // A sibling whose name only starts with the source's name is not inside it.
    EXPECT_EQ(ShellFileOps::Copy(t + "/a", t + "/ab"), ShellFileOps::Ok);
    // Asked to, a file replaces a file.
    EXPECT_EQ(ShellFileOps::Copy(t + "/a/f.txt", t + "/g.txt", true), ShellFileOps::Ok);
    // The replacing copy carries the source's content into g.txt.
    EXPECT_EQ(ReadFile(t + "/g.txt"), "source");
}

TEST(ShellFileOps, FailedCopyRemovesItsPartialTargetAndKeepsAReplacedFile) {
    Scratch tmp;
    const QString src = tmp.path() + "/album";
    MakeAlbum(src, true);
    {
        // Every data copy of the PNG fails with EIO, so the folder copy fails after other entries
        // may already be done.
        HookGuard hook([](Step step, const QString& path) {
            return step == Step::CopyData && path.endsWith("사진 1.png") ? EIO : 0;
        });
        // The whole partial copy is removed, not only the file that failed.
        EXPECT_EQ(ShellFileOps::Copy(src, tmp.path() + "/copy"), ShellFileOps::CopyFailed);
        EXPECT_FALSE(Exists(tmp.path() + "/copy"));

        ASSERT_TRUE(WriteFile(tmp.path() + "/old.png", "old"));
        // The old content survives the failed replacement, so the old file is replaced only once
        // the new data is complete.
        EXPECT_EQ(ShellFileOps::Copy(src + "/sub/deep/사진 1.png", tmp.path() + "/old.png", true),
                  ShellFileOps::CopyFailed);
        EXPECT_EQ(ReadFile(tmp.path() + "/old.png"), "old");
    }
    // Checked after the guard is gone: neither failure left a temporary behind.
    EXPECT_TRUE(LeftoverTemporaries(tmp.path()).isEmpty());
    ExpectAlbum(src, true);
}

TEST(ShellFileOps, MoveOnOneFileSystemRenamesAndNeverReplaces) {
    Scratch tmp;
    const QString t = tmp.path();
    MakeAlbum(t + "/album");
    // The inode is unchanged afterwards, which shows the move renamed rather than copied.
    const ino_t inode = Lstat(t + "/album/photo.jpg").st_ino;
    ASSERT_EQ(ShellFileOps::Move(t + "/album", t + "/moved"), ShellFileOps::Ok);
    EXPECT_FALSE(Exists(t + "/album"));
    ExpectAlbum(t + "/moved");
    EXPECT_EQ(Lstat(t + "/moved/photo.jpg").st_ino, inode);

    // rename() alone would replace an empty folder or a file; a move must not.
    ASSERT_TRUE(MakeDir(t + "/empty-target"));
    // rename(2) on its own would succeed here and replace the empty folder.
    EXPECT_EQ(ShellFileOps::Move(t + "/moved/sub", t + "/empty-target"),
              ShellFileOps::TargetExists);
    ASSERT_TRUE(WriteFile(t + "/other.jpg", "other"));
    EXPECT_EQ(ShellFileOps::Move(t + "/moved/photo.jpg", t + "/other.jpg"),
              ShellFileOps::TargetExists);
    EXPECT_EQ(ReadFile(t + "/other.jpg"), "other");
    // The target lies inside the source.
    EXPECT_EQ(ShellFileOps::Move(t + "/moved", t + "/moved/sub/x"), ShellFileOps::IntoItself);
    ExpectAlbum(t + "/moved");
}

TEST(ShellFileOps, MoveAcrossFileSystemsCopiesThenDeletesTheSource) {
    Scratch local;
    // /dev/shm serves as a second file system where it is a separately mounted tmpfs.
    Scratch shm(QStringLiteral("/dev/shm/vimo-test-XXXXXX"));
    // The test is skipped when /dev/shm is unusable or shares a device with the scratch folder.
    if (!shm.isValid() || ShellFileOps::SameDevice(local.path(), shm.path()))
        GTEST_SKIP() << "no second file system (tmpfs /dev/shm) to move across";
    MakeAlbum(local.path() + "/album");
    ASSERT_EQ(ShellFileOps::Move(local.path() + "/album", shm.path() + "/album"), ShellFileOps::Ok);
    EXPECT_FALSE(Exists(local.path() + "/album"));
    ExpectAlbum(shm.path() + "/album");

    ASSERT_TRUE(WriteFile(shm.path() + "/one.jpg", "single"));
    ASSERT_EQ(ShellFileOps::Move(shm.path() + "/one.jpg", local.path() + "/one.jpg"),
              ShellFileOps::Ok);
    EXPECT_FALSE(Exists(shm.path() + "/one.jpg"));
    EXPECT_EQ(ReadFile(local.path() + "/one.jpg"), "single");
}

TEST(ShellFileOps, MoveByCopyKeepsTheSourceUntilTheCopyIsComplete) {
    Scratch tmp;
    const QString t = tmp.path();
    MakeAlbum(t + "/album");
    {
        // One file cannot be copied: the target goes, the source stays whole.
        HookGuard hook(CrossDevice("사진 1.png"));
        // Every rename reports EXDEV, so the move copies instead, and the copy of the PNG fails
        // with EIO.
        EXPECT_EQ(ShellFileOps::Move(t + "/album", t + "/moved"), ShellFileOps::CopyFailed);
        EXPECT_FALSE(Exists(t + "/moved"));
        ExpectAlbum(t + "/album");
        // A single file fails the same way: nothing appears at the target and the source stays.
        EXPECT_EQ(ShellFileOps::Move(t + "/album/sub/deep/사진 1.png", t + "/p.png"),
                  ShellFileOps::CopyFailed);
        EXPECT_FALSE(Exists(t + "/p.png"));
        EXPECT_TRUE(LeftoverTemporaries(t).isEmpty());
    }
    {
        // A file copied early grows before the move ends: the check finds it, nothing is lost.
        MakeAlbum(t + "/grows");
        QStringList copied;
        // Renames report EXDEV so the move copies. On the second data copy, a "+" is appended to
        // the first file copied, so that file no longer matches its copy.
        HookGuard hook([&copied](Step step, const QString& path) {
            if (step == Step::Rename)
                return EXDEV;
            if (step != Step::CopyData)
                return 0;
            copied << path;
            if (copied.size() == 2) {
                QFile grown(copied.first());
                if (grown.open(QIODevice::Append))
                    grown.write("+");
            }
            return 0;
        });
        // The move compares sources with the copy before deleting anything, finds the grown file
        // and removes the target.
        EXPECT_EQ(ShellFileOps::Move(t + "/grows", t + "/moved"), ShellFileOps::VerifyFailed);
        EXPECT_FALSE(Exists(t + "/moved"));
        // Exactly two data copies: photo.jpg and the PNG.
        ASSERT_EQ(copied.size(), 2);
        for (const QString& file : copied)
            EXPECT_EQ(ReadFile(file).endsWith("+"), file == copied.first()) << file.toStdString();
    }
    // Root can delete inside a 0555 folder anyway, so the case only holds for other users.
    if (geteuid() != 0) {
        // A source that could not be deleted afterwards is refused before anything is copied.
        MakeAlbum(t + "/locked-album", true);
        HookGuard hook(CrossDevice());
        // The entry inside the locked folder could not be removed afterwards, so the move is
        // refused as PermissionDenied before any copy.
        EXPECT_EQ(ShellFileOps::Move(t + "/locked-album", t + "/moved"),
                  ShellFileOps::PermissionDenied);
        EXPECT_FALSE(Exists(t + "/moved"));
        ExpectAlbum(t + "/locked-album", true);
    }
    {
        HookGuard hook(CrossDevice());
        // With no failing step, the cross-device path copies, checks and then deletes the source.
        ASSERT_EQ(ShellFileOps::Move(t + "/album", t + "/moved"), ShellFileOps::Ok);
        EXPECT_FALSE(Exists(t + "/album"));
        ExpectAlbum(t + "/moved");
    }
}

TEST(ShellFileOps, TransferMakesMissingFoldersAndRemovesThemAgainOnFailure) {
    Scratch tmp;
    const QString t = tmp.path();
    MakeAlbum(t + "/album");
    // With false the transfer copies, creating the missing x and y folders; with true it moves, as
    // the last case shows.
    ASSERT_EQ(ShellFileOps::Transfer(t + "/album", t + "/x/y/album", false), ShellFileOps::Ok);
    ExpectAlbum(t + "/x/y/album");
    ExpectAlbum(t + "/album");
    // The target now exists, so a second transfer is refused.
    EXPECT_EQ(ShellFileOps::Transfer(t + "/album", t + "/x/y/album", true),
              ShellFileOps::TargetExists);
    ExpectAlbum(t + "/album");

    EXPECT_EQ(ShellFileOps::Transfer(t + "/missing", t + "/n1/missing", true),
              ShellFileOps::SourceMissing);
    // No folder is left behind for a source that does not exist.
    EXPECT_FALSE(Exists(t + "/n1"));
    {
        HookGuard hook(CrossDevice("photo.jpg"));
        EXPECT_EQ(ShellFileOps::Transfer(t + "/album", t + "/n2/deeper/album", true),
                  ShellFileOps::CopyFailed);
        // n2 and n2/deeper, made for this transfer, are removed again after the copy fails.
        EXPECT_FALSE(Exists(t + "/n2"));
        ExpectAlbum(t + "/album");
    }
    ASSERT_EQ(ShellFileOps::Transfer(t + "/album", t + "/n3/album", true), ShellFileOps::Ok);
    EXPECT_FALSE(Exists(t + "/album"));
    ExpectAlbum(t + "/n3/album");
}

TEST(ShellFileOps, DeleteRemovesTheTreeButNothingALinkPointsTo) {
    Scratch tmp;
    const QString t = tmp.path();
    MakeAlbum(t + "/album");
    ASSERT_TRUE(MakeDir(t + "/outside"));
    ASSERT_TRUE(WriteFile(t + "/outside/keep.txt", "keep"));
    // A link inside the tree points outside it.
    ASSERT_TRUE(MakeLink(t + "/outside", t + "/album/sub/to-outside"));
    ASSERT_TRUE(MakeLink(t + "/outside", t + "/link-only"));

    // The link is removed, not followed, so keep.txt survives.
    EXPECT_EQ(ShellFileOps::Delete(t + "/album"), ShellFileOps::Ok);
    EXPECT_FALSE(Exists(t + "/album"));
    EXPECT_EQ(ShellFileOps::Delete(t + "/link-only"), ShellFileOps::Ok);
    EXPECT_FALSE(Exists(t + "/link-only"));
    EXPECT_EQ(ReadFile(t + "/outside/keep.txt"), "keep");
    // A second delete and an empty path both report SourceMissing.
    EXPECT_EQ(ShellFileOps::Delete(t + "/album"), ShellFileOps::SourceMissing);
    EXPECT_EQ(ShellFileOps::Delete(QString()), ShellFileOps::SourceMissing);
}

namespace {

// Counts what an operation reports and asks it to stop once `stopAfterItems` items are done,
// or on the `stopAtPoll`-th question.
struct RecordingProgress : FileProgress {
    int items = 0;
    int polls = 0;
    // -1 turns this off; otherwise CancelRequested answers true once this many ItemDone calls have
    // happened.
    int stopAfterItems = -1;
    // -1 turns this off; otherwise the poll with this number and every later one answer true.
    int stopAtPoll = -1;
    void SetItemCount(int) override {}
    void ItemDone() override { ++items; }
    // Every poll is counted, so stopAtPoll chooses how far into an operation the cancellation
    // lands.
    bool CancelRequested() override {
        ++polls;
        return (stopAfterItems >= 0 && items >= stopAfterItems) ||
               (stopAtPoll >= 0 && polls >= stopAtPoll);
    }
};

QStringList TemporariesIn(const QString& root) {
    QStringList found;
    // Unlike LeftoverTemporaries this searches every subfolder, so it also catches temporaries
    // inside a partial copy.
    QDirIterator it(root, {".vimo-*"}, QDir::AllEntries | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

} // namespace

TEST(ShellFileOps, ProgressCountsEveryItemOfCopyMoveAndDelete) {
    Scratch tmp;
    const QString t = tmp.path();
    MakeAlbum(t + "/album");
    const int items = ShellFileOps::CountItems({t + "/album"});
    EXPECT_EQ(items, 8); // the folder, 3 folders below it, 2 files, 2 links
    // A file and a top-level link count as one each, the link not followed, and the empty path
    // counts nothing.
    EXPECT_EQ(ShellFileOps::CountItems({t + "/album/photo.jpg", t + "/album/sub/loop", ""}), 2);

    RecordingProgress copy, move, crossMove, remove;
    ASSERT_EQ(ShellFileOps::Copy(t + "/album", t + "/copy", false, &copy), ShellFileOps::Ok);
    // This move on one device renames, yet it still reports every item, as the counts below
    // require.
    ASSERT_EQ(ShellFileOps::Move(t + "/copy", t + "/moved", false, &move), ShellFileOps::Ok);
    {
        HookGuard hook(CrossDevice());
        ASSERT_EQ(ShellFileOps::Move(t + "/moved", t + "/far", false, &crossMove),
                  ShellFileOps::Ok);
    }
    ExpectAlbum(t + "/far");
    ASSERT_EQ(ShellFileOps::Delete(t + "/far", &remove), ShellFileOps::Ok);
    // All four operations report the same 8 items.
    EXPECT_EQ(copy.items, items);
    EXPECT_EQ(move.items, items);
    EXPECT_EQ(crossMove.items, items);
    EXPECT_EQ(remove.items, items);
}

TEST(ShellFileOps, CancelStopsTheFileBeingCopiedAndLeavesNothingHalfWritten) {
    Scratch tmp;
    const QString t = tmp.path();
    MakeAlbum(t + "/album");
    ASSERT_TRUE(WriteFile(t + "/big.raw", QByteArray(20 << 20, 'b'))); // several blocks of data

    {
        // In the middle of a file: no target, no temporary file.
        RecordingProgress progress;
        progress.stopAtPoll = 3;
        EXPECT_EQ(ShellFileOps::Copy(t + "/big.raw", t + "/copy.raw", false, &progress),
                  ShellFileOps::Cancelled);
        // No target exists, and the check at the end of the test shows no temporary remains.
        EXPECT_FALSE(Exists(t + "/copy.raw"));
        // A replacement stopped half-way keeps the old file.
        ASSERT_TRUE(WriteFile(t + "/old.raw", "old"));
        // polls is reset so that the third poll of this copy cancels again.
        progress.polls = 0;
        EXPECT_EQ(ShellFileOps::Copy(t + "/big.raw", t + "/old.raw", true, &progress),
                  ShellFileOps::Cancelled);
        EXPECT_EQ(ReadFile(t + "/old.raw"), "old");
    }
    {
        // A folder copy keeps the entries it finished, each whole.
        RecordingProgress progress;
        // Cancellation is requested once three items are done.
        progress.stopAfterItems = 3;
        EXPECT_EQ(ShellFileOps::Copy(t + "/album", t + "/copy", false, &progress),
                  ShellFileOps::Cancelled);
        // No further item completes after the cancellation is seen.
        EXPECT_EQ(progress.items, 3);
        EXPECT_TRUE(Exists(t + "/copy"));
        // Which entries finished depends on the walk order, so only the files that exist are
        // checked, and each must be whole.
        if (Exists(t + "/copy/photo.jpg")) {
            EXPECT_EQ(ReadFile(t + "/copy/photo.jpg"), "jpeg bytes");
        }
        if (Exists(t + "/copy/sub/deep/사진 1.png")) {
            EXPECT_EQ(ReadFile(t + "/copy/sub/deep/사진 1.png"), QByteArray(300000, 'x'));
        }
    }
    {
        // A move across file systems: the source stays whole, the partial target goes.
        HookGuard hook(CrossDevice());
        // Cancels after the first, a middle and the next-to-last of the 8 items.
        for (const int stop : {1, 4, 7}) {
            RecordingProgress progress;
            progress.stopAfterItems = stop;
            EXPECT_EQ(ShellFileOps::Move(t + "/album", t + "/moved", false, &progress),
                      ShellFileOps::Cancelled);
            EXPECT_FALSE(Exists(t + "/moved")) << stop;
            ExpectAlbum(t + "/album");
        }
        RecordingProgress progress;
        progress.stopAtPoll = 3;
        // A single large file cancelled partway through a forced cross-device move keeps all 20
        // MiB at the source.
        EXPECT_EQ(ShellFileOps::Move(t + "/big.raw", t + "/moved.raw", false, &progress),
                  ShellFileOps::Cancelled);
        EXPECT_FALSE(Exists(t + "/moved.raw"));
        EXPECT_EQ(ReadFile(t + "/big.raw").size(), 20 << 20);
    }
    {
        // A delete stops between entries; what went stays gone, the rest stays.
        RecordingProgress progress;
        progress.stopAfterItems = 2;
        // Cancelled after two items: part of the tree is gone, but the album folder itself
        // remains.
        EXPECT_EQ(ShellFileOps::Delete(t + "/album", &progress), ShellFileOps::Cancelled);
        EXPECT_EQ(progress.items, 2);
        EXPECT_TRUE(Exists(t + "/album"));
    }
    // TemporariesIn searches the whole tree, including the partial copy kept from the folder case.
    EXPECT_TRUE(TemporariesIn(t).isEmpty()) << TemporariesIn(t).join(", ").toStdString();
}

TEST(ShellFileOps, ACopyOntoTheSameFileNeverTruncatesIt) {
    Scratch tmp;
    const QString t = tmp.path();
    ASSERT_TRUE(MakeDir(t + "/a"));
    ASSERT_TRUE(WriteFile(t + "/a/f.txt", "precious"));
    ASSERT_TRUE(MakeLink(t + "/a", t + "/through-link"));
    // hard.txt is a second name for the same inode.
    ASSERT_EQ(link(Native(t + "/a/f.txt"), Native(t + "/hard.txt")), 0);
    // Through a folder link or a hard link the target is the source itself. Copy and move, with or
    // without overwrite, refuse with SameFile, and the file keeps its content.
    for (const char* target : {"/through-link/f.txt", "/hard.txt"})
        for (const bool overwrite : {false, true}) {
            EXPECT_EQ(ShellFileOps::Copy(t + "/a/f.txt", t + target, overwrite),
                      ShellFileOps::SameFile)
                << target;
            EXPECT_EQ(ShellFileOps::Move(t + "/a/f.txt", t + target, overwrite),
                      ShellFileOps::SameFile)
                << target;
        }
    EXPECT_EQ(ReadFile(t + "/a/f.txt"), "precious");
    // A folder into itself, also through a link, is refused as such.
    EXPECT_EQ(ShellFileOps::Copy(t + "/a", t + "/through-link/inner"), ShellFileOps::IntoItself);
    EXPECT_EQ(ShellFileOps::Move(t + "/a", t + "/a/inner"), ShellFileOps::IntoItself);
}

TEST(ShellFileOps, AFullDiskIsReportedAsSuchAndKeepsTheReplacedFile) {
    Scratch tmp;
    const QString t = tmp.path();
    ASSERT_TRUE(WriteFile(t + "/new.jpg", "new"));
    ASSERT_TRUE(WriteFile(t + "/old.jpg", "old"));
    // Every data copy fails with ENOSPC.
    HookGuard hook([](Step step, const QString&) { return step == Step::CopyData ? ENOSPC : 0; });
    // ENOSPC is reported as NoSpace rather than CopyFailed.
    EXPECT_EQ(ShellFileOps::Copy(t + "/new.jpg", t + "/old.jpg", true), ShellFileOps::NoSpace);
    EXPECT_EQ(ReadFile(t + "/old.jpg"), "old");
    EXPECT_TRUE(LeftoverTemporaries(t).isEmpty());
}

// Where the file system has unnamed files, a copy has no name at all until it is complete, so a
// copy cut short leaves nothing; elsewhere it takes a temporary name. Either way the copy is the
// file, and an entry that appears meanwhile is never replaced.
TEST(ShellFileOps, ACopyGetsItsNameOnlyWhenCompleteAndNeverReplacesWhatAppearedMeanwhile) {
    Scratch tmp;
    const QString t = tmp.path();
    // Probes whether the scratch folder's file system supports O_TMPFILE.
    const int probe = open(Native(t).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe < 0)
        GTEST_SKIP() << "no unnamed files on this file system";
    close(probe);
    const QByteArray bytes(200000, 'j');
    ASSERT_TRUE(WriteFile(t + "/photo.jpg", bytes));
    chmod(Native(t + "/photo.jpg").constData(), 0640);
    ASSERT_TRUE(SetTimes(t + "/photo.jpg", 1000000000, 1100000000, 123456789));
    struct Case {
        const char* name;
        const char* before; // at the target before the copy; nullptr: nothing
        bool replace;
        bool appears; // another program makes the target while the data is copied
        ShellFileOps::Result expected;
    } cases[] = {
        {"new name", nullptr, false, false, ShellFileOps::Ok},
        {"replacing", "old", true, false, ShellFileOps::Ok},
        {"appears meanwhile", nullptr, false, true, ShellFileOps::TargetExists},
    };
    // Every case runs twice: once with unnamed files allowed, and once with UnnamedFile failing
    // with EOPNOTSUPP, which forces the temporary-name path.
    for (const bool unnamed : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (unnamed ? ", unnamed" : ", named"));
            const QString target = t + "/copy.jpg";
            // The previous case's target is cleared so each case starts only from its own before
            // state.
            QFile::remove(target);
            if (c.before) {
                ASSERT_TRUE(WriteFile(target, c.before));
            }
            QStringList seen;
            HookGuard hook([&](Step step, const QString&) {
                if (step == Step::UnnamedFile && !unnamed)
                    return EOPNOTSUPP;
                if (step == Step::CopyData) {
                    // Temporaries are listed while the data is copied: none with unnamed files,
                    // exactly one otherwise.
                    seen = LeftoverTemporaries(t);
                    // Another writer creates the target partway through the copy; the copy must
                    // report TargetExists and leave that file as written.
                    if (c.appears)
                        WriteFile(target, "theirs");
                }
                return 0;
            });
            EXPECT_EQ(ShellFileOps::Copy(t + "/photo.jpg", target, c.replace), c.expected);
            if (unnamed) {
                EXPECT_TRUE(seen.isEmpty()) << seen.join(' ').toStdString();
            } else {
                EXPECT_EQ(seen.size(), 1);
            }
            // On success, the 0640 rights and the modification time down to the nanosecond reach
            // the target.
            if (c.expected == ShellFileOps::Ok) {
                EXPECT_EQ(ReadFile(target), bytes);
                const struct stat st = Lstat(target);
                EXPECT_EQ(st.st_mode & 07777, 0640u);
                EXPECT_EQ(st.st_mtim.tv_sec, 1100000000);
                EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
            } else {
                // In the refused case the target holds what the other writer wrote, not the copied
                // bytes.
                EXPECT_EQ(ReadFile(target), "theirs");
            }
            // No temporary stays behind, even after a refused final naming.
            EXPECT_TRUE(LeftoverTemporaries(t).isEmpty());
        }
    }
}
