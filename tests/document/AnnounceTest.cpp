// What the document makes of a change a command announces: its items and its shown picture
// follow, and the panes hear of it once.
#include "support/FakePanes.h"
#include "support/Fixtures.h"

#include "document/CurrentImage.h"
#include "document/DocumentEvents.h"
#include "document/FileChanges.h"
#include "document/FileTransfer.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// Each test starts from a listed temporary "pics" folder with an empty "sub" folder and three
// pictures 30 high, with its first picture decoded; the set-up waits for both so no test races the
// listing or the decoder.
class AnnounceTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = tmp.filePath("pics");
        QDir().mkpath(root + "/sub");
        // The widths 40, 50 and 60 tell the pictures apart, so a shown width of 40 proves a.jpg is
        // on screen.
        for (const auto& [name, width] : {std::pair{"a.jpg", 40}, {"b.jpg", 50}, {"c.jpg", 60}})
            ASSERT_TRUE(WriteImage(root + "/" + name, width, 30));
        // The listing is waited for before the picture, since the picture to show is only known
        // once the items are listed.
        world.doc.ListFolder(root);
        world.doc.WaitForListing();
        world.doc.Image().WaitForPicture();
    }
    QString P(const QString& name) const { return root + "/" + name; }
    // Gives -1 for a name that is not listed, which the tests use to check that an entry has gone.
    int Row(const QString& name) const {
        for (int row = 0; row < world.doc.ItemCount(); ++row)
            if (world.doc.ItemText(row) == name)
                return row;
        return -1;
    }
    // Clears the selection first because two selected items show nothing new; exactly one must be
    // selected for it to be shown. The events are then processed so the delivered picture has
    // landed before the path is checked.
    void Show(const QString& name) {
        world.doc.Selection().clearSelection();
        world.doc.SetItemSelected(Row(name), true);
        world.doc.Image().WaitForPicture();
        QCoreApplication::processEvents();
        ASSERT_EQ(world.doc.Image().currentPath, P(name));
    }

    QTemporaryDir tmp;
    ScopedIni ini;
    QString root;
    FakeWorld world;
};

} // namespace

// Each outcome maps to lists: Done adds the target, Replaced marks it changed, and Declined or
// Failed give nothing. A source is removed only when it no longer exists on disk, so the written
// kept.jpg stays while the never-written moved.jpg goes. Folder items (last field true) also go
// into folders, with a source that is gone beside them.
TEST(ChangesOfTransfer, TargetsComeSourcesGoOnlyWhenTheyAreGone) {
    QTemporaryDir tmp;
    const QString kept = tmp.filePath("kept.jpg"), moved = tmp.filePath("moved.jpg");
    const QString folder = tmp.filePath("album");
    ASSERT_TRUE(WriteBytes(kept, "k"));
    ASSERT_TRUE(QDir().mkpath(folder + "/half"));
    struct Case {
        TransferItem item;
        QStringList added, removed, changed, folders;
    } cases[] = {
        {{kept, "/t/kept.jpg", TransferOutcome::Done, false}, {"/t/kept.jpg"}, {}, {}, {}},
        {{moved, "/t/moved.jpg", TransferOutcome::Done, false}, {"/t/moved.jpg"}, {moved}, {}, {}},
        {{kept, "/t/x.jpg", TransferOutcome::Replaced, false}, {}, {}, {"/t/x.jpg"}, {}},
        {{moved, "/t/album", TransferOutcome::Done, true},
         {"/t/album"},
         {moved},
         {},
         {"/t/album", moved}},
        // A cancelled folder keeps what was copied before the cancel.
        {{kept, folder + "/half", TransferOutcome::Cancelled, true},
         {folder + "/half"},
         {},
         {},
         {folder + "/half"}},
        {{kept, "/t/y.jpg", TransferOutcome::Declined, false}, {}, {}, {}, {}},
        {{moved, "/t/z.jpg", TransferOutcome::Failed, false}, {}, {}, {}, {}},
    };
    // Each case runs in a report of its own, so one item's lists are never mixed with another's.
    for (const Case& c : cases) {
        TransferReport report;
        report.items.push_back(c.item);
        const FileChanges changes = ChangesOfTransfer(report);
        const std::string what = c.item.target.toStdString();
        EXPECT_EQ(changes.added, c.added) << what;
        EXPECT_EQ(changes.removed, c.removed) << what;
        EXPECT_EQ(changes.changed, c.changed) << what;
        EXPECT_EQ(changes.folders, c.folders) << what;
    }
}

TEST_F(AnnounceTest, ItemsFollowWhatTheCommandDid) {
    // Counts filesChanged signals: one announcement carrying a rename, a removal and three
    // additions must be told to the panes once.
    QSignalSpy told(&world.doc.Events(), &DocumentEvents::filesChanged);
    const int bRow = Row("b.jpg");
    // The disk is changed first, so the announcement describes files that really are as it says.
    ASSERT_TRUE(QFile::rename(P("b.jpg"), P("bee.jpg")));
    ASSERT_TRUE(QFile::remove(P("c.jpg")));
    ASSERT_TRUE(WriteImage(P("new.jpg"), 70, 30));
    ASSERT_TRUE(WriteImage(tmp.filePath("elsewhere.jpg"), 70, 30));
    ASSERT_TRUE(WriteBytes(P("notes.txt"), "not a picture"));
    FileChanges changes;
    changes.renamed.emplace_back(P("b.jpg"), P("bee.jpg"));
    changes.removed << P("c.jpg");
    changes.added << P("new.jpg") << tmp.filePath("elsewhere.jpg") << P("notes.txt");
    world.doc.Announce(changes);

    EXPECT_EQ(Row("bee.jpg"), bRow) << "a renamed item keeps its place";
    EXPECT_EQ(world.doc.RecordAt(bRow)->path, P("bee.jpg"));
    EXPECT_EQ(Row("c.jpg"), -1);
    EXPECT_EQ(Row("new.jpg"), world.doc.ItemCount() - 1) << "a new entry is appended";
    EXPECT_EQ(Row("elsewhere.jpg"), -1) << "only entries of the listed folder are listed";
    EXPECT_EQ(Row("notes.txt"), -1) << "an added entry that is no picture is not listed";
    EXPECT_EQ(told.count(), 1);

    // Announcing an entry the list has already shows it again rather than twice.
    world.doc.Announce(changes);
    // The repeated rename and removal name files that are already gone, and new.jpg is not added a
    // second time, so the count stays at 5.
    EXPECT_EQ(world.doc.ItemCount(), 5); // .., sub, a.jpg, bee.jpg, new.jpg
}

// The renamed file keeps its decoded picture, still 40 wide, under the new path. A file rewritten
// as 90 wide is then read again.
TEST_F(AnnounceTest, TheShownPictureFollowsItsFile) {
    Show("a.jpg");
    ASSERT_EQ(world.doc.Image().DisplaySize().width(), 40);
    // Renamed: the same picture under its new name, with the status told.
    ASSERT_TRUE(QFile::rename(P("a.jpg"), P("ay.jpg")));
    FileChanges renamed;
    renamed.renamed.emplace_back(P("a.jpg"), P("ay.jpg"));
    const int statusBefore = world.frame.statusUpdates;
    world.doc.Announce(renamed);
    world.doc.Image().WaitForPicture();
    QCoreApplication::processEvents();
    EXPECT_EQ(world.doc.Image().currentPath, P("ay.jpg"));
    EXPECT_EQ(world.doc.Image().DisplaySize().width(), 40);
    EXPECT_GT(world.frame.statusUpdates, statusBefore);
    EXPECT_TRUE(world.doc.Image().IsShown(Row("ay.jpg")));

    // Rewritten in place: read again, whatever else is selected.
    ASSERT_TRUE(WriteImage(P("ay.jpg"), 90, 30));
    // Selecting b.jpg as well leaves two items selected, which on its own shows nothing new, so
    // the width of 90 can only come from the announced change to the shown file.
    world.doc.SetItemSelected(Row("b.jpg"), true);
    FileChanges rewritten;
    rewritten.changed << P("ay.jpg");
    world.doc.Announce(rewritten);
    world.doc.Image().WaitForPicture();
    QCoreApplication::processEvents();
    EXPECT_EQ(world.doc.Image().DisplaySize().width(), 90);
}

// With two selected, the picture stays a.jpg. Deselecting a.jpg leaves c.jpg alone and it is
// shown. Only a third selected item sets multiSelected.
TEST_F(AnnounceTest, TheSelectionAloneDecidesWhatIsShown) {
    Show("a.jpg");
    // Two selected: nothing new is shown; back to one: that one, even without a new selection.
    world.doc.SetItemSelected(Row("c.jpg"), true);
    world.doc.Image().WaitForPicture();
    EXPECT_EQ(world.doc.Image().currentPath, P("a.jpg"));
    world.doc.SetItemSelected(Row("a.jpg"), false);
    world.doc.Image().WaitForPicture();
    QCoreApplication::processEvents();
    EXPECT_EQ(world.doc.Image().currentPath, P("c.jpg"));
    // Three selected mark the multiple selection.
    world.doc.SetItemSelected(Row("a.jpg"), true);
    world.doc.SetItemSelected(Row("b.jpg"), true);
    EXPECT_TRUE(world.doc.multiSelected);
}

// Coming back up from "sub" makes "sub" the current row. Listing "sub" again starts at row 0.
TEST_F(AnnounceTest, GoingUpSelectsTheFolderOneCameFrom) {
    world.doc.ListFolder(root + "/sub");
    world.doc.WaitForListing();
    world.doc.ListFolder(root);
    world.doc.WaitForListing();
    ASSERT_GE(world.doc.CurrentRow(), 0);
    EXPECT_EQ(world.doc.ItemText(world.doc.CurrentRow()), "sub");
    // Going down starts at the first item as before.
    world.doc.ListFolder(root + "/sub");
    world.doc.WaitForListing();
    EXPECT_EQ(world.doc.CurrentRow(), 0);
}
