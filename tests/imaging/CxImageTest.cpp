/*
 * Tests CxImage along the paths the document takes: GIFs are built with GifCodec into a temporary
 * folder, loaded for display, stepped frame by frame and drawn onto a transparent canvas whose
 * pixels are probed. Other tests cover type ids from extensions, lossless GIF turns that keep the
 * animation, load-turn-save-reload of still formats, EXIF orientation, conversion on save, and
 * failed loads and saves that must leave files alone. GifAnimation compositing is checked
 * directly, giflib is used directly to write an interlaced frame, and the memory test reads
 * /proc/self/status.
 */
#include "imaging/CxImage.h"
#include "ImagingFixtures.h"
#include "imaging/ExifInfo.h"
#include "imaging/GifCodec.h"
#include "imaging/ImageDecoder.h"
#include "imaging/JpegHeader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <gif_lib.h>

#include <gtest/gtest.h>

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
// Zero is fully transparent, the value Rendered's canvas keeps wherever nothing is drawn.
const QRgb kClear = 0;

// Each test's files live in the fixture's QTemporaryDir and go with it; Entries lists every file
// there, hidden ones included, so a leftover temporary file shows up in a count.
class CxImageTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    // EXPECT rather than ASSERT, because ASSERT cannot stand in a function that returns a value;
    // the path is returned even when writing failed.
    QString PutGif(const QString& name, const GifAnimation& animation) {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(GifCodec::Write(animation, file));
        return Path(name);
    }
    // The document's way of loading a GIF for display.
    static std::unique_ptr<CxImage> LoadForDisplay(const QString& path) {
        // Loaded once to learn the frame count, then loaded again asking for all frames; the
        // picture ends on its last frame, so three frames leave GetFrame() at 2.
        auto image = std::make_unique<CxImage>(path, CxImage::Gif);
        image->SetFrame(image->GetNumFrames());
        image->SetRetreiveAllFrames(true);
        image->SetFrame(image->GetNumFrames() - 1);
        image->Load(path, CxImage::Gif);
        return image;
    }
    static QImage Rendered(const CxImage& image) {
        // The canvas takes the picture's own size and starts transparent, so a probe reads 0 where
        // a frame leaves pixels undrawn.
        QImage canvas(image.GetWidth(), image.GetHeight(), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(0);
        QPainter painter(&canvas);
        image.Draw(painter, canvas.rect());
        return canvas;
    }
    QStringList Entries() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir;
};

} // namespace

// Extensions match in any case and without a leading dot, so ".jpg" gives Unknown.
TEST(CxImageTypes, TypeIdsFromExtensionsInAnyCase) {
    struct Case {
        const char* extension;
        int type;
    } cases[] = {
        {"gif", 2},
        {"GIF", 2},
        {"Gif", 2},
        {"jpg", CxImage::Jpg},
        {"JPEG", CxImage::Jpg},
        {"jpe", CxImage::Jpg},
        {"png", CxImage::Png},
        {"bmp", CxImage::Bmp},
        {"TIF", CxImage::Tif},
        {"tiff", CxImage::Tif},
        {"ico", CxImage::Ico},
        {"WebP", CxImage::Webp},
        {"txt", CxImage::Unknown},
        {"", CxImage::Unknown},
        {".jpg", CxImage::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CxImage::GetTypeIdFromName(c.extension), c.type) << c.extension;
    // Gif is pinned to 2 because other tests pass the bare number 2 as the GIF type.
    EXPECT_EQ(int(CxImage::Gif), 2);
}

TEST_F(CxImageTest, AnimationLoadsEveryFrameAndStepsWithWrap) {
    const QString path = PutGif("anim.gif", ThreeFrameAnimation());
    auto image = LoadForDisplay(path);
    ASSERT_EQ(image->GetNumFrames(), 3);
    EXPECT_EQ(image->GetFrame(), 2);
    EXPECT_EQ(image->GetWidth(), 40);
    EXPECT_EQ(image->GetHeight(), 30);
    EXPECT_EQ(image->GetBpp(), 8);
    // Indices past the last frame and below zero both give nullptr.
    EXPECT_EQ(image->GetFrame(3), nullptr);
    EXPECT_EQ(image->GetFrame(-1), nullptr);

    // What each frame shows, composed as a viewer does: (pixel, colour) pairs.
    struct Probe {
        QPoint at;
        QRgb colour;
    };
    const std::vector<Probe> expected[3] = {
        {{{0, 0}, kRed}, {{10, 10}, kRed}, {{31, 21}, kRed}},
        // The square over the red, its transparent centre showing the red beneath.
        {{{0, 0}, kRed}, {{6, 6}, kGreen}, {{10, 10}, kRed}, {{31, 21}, kRed}},
        // The square's area restored to background (transparent), then the blue square drawn.
        {{{0, 0}, kRed}, {{6, 6}, kClear}, {{10, 10}, kClear}, {{31, 21}, kBlue}},
    };
    // The document's timer step, twice round.
    for (int tick = 0; tick < 6; ++tick) {
        // The next index wraps to 0 after the last; starting from frame 2, the six ticks show 0,
        // 1, 2, 0, 1, 2, which the check against tick % 3 confirms.
        int k = image->GetFrame() + 1;
        if (k >= image->GetNumFrames())
            k = 0;
        CxImage* frame = image->GetFrame(k);
        ASSERT_NE(frame, nullptr);
        // The chosen frame is copied into the shown picture before SetFrame records its index.
        image->Copy(*frame, true, true, true);
        image->SetFrame(k);
        EXPECT_EQ(k, tick % 3);
        const QImage shown = Rendered(*image);
        for (const Probe& p : expected[k])
            EXPECT_EQ(shown.pixel(p.at), p.colour)
                << "frame " << k << " at " << p.at.x() << "," << p.at.y();
    }
    // Frames stay valid side by side.
    EXPECT_NE(Rendered(*image->GetFrame(0)), Rendered(*image->GetFrame(1)));
}

TEST_F(CxImageTest, RestorePreviousBringsBackTheEarlierPicture) {
    GifAnimation source = ThreeFrameAnimation();
    std::vector<GifFrame> frames = source.Frames();
    // With frame 1 restored to what came before it, the green square is gone when frame 2 is
    // drawn, so (6, 6) shows frame 0's red instead of the transparent background.
    frames[1].disposal = GifFrame::RestorePrevious;
    const QString path = PutGif("prev.gif", GifAnimation(source.Screen(), frames, 3, 0));
    auto image = LoadForDisplay(path);
    const QImage third = Rendered(*image->GetFrame(2));
    EXPECT_EQ(third.pixel(6, 6), kRed);
    EXPECT_EQ(third.pixel(31, 21), kBlue);
    // Going back composes again from the start.
    EXPECT_EQ(Rendered(*image->GetFrame(1)).pixel(6, 6), kGreen);
}

// Each 1 x 1 frame sits at (k, k) and is undone before the next, so after frame 199 only (199,
// 199) is red while (198, 198) and (0, 0) are back to transparent.
TEST(GifAnimationCompose, RestorePreviousCostsOnlyTheFrameArea) {
    // Small frames on a large screen: each one is taken back before the next is drawn.
    const int n = 200;
    std::vector<GifFrame> frames(n);
    for (int k = 0; k < n; ++k) {
        frames[k].rect = QRect(k, k, 1, 1);
        frames[k].palette = {kRed};
        frames[k].indices = QByteArray(1, '\0');
        frames[k].disposal = GifFrame::RestorePrevious;
    }
    GifAnimation animation({4000, 4000}, std::move(frames), n, 0);
    // What it costs is measured by vimo-bench-hostile-images; here what it draws.
    const QImage last = animation.Composite(n - 1);
    EXPECT_EQ(last.pixel(n - 1, n - 1), kRed);
    EXPECT_EQ(last.pixel(n - 2, n - 2), 0u);
    EXPECT_EQ(last.pixel(0, 0), 0u);
    // Frame 0 is undone before frame 1 draws, so (1, 1) is red and (0, 0) is clear.
    EXPECT_EQ(animation.Composite(1).pixel(1, 1), kRed);
    EXPECT_EQ(animation.Composite(1).pixel(0, 0), 0u);
}

TEST_F(CxImageTest, GifRotationIsLosslessAndKeepsTheAnimation) {
    const GifAnimation original = ThreeFrameAnimation();
    const QString path = PutGif("turn.gif", original);
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise ? "right" : "left");
        // The file is written again from the original in each pass, so both turns start from the
        // same 40 x 30 animation.
        ASSERT_TRUE(WriteFile(path, [&] {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            GifCodec::Write(original, buffer);
            return bytes;
        }()));
        // Rotation loads plainly, without asking for all frames.
        CxImage image;
        ASSERT_TRUE(image.Load(path, CxImage::GetTypeIdFromName("gif")));
        ASSERT_TRUE(clockwise ? image.RotateRight() : image.RotateLeft());
        ASSERT_TRUE(image.Save(path, CxImage::Gif));

        std::optional<GifAnimation> saved = GifCodec::Read(ReadFile(path));
        ASSERT_TRUE(saved);
        // A quarter turn swaps the sides: 40 x 30 becomes 30 x 40.
        EXPECT_EQ(saved->Screen(), QSize(30, 40));
        ASSERT_EQ(saved->Frames().size(), 3u);
        EXPECT_EQ(saved->LoopCount(), 0);
        GifAnimation before = ThreeFrameAnimation();
        GifAnimation after = std::move(*saved);
        const QTransform turn = QTransform().rotate(clockwise ? 90 : 270);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(after.Frames()[k].delay, original.Frames()[k].delay);
            EXPECT_EQ(after.Frames()[k].disposal, original.Frames()[k].disposal);
            // Each composed frame must equal the original frame turned by 90 degrees for clockwise
            // or 270 for anticlockwise, with delays and disposals carried over unchanged.
            EXPECT_EQ(after.Composite(k), before.Composite(k).transformed(turn)) << "frame " << k;
        }
        // Still 8 bits a pixel after saving, so the turned GIF stays palette-based.
        EXPECT_EQ(ImageDecoder::BitsPerPixel(path), 8);
    }
}

TEST_F(CxImageTest, StillPicturesSurviveLoadRotateSaveReload) {
    const QImage picture = TwoColourImage(40, 20, QColor(kRed), QColor(kBlue));
    struct Case {
        const char* name;
        const char* qtFormat; // how the fixture is written
        int tolerance;
    } cases[] = {
        {"a.jpg", "jpeg", 40}, {"a.png", "png", 0},    {"a.bmp", "bmp", 0},
        {"a.tif", "tiff", 0},  {"a.webp", "webp", 40},
    };
    for (const Case& c : cases) {
        for (bool clockwise : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (clockwise ? " right" : " left"));
            const QString path = Path(c.name);
            // The fixture is written anew for each direction, so both turns start from the 40 x 20
            // original and end at 20 x 40.
            ASSERT_TRUE(WriteFile(path, EncodeImage(picture, c.qtFormat)));
            const int type = CxImage::GetTypeIdFromName(QFileInfo(path).suffix());
            CxImage image(0);
            ASSERT_TRUE(image.Load(path, type));
            EXPECT_EQ(image.GetNumFrames(), 1);
            ASSERT_TRUE(clockwise ? image.RotateRight() : image.RotateLeft());
            ASSERT_TRUE(image.Save(path, type));
            QImageReader reader(path);
            // The format is read from the content, not the name, so the saved file must really be
            // in the format its extension names.
            reader.setDecideFormatFromContent(true);
            EXPECT_EQ(reader.format(), QByteArray(c.qtFormat));
            const QImage reloaded = ImageDecoder::Decode(path);
            ASSERT_EQ(reloaded.size(), QSize(20, 40));
            // Clockwise brings the left (red) half to the top.
            EXPECT_TRUE(SameColour(reloaded.pixel(10, 5), clockwise ? kRed : kBlue, c.tolerance));
            EXPECT_TRUE(SameColour(reloaded.pixel(10, 35), clockwise ? kBlue : kRed, c.tolerance));
        }
    }
    // Five names, each saved to the same path twice, leave exactly five files.
    EXPECT_EQ(Entries().size(), 5); // no temporary files left behind
}

TEST_F(CxImageTest, ExifOrientationIsAppliedOnceAndNotWrittenBack) {
    const QByteArray jpeg = EncodeImage(TwoColourImage(40, 20, Qt::red, Qt::blue), "jpeg");
    const QString path = Path("phone.jpg");
    // Orientation 6 on a stored 40 x 20 picture: the load reports 20 x 40, so the tag is applied
    // on loading.
    ASSERT_TRUE(WriteFile(path, InsertApp1(jpeg, MakeExifApp1(6))));
    CxImage image;
    ASSERT_TRUE(image.Load(path, CxImage::Jpg));
    EXPECT_EQ(image.GetWidth(), 20);
    EXPECT_EQ(image.GetHeight(), 40);
    EXPECT_EQ(image.GetBpp(), 24);
    ASSERT_TRUE(image.RotateRight());
    ASSERT_TRUE(image.Save(path, CxImage::Jpg));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The saved tag reads 1; had the old orientation been written back, the decoder would turn the
    // already turned pixels again.
    EXPECT_EQ(ExifInfo::Parse(JpegHeader::Read(file).exif).orientation, 1);
    // Upright red-over-blue turned clockwise: blue on the left, red on the right.
    const QImage reloaded = ImageDecoder::Decode(path);
    ASSERT_EQ(reloaded.size(), QSize(40, 20));
    EXPECT_TRUE(SameColour(reloaded.pixel(5, 10), kBlue, 40));
    EXPECT_TRUE(SameColour(reloaded.pixel(35, 10), kRed, 40));
}

TEST_F(CxImageTest, SaveAsConvertsToTheTargetFormat) {
    const QString source = Path("photo.jpg");
    ASSERT_TRUE(WriteFile(source, EncodeImage(TwoColourImage(40, 20, Qt::red, Qt::blue), "jpeg")));
    CxImage image;
    ASSERT_TRUE(image.Load(source, CxImage::Jpg));
    // The type comes from the upper-case extension "PNG", and the check below reads the file's
    // content.
    ASSERT_TRUE(image.Save(Path("copy.PNG"), CxImage::GetTypeIdFromName("PNG")));
    QImageReader png(Path("copy.PNG"));
    png.setDecideFormatFromContent(true);
    EXPECT_EQ(png.format(), "png");

    // A still picture saved as GIF: one frame, exact colours when they fit a palette.
    CxImage drawing;
    ASSERT_TRUE(WriteFile(Path("drawing.png"),
                          EncodeImage(TwoColourImage(40, 20, QColor(kRed), QColor(kBlue)), "png")));
    ASSERT_TRUE(drawing.Load(Path("drawing.png"), CxImage::Png));
    // Two colours fit a GIF palette exactly, so the probes below expect the exact source colours.
    ASSERT_TRUE(drawing.Save(Path("drawing.gif"), CxImage::Gif));
    CxImage gif(Path("drawing.gif"), CxImage::Gif);
    EXPECT_EQ(gif.GetNumFrames(), 1);
    EXPECT_EQ(gif.GetBpp(), 8);
    const QImage shown = Rendered(gif);
    EXPECT_EQ(shown.pixel(5, 10), kRed);
    EXPECT_EQ(shown.pixel(35, 10), kBlue);

    // An animation saved as PNG writes the frame it shows.
    const QString anim = PutGif("anim.gif", ThreeFrameAnimation());
    auto animation = LoadForDisplay(anim);
    // After SetFrame(1), saving as PNG writes frame 1, whose green square shows at (6, 6).
    animation->SetFrame(1);
    ASSERT_TRUE(animation->Save(Path("frame.png"), CxImage::Png));
    EXPECT_EQ(ImageDecoder::Decode(Path("frame.png")).pixel(6, 6), kGreen);
}

TEST_F(CxImageTest, FailedLoadsLeaveNoFramesAndDrawNothing) {
    QByteArray gif;
    {
        QBuffer buffer(&gif);
        buffer.open(QIODevice::WriteOnly);
        GifCodec::Write(ThreeFrameAnimation(), buffer);
    }
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.gif", {}},
        {"header.gif", gif.left(10)},
        {"text.gif", "GIF? no, text"},
        {"text.jpg", "plain words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFile(Path(c.name), c.bytes));
        CxImage image(Path(c.name), CxImage::Gif);
        EXPECT_FALSE(image.Load(Path(c.name), CxImage::Gif));
        // A failed load leaves no frames and no size, and drawing, turning and saving then all
        // fail.
        EXPECT_EQ(image.GetNumFrames(), 0);
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_EQ(image.GetFrame(0), nullptr);
        QImage canvas(10, 10, QImage::Format_RGB32);
        QPainter painter(&canvas);
        EXPECT_FALSE(image.Draw(painter, canvas.rect()));
        EXPECT_FALSE(image.RotateRight());
        EXPECT_FALSE(image.Save(Path("out.png"), CxImage::Png));
    }
    // The bare type 2 is the GIF id, on a file that does not exist.
    EXPECT_FALSE(CxImage(Path("missing.gif"), 2).GetNumFrames());
    // None of the failed saves above created out.png.
    EXPECT_FALSE(QFile::exists(Path("out.png")));

    // An animation cut inside its last frame's pixels keeps what arrived.
    const QString cut = Path("cut.gif");
    // Cutting three bytes ends the file inside the last frame's data; all three frames still load.
    ASSERT_TRUE(WriteFile(cut, gif.left(gif.size() - 3)));
    auto image = LoadForDisplay(cut);
    EXPECT_EQ(image->GetNumFrames(), 3);
    EXPECT_EQ(Rendered(*image->GetFrame(0)).pixel(0, 0), kRed);
    ASSERT_NE(image->GetFrame(2), nullptr);
    // Frame 2 is only drawn, with no pixel checked: drawing what arrived must not fail.
    Rendered(*image->GetFrame(2));
}

TEST_F(CxImageTest, FailedSavesLeaveTheTargetAlone) {
    const QString source = Path("a.png");
    ASSERT_TRUE(WriteFile(source, EncodeImage(TwoColourImage(40, 20, Qt::red, Qt::blue), "png")));
    const QString target = Path("keep.png");
    ASSERT_TRUE(WriteFile(target, "precious"));
    CxImage image;
    ASSERT_TRUE(image.Load(source, CxImage::Png));
    // An unknown type and a missing folder both fail before anything is written.
    EXPECT_FALSE(image.Save(target, CxImage::Unknown));
    EXPECT_FALSE(image.Save(Path("no/such/folder/x.png"), CxImage::Png));

    // WebP cannot hold more than 16383 pixels a side: the encoder fails after the file is open.
    QImage wide(20000, 2, QImage::Format_RGB32);
    wide.fill(Qt::gray);
    ASSERT_TRUE(WriteFile(Path("wide.png"), EncodeImage(wide, "png")));
    CxImage large;
    ASSERT_TRUE(large.Load(Path("wide.png"), CxImage::Png));
    EXPECT_FALSE(large.Save(target, CxImage::Webp));

    EXPECT_EQ(ReadFile(target), "precious");
    // After all three failures the target keeps its bytes and no other file is left in the folder.
    EXPECT_EQ(Entries(), QStringList({"a.png", "keep.png", "wide.png"}));
}

namespace {

// Reads the VmRSS line of /proc/self/status, given in kB, and returns bytes; 0 when the file or
// the line is missing.
qint64 ResidentBytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

} // namespace

TEST_F(CxImageTest, LongAnimationsStayWithinAMemoryBound) {
    // 300 frames on a 1000 x 1000 screen: composed, they would need 1.2 GB.
    const QList<QRgb> palette = {qRgb(200, 200, 200), qRgb(0, 0, 0)};
    std::vector<GifFrame> frames(300);
    // Frame 0 fills the screen with grey index 0; every later frame draws an 8 x 8 black square at
    // (3k, 3k).
    frames[0].rect = QRect(0, 0, 1000, 1000);
    frames[0].indices = QByteArray(1000 * 1000, '\0');
    for (int k = 0; k < 300; ++k) {
        frames[k].palette = palette;
        frames[k].delay = 4;
        if (k > 0) {
            frames[k].rect = QRect(3 * k, 3 * k, 8, 8);
            frames[k].indices = QByteArray(64, char(1));
        }
    }
    const QString path = PutGif("long.gif", GifAnimation({1000, 1000}, std::move(frames), 300, 0));
    const qint64 before = ResidentBytes();
    auto image = LoadForDisplay(path);
    ASSERT_EQ(image->GetNumFrames(), 300);
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < 300; ++k) {
            image->Copy(*image->GetFrame(k));
            image->SetFrame(k);
            Rendered(*image); // forces every frame to be composed
        }
    }
    EXPECT_EQ(Rendered(*image->GetFrame(299)).pixel(3 * 299, 3 * 299), qRgb(0, 0, 0));
    // Frame 100's square covers 300 to 307, so (302, 302) is still black in frame 299: earlier
    // squares remain under the later ones.
    EXPECT_EQ(Rendered(*image->GetFrame(299)).pixel(3 * 100 + 2, 3 * 100 + 2), qRgb(0, 0, 0));
    // After two rounds through all 300 frames, resident memory may grow by less than 300 MB, a
    // quarter of what keeping every composed frame would take.
    EXPECT_LT(ResidentBytes() - before, 300LL * 1024 * 1024);
}

namespace {

// giflib's output callback: appends to the QByteArray given as UserData and returns the full
// length, so every write counts as complete.
int WriteToBuffer(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

} // namespace

TEST(GifCodecRead, InterlacedRowsLandWhereTheyBelong) {
    // An 8-row interlaced frame: the rows arrive in the order 0, 4, 2, 6, 1, 3, 5, 7, and row y
    // holds colour index y.
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteToBuffer, &error);
    ASSERT_NE(gif, nullptr);
    std::vector<GifColorType> colours(8);
    for (int i = 0; i < 8; ++i)
        colours[i] = GifColorType{GifByteType(i * 30), 0, 0};
    ColorMapObject* map = GifMakeMapObject(8, colours.data());
    // A 3 x 8 screen, followed by a single 3 x 8 frame with the interlace flag set.
    EXPECT_EQ(EGifPutScreenDesc(gif, 3, 8, 8, 0, map), GIF_OK);
    EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, 3, 8, true, nullptr), GIF_OK);
    for (int y : {0, 4, 2, 6, 1, 3, 5, 7}) {
        GifPixelType row[3] = {GifPixelType(y), GifPixelType(y), GifPixelType(y)};
        // Rows are written in interlaced order, each filled with its own row number y as the
        // colour index.
        EXPECT_EQ(EGifPutLine(gif, row, 3), GIF_OK);
    }
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    GifFreeMapObject(map);

    std::optional<GifAnimation> animation = GifCodec::Read(bytes);
    ASSERT_TRUE(animation);
    const QImage frame = animation->Composite(0);
    ASSERT_EQ(frame.size(), QSize(3, 8));
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(frame.pixel(1, y), qRgb(y * 30, 0, 0)) << "row " << y;
}
