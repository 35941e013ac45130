/*
 * Checks, case by case, whether a file command removes the desktop thumbnail cache entry of a.jpg.
 * For each case a fresh folder holds a.jpg, b.jpg and sub/. A thumbnail for a.jpg is written
 * through ThumbnailCache and its entry path noted. The folder is then listed in a FakeWorld, and
 * the case's action runs on a.jpg's index among the listed items. Afterwards the entry must exist
 * exactly when the case says the file was left as it was.
 */
#include "support/FakePanes.h"
#include "support/Fixtures.h"

#include "document/FileCommands.h"
#include "document/ImageEdits.h"
#include "worker/ThumbnailCache.h"

#include <QDir>
#include <gtest/gtest.h>

// A file the program deletes, renames, moves or turns loses its entries in the desktop's
// thumbnail cache; one it leaves as it was (or only copies) keeps them.
TEST(ForgetThumbnails, FileChangesDropTheCachedThumbnailsOfTheOldFile) {
    // Each case acts on a.jpg through the folder path and its list index; kept says whether the
    // cache entry must still exist afterwards.
    struct Case {
        const char* name;
        std::function<void(FakeWorld&, const QString& folder, int item)> act;
        bool kept;
    };
    const Case cases[] = {
        {"deleted for good",
         [](FakeWorld& w, const QString& d, int) {
             EXPECT_EQ(w.doc.Files().DeleteEntry(d + "/a.jpg", false), ShellFileOps::Ok);
         },
         false},
        {"moved to the trash",
         [](FakeWorld& w, const QString& d, int) {
             EXPECT_EQ(w.doc.Files().DeleteEntry(d + "/a.jpg", true), ShellFileOps::Ok);
         },
         false},
        {"renamed",
         [](FakeWorld& w, const QString&, int i) {
             EXPECT_EQ(w.doc.Files().RenameItem(i, "n.jpg"), 0);
         },
         false},
        {"refused rename",
         [](FakeWorld& w, const QString&, int i) {
             // b.jpg already exists beside it, so the rename is refused with a nonzero result, and
             // a.jpg keeps its name and its cache entry.
             EXPECT_NE(w.doc.Files().RenameItem(i, "b.jpg"), 0);
         },
         true},
        {"renamed in a batch",
         [](FakeWorld& w, const QString&, int i) {
             w.doc.Files().batchBaseName = "trip";
             EXPECT_EQ(w.doc.Files().BatchRename({i}).failedIndex, -1);
         },
         false},
        {"turned",
         [](FakeWorld& w, const QString& d, int i) {
             EXPECT_EQ(w.doc.Edits().RotateFile(d + "/a.jpg", i, true), RotationResult::Ok);
         },
         false},
        {"moved",
         [](FakeWorld& w, const QString& d, int) {
             // With cutSelection set, TransferFile moves the file; in the copied case below it
             // stays unset and the source remains.
             w.doc.cutSelection = true;
             EXPECT_EQ(w.doc.Files().TransferFile(d + "/a.jpg", d + "/sub/a.jpg"), 0);
         },
         false},
        {"copied",
         [](FakeWorld& w, const QString& d, int) {
             EXPECT_EQ(w.doc.Files().TransferFile(d + "/a.jpg", d + "/sub/a.jpg"), 0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tmp;
        const QString d = tmp.path();
        ASSERT_TRUE(fixtures::WriteImage(d + "/a.jpg", 300, 200));
        ASSERT_TRUE(fixtures::WriteImage(d + "/b.jpg", 300, 200));
        ASSERT_TRUE(QDir(d).mkdir("sub"));
        const ThumbnailCache cache; // the user's, as the program uses it
        const QImage picture(d + "/a.jpg");
        // 300 x 200 scaled to 128 wide keeps the ratio at about 85 high.
        ASSERT_TRUE(cache.Write(d + "/a.jpg", picture.scaled(128, 85), picture.size()));
        const QString entry = cache.EntryPath(d + "/a.jpg", ThumbnailCache::NormalSide);
        ASSERT_TRUE(QFileInfo::exists(entry));

        // With ImageBackUp off, the turned case makes no backup folder beside the file.
        fixtures::ScopedIni ini("[MainOption]\nImageBackUp=FALSE\n");
        FakeWorld world;
        world.doc.ListFolder(d);
        world.doc.WaitForListing();
        int item = -1;
        for (int i = 0; i < world.list.ItemCount(); ++i)
            if (world.list.items[size_t(i)]->name == "a.jpg")
                item = i;
        ASSERT_GE(item, 0);
        c.act(world, d, item);
        EXPECT_EQ(QFileInfo::exists(entry), c.kept);
    }
}
