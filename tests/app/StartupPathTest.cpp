/*
 * Drives the startup path handler with a real tree view and main frame wired to a fake document
 * world, inside a temporary home that holds a desktop photos folder. Start puts a path into the
 * document, runs the handler under the given settings text, and waits for the asynchronous listing
 * and picture load. The tests check where an image or a folder opens, which view is shown, and
 * that saved settings are applied once across repeated runs.
 */
#include "support/FakePanes.h"
#include "support/Fixtures.h"

#include "app/StartupPathHandler.h"
#include "document/CurrentImage.h"
#include "frame/CMainFrame.h"
#include "platform/ShellNamespace.h"
#include "tree/CSarvo_SystemTreeView.h"
#include "viewer/CSarvo_FullPreView.h"
#include "viewer/CSarvo_PreView.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// A desktop folder with photos/a.jpg, photos/b.jpg and photos/sub/, the real tree and frame,
// and a fake list.
class StartupPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Canonical, so expected paths match the ones the tree reports even when the temporary
        // folder is reached through a link.
        home = QFileInfo(tmp.path()).canonicalFilePath();
        desktop = home + "/Desktop";
        photos = desktop + "/photos";
        QDir().mkpath(photos + "/sub");
        // The sizes are 40 x 30 and 50 x 30, so a loaded picture's size tells which file it came
        // from.
        ASSERT_TRUE(WriteImage(photos + "/a.jpg", 40, 30));
        ASSERT_TRUE(WriteImage(photos + "/b.jpg", 50, 30));
        // A single root mount; the other sources given to MountTable point at a file that does not
        // exist.
        const QByteArray mounts = "1 0 8:1 / / rw - ext4 /dev/root rw\n";
        const QString none = tmp.filePath("none");
        auto shell = std::make_shared<ShellNamespace>(
            desktop, desktop, [=] { return MountTable::FromMountInfo(mounts, none, none); });
        tree = new CSarvo_SystemTreeView(&world.doc, shell);
        frame = new CMainFrame(&world.doc, tree, &world.list, new QWidget);
        world.wiring.Connect(world.doc,
                             {&world.list, frame, frame->PreviewPane(), frame->ImageViewPane()});
        handler = std::make_unique<StartupPathHandler>(&world.doc, frame, tree);
        savedSettingsApplied = 0;
        // Replaced by a counter, so the tests can see how often saved settings are applied.
        handler->applySavedSettings = [this] { ++savedSettingsApplied; };
    }
    void TearDown() override {
        // The wiring is disconnected before the frame and its panes, which are among the connected
        // targets, are deleted.
        world.wiring.Disconnect();
        delete frame;
    }

    void Start(const QString& path, const QByteArray& ini) {
        // The settings text holds only for this run.
        ScopedIni settings(ini);
        world.doc.startupPath = path;
        handler->Run();
        // Both the listing and the picture load finish asynchronously, so both are awaited before
        // any check.
        world.doc.WaitForListing();
        world.doc.Image().WaitForPicture();
    }

    QTemporaryDir tmp;
    QString home, desktop, photos;
    FakeWorld world;
    CSarvo_SystemTreeView* tree = nullptr;
    CMainFrame* frame = nullptr;
    std::unique_ptr<StartupPathHandler> handler;
    int savedSettingsApplied = 0;
};

} // namespace

TEST_F(StartupPathTest, AnImageOpensInTheLargeViewOrFullView) {
    struct Case {
        QByteArray ini;
        bool largeView;
    } cases[] = {
        {"", true}, {"[MainOption]\nClkMax=TRUE\n", true}, {"[MainOption]\nClkMax=FALSE\n", false}};
    for (const auto& c : cases) {
        // Each case gets a fresh fixture, since fullViewWanted and the settings counter would
        // otherwise carry over.
        TearDown();
        SetUp();
        Start(photos + "/b.jpg", c.ini);
        EXPECT_EQ(world.doc.folderPath, photos);
        EXPECT_EQ(world.doc.Image().currentName, "b.jpg");
        EXPECT_EQ(world.doc.Image().DisplayImage().size(), QSize(50, 30));
        EXPECT_EQ(frame->IsListMode(), !c.largeView) << c.ini.constData();
        // The full view waits for the main window to be shown.
        EXPECT_EQ(handler->fullViewWanted, !c.largeView);
        EXPECT_EQ(tree->NodePath(), photos);
        EXPECT_FALSE(tree->startupBusy);
        EXPECT_TRUE(tree->initialUpdateDone);
        EXPECT_EQ(savedSettingsApplied, 1);
    }
}

TEST_F(StartupPathTest, AFolderIsListedItselfWithItsFirstPictureInThePreview) {
    struct Case {
        QString folder;
        QString shown; // the selected item
        bool placeholder;
    } cases[] = {{photos, "a.jpg", false}, {photos + "/sub", "..", true}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Start(c.folder, "");
        EXPECT_EQ(world.doc.folderPath, c.folder);
        EXPECT_TRUE(frame->IsListMode());
        EXPECT_FALSE(handler->fullViewWanted);
        EXPECT_EQ(tree->NodePath(), c.folder);
        ASSERT_EQ(world.list.Selected().size(), 1u);
        EXPECT_EQ(world.list.ItemText(*world.list.Selected().begin()), c.shown);
        EXPECT_EQ(world.doc.Image().placeholderShown, c.placeholder);
    }
}

TEST_F(StartupPathTest, AShortPathActsLikeNoPath) {
    // "/a" leaves the tree at its root in list mode, with saved settings applied once as on a
    // normal start.
    Start("/a", "");
    EXPECT_TRUE(tree->initialUpdateDone);
    EXPECT_TRUE(frame->IsListMode());
    EXPECT_EQ(savedSettingsApplied, 1);
    EXPECT_TRUE(tree->IsRootCurrent());
}

TEST_F(StartupPathTest, LaterOpensMoveTheSelectionOrShowThePath) {
    Start(photos + "/a.jpg", "");
    ASSERT_FALSE(frame->IsListMode());
    frame->SwitchMode();

    // A second run in the same session does not apply saved settings again.
    world.doc.startupPath = photos + "/b.jpg"; // same folder: the selection moves
    handler->Run();
    world.doc.Image().WaitForPicture();
    EXPECT_EQ(world.doc.Image().currentName, "b.jpg");
    EXPECT_FALSE(frame->IsListMode());
    EXPECT_EQ(savedSettingsApplied, 1);

    const QString elsewhere = home + "/far/c.png";
    ASSERT_TRUE(WriteImage(elsewhere, 7, 9, "PNG"));
    // A picture in another folder is shown while the listing stays on photos.
    world.doc.startupPath = elsewhere; // another folder: shown without listing
    handler->Run();
    world.doc.Image().WaitForPicture();
    EXPECT_EQ(world.doc.Image().currentPath, elsewhere);
    EXPECT_EQ(world.doc.folderPath, photos);
    EXPECT_EQ(world.doc.Image().DisplayImage().size(), QSize(7, 9));
}
