/*
 * Checks the large image view on the viewer fixture: where the canvas sits in each fit mode, what
 * reaches the screen, panning by drag, wheel stepping, pointer read-out, storing the fit mode, its
 * context commands, and moving to and from the full view. The expected rectangles show a 400 x 400
 * view. HalfAndHalf pictures are read back as red on the left and blue on the right. Coordinates
 * pictures carry x % 256 and y % 256 in red and green, with blue at 128, so a grabbed pixel tells
 * which picture point is drawn there.
 */
#include "ViewerFixture.h"

#include "document/CurrentImage.h"
#include "resources/CommandIds.h"
#include "settings/Settings.h"
#include "viewer/CSarvo_SmallView.h"
#include "viewer/ImageCanvas.h"
#include "viewer/ViewGeometry.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

using namespace viewertest;

namespace {

// Renders the widget into an image and reads one pixel from it, so it checks what is painted
// rather than the layout alone.
QColor PixelOnScreen(QWidget* w, QPoint p) {
    return w->grab().toImage().pixelColor(p);
}

} // namespace

TEST_F(ViewerTest, EachModePlacesAndDrawsThePicture) {
    // Fit window scales 100 x 50 by 4 to 400 x 200, centred at y 100. Actual size centres 100 x 50
    // at ((400-100)/2, (400-50)/2) = (150, 175). Fit height keeps 1000 x 400 and centres it at x
    // -300, and fit width does the same vertically.
    const struct {
        int mode;
        QSize image;
        QRect canvas;
    } cases[] = {
        {FitWindow, {100, 50}, QRect(0, 100, 400, 200)},
        {FitActualSize, {100, 50}, QRect(150, 175, 100, 50)},
        {FitHeight, {1000, 400}, QRect(-300, 0, 1000, 400)},
        {FitWidth, {400, 1000}, QRect(0, -300, 400, 1000)},
        {FitHeight, {100, 400}, QRect(150, 0, 100, 400)},
    };
    for (const auto& c : cases) {
        Show(HalfAndHalf(c.image.width(), c.image.height()));
        view->SetFitMode(c.mode);
        EXPECT_EQ(view->CanvasRect(), c.canvas) << "mode " << c.mode;
        // What reaches the screen: the picture's halves where the canvas puts them, white
        // around it.
        const QImage shot = view->grab().toImage();
        // Only the part of the canvas inside the view is sampled: one pixel in from each side it
        // must be red on the left and blue on the right. Where the canvas starts below the view's
        // top, the row above it must be white.
        const QRect visible = c.canvas & view->rect();
        const int midY = visible.center().y();
        EXPECT_EQ(shot.pixelColor(visible.left() + 1, midY), QColor(255, 0, 0)) << c.mode;
        EXPECT_EQ(shot.pixelColor(visible.right() - 1, midY), QColor(0, 0, 255)) << c.mode;
        if (visible.top() > 0) {
            EXPECT_EQ(shot.pixelColor(200, visible.top() - 1), QColor(Qt::white)) << c.mode;
        }
    }
}

TEST_F(ViewerTest, ActualSizeDrawsTheVisiblePartUnscaled) {
    Show(Coordinates(1000, 800));
    view->SetFitMode(FitActualSize);
    // 1000 x 800 centred in 400 x 400 gives (400-1000)/2 = -300 and (400-800)/2 = -200.
    ASSERT_EQ(view->CanvasRect(), QRect(-300, -200, 1000, 800));
    const QImage shot = view->grab().toImage();
    // View pixel (10, 20) shows picture pixel (310, 220).
    EXPECT_EQ(shot.pixelColor(10, 20), QColor(310 % 256, 220 % 256, 128));
    // View pixel (399, 399) maps to picture pixel (699, 599), which shows no scaling across the
    // whole view.
    EXPECT_EQ(shot.pixelColor(399, 399), QColor(699 % 256, 599 % 256, 128));
}

TEST_F(ViewerTest, CanvasStaysWhileTheTreeIsBusyAtStartUp) {
    bool busy = true;
    // While the predicate returns true the view paints white. Once it returns false, LayOut brings
    // the picture in, and (50, 200) falls in the red half of the canvas at (0, 100, 400, 200).
    view->SetBlankWhile([&busy] { return busy; });
    Show(HalfAndHalf(100, 50));
    EXPECT_EQ(PixelOnScreen(view, {50, 200}), QColor(Qt::white));
    busy = false;
    view->LayOut();
    EXPECT_EQ(PixelOnScreen(view, {50, 200}), QColor(255, 0, 0));
}

TEST_F(ViewerTest, ResizeKeepsTheScrollOffsetWithinTheClamp) {
    Show(Coordinates(1000, 800));
    view->SetFitMode(FitActualSize);
    // Centring picture point (400, 300) at view centre (200, 200) gives a left of 200-400 = -200
    // and a top of 200-300 = -100.
    view->CentreOn(400, 300, 1000, 800); // canvas left -200, top -100
    ASSERT_EQ(view->CanvasRect().topLeft(), QPoint(-200, -100));
    // Growing to 500 x 450 leaves enough picture on every side, so the offset stays as it was.
    host->resize(500, 450);
    EXPECT_EQ(view->CanvasRect(), QRect(-200, -100, 1000, 800));
    // Scrolled to the far corner, a larger view would leave gaps: they close, the size stays.
    view->CentreOn(1000, 800, 1000, 800);
    ASSERT_EQ(view->CanvasRect().bottomRight(), QPoint(499, 449));
    host->resize(600, 500);
    EXPECT_EQ(view->CanvasRect(), QRect(-400, -300, 1000, 800));
}

TEST_F(ViewerTest, ANewPictureOrModeIsPlacedAfresh) {
    Show(Coordinates(1000, 800));
    view->SetFitMode(FitActualSize);
    // Centring on the origin is clamped to (-1, -1), the one-pixel offset the clamp keeps.
    view->CentreOn(0, 0, 1000, 800);
    ASSERT_EQ(view->CanvasRect().topLeft(), QPoint(-1, -1));
    // The placeholder comes without a cleared layout memory: another size still starts afresh.
    world.doc.Image().picture = HalfAndHalf(900, 900);
    world.doc.Image().pictureSize = world.doc.Image().picture.size();
    view->LayOut();
    // 900 x 900 in 400 x 400 is centred at (400-900)/2 = -250 on both axes, not kept at the old
    // offset.
    EXPECT_EQ(view->CanvasRect(), QRect(-250, -250, 900, 900));
    view->SetFitMode(FitHeight);
    // Going through another mode and back also centres the picture again.
    view->SetFitMode(FitActualSize);
    EXPECT_EQ(view->CanvasRect(), QRect(-250, -250, 900, 900));
}

TEST_F(ViewerTest, GifsAreDrawnAtTheirOwnSizeInEveryMode) {
    QTemporaryDir dir;
    const QString path = dir.filePath("anim.gif");
    // Two 3 x 2 frames: a minimal animated GIF.
    const QByteArray gif = QByteArray::fromHex(
        "47494638396103000200f0000000000000000021f904000000000021ff0b4e45545343415045322e30"
        "03010000002c0000000003000200000202845f0021f90400000000002c000000000300020080ffffff"
        "0000000202845f003b");
    ASSERT_TRUE(fixtures::WriteBytes(path, gif));
    // A large still picture first: the navigation window shows.
    view->EnsureNavigator(host.get());
    Show(Coordinates(1000, 800));
    view->SetFitMode(FitActualSize);
    ASSERT_TRUE(view->Navigator()->isVisible());

    world.doc.Image().ShowPath(path);
    world.doc.Image().WaitForPicture();
    ASSERT_TRUE(world.doc.Image().HoldsAnimation());
    for (int mode : {FitWindow, FitHeight, FitWidth, FitActualSize}) {
        view->SetFitMode(mode);
        // The 3 x 2 frames stay unscaled in every mode and are centred with integer division:
        // (400-3)/2 = 198 and (400-2)/2 = 199.
        EXPECT_EQ(view->CanvasRect(), QRect(198, 199, 3, 2)) << mode;
    }
    EXPECT_FALSE(view->Navigator()->isVisible());
}

TEST_F(ViewerTest, DraggingPansUntilThirtyPixelsFromTheEdge) {
    Show(Coordinates(1000, 800));
    view->SetFitMode(FitActualSize);
    const QPoint start = view->CanvasRect().topLeft();
    // Pressing switches to the closed-hand cursor, identified here by its hot spot.
    Mouse(view, QEvent::MouseButtonPress, {200, 200});
    EXPECT_EQ(view->cursor().hotSpot(), QPoint(14, 8)); // closed hand
    Mouse(view, QEvent::MouseMove, {250, 220});
    EXPECT_EQ(view->CanvasRect().topLeft(), start + QPoint(50, 20));
    // Within 30 pixels of the right edge the drag ends although the button is still down.
    Mouse(view, QEvent::MouseMove, {371, 220});
    EXPECT_EQ(view->CanvasRect().topLeft(), start + QPoint(50, 20));
    Mouse(view, QEvent::MouseMove, {300, 220});
    EXPECT_EQ(view->CanvasRect().topLeft(), start + QPoint(50, 20));
    EXPECT_EQ(view->cursor().hotSpot(), QPoint(14, 5)); // open hand again
    Mouse(view, QEvent::MouseButtonRelease, {300, 220});

    // Fit window never pans and keeps the arrow.
    view->SetFitMode(FitWindow);
    const QRect fitted = view->CanvasRect();
    Mouse(view, QEvent::MouseButtonPress, {200, 200});
    Mouse(view, QEvent::MouseMove, {250, 250});
    Mouse(view, QEvent::MouseButtonRelease, {250, 250});
    EXPECT_EQ(view->CanvasRect(), fitted);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);

    // Fit height pans across only, and stops at the picture's end.
    Show(Coordinates(1000, 400));
    view->SetFitMode(FitHeight);
    Mouse(view, QEvent::MouseButtonPress, {40, 200});
    // The 160-pixel move across takes the left edge from -300 to -140; the 60 pixels down are
    // ignored.
    Mouse(view, QEvent::MouseMove, {200, 260});
    EXPECT_EQ(view->CanvasRect(), QRect(-140, 0, 1000, 400));
    // x 369 is still 31 pixels from the edge, so the drag goes on. -300 + 329 would be 29, and it
    // is clamped to -1.
    Mouse(view, QEvent::MouseMove, {369, 300});
    Mouse(view, QEvent::MouseButtonRelease, {369, 300});
    EXPECT_EQ(view->CanvasRect(), QRect(-1, 0, 1000, 400));
}

TEST_F(ViewerTest, PointerReadOutInViewCoordinates) {
    Show(HalfAndHalf(100, 50));
    QSignalSpy texts(view, &CSarvo_FullPreView::statusText);
    QSignalSpy colours(view, &CSarvo_FullPreView::colourPicked);
    // Returns the latest text sent for a given status pane, or an empty string if none was sent.
    auto paneText = [&](int pane) {
        for (int i = texts.size() - 1; i >= 0; --i)
            if (texts[i][0].toInt() == pane)
                return texts[i][1].toString();
        return QString();
    };

    // (350, 150) lies in the blue half. Pane 5 gets the colour, and pane 3 the position in view
    // coordinates rather than picture coordinates.
    Mouse(view, QEvent::MouseMove, {350, 150});
    EXPECT_EQ(paneText(5), "0, 0, 255");
    EXPECT_EQ(paneText(3), "X:350, Y:150");
    EXPECT_EQ(colours.last()[0].value<QColor>(), QColor(0, 0, 255));

    // Above the picture: nothing sampled, read as white.
    Mouse(view, QEvent::MouseMove, {20, 30});
    EXPECT_EQ(paneText(5), "255, 255, 255");
    EXPECT_EQ(paneText(3), "X:20, Y:30");
    EXPECT_FALSE(colours.last()[0].value<QColor>().isValid());
    EXPECT_FALSE(view->PickedColor().isValid());
}

TEST_F(ViewerTest, WheelStepsOneImagePerNotch) {
    Show(HalfAndHalf(100, 50));
    QSignalSpy steps(view, &CSarvo_FullPreView::stepRequested);
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(200, 200), view->mapToGlobal(QPointF(200, 200)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &e);
    };
    // -120 asks for a forward step and +120 for a backward one.
    wheel(-120);
    wheel(120);
    wheel(60); // half a notch from a touchpad: nothing yet
    ASSERT_EQ(steps.size(), 2);
    EXPECT_TRUE(steps[0][0].toBool());  // towards the user: forward
    EXPECT_FALSE(steps[1][0].toBool()); // away: backward
    // The two half notches add up to one notch, so a third step is sent.
    wheel(60);
    EXPECT_EQ(steps.size(), 3);
}

TEST_F(ViewerTest, StoredModeAndItsSaving) {
    const struct {
        const char* stored;
        int mode;
    } cases[] = {{"7", FitWindow}, {"abc", FitActualSize}, {"2", FitHeight}, {" 3x", FitWidth}};
    for (const auto& c : cases) {
        Settings::WriteText(inikeys::SizeState, QString::fromLatin1(c.stored));
        view->LoadFitMode();
        EXPECT_EQ(view->FitMode(), c.mode) << c.stored;
    }
    view->SetFitMode(FitHeight);
    // Destroying the view stores its mode, FitHeight, as "2".
    host.reset(); // destroys the view
    EXPECT_EQ(Settings::ReadText(inikeys::SizeState, {}), "2");

    // With SizeSave set to FALSE, destroying the view leaves the stored "2" in place.
    Settings::WriteText(inikeys::SizeSave, "FALSE");
    auto again = std::make_unique<CSarvo_FullPreView>(&world.doc);
    again->SetFitMode(FitWidth);
    again.reset();
    EXPECT_EQ(Settings::ReadText(inikeys::SizeState, {}), "2");
}

// The menu itself is the frame's (built from its command table); the view runs its commands.
TEST_F(ViewerTest, ContextMenuCommandsAndTheRightClick) {
    Show(HalfAndHalf(100, 50));
    // The context commands are run directly on the view in full view. The slideshow command only
    // emits slideshowRequested, and the large-view command leaves the full view.
    view->ToggleFullView();
    view->RunCommand(ids::CtxImageActualSize);
    EXPECT_EQ(view->FitMode(), FitActualSize);
    view->RunCommand(ids::CtxImageFitWidth);
    EXPECT_EQ(view->FitMode(), FitWidth);
    QSignalSpy slideshow(view, &CSarvo_FullPreView::slideshowRequested);
    view->RunCommand(ids::CtxImageSlideshow);
    EXPECT_EQ(slideshow.size(), 1);
    view->RunCommand(ids::CtxImageLargeView);
    EXPECT_FALSE(view->IsFullView());

    // A right click stops a slideshow and asks for the menu where the pointer is.
    QSignalSpy stops(view, &CSarvo_FullPreView::slideshowStopRequested);
    QSignalSpy asked(view, &CSarvo_FullPreView::contextMenuRequested);
    // The view itself shows no menu: it emits a stop request and a menu request at the same global
    // point.
    view->ShowContextMenu(view->mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(stops.size(), 1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0][0].toPoint(), view->mapToGlobal(QPoint(10, 10)));
}

TEST_F(ViewerTest, FullViewCoversTheScreenAndReturnsToItsSlot) {
    Show(HalfAndHalf(100, 50));
    // The splitter is set up with the other pane beside the view, and its sizes are saved so their
    // return can be compared.
    host->setGeometry(60, 40, 700, 400);
    other->show();
    host->setSizes({200, 495});
    const QList<int> sizes = host->sizes();
    QSignalSpy changes(view, &CSarvo_FullPreView::fullViewChanged);

    // Full view takes the view out of the splitter, leaving one widget, and makes it a frameless,
    // stay-on-top window titled "Vimo" that covers the screen.
    view->ToggleFullView();
    ASSERT_TRUE(view->IsFullView());
    EXPECT_TRUE(view->isWindow());
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(view->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(view->geometry(), host->screen()->geometry());
    EXPECT_EQ(view->windowTitle(), "Vimo");
    EXPECT_EQ(host->count(), 1);
    const QSize screen = host->screen()->geometry().size();
    // A 2:1 picture fitted to the screen's width is half as tall. On a 1920-wide screen that is
    // 960, centred vertically.
    const int dh = int(float(screen.width()) * 0.5f);
    EXPECT_EQ(view->CanvasRect(), QRect(0, (screen.height() - dh) / 2, screen.width(), dh));

    view->ToggleFullView();
    EXPECT_FALSE(view->IsFullView());
    EXPECT_FALSE(view->isWindow());
    // Coming back puts the view in its old splitter slot with the same sizes. fullViewChanged is
    // emitted once per toggle.
    EXPECT_EQ(host->indexOf(view), 1);
    EXPECT_EQ(host->sizes(), sizes);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(changes.size(), 2);

    // From list mode it goes back hidden, and the preview lays out instead.
    world.doc.SetListMode(true);
    view->ToggleFullView();
    const int previewLayouts = world.preview.layouts;
    view->ToggleFullView();
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(world.preview.layouts, previewLayouts + 1);
}

TEST_F(ViewerTest, TogglingTheFullViewKeepsThePictureCentre) {
    // With a 3000 x 2000 picture, the view stays scrollable in both directions on either side of
    // the toggle.
    Show(Coordinates(3000, 2000));
    view->SetFitMode(FitActualSize);
    view->CentreOn(1000, 700, 3000, 2000);
    auto centre = [&] {
        return QPoint(view->width() / 2, view->height() / 2) - view->CanvasRect().topLeft();
    };
    ASSERT_EQ(centre(), QPoint(1000, 700));
    view->ToggleFullView();
    ASSERT_GT(view->width(), 400);
    // The picture point under the view's centre is kept within one pixel, both into and out of the
    // full view.
    EXPECT_NEAR(centre().x(), 1000, 1);
    EXPECT_NEAR(centre().y(), 700, 1);
    view->ToggleFullView();
    EXPECT_NEAR(centre().x(), 1000, 1);
    EXPECT_NEAR(centre().y(), 700, 1);
}

TEST_F(ViewerTest, FullViewReducesAMultipleSelectionToTheCurrentItem) {
    QTemporaryDir dir;
    for (const char* name : {"a.png", "b.png", "c.png"})
        ASSERT_TRUE(fixtures::WriteImage(dir.filePath(name), 4, 4, "PNG"));
    world.doc.ListFolder(dir.path());
    world.doc.WaitForListing();
    // All three rows are selected, with row 1 current.
    for (int i : {0, 1, 2})
        world.list.SetItemSelected(i, true);
    world.doc.multiSelected = true;
    world.doc.SetCurrentRow(1);
    // Entering the full view leaves only the current row selected.
    view->ToggleFullView();
    EXPECT_EQ(world.list.doc->SelectedIndexes(), std::vector<int>{1});
    EXPECT_EQ(world.list.CurrentItem(), 1);
    view->ToggleFullView();
}
