// Viewing pictures in the large and full views of the real assembly: keys, zoom, stepping ahead
// of the user, and the picture's information.
#include "assembly/AssemblyFixture.h"

#include "document/CurrentImage.h"
#include "document/DocumentEvents.h"
#include "document/PictureCache.h"
#include "frame/CommandTable.h"
#include "imaging/CxImage.h"
#include "resources/CommandIds.h"
#include "support/ExifFixture.h"
#include "support/TiffFixture.h"
#include "support/WebpFixture.h"
#include "viewer/CSarvo_PreView.h"
#include "viewer/CSarvo_SmallView.h"
#include "viewer/ImageCanvas.h"
#include "viewer/ImageInfoDialog.h"
#include "viewer/ViewGeometry.h"

#include <QPainter>
#include <QSet>
#include <QWheelEvent>

using namespace assembly;

namespace {

// A photo-like picture: a gradient, so a reduced decode differs from the whole one.
bool WriteGradient(const QString& path, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, w, h);
    gradient.setColorAt(0, QColor(20, 40, 200));
    gradient.setColorAt(1, QColor(240, 200, 30));
    p.fillRect(image.rect(), gradient);
    p.end();
    return image.save(path, "JPG", 90);
}

class ViewingTest : public AssemblyTest {
protected:
    // Starts on a folder or a picture and shows its first picture in the large view (a picture
    // opens there by itself).
    void StartInLargeView(const QString& path) {
        Start(path);
        if (Frame()->IsListMode())
            Press(Qt::Key_Return);
        ASSERT_FALSE(Frame()->IsListMode());
        ASSERT_TRUE(View()->isVisible());
    }
    QString ShownName() const { return QFileInfo(Doc().Image().currentPath).fileName(); }
};

} // namespace

// A click on the navigator before the whole picture has arrived scrolls the picture laid out at
// its own size, not at the reduced decode's: the edges hold and the red rectangle stays.
TEST_F(ViewingTest, TheNavigatorScrollsByThePicturesOwnSizeBeforeItsWholeDecodeArrives) {
    const QString big = photos + "/big.jpg";
    ASSERT_TRUE(WriteGradient(big, 4000, 2500));
    StartInLargeView(big);
    ASSERT_TRUE(Doc().Image().pictureReduced) << "the fit mode shows a reduced decode first";

    View()->SetFitMode(FitActualSize); // asks for the whole picture, which is not here yet
    ASSERT_TRUE(Doc().Image().PictureLoading());
    CSarvo_SmallView* nav = View()->Navigator();
    ASSERT_TRUE(nav && nav->isVisible());
    const QRect navCanvas = nav->Canvas()->geometry();
    QTest::mouseClick(nav, Qt::LeftButton, {}, navCanvas.topLeft() + QPoint(2, 2));
    // Held at the top-left corner with its one-pixel offset: from -1 to the picture's width.
    const QRect held(-1, -1, 4001, 2501);
    EXPECT_EQ(View()->CanvasRect(), held);

    Settle();
    EXPECT_FALSE(Doc().Image().pictureReduced);
    EXPECT_EQ(View()->CanvasRect(), held);
    EXPECT_TRUE(nav->Canvas()->Mark().isValid());
}

// The size pane shows the picture's size from its header while the picture decodes.
TEST_F(ViewingTest, TheSizePaneShowsTheSizeAtOnceWhileThePictureDecodes) {
    ASSERT_TRUE(WriteGradient(photos + "/d.jpg", 3000, 2000));
    StartInLargeView(photos);
    ASSERT_EQ(ShownName(), "a.jpg");
    EXPECT_EQ(Status(1), "이미지 크기:40x30");
    // Nothing decoded ahead: the step waits for its decode.
    Doc().Image().Cache().Clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    ASSERT_TRUE(Doc().Image().PictureLoading());
    EXPECT_EQ(ShownName(), "d.jpg");
    EXPECT_EQ(Status(1), "이미지 크기:3000x2000");
    Settle();
    EXPECT_EQ(Status(1), "이미지 크기:3000x2000");
}

// Alt+Enter is the View menu's "전체보기": in the large view it enters the full view, and in the
// full view it leaves it for the large view again.
TEST_F(ViewingTest, AltEnterTogglesTheFullViewAsTheMenuSays) {
    StartInLargeView(photos);
    Press(Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(View()->IsFullView());
    Press(Qt::Key_Return, Qt::AltModifier);
    EXPECT_FALSE(View()->IsFullView());
    EXPECT_FALSE(Frame()->IsListMode());
    EXPECT_TRUE(View()->isVisible());
}

// Home and End go to the first and last picture, PageDown and Space forward, PageUp and
// Backspace back, in the large and the full view; the folder's sub-folder is never shown.
TEST_F(ViewingTest, HomeEndPageKeysSpaceAndBackspaceStep) {
    StartInLargeView(photos);
    const struct {
        int key;
        const char* shown;
    } large[] = {{Qt::Key_End, "c.jpg"},      {Qt::Key_Home, "a.jpg"},
                 {Qt::Key_PageDown, "b.jpg"}, {Qt::Key_Space, "c.jpg"},
                 {Qt::Key_PageUp, "b.jpg"},   {Qt::Key_Backspace, "a.jpg"},
                 {Qt::Key_Backspace, "c.jpg"}};
    for (const auto& step : large) {
        Press(step.key);
        EXPECT_EQ(ShownName(), step.shown) << "large view, key " << step.key;
    }
    EXPECT_FALSE(Frame()->IsListMode()) << "no key left the large view";

    // The full view entered from the list.
    Press(Qt::Key_Escape);
    ASSERT_TRUE(Frame()->IsListMode());
    View()->ToggleFullView();
    Settle();
    ASSERT_TRUE(View()->IsFullView());
    const struct {
        int key;
        const char* shown;
    } full[] = {{Qt::Key_Home, "a.jpg"},
                {Qt::Key_Space, "b.jpg"},
                {Qt::Key_End, "c.jpg"},
                {Qt::Key_Backspace, "b.jpg"}};
    for (const auto& step : full) {
        Press(step.key);
        EXPECT_EQ(ShownName(), step.shown) << "full view, key " << step.key;
    }
    EXPECT_TRUE(View()->IsFullView());
}

namespace {

void Wheel(QWidget* widget, QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// The picture point under a view position, as fractions of the drawn picture.
QPointF PictureFraction(const CSarvo_FullPreView* view, QPoint at) {
    const QRect c = view->CanvasRect();
    return {double(at.x() - c.left()) / c.width(), double(at.y() - c.top()) / c.height()};
}

} // namespace

// The keys and Control with the wheel zoom in steps, with the figure in the status bar; the
// wheel alone still steps, and "*", "/" and the fit mode commands lead back to the fit mode.
TEST_F(ViewingTest, ZoomByKeysAndTheWheelWithItsFigureAndTheWayBack) {
    const QString photo = photos + "/a.jpg";
    ASSERT_TRUE(WriteGradient(photo, 1600, 1000));
    StartInLargeView(photo);
    View()->SetFitMode(FitActualSize);
    Settle();
    const int zoomPane = CColorStatusBar::kZoomPane;
    EXPECT_EQ(Status(zoomPane), "100%");

    Press(Qt::Key_Plus);
    EXPECT_TRUE(View()->IsZoomed());
    EXPECT_EQ(Status(zoomPane), "126%");
    EXPECT_EQ(View()->CanvasRect().size(), QSize(2016, 1260));
    // The navigator shows the zoomed picture and scrolls it: a click at its top-left corner.
    CSarvo_SmallView* nav = View()->Navigator();
    ASSERT_TRUE(nav && nav->isVisible());
    QTest::mouseClick(nav, Qt::LeftButton, {}, nav->Canvas()->geometry().topLeft() + QPoint(1, 1));
    EXPECT_EQ(View()->CanvasRect().topLeft(), QPoint(-1, -1));
    EXPECT_EQ(Status(zoomPane), "126%");
    Press(Qt::Key_Minus, Qt::KeypadModifier);
    Press(Qt::Key_Minus);
    EXPECT_EQ(Status(zoomPane), "79%");
    // The View menu's mode of the moment leads back while zoomed.
    EXPECT_TRUE(Frame()->Commands()->Action(ids::FitActual)->isEnabled());

    // Control and the wheel: about the pointer, whose picture point stays under it.
    const QPoint pointer(View()->width() / 3, View()->height() / 3);
    const QPointF before = PictureFraction(View(), pointer);
    Wheel(View(), pointer, 120, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Status(zoomPane), "100%");
    EXPECT_EQ(ShownName(), "a.jpg") << "Control and the wheel do not step";
    const QPointF after = PictureFraction(View(), pointer);
    EXPECT_NEAR(after.x(), before.x(), 0.002);
    EXPECT_NEAR(after.y(), before.y(), 0.002);
    Wheel(View(), pointer, 120, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Status(zoomPane), "126%");

    // "*" on the keypad: back to actual size, and "/" to fit window once that is the mode.
    Press(Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_FALSE(View()->IsZoomed());
    EXPECT_EQ(Status(zoomPane), "100%");
    View()->SetFitMode(FitWindow);
    Settle();
    const QString fitted = Status(zoomPane);
    Press(Qt::Key_Plus);
    EXPECT_NE(Status(zoomPane), fitted);
    Press(Qt::Key_Slash);
    EXPECT_EQ(Status(zoomPane), fitted);
    EXPECT_EQ(View()->FitMode(), FitWindow);
    // A fit mode command leaves the zoom too.
    Press(Qt::Key_Plus);
    Frame()->RunCommand(ids::FitWidth);
    Settle();
    EXPECT_FALSE(View()->IsZoomed());

    // The wheel alone steps; list mode shows no figure.
    Wheel(View(), pointer, -120, Qt::NoModifier);
    Settle();
    EXPECT_EQ(ShownName(), "b.jpg");
    Press(Qt::Key_Escape);
    ASSERT_TRUE(Frame()->IsListMode());
    EXPECT_EQ(Status(zoomPane), "");
}

// Beyond 400 % every picture pixel is a square of one colour, to be inspected; below, smooth.
TEST_F(ViewingTest, PixelsShowAsSquaresBeyondFourHundredPercent) {
    QImage checker(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QString photo = photos + "/checker.png";
    ASSERT_TRUE(checker.save(photo));
    StartInLargeView(photo);
    View()->SetFitMode(FitActualSize);
    Settle();
    for (int i = 0; i < 6; ++i)
        Press(Qt::Key_Plus);
    EXPECT_EQ(Status(CColorStatusBar::kZoomPane), "400%");
    EXPECT_FALSE(View()->Canvas()->IsPixelated());
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Plus);
    EXPECT_EQ(Status(CColorStatusBar::kZoomPane), "800%");
    ASSERT_TRUE(View()->Canvas()->IsPixelated());
    const QImage shot = View()->Canvas()->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(64, 64));
    // The edge between picture pixels 0 and 1 of the first row falls between x 7 and 8.
    EXPECT_EQ(QColor(shot.pixel(7, 3)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(8, 3)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(shot.pixel(1, 9)), QColor(255, 255, 255));
}

// After a picture is shown, its neighbours are decoded ahead: a step onto one shows it at once,
// with no decode on its way. A listing drops them, and a file written meanwhile is decoded again.
TEST_F(ViewingTest, AStepOntoAPictureDecodedAheadShowsItAtOnce) {
    StartInLargeView(photos);
    ASSERT_EQ(ShownName(), "a.jpg");
    ASSERT_TRUE(WaitFor([&] { return Doc().Image().Cache().Count() == 3; }));
    Doc().Image().Cache().Wait();
    EXPECT_TRUE(Doc().Image().Cache().Find(photos + "/b.jpg", {}));
    EXPECT_TRUE(Doc().Image().Cache().Find(photos + "/c.jpg", {})) << "the previous one, wrapping";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(ShownName(), "b.jpg");
    EXPECT_FALSE(Doc().Image().PictureLoading());
    EXPECT_EQ(ShownWidth(), 50);
    Settle();
    ASSERT_TRUE(
        WaitFor([&] { return Doc().Image().Cache().Find(photos + "/c.jpg", {}).has_value(); }));
    EXPECT_LE(Doc().Image().Cache().Count(), PictureCache::kMaxPictures);

    // c is written anew while held: the step onto it decodes the new file.
    QFile::remove(photos + "/c.jpg");
    ASSERT_TRUE(fixtures::WriteImage(photos + "/c.jpg", 70, 30));
    Press(Qt::Key_Right);
    EXPECT_EQ(ShownName(), "c.jpg");
    EXPECT_EQ(ShownWidth(), 70);

    // A listing drops what is held: a picture kept for a name the new listing has no more.
    QImage gone(8, 8, QImage::Format_RGB32);
    Doc().Image().Cache().Clear();
    Doc().Image().Cache().Keep(photos + "/gone.jpg", gone, {8, 8}, false, {8, 8});
    ASSERT_TRUE(Doc().Image().Cache().Find(photos + "/gone.jpg", {}));
    Doc().ListFolder(photos);
    Settle();
    EXPECT_FALSE(Doc().Image().Cache().Find(photos + "/gone.jpg", {}));
    EXPECT_LE(Doc().Image().Cache().Count(), PictureCache::kMaxPictures);
}

// Ctrl+I opens "이미지 정보" over the shown picture, with its camera model from EXIF.
TEST_F(ViewingTest, CtrlIShowsThePicturesInformationWithItsCameraModel) {
    fixtures::ExifBuilder exif;
    exif.Ascii(EXIF_IFD_0, EXIF_TAG_MAKE, "Vimo!")
        .Ascii(EXIF_IFD_0, EXIF_TAG_MODEL, "TestCam X100")
        .Rationals(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, {{28, 10}});
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString photo = photos + "/cam.jpg";
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(fixtures::JpegWithExif(image, exif.Block()));
    file.close();

    StartInLargeView(photo);
    Press(Qt::Key_I, Qt::ControlModifier);
    auto* dialog = qobject_cast<ImageInfoDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "이미지 정보");
    const QString text = dialog->Text();
    for (const char* line :
         {"이름: cam.jpg", "크기: 64 x 48 픽셀", "카메라 모델: TestCam X100", "조리개 값: f/2.8"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    dialog->close();
    Settle();

    // The View menu has it too.
    QAction* info = Frame()->Commands()->Action(ids::ImageInfo);
    ASSERT_TRUE(info->isEnabled());
    info->trigger();
    dialog = qobject_cast<ImageInfoDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->close();
}

// A phone's or a converter's picture tells its camera too: Ctrl+I on a PNG whose EXIF block is
// in its eXIf chunk.
TEST_F(ViewingTest, CtrlIShowsTheCameraModelOfAPictureThatIsNoJpeg) {
    fixtures::ExifBuilder exif;
    exif.Ascii(EXIF_IFD_0, EXIF_TAG_MODEL, "TestCam PNG")
        .Rationals(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, {{1, 125}});
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    const QString photo = photos + "/cam.png";
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(fixtures::PngWithExif(image, exif.Block()));
    file.close();

    StartInLargeView(photo);
    Press(Qt::Key_I, Qt::ControlModifier);
    auto* dialog = qobject_cast<ImageInfoDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    const QString text = dialog->Text();
    for (const char* line : {"형식: PNG", "카메라 모델: TestCam PNG", "노출 시간: 1/125초"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    dialog->close();
}

// A transparent part of a picture shows over a light checkerboard in the large and full views,
// not over white; what is opaque shows as it is.
TEST_F(ViewingTest, TransparencyShowsOverALightCheckerboard) {
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 2; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(200, 0, 0));
    ASSERT_TRUE(image.save(photos + "/clear.png", "PNG"));
    // The preview beside the list shows it over white, as the list's cells do.
    Start(photos);
    ASSERT_TRUE(Frame()->IsListMode());
    Doc().SelectOnlyRow(Row("clear.png"));
    Settle();
    ASSERT_EQ(ShownName(), "clear.png");
    const QImage preview =
        Frame()->PreviewPane()->grab(Frame()->PreviewPane()->CanvasRect()).toImage();
    ASSERT_GE(preview.width(), 16);
    EXPECT_EQ(preview.pixel(2, preview.height() / 2) | 0xff000000, qRgb(255, 255, 255));
    EXPECT_EQ(preview.pixel(preview.width() - 3, preview.height() / 2) | 0xff000000,
              qRgb(200, 0, 0));
    StartInLargeView(photos + "/clear.png");
    ASSERT_EQ(ShownName(), "clear.png");
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full view" : "large view");
        if (full) {
            Press(Qt::Key_Return, Qt::AltModifier);
            ASSERT_TRUE(View()->IsFullView());
            Settle();
        }
        const QImage shot = View()->Canvas()->grab().toImage();
        ASSERT_GE(shot.width(), 32);
        QSet<QRgb> behind;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width() * 2 / 5; ++x)
                behind.insert(shot.pixel(x, y) | 0xff000000);
        EXPECT_EQ(behind, (QSet<QRgb>{qRgb(255, 255, 255), qRgb(204, 204, 204)}));
        EXPECT_EQ(shot.pixel(shot.width() * 4 / 5, shot.height() / 2) | 0xff000000,
                  qRgb(200, 0, 0));
    }
    Press(Qt::Key_Return, Qt::AltModifier);
}

// An animated WebP shows each frame for its own delay: the animation timer is set to the delay
// of the frame shown, 40, 70 and 120 ms in turn, then 40 again.
TEST_F(ViewingTest, AnAnimatedWebpShowsEachFrameForItsOwnDelay) {
    QFile file(photos + "/anim.webp");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GT(file.write(fixtures::ThreeFrameWebp()), 0);
    file.close();
    StartInLargeView(photos + "/anim.webp");
    ASSERT_TRUE(Doc().Image().HoldsAnimation());
    // The document tells the frame's animation timer the period of each frame it shows.
    QSignalSpy periods(&Doc().Events(), &DocumentEvents::animationStarted);
    Frame()->StopAnimationTimer(); // the steps below are the test's own
    const int delays[] = {40, 70, 120};
    const int shown = Doc().Image().animation->GetFrame();
    ASSERT_TRUE(shown >= 0 && shown < 3);
    for (int step = 1; step <= 4; ++step) {
        Doc().Image().StepAnimation();
        ASSERT_EQ(periods.size(), step);
        EXPECT_EQ(periods.last().at(0).toInt(), delays[(shown + step) % 3]) << step;
    }
}

// An animated WebP plays from its own frames like a GIF: in the preview once selected, and in
// the large view. The frames are told apart by colour in what the panes paint.
TEST_F(ViewingTest, AnAnimatedWebpShowsItsFramesChanging) {
    std::vector<QImage> frames;
    const QList<QRgb> colours = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (const QRgb colour : colours) {
        QImage frame(40, 30, QImage::Format_RGB32);
        frame.fill(colour);
        frames.push_back(frame);
    }
    QFile file(photos + "/anim.webp");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GT(file.write(fixtures::AnimatedWebp(frames, {50, 50, 50})), 0);
    file.close();
    // Waits until every frame's colour has been painted at the centre of `pane`.
    auto seesEveryFrame = [&](QWidget* pane) {
        QList<QRgb> seen;
        WaitFor(
            [&] {
                const QImage shot = pane->grab().toImage();
                const QRgb centre = shot.pixel(shot.width() / 2, shot.height() / 2) | 0xff000000;
                if (colours.contains(centre) && !seen.contains(centre))
                    seen << centre;
                return seen.size() == colours.size();
            },
            10000);
        return seen.size();
    };

    Start(photos);
    ASSERT_TRUE(Frame()->IsListMode());
    Doc().SelectByName("anim.webp");
    Settle();
    ASSERT_EQ(ShownName(), "anim.webp");
    ASSERT_TRUE(Doc().Image().HoldsAnimation());
    EXPECT_EQ(Status(1), "이미지 크기:40x30x32");
    EXPECT_EQ(seesEveryFrame(Frame()->PreviewPane()), 3);

    Press(Qt::Key_Return);
    ASSERT_FALSE(Frame()->IsListMode());
    ASSERT_TRUE(Doc().Image().HoldsAnimation());
    EXPECT_EQ(seesEveryFrame(View()->Canvas()), 3);
}

// A TIFF of several pages shows its first, and the size pane says so.
TEST_F(ViewingTest, AMultiPageTiffShowsItsFirstPageOfN) {
    QFile file(photos + "/pages.tif");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GT(file.write(fixtures::MultiPageTiff(
                  QSize(40, 30), {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)})),
              0);
    file.close();
    StartInLargeView(photos + "/pages.tif");
    ASSERT_EQ(ShownName(), "pages.tif");
    EXPECT_EQ(Status(1), "이미지 크기:40x30 1/3");
    auto centre = [&] {
        const QImage shot = View()->Canvas()->grab().toImage();
        return shot.pixel(shot.width() / 2, shot.height() / 2) | 0xff000000;
    };
    EXPECT_EQ(centre(), qRgb(255, 0, 0));

    // Control with PageDown and PageUp steps through the pages, held at either end; the
    // full view too.
    const struct {
        Qt::Key key;
        const char* status;
        QRgb colour;
    } steps[] = {
        {Qt::Key_PageDown, "이미지 크기:40x30 2/3", qRgb(0, 255, 0)},
        {Qt::Key_PageDown, "이미지 크기:40x30 3/3", qRgb(0, 0, 255)},
        {Qt::Key_PageDown, "이미지 크기:40x30 3/3", qRgb(0, 0, 255)},
        {Qt::Key_PageUp, "이미지 크기:40x30 2/3", qRgb(0, 255, 0)},
    };
    for (const auto& step : steps) {
        Press(step.key, Qt::ControlModifier);
        Settle();
        EXPECT_EQ(ShownName(), "pages.tif");
        EXPECT_EQ(Status(1), QString::fromUtf8(step.status));
        EXPECT_EQ(centre(), step.colour) << step.status;
    }
    Press(Qt::Key_Return, Qt::AltModifier);
    ASSERT_TRUE(View()->IsFullView());
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Status(1), "이미지 크기:40x30 3/3");
    Press(Qt::Key_Return, Qt::AltModifier);
    ASSERT_FALSE(View()->IsFullView());

    // A picture of one page says nothing of pages.
    Press(Qt::Key_Home);
    EXPECT_EQ(ShownName(), "a.jpg");
    EXPECT_EQ(Status(1), "이미지 크기:40x30");
}

// Fitted to the window, a photo is decoded once, to the fitted size, and shown without being
// enlarged, even where the window is larger than its screen (spread over two screens; the
// offscreen screen here is smaller than the window): no whole decode is asked for.
TEST_F(ViewingTest, AFittedPhotoIsDecodedForTheWindowEvenWhereTheWindowIsLargerThanTheScreen) {
    const QString big = photos + "/big.jpg";
    ASSERT_TRUE(WriteGradient(big, 4000, 3000));
    Start(big, {}, [this] { Frame()->resize(1280, 800); });
    if (Frame()->IsListMode())
        Press(Qt::Key_Return);
    ASSERT_FALSE(Frame()->IsListMode());
    View()->SetFitMode(FitWindow);
    Settle();
    const QSize screen = Frame()->screen()->size();
    ASSERT_TRUE(screen.width() < Frame()->width() || screen.height() < Frame()->height())
        << "the test needs a window larger than its screen";
    const QSize shown = View()->CanvasRect().size();
    const QSize decoded = Doc().Image().DisplayImage().size();
    EXPECT_TRUE(Doc().Image().pictureReduced);
    EXPECT_FALSE(Doc().Image().PictureLoading());
    EXPECT_GE(decoded.width(), shown.width());
    EXPECT_GE(decoded.height(), shown.height());
    EXPECT_LT(decoded.width(), 4000) << "the whole picture was decoded";
}
