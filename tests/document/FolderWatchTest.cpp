// The folder watch on its own: which folders it follows, and what it hands on of a burst.
#include "support/Fixtures.h"

#include "document/FolderWatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Polls the condition, letting queued events run in 5 ms slices, and gives up after 15 seconds so
// a failure ends the test instead of hanging it.
bool WaitFor(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 15000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

TEST(FolderWatch, FoldersOnNetworkAndFuseMountsAreNotFollowed) {
    QTemporaryDir tmp;
    struct Case {
        const char* folder;
        const char* fileSystem;
        bool followed;
    } cases[] = {
        {"disk", "ext4", true}, {"ntfs", "fuseblk", true}, {"sshfs", "fuse.sshfs", false},
        {"nfs", "nfs4", false}, {"smb", "cifs", false},    {"gone", "ext4", false},
    };
    // Maps each folder path to the file system type the watch is told it has, so the test needs no
    // real network or FUSE mounts.
    QHash<QString, QString> types;
    QStringList folders, expected;
    for (const Case& c : cases) {
        const QString folder = tmp.filePath(c.folder);
        // The "gone" folder is never created, and being missing keeps it unwatched even though its
        // type is ext4.
        if (QString(c.folder) != "gone") {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        types.insert(folder, c.fileSystem);
        folders << folder;
        if (c.followed)
            expected << folder;
    }
    FolderWatch watch;
    // A folder absent from the map gets an empty type from QHash::value.
    watch.SetFileSystemOf([&types](const QString& folder) { return types.value(folder); });
    watch.Watch(folders, ScanRules{});
    expected.sort();
    // Sorted on both sides, since Watched need not keep the order given, and polled until it
    // matches or the wait runs out.
    ASSERT_TRUE(WaitFor([&] {
        QStringList watched = watch.Watched();
        watched.sort();
        return watched == expected;
    })) << watch.Watched().join(',').toStdString();
    // Let go of all of them.
    watch.Watch({}, ScanRules{});
    EXPECT_TRUE(WaitFor([&] { return watch.Watched().isEmpty(); }));
}

TEST(FolderWatch, ABurstIsHandedOnOnceAsTheListingWouldShowIt) {
    QTemporaryDir tmp;
    FolderWatch watch;
    // Longer than any pause of this thread between the changes below on a loaded machine.
    WatchTimings timings;
    timings.quietMs = 1500;
    timings.maxWaitMs = 60000;
    watch.SetTimings(timings);
    ScanRules rules;
    // With imagesOnly set, notes.txt is expected to stay out of the changes while the subfolder is
    // still reported.
    rules.imagesOnly = true;
    watch.Watch({tmp.path()}, rules);
    ASSERT_TRUE(WaitFor([&] { return watch.Watched() == QStringList{tmp.path()}; }));
    std::vector<FileChanges> changed;
    QObject::connect(&watch, &FolderWatch::changed,
                     [&changed](const FileChanges& changes) { changed.push_back(changes); });

    ASSERT_TRUE(fixtures::WriteImage(tmp.filePath("a.jpg"), 40, 30));
    ASSERT_TRUE(fixtures::WriteBytes(tmp.filePath("notes.txt"), "no picture"));
    // Made and removed inside the quiet period, so it is expected neither among the added nor
    // among the removed.
    ASSERT_TRUE(fixtures::WriteBytes(tmp.filePath("gone.jpg"), "made and removed"));
    ASSERT_TRUE(QFile::remove(tmp.filePath("gone.jpg")));
    ASSERT_TRUE(QDir().mkdir(tmp.filePath("sub")));
    ASSERT_TRUE(WaitFor([&] { return !changed.empty(); }));

    // The whole burst arrives in one delivery because every change lands within quietMs of the one
    // before it.
    ASSERT_EQ(changed.size(), 1u);
    FileChanges all = changed.front();
    all.added.sort();
    EXPECT_EQ(all.added, QStringList({tmp.filePath("a.jpg"), tmp.filePath("sub")}));
    EXPECT_TRUE(all.removed.isEmpty());
    EXPECT_EQ(all.folders, QStringList{tmp.filePath("sub")});
    EXPECT_EQ(all.known.value(tmp.filePath("a.jpg")).kind, RecordKind::Image);
    EXPECT_EQ(all.known.value(tmp.filePath("sub")).kind, RecordKind::Folder);
}
