/*
 * Exercises CMainFrame end to end over a temporary folder of twelve PNGs, a subfolder and a 1 MiB
 * text file, with the fake list, tree and document of FakeWorld in place of the real panes. The
 * fixture builds the frame, wires the document to the list, the frame and both viewer panes, lists
 * the folder and waits for that listing before any test looks items up by name. Each test then
 * drives the frame through RunCommand, key clicks or direct calls. It reads back tool bar and pane
 * visibility, action states, status bar texts and the document's current image.
 */
#include "support/FakePanes.h"
#include "support/Fixtures.h"

#include "document/CurrentImage.h"
#include "document/ThumbnailJobs.h"
#include "frame/CColorStatusBar.h"
#include "frame/CMainFrame.h"
#include "frame/CommandTable.h"
#include "resources/CommandIds.h"
#include "viewer/CSarvo_FullPreView.h"
#include "viewer/CSarvo_PreView.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QSplitter>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// The frame over a listed fixture folder, with a fake list and tree.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = tmp.filePath("pics");
        QDir().mkpath(root + "/sub");
        // 12 images, a folder and a text file.
        for (int i = 0; i < 12; ++i)
            ASSERT_TRUE(WriteImage(root + QString("/img%1.png").arg(i, 2, 10, QChar('0')), 30 + i,
                                   20, "PNG"));
        // Exactly 1048576 bytes, so in the selection test this file alone adds 1.00 to the MB
        // figure.
        ASSERT_TRUE(WriteBytes(root + "/notes.txt", QByteArray(1048576, 'x')));
        // With ImageFileView=FALSE the listing also shows non-image entries such as notes.txt;
        // holding it in a member keeps the setting alive for the whole test.
        ini = std::make_unique<ScopedIni>("[MainOption]\nImageFileView=FALSE\n");

        frame = new CMainFrame(&world.doc, treeWidget, &world.list, listWidget);
        // The wiring holds pointers to the frame and its panes, which is why TearDown disconnects
        // it before deleting the frame.
        world.wiring.Connect(world.doc,
                             {&world.list, frame, frame->PreviewPane(), frame->ImageViewPane()});
        frame->SetTreePane(&world.tree);
        world.doc.ListFolder(root);
        // Tests pick items by name right after SetUp, so the asynchronous listing must have landed
        // first.
        world.doc.WaitForListing();
        // Shown so that isVisible on tool bars and panes reflects the mode rather than an unshown
        // window.
        frame->show();
    }
    void TearDown() override {
        world.wiring.Disconnect();
        delete frame;
    }

    // Linear scan of the list's texts; it returns -1 for a name not listed, which the toggle test
    // uses to see that notes.txt is hidden.
    int IndexOf(const QString& name) const {
        for (int i = 0; i < world.list.ItemCount(); ++i)
            if (world.list.ItemText(i) == name)
                return i;
        return -1;
    }
    // Selection and current image are set together: mode switches and stepping work from the
    // current image, while the status counts read the selection.
    void SelectOnly(const QString& name) {
        world.list.ClearSelection();
        world.list.SetItemSelected(IndexOf(name), true);
        world.doc.Image().ShowItem(IndexOf(name));
    }
    QAction* Action(int id) const { return frame->Commands()->Action(id); }

    QTemporaryDir tmp;
    QString root;
    std::unique_ptr<ScopedIni> ini;
    FakeWorld world;
    QWidget* treeWidget = new QWidget;
    QWidget* listWidget = new QWidget;
    CMainFrame* frame = nullptr;
};

} // namespace

TEST_F(MainFrameTest, ModeSwitchExchangesBarsAndPanes) {
    SelectOnly("img02.png");
    EXPECT_TRUE(frame->IsListMode());
    EXPECT_TRUE(frame->ListToolBar()->isVisible());
    EXPECT_FALSE(frame->ViewToolBar()->isVisible());
    EXPECT_FALSE(frame->ImageViewPane()->isVisible());
    EXPECT_TRUE(Action(ids::ListMode)->isChecked());
    // The command of the current mode is checked and disabled, so it cannot be entered again.
    EXPECT_FALSE(Action(ids::ListMode)->isEnabled());

    frame->RunCommand(ids::LargeViewMode);
    EXPECT_FALSE(frame->IsListMode());
    EXPECT_FALSE(frame->ListToolBar()->isVisible());
    EXPECT_TRUE(frame->ViewToolBar()->isVisible());
    EXPECT_TRUE(frame->ImageViewPane()->isVisible());
    EXPECT_FALSE(listWidget->isVisible());
    // The large-view menu has the fit modes, the list menu the styles.
    bool sawFitActual = false;
    // Searches every top-level menu, since the fit action is expected in the menus built for large
    // view mode.
    for (QAction* top : frame->menuBar()->actions())
        sawFitActual |= top->menu()->actions().contains(Action(ids::FitActual));
    EXPECT_TRUE(sawFitActual);
    EXPECT_EQ(frame->StatusBar()->PaneText(2), "3/12"); // img02 after "..", notes.txt order

    frame->RunCommand(ids::ViewListMode);
    EXPECT_TRUE(frame->IsListMode());
    EXPECT_TRUE(frame->ListToolBar()->isVisible());
    EXPECT_TRUE(listWidget->isVisible());
}

TEST_F(MainFrameTest, SelectionTextSumsTheSelectedFiles) {
    world.list.Select({IndexOf("notes.txt"), IndexOf("sub"), IndexOf("img00.png")});
    frame->UpdateCounts();
    const qint64 png = QFileInfo(root + "/img00.png").size();
    // The folder adds no bytes: the expected sum is 1048576 plus the PNG's size, divided by
    // 1048576 and shown with two decimals.
    EXPECT_EQ(frame->StatusBar()->PaneText(2),
              QString::fromUtf8("선택된 개체:3 (%1 MB)")
                  .arg(double(1048576 + png) / 1048576.0, 0, 'f', 2));
    // 12 images, notes.txt and sub make 14; the listed ".." is left out of the total.
    EXPECT_EQ(frame->StatusBar()->PaneText(3), QString::fromUtf8("총 14 개체"));
}

TEST_F(MainFrameTest, EscapeReturnsToTheListAndReloadsThePicture) {
    SelectOnly("img05.png");
    frame->SwitchMode();
    const QString elsewhere = tmp.filePath("far.png");
    ASSERT_TRUE(WriteImage(elsewhere, 77, 33, "PNG"));
    world.doc.Image().ShowPath(elsewhere);
    world.doc.Image().picture = QImage(); // as if released
    // Escape in the image pane leaves large view, and the picture is reloaded asynchronously,
    // hence the wait before the size check.
    QTest::keyClick(frame->ImageViewPane(), Qt::Key_Escape);
    EXPECT_TRUE(frame->IsListMode());
    world.doc.Image().WaitForPicture();
    // 77x33 is far.png's size, so the shown path was reloaded rather than the selected list item.
    EXPECT_EQ(world.doc.Image().DisplayImage().size(), QSize(77, 33));
}

TEST_F(MainFrameTest, F5RelistsOnlyInListMode) {
    SelectOnly("img01.png");
    const int before = world.list.shownListings;
    QTest::keyClick(frame, Qt::Key_F5);
    world.doc.WaitForListing();
    EXPECT_EQ(world.list.shownListings, before + 1);
    frame->SwitchMode();
    // In large view F5 must not relist, so after the wait the count still stands at before + 1.
    QTest::keyClick(frame->ImageViewPane(), Qt::Key_F5);
    world.doc.WaitForListing();
    EXPECT_EQ(world.list.shownListings, before + 1);
}

TEST_F(MainFrameTest, StepsOverImagesOnly) {
    SelectOnly("img11.png");
    frame->SwitchMode();
    frame->RunCommand(ids::NextImage); // wraps over "..", notes.txt and sub
    EXPECT_EQ(world.doc.Image().currentName, "img00.png");
    frame->RunCommand(ids::PreviousImage);
    EXPECT_EQ(world.doc.Image().currentName, "img11.png");
    frame->RunCommand(ids::FirstImage);
    EXPECT_EQ(world.doc.Image().currentName, "img00.png");
    frame->RunCommand(ids::LastImage);
    EXPECT_EQ(world.doc.Image().currentName, "img11.png");
    // The right arrow steps like NextImage, wrapping from img11 to img00 again, so the position
    // pane reads 1/12.
    QTest::keyClick(frame->ImageViewPane(), Qt::Key_Right);
    EXPECT_EQ(world.doc.Image().currentName, "img00.png");
    EXPECT_EQ(frame->StatusBar()->PaneText(2), "1/12");
}

TEST_F(MainFrameTest, PlaceholderDisablesTheModeCommands) {
    // A folder as the current item disables both ways into large view.
    SelectOnly("sub");
    frame->UpdateCommandStates();
    EXPECT_FALSE(Action(ids::LargeViewMode)->isEnabled());
    EXPECT_FALSE(Action(ids::ListLargeView)->isEnabled());
    SelectOnly("img03.png");
    frame->UpdateCommandStates();
    EXPECT_TRUE(Action(ids::LargeViewMode)->isEnabled());
    EXPECT_TRUE(Action(ids::ListLargeView)->isEnabled());
}

TEST_F(MainFrameTest, ViewTogglesFlipTheSettingAndRelist) {
    const int before = world.list.shownListings;
    // Each toggle relists once; with ImageFileView now TRUE notes.txt drops out of the list.
    frame->RunCommand(ids::ToggleImageFileView); // FALSE -> TRUE
    world.doc.WaitForListing();
    EXPECT_EQ(world.list.shownListings, before + 1);
    EXPECT_EQ(IndexOf("notes.txt"), -1);
    EXPECT_TRUE(Action(ids::ToggleImageFileView)->isChecked());
    frame->RunCommand(ids::ToggleImageFileView);
    world.doc.WaitForListing();
    EXPECT_NE(IndexOf("notes.txt"), -1);
    EXPECT_FALSE(Action(ids::ToggleImageFileView)->isChecked());
}

TEST_F(MainFrameTest, OpeningTheCurrentItem) {
    // ".." at the tree's root lists the parent folder itself.
    world.tree.rootCurrent = true;
    SelectOnly("..");
    frame->OpenCurrentItem();
    world.doc.WaitForListing();
    // QFileInfo(root).absolutePath() is the folder holding pics, so the parent itself was listed.
    EXPECT_EQ(world.doc.folderPath, QFileInfo(root).absolutePath());
    EXPECT_TRUE(world.tree.treeMoves.isEmpty());

    // Elsewhere the tree moves; when it finds nothing the folder is listed directly.
    world.tree.rootCurrent = false;
    world.doc.ListFolder(root);
    world.doc.WaitForListing();
    SelectOnly("..");
    frame->OpenCurrentItem();
    world.doc.WaitForListing();
    // The fake tree records the move "up:.." but finds nothing, so the frame lists the parent
    // folder directly.
    EXPECT_EQ(world.tree.treeMoves, QStringList{"up:.."});
    EXPECT_EQ(world.doc.folderPath, QFileInfo(root).absolutePath());

    world.doc.ListFolder(root);
    world.doc.WaitForListing();
    SelectOnly("sub");
    frame->OpenCurrentItem();
    world.doc.WaitForListing();
    EXPECT_EQ(world.tree.treeMoves.last(), "down:sub");
    EXPECT_EQ(world.doc.folderPath, root + "/sub");
}

TEST_F(MainFrameTest, OpeningAnImageUsesTheLargeViewOrTheFullView) {
    SelectOnly("img04.png");
    frame->OpenCurrentItem();
    EXPECT_FALSE(frame->IsListMode());
    EXPECT_FALSE(frame->ImageViewPane()->IsFullView());
    // Back to list mode so the second open starts from the same state as the first.
    frame->SwitchMode();

    // With ThumbDBClk=TRUE the same open keeps the frame in list mode and turns on the full view
    // instead.
    ScopedIni full("[MainOption]\nImageFileView=FALSE\nThumbDBClk=TRUE\n");
    SelectOnly("img04.png");
    frame->OpenCurrentItem();
    EXPECT_TRUE(frame->IsListMode());
    EXPECT_TRUE(frame->ImageViewPane()->IsFullView());
    frame->ImageViewPane()->ToggleFullView();
    EXPECT_FALSE(frame->ImageViewPane()->IsFullView());
}

TEST_F(MainFrameTest, ACloseDuringAListingClosesAtOnce) {
    world.doc.ListFolder(root + "/sub");
    // close() succeeds at once even though the listing of sub has not finished.
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(frame->isVisible());
    // The folder read meanwhile still arrives, and is listed.
    world.doc.WaitForListing();
    EXPECT_EQ(world.doc.folderPath, root + "/sub");
}

TEST_F(MainFrameTest, ExitWhileTheWorkersAreBusyClosesAtOnceAndTheirCellsAreDropped) {
    // Slow cells: the workers are busy when Exit stops them.
    world.doc.Thumbnails().SetDecoder([](const QString&, QSize cell, qreal) {
        QThread::msleep(200);
        return QImage(cell, QImage::Format_RGB888);
    });
    world.doc.ListFolder(root);
    world.doc.WaitForListing();
    ASSERT_TRUE(world.doc.Thumbnails().IsRunning());
    frame->RunCommand(ids::Exit);
    EXPECT_FALSE(frame->isVisible());
    // The items in hand finish; no further item is taken and nothing they make is kept.
    QElapsedTimer waited;
    waited.start();
    // Polls every 10 ms for up to 5 s; the check after the loop fails if the workers never stop.
    while (world.doc.Thumbnails().IsRunning() && waited.elapsed() < 5000)
        QTest::qWait(10);
    EXPECT_FALSE(world.doc.Thumbnails().IsRunning());
    // Every slot must be empty, since cells finished after Exit are thrown away.
    for (int slot = 0; slot < world.doc.Thumbnails().SlotCount(); ++slot)
        EXPECT_TRUE(world.doc.Thumbnails().Cell(slot).isNull()) << slot;
}

// In list mode the total takes the rest of the bar; in large view mode the pointer position
// gets 100 pixels and the colour swatch and value show after it.
TEST_F(MainFrameTest, TotalPaneWidensInListModeOnly) {
    frame->resize(1000, 600);
    // Lets the resize and the layout take effect before any widths are read.
    QCoreApplication::processEvents();
    CColorStatusBar* bar = frame->StatusBar();
    SelectOnly("img03.png");
    frame->UpdateCounts();
    QCoreApplication::processEvents();
    // 10000 is the width requested when the total pane is to fill the rest of the bar.
    EXPECT_EQ(bar->PaneWidth(3), 10000);
    EXPECT_FALSE(bar->IsPaneShown(4));
    EXPECT_FALSE(bar->IsPaneShown(5));
    const int totalWidth = bar->findChild<QWidget*>("pane3")->width();
    // 1000 - 260 - 150 - 150 - 80 = 360, so the total pane must get more than 360 of the 1000
    // pixels.
    EXPECT_GT(totalWidth, 1000 - 260 - 150 - 150 - 80);
    EXPECT_GE(bar->findChild<QWidget*>("pane0")->width(), 260);

    frame->SwitchMode();
    QCoreApplication::processEvents();
    // In large view the pane asks for 100 pixels and panes 4 and 5 appear, so its real width falls
    // below the list mode width.
    EXPECT_EQ(bar->PaneWidth(3), 100);
    EXPECT_TRUE(bar->IsPaneShown(4));
    EXPECT_TRUE(bar->IsPaneShown(5));
    EXPECT_GE(bar->findChild<QWidget*>("pane3")->width(), 100);
    EXPECT_LT(bar->findChild<QWidget*>("pane3")->width(), totalWidth);
}
