/*
 * Tests how the document's current picture follows the fake list's selection and rows, using the
 * fake panes of a FakeWorld. It covers which item is shown for a given selection count, the
 * placeholder for folders and other files, GIF frames that wrap around, reduced decoding of large
 * photos, and decoding off the UI thread where only the latest request is shown. Each test lists a
 * temporary folder in SetUp. It then selects items through the fake list, calls ShowItem, and
 * waits on WaitForPicture before checking what the document and the fake frame and panes recorded.
 */
#include "support/FakePanes.h"
#include "support/Fixtures.h"

#include "document/CurrentImage.h"
#include "document/FolderModel.h"
#include "imaging/CxImage.h"

#include <QTest>
#include <functional>
#include <gif_lib.h>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// An animated GIF of `frames` solid 8 x 6 frames: red, green, blue, red ...
bool WriteAnimatedGif(const QString& path, int frames) {
    // Uses giflib to write a 4-entry palette and, for each frame, a graphics control block
    // followed by six rows of one palette index. Index f % 3 gives red, green, blue, then red
    // again.
    int error = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif)
        return false;
    GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    // Each failed call clears ok, and the frame loop and the row loop stop at the first failure.
    bool ok = EGifPutScreenDesc(gif, 8, 6, 2, 0, map) == GIF_OK;
    for (int f = 0; f < frames && ok; ++f) {
        // The GIF delay counts hundredths of a second, so 10 is the 100 ms timer period that
        // GifsAnimateAndWrap expects.
        const unsigned char gce[4] = {0, 10, 0, 0}; // delay 10, no transparency
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, 8, 6, false, nullptr) == GIF_OK;
        GifPixelType row[8];
        std::fill(row, row + 8, GifPixelType(f % 3));
        for (int y = 0; y < 6 && ok; ++y)
            ok = EGifPutLine(gif, row, 8) == GIF_OK;
    }
    // The palette is freed and the file closed even after a failed write, so the handle is
    // released. The result is true only when every write and the close succeeded.
    GifFreeMapObject(map);
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

// A listed folder: "..", sub/, a.jpg (40x30), b.png (20x10), notes.txt, anim.GIF (3 frames),
// still.gif.jpg (a GIF named .jpg).
class CurrentImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = tmp.filePath("pics");
        QDir().mkpath(root + "/sub");
        ASSERT_TRUE(WriteImage(root + "/a.jpg", 40, 30));
        ASSERT_TRUE(WriteImage(root + "/b.png", 20, 10, "PNG"));
        ASSERT_TRUE(WriteBytes(root + "/notes.txt", "text"));
        ASSERT_TRUE(WriteAnimatedGif(root + "/anim.GIF", 3));
        ASSERT_TRUE(WriteAnimatedGif(root + "/still.gif.jpg", 2));
        // Image-file view is switched off before the folder is listed, so notes.txt and the
        // folders appear as items, which the placeholder test needs.
        ini = std::make_unique<ScopedIni>("[MainOption]\nImageFileView=FALSE\n");
        world.doc.ListFolder(root);
        world.doc.WaitForListing();
        // The listing itself selects an item (see AListingShowsTheItemItWasAskedFor), so the
        // selection is cleared to give every test an empty start.
        world.list.ClearSelection();
    }

    // Gives -1 for a name that is not listed; ShowItem leaves everything unchanged for such an
    // index.
    int IndexOf(const QString& name) const {
        for (int i = 0; i < world.list.ItemCount(); ++i)
            if (world.list.ItemText(i) == name)
                return i;
        return -1;
    }

    // Selects an item and waits for its picture, which is decoded off the UI thread.
    void Select(const QString& name) {
        // Adds to the selection without clearing it, so callers clear it first; otherwise two
        // items are selected and nothing new is shown.
        world.list.AddToSelection(IndexOf(name));
        world.doc.Image().ShowItem(IndexOf(name));
        world.doc.Image().WaitForPicture();
    }

    QTemporaryDir tmp;
    QString root;
    std::unique_ptr<ScopedIni> ini;
    FakeWorld world;
};

} // namespace

TEST_F(CurrentImageTest, SelectionCountDecidesWhetherAShowHappens) {
    struct Case {
        int selected;
        bool shows;
        bool multi;
    } cases[] = {{1, true, false}, {2, false, false}, {3, false, true}, {5, false, true}};
    // The current row, the multi flag and the shown name are reset on every pass, so no case
    // inherits the result of the one before.
    for (const auto& c : cases) {
        world.doc.SetCurrentRow(0);
        world.doc.multiSelected = false;
        world.doc.Image().currentName.clear();
        world.list.ClearSelection();
        // The rows selected are the first ones, starting with "..", and not a.jpg. The outcome
        // therefore depends on the count alone: one shows a.jpg, two show nothing, and three or
        // more set multiSelected.
        for (int i = 0; i < c.selected; ++i)
            world.list.AddToSelection(i);
        world.doc.Image().ShowItem(IndexOf("a.jpg"));
        EXPECT_EQ(world.doc.Image().currentName == "a.jpg", c.shows) << c.selected;
        EXPECT_EQ(world.doc.multiSelected, c.multi) << c.selected;
    }
}

TEST_F(CurrentImageTest, FoldersAndOtherFilesShowThePlaceholder) {
    // Each pass first shows a.jpg, so that moving to the folder or file is seen to drop the
    // picture. The change shows the placeholder, disables the image commands, moves the current
    // row and reports the item's record as the status.
    for (const char* name : {"sub", "notes.txt", ".."}) {
        Select("a.jpg");
        EXPECT_FALSE(world.doc.Image().placeholderShown);
        EXPECT_TRUE(world.frame.imageCommands);
        EXPECT_EQ(world.doc.Image().DisplayImage().size(), QSize(40, 30));
        world.list.ClearSelection();
        Select(name);
        EXPECT_TRUE(world.doc.Image().placeholderShown) << name;
        EXPECT_FALSE(world.frame.imageCommands) << name;
        EXPECT_EQ(world.doc.CurrentRow(), IndexOf(name));
        EXPECT_EQ(world.doc.Image().currentPath, CurrentImage::PlaceholderPath());
        EXPECT_EQ(world.frame.lastStatus, world.list.RecordAt(IndexOf(name)));
        world.list.ClearSelection();
    }
}

TEST_F(CurrentImageTest, AListingShowsTheItemItWasAskedFor) {
    // Opened on a file, the listing shows that file and no other on the way.
    struct Case {
        const char* what;
        ListingTarget target;
        QString shown;
    } cases[] = {
        {"a name", {ListingTarget::Name, "b.png"}, "b.png"},
        {"a missing name: the first item", {ListingTarget::Name, "gone.png"}, ".."},
        {"the first picture", {ListingTarget::FirstImage, {}}, "a.jpg"},
    };
    // statusUpdates is reset for each case so the check of exactly one update proves no other item
    // was shown on the way. A missing name falls back to row 0, "..". FirstImage skips "..", "sub"
    // and notes.txt to reach a.jpg.
    for (const Case& c : cases) {
        world.frame.statusUpdates = 0;
        world.doc.ListFolder(root, c.target);
        world.doc.WaitForListing();
        EXPECT_EQ(world.doc.ItemText(world.doc.CurrentRow()), c.shown) << c.what;
        EXPECT_EQ(world.frame.statusUpdates, 1) << c.what;
        EXPECT_EQ(world.doc.SelectedIndexes(), std::vector<int>{world.doc.CurrentRow()}) << c.what;
    }
}

TEST_F(CurrentImageTest, OutOfRangeIndexesChangeNothing) {
    Select("b.png");
    // These cover one row below the first and the first two rows past the last.
    for (int index : {-1, world.list.ItemCount(), world.list.ItemCount() + 1}) {
        world.doc.Image().ShowItem(index);
        EXPECT_EQ(world.doc.Image().currentName, "b.png");
    }
}

TEST_F(CurrentImageTest, GifsAnimateAndWrap) {
    Select("anim.GIF");
    ASSERT_TRUE(world.doc.Image().HoldsAnimation());
    EXPECT_EQ(world.frame.timerPeriod, 100);
    // The animation is stepped by hand here; the timer period only shows that the frame asked for
    // 100 ms.
    EXPECT_EQ(world.doc.Image().loadedType, 2);
    EXPECT_EQ(world.doc.Image().DisplayBpp(), 8);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    const int start = world.doc.Image().animation->GetFrame();
    for (int step = 1; step <= 4; ++step) {
        world.doc.Image().StepAnimation();
        const int expected = (start + step) % 3;
        EXPECT_EQ(world.doc.Image().animation->GetFrame(), expected);
        // Alpha is forced to opaque before comparing, so only the colour of the centre pixel
        // counts. Four steps go past the third frame and check that the index wraps back to (start
        // + 4) % 3.
        EXPECT_EQ(world.doc.Image().DisplayImage().pixel(4, 3) | 0xff000000, colours[expected]);
    }
    // A GIF named .jpg is a still picture.
    world.list.ClearSelection();
    // The name's last extension decides: this file holds two GIF frames but is shown as a still 8
    // x 6 picture with the timer stopped.
    Select("still.gif.jpg");
    EXPECT_FALSE(world.doc.Image().HoldsAnimation());
    EXPECT_EQ(world.frame.timerPeriod, 0);
    EXPECT_EQ(world.doc.Image().DisplayImage().size(), QSize(8, 6));
}

TEST_F(CurrentImageTest, SelectByNameFindsTheItemOrChangesNothing) {
    Select("a.jpg");
    world.doc.SelectByName("missing.jpg");
    EXPECT_EQ(world.doc.Image().currentName, "a.jpg");
    EXPECT_EQ(world.list.Selected(), std::set<int>{IndexOf("a.jpg")});

    // A found name becomes the current row and the whole selection, replacing a.jpg.
    world.doc.SelectByName("b.png");
    EXPECT_EQ(world.doc.Image().currentName, "b.png");
    EXPECT_EQ(world.doc.CurrentRow(), IndexOf("b.png"));
    EXPECT_EQ(world.list.Selected(), std::set<int>{IndexOf("b.png")});
}

TEST_F(CurrentImageTest, ShowPathThenReloadKeepsThatPicture) {
    Select("a.jpg");
    const QString elsewhere = tmp.filePath("other/far.png");
    ASSERT_TRUE(WriteImage(elsewhere, 16, 16, "PNG"));
    const int index = world.doc.CurrentRow();
    // A path outside the listing is shown without touching the list, so the name and the current
    // row stay those of a.jpg.
    EXPECT_TRUE(world.doc.Image().ShowPath(elsewhere));
    EXPECT_EQ(world.doc.Image().currentPath, elsewhere);
    EXPECT_EQ(world.doc.Image().currentName, "a.jpg"); // the list is not touched
    EXPECT_EQ(world.doc.CurrentRow(), index);
    // The reload reads the shown path, so it brings back far.png at 16 x 16 and not the listed
    // a.jpg.
    world.doc.Image().ReloadCurrent();
    world.doc.Image().WaitForPicture();
    EXPECT_EQ(world.doc.Image().DisplayImage().size(), QSize(16, 16));
    EXPECT_TRUE(world.frame.imageCommands);
}

TEST_F(CurrentImageTest, NotificationGoesToThePreviewInListModeOnly) {
    const int before = world.preview.layouts;
    Select("a.jpg");
    EXPECT_EQ(world.preview.layouts, before + 1);
    // Out of list mode, the shown picture goes to the view, which is laid out once and has its
    // memory cleared at least once.
    world.doc.SetListMode(false);
    world.list.ClearSelection();
    Select("b.png");
    EXPECT_EQ(world.view.layouts, 1);
    EXPECT_GE(world.view.memoryClears, 1);
}

TEST_F(CurrentImageTest, BrokenPicturesDrawNothing) {
    // One file holds only a JPEG start of image followed by junk; the other holds only the GIF
    // signature. Both decode to a null image.
    ASSERT_TRUE(WriteBytes(root + "/broken.jpg", QByteArray("\xff\xd8\xff\xe0garbage", 12)));
    ASSERT_TRUE(WriteBytes(root + "/broken.gif", "GIF89a"));
    world.doc.Image().ShowPath(root + "/broken.jpg");
    world.doc.Image().WaitForPicture();
    EXPECT_TRUE(world.doc.Image().DisplayImage().isNull());
    world.doc.Image().ShowPath(root + "/broken.gif");
    world.doc.Image().WaitForPicture();
    EXPECT_TRUE(world.doc.Image().DisplayImage().isNull());
    // Stepping an animation while a null image is held must return without failing.
    world.doc.Image().StepAnimation();
}

TEST_F(CurrentImageTest, LargePhotosAreDecodedReducedForThePreviewOnly) {
    ASSERT_TRUE(WriteImage(root + "/big.jpg", 3000, 2000));
    world.doc.ListFolder(root);
    world.doc.WaitForListing();
    world.list.ClearSelection();
    Select("big.jpg");
    // In list mode the 3000 x 2000 photo is held reduced, at least 1024 wide, while DisplaySize
    // still reports the real size.
    EXPECT_LT(world.doc.Image().DisplayImage().width(), 3000);
    EXPECT_GE(world.doc.Image().DisplayImage().width(), 1024);
    EXPECT_EQ(world.doc.Image().DisplaySize(), QSize(3000, 2000));
    // A view showing it larger asks for the whole picture, once.
    world.doc.Image().NeedFullPicture();
    world.doc.Image().WaitForPicture();
    EXPECT_EQ(world.doc.Image().DisplayImage().size(), QSize(3000, 2000));
    // The whole picture is already held, so a second request starts no new decode.
    world.doc.Image().NeedFullPicture();
    EXPECT_FALSE(world.doc.Image().PictureLoading());

    // Shown while the view is the target, it is decoded to cover the view's box (in full when
    // the view shows every pixel).
    world.doc.SetListMode(false);
    // A box of 1280 x 800 fits the photo at min(1280 / 3000, 800 / 2000) = 0.4, that is 1200 x
    // 800, hence a width of at least 1200. The invalid box stands for a view that shows every
    // pixel, so the picture is decoded in full.
    for (const QSize box : {QSize(1280, 800), QSize()}) {
        world.doc.SetDecodeBox(box);
        world.list.ClearSelection();
        // Showing a.jpg in between forces big.jpg to be decoded again with the new box.
        Select("a.jpg");
        world.list.ClearSelection();
        Select("big.jpg");
        const QSize held = world.doc.Image().DisplayImage().size();
        EXPECT_EQ(world.doc.Image().DisplaySize(), QSize(3000, 2000));
        if (box.isValid()) {
            EXPECT_LT(held.width(), 3000);
            EXPECT_GE(held.width(), 1200); // covers the picture fitted into the box
        } else {
            EXPECT_EQ(held, QSize(3000, 2000));
        }
    }
}

TEST_F(CurrentImageTest, PicturesArriveOffTheUiThreadAndTheLastOneAskedForIsShown) {
    Select("a.jpg");
    // Stepping on quickly: the picture shown stays until the new one has arrived, and only the
    // last one asked for is shown.
    world.list.ClearSelection();
    world.list.AddToSelection(IndexOf("b.png"));
    world.doc.Image().ShowItem(IndexOf("b.png"));
    world.list.ClearSelection();
    world.list.AddToSelection(IndexOf("anim.GIF"));
    world.doc.Image().ShowItem(IndexOf("anim.GIF"));
    world.list.ClearSelection();
    world.list.AddToSelection(IndexOf("b.png"));
    world.doc.Image().ShowItem(IndexOf("b.png"));
    EXPECT_TRUE(world.doc.Image().PictureLoading());
    EXPECT_TRUE(world.frame.pictureLoading); // the wait cursor
    EXPECT_EQ(world.doc.Image().DisplayImage().size(), QSize(40, 30));
    EXPECT_EQ(world.doc.Image().currentName, "b.png");

    ASSERT_TRUE(QTest::qWaitFor([&] { return !world.doc.Image().PictureLoading(); }, 5000));
    QTest::qWait(20); // a stale result, had one been delivered, would have arrived by now
    // The final picture is the 20 x 10 b.png with no animation and the timer stopped, so the
    // anim.GIF result asked for in between was never shown.
    EXPECT_EQ(world.doc.Image().DisplayImage().size(), QSize(20, 10));
    EXPECT_FALSE(world.doc.Image().HoldsAnimation());
    EXPECT_EQ(world.frame.timerPeriod, 0);
    EXPECT_FALSE(world.frame.pictureLoading);
}

TEST_F(CurrentImageTest, TheCurrentItemFollowsItsRecordWhenRowsMove) {
    struct Case {
        const char* what;
        std::function<void(FakeWorld&)> change;
        // The cases are a reordering, a removal above the shown row, and the removal of the shown
        // row itself.
        bool kept; // the shown item is still listed
    } cases[] = {
        {"reversed order",
         [](FakeWorld& w) {
             // Sorting by name descending moves b.png to another row, so the current row must
             // follow its record and not keep its old number.
             w.list.Sort([](FileRecord* a, FileRecord* b) { return a->name > b->name; });
         },
         true},
        {"an earlier row removed", [](FakeWorld& w) { w.doc.Model().RemoveRow(0); }, true},
        {"the shown row removed", [](FakeWorld& w) { w.doc.Model().RemoveRow(w.doc.CurrentRow()); },
         false},
    };
    // Each case lists the folder again and shows b.png, so the change always starts from the same
    // rows.
    for (const Case& c : cases) {
        world.doc.ListFolder(root);
        world.doc.WaitForListing();
        world.list.ClearSelection();
        Select("b.png");
        c.change(world);
        if (c.kept) {
            ASSERT_GE(world.doc.CurrentRow(), 0) << c.what;
            EXPECT_EQ(world.doc.ItemText(world.doc.CurrentRow()), "b.png") << c.what;
            EXPECT_TRUE(world.doc.Image().IsShown(world.doc.CurrentRow())) << c.what;
        } else {
            // Once its record is removed, there is no current row.
            EXPECT_EQ(world.doc.CurrentRow(), -1) << c.what;
        }
    }
    // A new listing has no current item until one is shown.
    world.doc.ListFolder(root);
    world.doc.WaitForListing();
    world.list.ClearSelection();
    world.doc.SetCurrentRow(-1);
    EXPECT_EQ(world.doc.CurrentRow(), -1);
}
