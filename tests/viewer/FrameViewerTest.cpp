/*
 * Drives the real main frame through its commands, keys, wheel events and context menu, and checks
 * that the large image view, its navigator window and the command marks follow. The fixture writes
 * five 8 x 6 PNGs and a subfolder into a temporary folder and lists it through the document. It
 * sorts the fake list so folders come first, selects 1.png, then swaps in an 800 x 600 picture so
 * that fit modes and the navigator have a picture larger than a small view. The wiring is
 * connected in SetUp and disconnected in TearDown before the frame is deleted. The INI fixture
 * sets the slideshow period to 3.
 */
#include "document/CurrentImage.h"
#include "document/PaneWiring.h"
#include "frame/CMainFrame.h"
#include "frame/CommandTable.h"
#include "resources/CommandIds.h"
#include "settings/Settings.h"
#include "support/FakePanes.h"
#include "support/Fixtures.h"
#include "viewer/CSarvo_FullPreView.h"
#include "viewer/CSarvo_PreView.h"
#include "viewer/CSarvo_SmallView.h"
#include "viewer/ImageCanvas.h"
#include "viewer/ViewGeometry.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// The real frame over a folder of five pictures and a subfolder, with a fake list and tree.
class FrameViewer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"1.png", "2.png", "3.png", "4.png", "5.png"})
            ASSERT_TRUE(fixtures::WriteImage(dir.filePath(name), 8, 6, "PNG"));
        QDir(dir.path()).mkdir("sub");
        // The fake list is handed the document before the frame and wiring are built around it.
        list.doc = &doc;
        listWidget = new QWidget;
        // listWidget is kept in a member so Wheel can later send events to the list's window
        // rather than the view.
        frame = new CMainFrame(&doc, new QWidget, &list, listWidget);
        view = frame->ImageViewPane();
        // Links the document to the list, the frame, the preview and the large view; TearDown
        // undoes this before the frame goes away.
        wiring.Connect(doc, {&list, frame, frame->PreviewPane(), view});
        frame->SetTreePane(&tree);
        doc.ListFolder(dir.path());
        // Waiting for the listing makes the item count and order below fixed before they are
        // asserted.
        doc.WaitForListing();
        // Items in name order: "..", "sub", then 1.png ... 5.png at 2 ... 6.
        list.Sort([](FileRecord* a, FileRecord* b) {
            // Folders get the prefix "0" and files "1". For example, "0.." < "0sub" because '.'
            // sorts before 's', and "0sub" < "11.png", so both folders come before every picture.
            return (a->IsFolder() ? "0" : "1") + a->name < (b->IsFolder() ? "0" : "1") + b->name;
        });
        // Seven items: "..", "sub" and the five pictures at rows 2 to 6.
        ASSERT_EQ(list.ItemCount(), 7);
        ASSERT_EQ(list.RecordAt(2)->name, "1.png");
        list.ClearSelection();
        list.SetItemSelected(2, true);
        // 1.png is loaded and waited for first, so that the assignments below replace a finished
        // picture.
        doc.Image().ShowItem(2);
        // 1.png is shown; a larger picture stands in for it.
        doc.Image().WaitForPicture();
        doc.Image().picture = QImage(800, 600, QImage::Format_RGB32);
        doc.Image().picture.fill(Qt::darkGreen);
        // pictureSize has to be kept in step with picture by hand when the picture is replaced
        // directly.
        doc.Image().pictureSize = doc.Image().picture.size();
        frame->resize(1000, 700);
        frame->show();
    }
    // Disconnecting first leaves no wiring pointing at panes the frame deletes.
    void TearDown() override {
        wiring.Disconnect();
        delete frame;
    }

    // Looks up the QAction that the frame's command table holds for a command id.
    QAction* Action(int id) const { return frame->Commands()->Action(id); }
    void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(target, key, mods);
    }
    // Sends one vertical wheel event to the centre of the target; 120 is one notch, and a positive
    // delta turns the wheel away from the user.
    void Wheel(QWidget* target, int delta) {
        const QPointF local(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent e(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    }

    // TimeSet=3 is the slideshow period in seconds, read back below as 3000 ms.
    fixtures::ScopedIni ini{"[AutoViewOption]\r\nTimeSet=3\r\n"};
    QTemporaryDir dir;
    CCorvanaDoc doc;
    PaneWiring wiring;
    FakeList list;
    FakeTree tree;
    QWidget* listWidget = nullptr;
    CMainFrame* frame = nullptr;
    CSarvo_FullPreView* view = nullptr;
};

} // namespace

TEST_F(FrameViewer, SlideshowFromTheListRunsInTheFullViewUntilEsc) {
    // Actual size is set beforehand to show that the slideshow switches the view to fit window
    // itself.
    view->SetFitMode(FitActualSize);
    ASSERT_TRUE(frame->IsListMode());
    frame->RunCommand(ids::ListSlideshow);
    EXPECT_TRUE(view->IsFullView());
    EXPECT_EQ(view->FitMode(), FitWindow);
    EXPECT_TRUE(frame->IsSlideshowRunning());
    // 3 from the INI times 1000 gives 3000 ms.
    EXPECT_EQ(frame->SlideshowInterval(), 3000);
    EXPECT_TRUE(Action(ids::FitWindow)->isChecked());

    // Escape stops the slideshow and goes all the way back to list mode, where the view is hidden.
    Key(view, Qt::Key_Escape);
    EXPECT_FALSE(frame->IsSlideshowRunning());
    EXPECT_FALSE(view->IsFullView());
    EXPECT_TRUE(frame->IsListMode());
    EXPECT_FALSE(view->isVisible());
}

TEST_F(FrameViewer, SlideshowPeriodOfZeroOrLessRunsAtOneSecond) {
    // Zero, a negative number and text that is not a number all give 1000 ms.
    for (const char* value : {"0", "-4", "x"}) {
        Settings::WriteText(inikeys::TimeSet, QString::fromLatin1(value));
        frame->StartSlideshow();
        EXPECT_EQ(frame->SlideshowInterval(), 1000) << value;
        Key(view, Qt::Key_Return); // stops it and leaves the full view
        EXPECT_FALSE(frame->IsSlideshowRunning()) << value;
        EXPECT_FALSE(view->IsFullView()) << value;
    }
}

TEST_F(FrameViewer, KeysAndWheelStepInTheFullView) {
    // The list's current item starts at 2 (1.png). Right and Up step forward, Left and Down step
    // backward, and Alt+Left and Alt+Right jump to the first and last picture.
    frame->RunCommand(ids::FullView);
    ASSERT_TRUE(view->IsFullView());
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int expected;
    } keys[] = {
        {Qt::Key_Right, Qt::NoModifier, 3},
        {Qt::Key_Up, Qt::NoModifier, 4},
        {Qt::Key_Left, Qt::NoModifier, 3},
        {Qt::Key_Down, Qt::NoModifier, 2},
        // Backward past the folders wraps to the last picture.
        {Qt::Key_Down, Qt::NoModifier, 6},
        {Qt::Key_Left, Qt::AltModifier, 2},
        {Qt::Key_Right, Qt::AltModifier, 6},
    };
    for (const auto& k : keys) {
        Key(view, k.key, k.mods);
        EXPECT_EQ(list.CurrentItem(), k.expected) << k.key;
    }
    // One notch, one step, also when the wheel event reaches the frame's window.
    Wheel(view, 120);
    EXPECT_EQ(list.CurrentItem(), 5);
    Wheel(view, -120);
    EXPECT_EQ(list.CurrentItem(), 6);
    Wheel(listWidget, 120);
    EXPECT_EQ(list.CurrentItem(), 5);

    // Enter leaves the full view and returns to the list.
    Key(view, Qt::Key_Return);
    EXPECT_FALSE(view->IsFullView());
    EXPECT_TRUE(frame->IsListMode());
}

TEST_F(FrameViewer, FitModeCommandsAndTheirMarks) {
    // Leaves list mode so that the fit commands act on the large view.
    frame->SwitchMode();
    ASSERT_FALSE(frame->IsListMode());
    const struct {
        int command, mode;
    } cases[] = {
        {ids::FitActual, FitActualSize},     {ids::FitWindow, FitWindow},
        {ids::FitWidth, FitWidth},           {ids::FitHeight, FitHeight},
        {ids::DropFitActual, FitActualSize}, {ids::DropFitWindow, FitWindow},
        {ids::DropFitHeight, FitHeight},     {ids::DropFitWidth, FitWidth},
    };
    // The arrays are indexed by mode value, so the cases fix FitActualSize at 0, FitWindow at 1,
    // FitHeight at 2 and FitWidth at 3.
    const int menuItem[] = {ids::FitActual, ids::FitWindow, ids::FitHeight, ids::FitWidth};
    const int dropItem[] = {ids::DropFitActual, ids::DropFitWindow, ids::DropFitHeight,
                            ids::DropFitWidth};
    for (const auto& c : cases) {
        frame->RunCommand(c.command);
        EXPECT_EQ(view->FitMode(), c.mode) << c.command;
        for (int mode = 0; mode < 4; ++mode) {
            EXPECT_EQ(Action(menuItem[mode])->isChecked(), mode == c.mode) << c.command;
            // The menu item for the current mode is both checked and disabled. The drop-down items
            // are only checked.
            EXPECT_EQ(Action(menuItem[mode])->isEnabled(), mode != c.mode) << c.command;
            EXPECT_EQ(Action(dropItem[mode])->isChecked(), mode == c.mode) << c.command;
        }
    }
    // The tool bar's next mode: 3 -> 0 -> 1 -> 2 -> 3.
    for (int expected : {0, 1, 2, 3}) {
        frame->RunCommand(ids::ViewNextFitMode);
        EXPECT_EQ(view->FitMode(), expected);
    }
}

TEST_F(FrameViewer, NavigatorFollowsTheFrameModes) {
    frame->RunCommand(ids::FitHeight);
    // The navigator window is created only once the large view is entered, which is why it is
    // fetched after SwitchMode.
    frame->SwitchMode(); // large view: the navigation window is created
    CSarvo_SmallView* nav = view->Navigator();
    ASSERT_TRUE(nav);
    view->SetFitMode(FitHeight);
    EXPECT_TRUE(nav->isVisible());
    EXPECT_TRUE(Action(ids::NavigatorWindow)->isChecked());

    // The toggle command also clears doc.navigatorEnabled and unchecks the action; running it
    // again shows the window.
    frame->RunCommand(ids::NavigatorWindow);
    EXPECT_FALSE(nav->isVisible());
    EXPECT_FALSE(doc.navigatorEnabled);
    EXPECT_FALSE(Action(ids::NavigatorWindow)->isChecked());
    frame->RunCommand(ids::NavigatorWindow);
    EXPECT_TRUE(nav->isVisible());

    // The frame moves: the window stays at the view's bottom-right.
    frame->move(frame->pos() + QPoint(25, 15));
    // Processing events lets the frame's move reach the view, so the navigator is placed again at
    // the view's corner.
    QApplication::processEvents();
    EXPECT_EQ(nav->pos(), view->NavigatorFirstPosition());

    // The full view hides the navigator window.
    frame->RunCommand(ids::ViewFullView);
    EXPECT_FALSE(nav->isVisible());
    Key(view, Qt::Key_Escape); // back to the large view
    EXPECT_FALSE(view->IsFullView());
    EXPECT_FALSE(frame->IsListMode());

    // A second Escape, from the large view, returns to list mode and hides the navigator as well.
    Key(view, Qt::Key_Escape); // back to list mode
    EXPECT_TRUE(frame->IsListMode());
    EXPECT_FALSE(nav->isVisible());
    // Hidden, neither keeps a copy of the picture; the large view shows it again.
    EXPECT_TRUE(view->Canvas()->Image().isNull());
    EXPECT_TRUE(nav->Canvas()->Image().isNull());
    // The list mode loads the real 1.png again, so after switching the large view shows 8 x 6
    // instead of the 800 x 600 picture swapped in.
    doc.Image().WaitForPicture(); // the list mode shows the picture afresh
    frame->SwitchMode();
    EXPECT_EQ(view->Canvas()->Image().size(), QSize(8, 6));
}

TEST_F(FrameViewer, ImageCommandsEnabledWithAPicture) {
    // With a picture shown, the image commands of the list, the toolbar and the menus are all
    // enabled.
    for (int id :
         {ids::FullView, ids::Slideshow, ids::ListFullView, ids::ListSlideshow, ids::ViewFullView,
          ids::ViewSlideshow, ids::ViewNextFitMode, ids::ListRotatePlus90, ids::ListRotateMinus90,
          ids::RotateClockwise, ids::ViewRotatePlus90})
        EXPECT_TRUE(Action(id)->isEnabled()) << id;
    // With the placeholder shown and image commands disabled, the full-view, slideshow and list
    // rotation commands are turned off.
    doc.Image().placeholderShown = true;
    frame->SetImageCommandsEnabled(false);
    for (int id : {ids::FullView, ids::Slideshow, ids::ListFullView, ids::ListSlideshow,
                   ids::ListRotatePlus90, ids::ListRotateMinus90})
        EXPECT_FALSE(Action(id)->isEnabled()) << id;
    // The menus' rotations act on the selection and stay enabled.
    EXPECT_TRUE(Action(ids::RotateClockwise)->isEnabled());
    EXPECT_TRUE(Action(ids::CtxImageRotatePlus90)->isEnabled());
}

TEST_F(FrameViewer, ImageContextMenuFollowsTheViewState) {
    // The shown items of menu 141, and the checked fit mode.
    auto shown = [](QMenu* menu) {
        QList<int> list;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isVisible())
                list << a->data().toInt();
        return list;
    };
    // Returns the last checked action other than the navigator toggle, which in this menu is the
    // checked fit mode.
    auto checkedFit = [](QMenu* menu) {
        int id = 0;
        for (QAction* a : menu->actions())
            if (a->isChecked() && a->data().toInt() != ids::CtxImageNavigator)
                id = a->data().toInt();
        return id;
    };
    frame->SwitchMode();
    view->SetFitMode(FitHeight);
    QMenu* menu = frame->PrepareImageContextMenu();
    // The menu is looked up by its object name "menu141".
    EXPECT_EQ(menu->objectName(), "menu141");
    EXPECT_EQ(
        shown(menu),
        (QList<int>{ids::CtxImageListView, ids::CtxImageFullView, ids::CtxImageSlideshow,
                    ids::CtxImageActualSize, ids::CtxImageFitWindow, ids::CtxImageFitWidth,
                    ids::CtxImageFitHeight, ids::CtxImageRotatePlus90, ids::CtxImageRotateMinus90,
                    ids::CtxImageNavigator, ids::CtxImageNavigatorHome, ids::ImageInfo}));
    EXPECT_EQ(Action(ids::CtxImageFullView)->text(), "전체 보기(&F)");
    EXPECT_EQ(checkedFit(menu), ids::CtxImageFitHeight);
    EXPECT_TRUE(Action(ids::CtxImageNavigator)->isChecked());
    EXPECT_TRUE(Action(ids::CtxImageRotatePlus90)->isEnabled());
    EXPECT_TRUE(Action(ids::CtxImageRotateMinus90)->isEnabled());

    doc.navigatorEnabled = false;
    // The out-of-range mode 7 is marked in the menu as fit window. In the full view, the menu
    // offers the large view in place of the full view.
    view->SetFitMode(7);
    view->ToggleFullView();
    menu = frame->PrepareImageContextMenu();
    EXPECT_FALSE(shown(menu).contains(ids::CtxImageFullView));
    EXPECT_TRUE(shown(menu).contains(ids::CtxImageLargeView));
    EXPECT_EQ(checkedFit(menu), ids::CtxImageFitWindow);
    EXPECT_FALSE(Action(ids::CtxImageNavigator)->isChecked());

    // Its commands reach the view through the frame.
    Action(ids::CtxImageActualSize)->trigger();
    EXPECT_EQ(view->FitMode(), FitActualSize);
    EXPECT_TRUE(Action(ids::CtxImageActualSize)->isChecked());
    Action(ids::CtxImageLargeView)->trigger();
    EXPECT_FALSE(view->IsFullView());
    Action(ids::CtxImageListView)->trigger();
    EXPECT_TRUE(frame->IsListMode());

    // A right click on the view opens it and stops a slideshow.
    frame->StartSlideshow();
    ASSERT_TRUE(frame->IsSlideshowRunning());
    view->ShowContextMenu(view->mapToGlobal(QPoint(10, 10)));
    EXPECT_FALSE(frame->IsSlideshowRunning());
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

TEST_F(FrameViewer, EnterInTheLargeViewReturnsToTheList) {
    // Return in the large view goes back to the list, as it does from the full view.
    frame->SwitchMode();
    ASSERT_FALSE(frame->IsListMode());
    Key(view, Qt::Key_Return);
    EXPECT_TRUE(frame->IsListMode());
}
