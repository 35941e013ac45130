/*
 * Tests how the document lists a folder into the fake list pane: which entries the settings let
 * through, how kinds are decided, where a missing folder or a file path leads, and what a new
 * listing does to pending thumbnail cells, the current row and the panes. Listings run
 * asynchronously, so each test waits for them with WaitForListing or ListingPending before reading
 * world.list. MakeRecord and transfers with and without a pending cut are tested last.
 */
#include "support/FakePanes.h"
#include "support/Fixtures.h"

#include "document/FileCommands.h"
#include "document/ThumbnailJobs.h"
#include "platform/FileAttributes.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>

using namespace fixtures;

namespace {

// sub/, .hiddendir/, a.jpg, photo.txt (a JPEG), .hidden.jpg, notes.txt, fake.jpg (garbage),
// empty.jpg (zero bytes), truncated.jpg (sound header, half the data)
class ListFolderTest : public ::testing::Test {
protected:
    // Builds a folder whose entries tell the filters apart: images under image and non-image
    // names, a hidden file and folder, text, garbage, an empty file and a half JPEG.
    void SetUp() override {
        root = tmp.filePath("pics");
        QDir().mkpath(root + "/sub");
        QDir().mkpath(root + "/.hiddendir");
        ASSERT_TRUE(WriteImage(root + "/a.jpg", 40, 30));
        ASSERT_TRUE(WriteImage(root + "/photo.txt", 20, 20));
        ASSERT_TRUE(WriteImage(root + "/.hidden.jpg", 10, 10));
        ASSERT_TRUE(WriteBytes(root + "/notes.txt", "just text\n"));
        ASSERT_TRUE(WriteBytes(root + "/fake.jpg", QByteArray(300, 'x')));
        ASSERT_TRUE(WriteBytes(root + "/empty.jpg", {}));
        // The whole JPEG is written beside pics, not in it, so it never shows in a listing; only
        // its first half goes in as truncated.jpg.
        ASSERT_TRUE(WriteImage(tmp.filePath("full.jpg"), 64, 64, "JPG"));
        QFile full(tmp.filePath("full.jpg"));
        ASSERT_TRUE(full.open(QIODevice::ReadOnly));
        ASSERT_TRUE(WriteBytes(root + "/truncated.jpg", full.read(full.size() / 2)));
    }

    // Returns the kind of the first listed item with that name, or nullopt when the listing left
    // it out.
    std::optional<RecordKind> KindOf(const QString& name) const {
        for (auto* r : world.list.items)
            if (r->name == name)
                return r->kind;
        return std::nullopt;
    }

    // Declared first, so destroyed last: world goes before the temporary folder is removed.
    QTemporaryDir tmp;
    QString root;
    FakeWorld world;
};

} // namespace

TEST_F(ListFolderTest, FiltersFollowTheSettings) {
    // names is the whole listing in its order. Under the image view fake.jpg and empty.jpg are
    // left out while truncated.jpg and photo.txt stay, so content decides. The third case shows
    // sections and keys match without regard to case or spaces around the equals sign.
    struct Case {
        const char* ini;
        bool treeHidesParent;
        QStringList names;
    } cases[] = {
        {"", false, {"..", ".hidden.jpg", "a.jpg", "photo.txt", "sub", "truncated.jpg"}},
        {"[MainOption]\nHideFile=FALSE\n",
         false,
         {"..", "a.jpg", "photo.txt", "sub", "truncated.jpg"}},
        {"[mainoption]\nhidefile = true\n",
         false,
         {"..", "a.jpg", "photo.txt", "sub", "truncated.jpg"}},
        {"[MainOption]\nImageFileView=FALSE\nHideFile=FALSE\n",
         false,
         {"..", "a.jpg", "empty.jpg", "fake.jpg", "notes.txt", "photo.txt", "sub",
          "truncated.jpg"}},
        {"", true, {".hidden.jpg", "a.jpg", "photo.txt", "sub", "truncated.jpg"}},
    };
    for (const auto& c : cases) {
        ScopedIni ini(c.ini);
        // Listing root as a parentless folder drops the ".." entry.
        world.doc.SetParentlessFolders(c.treeHidesParent ? QStringList{root} : QStringList{});
        world.doc.ListFolder(root);
        world.doc.WaitForListing();
        EXPECT_EQ(world.list.Names(), c.names) << c.ini;
        EXPECT_EQ(world.doc.folderPath, root);
        EXPECT_FALSE(world.doc.ListingPending());
    }
}

TEST_F(ListFolderTest, KindsAreDecidedByContent) {
    ScopedIni ini("[MainOption]\nImageFileView=FALSE\n");
    world.doc.ListFolder(root);
    world.doc.WaitForListing();
    EXPECT_EQ(KindOf("a.jpg"), RecordKind::Image);
    // photo.txt holds a JPEG and fake.jpg holds garbage: the kind follows the bytes, not the
    // extension.
    EXPECT_EQ(KindOf("photo.txt"), RecordKind::Image);
    EXPECT_EQ(KindOf("fake.jpg"), RecordKind::Other);
    EXPECT_EQ(KindOf("empty.jpg"), RecordKind::Other);
    EXPECT_EQ(KindOf("notes.txt"), RecordKind::Other);
    EXPECT_EQ(KindOf("sub"), RecordKind::Folder);
    EXPECT_EQ(KindOf(".."), RecordKind::Folder);
    // Every path is root joined with the name, folders report size 0, and every entry, ".."
    // included, has a modification time.
    for (auto* r : world.list.items) {
        EXPECT_EQ(r->path, root + "/" + r->name);
        if (r->kind == RecordKind::Folder) {
            EXPECT_EQ(r->size, 0);
        }
        EXPECT_GT(r->modified, 0) << r->name.toStdString();
    }
}

TEST_F(ListFolderTest, MissingFolderListsItsParentAndAFileListsItsFolder) {
    ScopedIni ini;
    // root/gone does not exist, so its parent is listed instead; a file's path below lists its
    // folder.
    world.doc.ListFolder(root + "/gone");
    world.doc.WaitForListing();
    EXPECT_EQ(world.doc.folderPath, root);
    EXPECT_TRUE(world.list.Names().contains("a.jpg"));

    world.doc.ListFolder(root + "/a.jpg");
    world.doc.WaitForListing();
    EXPECT_EQ(world.doc.folderPath, root);
    EXPECT_TRUE(world.list.Names().contains("a.jpg"));

    // One level only: the parent is not tested again.
    world.doc.ListFolder(root + "/gone/deeper");
    world.doc.WaitForListing();
    // Falling back only one level lands on root/gone, missing too: the listing is empty, yet
    // folderPath names it and a file list exists.
    EXPECT_EQ(world.doc.folderPath, root + "/gone");
    EXPECT_TRUE(world.list.items.empty());
    ASSERT_TRUE(world.doc.fileList);
}

TEST_F(ListFolderTest, FileSystemRootHasNoParentEntry) {
    ScopedIni ini;
    // "/" has no parent, so no ".." entry, and paths are joined without a doubled slash.
    world.doc.ListFolder("/");
    world.doc.WaitForListing();
    EXPECT_FALSE(world.list.Names().contains(".."));
    EXPECT_EQ(world.doc.folderPath, "/");
    for (auto* r : world.list.items)
        EXPECT_FALSE(r->path.startsWith("//"));
}

TEST_F(ListFolderTest, ANewListingDropsTheCellsOfTheLastOneAndNotifiesTheRightPane) {
    ScopedIni ini;
    ThumbnailJobs& jobs = world.doc.Thumbnails();
    // Slow cells of one colour per listing: the first listing's are on their way when the
    // second starts, in the same slots.
    std::atomic<QRgb> colour{qRgb(255, 0, 0)};
    // Each cell takes 150 ms, so the first listing's cells are still being decoded when the second
    // starts; the colour is atomic because the decoding threads read it.
    jobs.SetDecoder([&](const QString&, QSize cell, qreal) {
        QThread::msleep(150);
        QImage image(cell, QImage::Format_RGB888);
        image.fill(colour.load());
        return image;
    });
    world.doc.ListFolder(root);
    world.doc.WaitForListing();
    EXPECT_TRUE(jobs.IsRunning());
    // A running timer and a row away from the start, both of which the next listing must reset.
    world.frame.timerPeriod = 100;
    world.doc.SetCurrentRow(2);

    // Cells decoded from here on are blue; a red cell found later would come from the first
    // listing.
    colour = qRgb(0, 0, 255);
    const int previewLayouts = world.preview.layouts;
    world.doc.ListFolder(root);
    world.doc.WaitForListing();
    EXPECT_EQ(world.frame.timerPeriod, 0);
    EXPECT_EQ(world.doc.CurrentRow(), 0); // the new listing's first item, not the old row
    // In list mode a listing lays out the preview pane and never the view pane.
    EXPECT_GT(world.preview.layouts, previewLayouts);
    EXPECT_EQ(world.view.layouts, 0);

    // Events are processed once more after the jobs stop, so finished cells queued to this thread
    // arrive before they are read.
    while (jobs.IsRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    int images = 0;
    for (int row = 0; row < world.doc.ItemCount(); ++row) {
        const FileRecord* record = world.doc.RecordAt(row);
        if (!record || !record->IsImage())
            continue;
        ++images;
        const QImage cell = jobs.Cell(record->listIndex);
        ASSERT_FALSE(cell.isNull()) << record->name.toStdString();
        EXPECT_EQ(cell.pixel(5, 5), qRgb(0, 0, 255)) << record->name.toStdString();
    }
    EXPECT_GE(images, 2);

    // Out of list mode the same listing lays out the view pane and leaves the preview alone.
    world.doc.SetListMode(false);
    const int previewLayoutsBefore = world.preview.layouts;
    world.doc.ListFolder(root);
    world.doc.WaitForListing();
    EXPECT_GT(world.view.layouts, 0);
    EXPECT_EQ(world.preview.layouts, previewLayoutsBefore);
}

TEST_F(ListFolderTest, TheLastListingAskedForIsTheOneShown) {
    ScopedIni ini;
    world.doc.ListFolder(root);
    world.doc.WaitForListing();
    const int shownBefore = world.list.shownListings;
    const QString other = tmp.filePath("other");
    QDir().mkpath(other);
    ASSERT_TRUE(WriteImage(other + "/o.png", 4, 4, "PNG"));
    // Asked for one after the other, as quick clicks in the tree do: the folder read meanwhile
    // keeps its items until the last one arrives, and the first is never shown.
    world.doc.ListFolder(root);
    world.doc.ListFolder(other);
    // While the second listing is pending, folderPath and the shown items still belong to root.
    EXPECT_TRUE(world.doc.ListingPending());
    EXPECT_EQ(world.doc.ListingFolder(), other);
    EXPECT_EQ(world.doc.folderPath, root);
    EXPECT_NE(world.doc.RowOfPath(root + "/a.jpg"), -1);
    // Once the last listing is shown, exactly one more listing has been shown: the other folder's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !world.doc.ListingPending(); }, 10000));
    EXPECT_EQ(world.doc.folderPath, other);
    EXPECT_EQ(world.list.Names(), QStringList({"..", "o.png"}));
    EXPECT_EQ(world.list.shownListings, shownBefore + 1);
    // Nothing of the overtaken listing arrives later.
    QTest::qWait(50);
    EXPECT_EQ(world.doc.folderPath, other);
    EXPECT_EQ(world.list.shownListings, shownBefore + 1);
}

TEST_F(ListFolderTest, SizesAreSixtyFourBit) {
    ScopedIni ini("[MainOption]\nImageFileView=FALSE\n");
    QFile big(root + "/big.bin");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 5 GiB is 5368709120 bytes, beyond 32 bits, so a size held in 32 bits would fail the
    // comparison.
    const qint64 fiveGiB = 5LL << 30;
    if (!big.resize(fiveGiB))
        GTEST_SKIP() << "no sparse files here";
    big.close();
    world.doc.ListFolder(root);
    world.doc.WaitForListing();
    bool seen = false;
    for (auto* r : world.list.items)
        if (r->name == "big.bin") {
            seen = true;
            EXPECT_EQ(r->size, fiveGiB);
        }
    EXPECT_TRUE(seen);
}

TEST(FileRecordTest, ARecordTakesItsEntrysAttributesAndFoldersHaveNoSize) {
    FileAttributes info;
    info.exists = true;
    info.size = 4096;
    info.created = 1;
    info.accessed = 2;
    info.modified = 3;
    info.hidden = true;
    info.readOnly = true;
    // Every kind gets the same attributes; only a folder drops the 4096-byte size to 0.
    for (const RecordKind kind : {RecordKind::Folder, RecordKind::Image, RecordKind::Other}) {
        const auto r = MakeRecord("/x/a", "a", info, kind);
        EXPECT_EQ(r->path, "/x/a");
        EXPECT_EQ(r->name, "a");
        EXPECT_EQ(r->kind, kind);
        EXPECT_EQ(r->size, kind == RecordKind::Folder ? 0 : 4096);
        EXPECT_EQ(std::tuple(r->created, r->accessed, r->modified), std::tuple(1, 2, 3));
        EXPECT_TRUE(r->hidden && r->readOnly);
        EXPECT_NE(r->id, MakeRecord("/x/a", "a", info, kind)->id) << "ids are never reused";
    }
}

TEST(TransferFileTest, MovesOnlyWhenACutIsPending) {
    struct Case {
        bool listCut, treeCut, sourceRemains;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        QTemporaryDir tmp;
        FakeWorld world;
        if (c.treeCut)
            world.doc.SetClipboard({}, true, CCorvanaDoc::ClipOrigin::Tree, {});
        world.doc.cutSelection = c.listCut;
        const QString source = tmp.filePath("a/x.txt");
        ASSERT_TRUE(WriteBytes(source, "payload"));
        // b/new does not exist yet; a transfer that succeeds shows that the missing folders are
        // made.
        const QString target = tmp.filePath("b/new/x.txt");
        EXPECT_EQ(world.doc.Files().TransferFile(source, target), 0);
        EXPECT_EQ(QFile::exists(source), c.sourceRemains);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "payload");
        // An existing target is never overwritten.
        ASSERT_TRUE(WriteBytes(source, "other"));
        EXPECT_NE(world.doc.Files().TransferFile(source, target), 0);
    }
}
