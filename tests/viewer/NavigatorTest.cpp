/*
 * Tests the navigator window, a small translucent frameless window that the large view creates
 * through EnsureNavigator. NavigatorTest creates it in SetUp, so each test starts with the window
 * present but hidden. The tests check when it shows, where it sits at the view's bottom-right, its
 * red mark of the visible part, scrolling the view by click or drag, moving it by its top strip,
 * its close button, and the toggle when no window exists.
 */
#include "ViewerFixture.h"

#include "viewer/CSarvo_SmallView.h"
#include "viewer/ImageCanvas.h"
#include "viewer/NavigatorGeometry.h"
#include "viewer/ViewGeometry.h"

#include <QToolButton>
#include <gtest/gtest.h>

using namespace viewertest;

namespace {

class NavigatorTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        view->EnsureNavigator(host.get());
        nav = view->Navigator();
        ASSERT_TRUE(nav);
    }
    QPoint FirstPosition() const {
        // Computes the expected corner spot from the view's global rectangle and the navigator's
        // size.
        return NavigatorFirstPosition(QRect(view->mapToGlobal(QPoint(0, 0)), view->size()),
                                      nav->size());
    }
    CSarvo_SmallView* nav = nullptr;
};

} // namespace

TEST_F(NavigatorTest, TranslucentFromTheStart) {
    // 153 of 255 is 60% opacity, set from creation and kept once shown.
    EXPECT_EQ(qRound(nav->windowOpacity() * 255), 153);
    EXPECT_FALSE(nav->isVisible());
    Show(Coordinates(1000, 800));
    view->SetFitMode(FitActualSize);
    ASSERT_TRUE(nav->isVisible());
    EXPECT_EQ(qRound(nav->windowOpacity() * 255), 153);
    EXPECT_TRUE(nav->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(NavigatorTest, ShownWhereTheModeAllows) {
    Show(Coordinates(1000, 800));
    view->SetFitMode(FitActualSize);
    // The navigator shows when the picture in actual size is larger than the view, and it is
    // placed at the first position.
    EXPECT_TRUE(nav->isVisible()); // larger than the view
    EXPECT_EQ(nav->pos(), FirstPosition());

    Show(HalfAndHalf(100, 50));
    view->SetFitMode(FitActualSize);
    EXPECT_FALSE(nav->isVisible()); // fits
    // Fit window neither shows nor hides it, so it keeps what the previous mode left.
    view->SetFitMode(FitWindow);
    EXPECT_FALSE(nav->isVisible()); // left as it was
    view->SetFitMode(FitHeight);
    EXPECT_TRUE(nav->isVisible());
    view->SetFitMode(FitWindow);
    EXPECT_TRUE(nav->isVisible()); // left as it was

    view->ToggleFullView();
    EXPECT_FALSE(nav->isVisible());
    view->ToggleFullView();

    // Disabled by the user: the layouts leave it hidden.
    view->ToggleNavigator();
    EXPECT_FALSE(world.doc.navigatorEnabled);
    view->SetFitMode(FitWidth);
    EXPECT_FALSE(nav->isVisible());
    view->ToggleNavigator();
    EXPECT_TRUE(world.doc.navigatorEnabled);
    EXPECT_TRUE(nav->isVisible());
}

TEST_F(NavigatorTest, RedRectangleAndCentringByClick) {
    Show(HalfAndHalf(1000, 400));
    view->SetFitMode(FitHeight); // canvas -300, 0, 1000 x 400
    const ImageCanvas* canvas = nav->Canvas();
    // The picture is drawn at 116 x 46 inside the window, from (5, 55).
    ASSERT_EQ(canvas->geometry(), QRect(5, 55, 116, 46));
    // s = 116 / 1000: x 34, width 46, height 46 reduced to 45.
    EXPECT_EQ(canvas->Mark(), QRect(34, 0, 46, 45));
    const QImage shot = nav->grab().toImage();
    // The mark's left edge is painted red, and (2, 2) outside the picture is grey.
    EXPECT_EQ(shot.pixelColor(5 + 34, 55 + 20), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(128, 128, 128));

    // A click near the left end scrolls the view there, clamped with its one-pixel offset.
    Mouse(nav, QEvent::MouseButtonPress, canvas->pos() + QPoint(3, 20));
    Mouse(nav, QEvent::MouseButtonRelease, canvas->pos() + QPoint(3, 20));
    EXPECT_EQ(view->CanvasRect(), QRect(-1, 0, 1000, 400));
    EXPECT_EQ(canvas->Mark(), QRect(0, 0, 46, 45));

    // The canvas's centre is the picture's centre (within the float truncation).
    Mouse(nav, QEvent::MouseButtonPress, canvas->pos() + QPoint(58, 23));
    EXPECT_NEAR(view->CanvasRect().left(), -300, 1);
    // Dragging follows the pointer until it leaves by more than the 5-pixel border.
    Mouse(nav, QEvent::MouseMove, canvas->pos() + QPoint(100, 23));
    const int dragged = view->CanvasRect().left();
    EXPECT_LT(dragged, -500);
    // Leaving the window's border by more than 5 pixels ends the drag, so coming back to x 10
    // moves nothing.
    Mouse(nav, QEvent::MouseMove, QPoint(nav->width() - 3, 80));
    Mouse(nav, QEvent::MouseMove, canvas->pos() + QPoint(10, 23));
    EXPECT_EQ(view->CanvasRect().left(), dragged);
    Mouse(nav, QEvent::MouseButtonRelease, canvas->pos() + QPoint(10, 23));
}

TEST_F(NavigatorTest, MovedByItsStripItStaysUntilSentBack) {
    Show(HalfAndHalf(1000, 400));
    view->SetFitMode(FitHeight);
    ASSERT_EQ(nav->pos(), FirstPosition());

    // The frame moves: the window keeps its place at the view's corner.
    host->move(host->pos() + QPoint(30, 10));
    view->FollowFrameMove();
    EXPECT_EQ(nav->pos(), FirstPosition());

    const QPoint before = nav->pos();
    // A press in the strip at the top moves the window by the pointer's offset and marks it as
    // moved by the user.
    Mouse(nav, QEvent::MouseButtonPress, {40, 8});
    Mouse(nav, QEvent::MouseMove, {20, 5}); // nav moves by (-20, -3)
    Mouse(nav, QEvent::MouseButtonRelease, {20, 5});
    EXPECT_EQ(nav->pos(), before + QPoint(-20, -3));
    EXPECT_TRUE(nav->MovedByUser());
    // The strip does not scroll the view.
    EXPECT_EQ(view->CanvasRect().left(), -300);

    // Once moved by the user, resizing and FollowFrameMove leave it where it was, until
    // ResetNavigatorPosition clears the mark and puts it back.
    host->resize(450, 420);
    view->FollowFrameMove();
    EXPECT_EQ(nav->pos(), before + QPoint(-20, -3));

    view->ResetNavigatorPosition();
    EXPECT_FALSE(nav->MovedByUser());
    EXPECT_EQ(nav->pos(), FirstPosition());
}

TEST_F(NavigatorTest, CloseButtonDisablesItAtItsFirstPosition) {
    Show(HalfAndHalf(1000, 400));
    view->SetFitMode(FitHeight);
    Mouse(nav, QEvent::MouseButtonPress, {40, 8});
    Mouse(nav, QEvent::MouseMove, {20, 5});
    Mouse(nav, QEvent::MouseButtonRelease, {20, 5});
    // The close button "id2" hides the window and disables the navigator. It also puts the window
    // and the view's stored position back at the first spot, and keeps the window.
    auto* close = nav->findChild<QToolButton*>("id2");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->text(), "X");
    close->click();
    EXPECT_FALSE(nav->isVisible());
    EXPECT_FALSE(world.doc.navigatorEnabled);
    EXPECT_EQ(nav->pos(), FirstPosition());
    EXPECT_EQ(view->NavigatorPos(), FirstPosition());
    EXPECT_TRUE(view->Navigator()); // hidden, not destroyed
}

TEST(NavigatorWithoutWindow, ToggleOnlyClearsTheFlag) {
    fixtures::ScopedIni ini;
    FakeWorld world;
    CSarvo_FullPreView view(&world.doc);
    world.wiring.Connect(world.doc, {&world.list, &world.frame, &world.preview, &view});
    // Without EnsureNavigator no window exists, so the toggle only flips navigatorEnabled and
    // Navigator() stays null.
    view.ToggleNavigator();
    EXPECT_FALSE(world.doc.navigatorEnabled);
    EXPECT_FALSE(view.Navigator());
    view.ToggleNavigator();
    EXPECT_TRUE(world.doc.navigatorEnabled);
    world.wiring.Disconnect();
}
