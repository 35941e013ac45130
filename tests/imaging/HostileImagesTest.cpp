// Small files that claim or cost far more than they hold: each must stay cheap.
#include "ImagingFixtures.h"
#include "imaging/CxImage.h"
#include "imaging/GifCodec.h"
#include "imaging/ImageDecoder.h"
#include "imaging/JpegHeader.h"
#include "support/HostileFiles.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

const QRgb kBlack = qRgb(0, 0, 0);

class HostileImages : public ::testing::Test {
protected:
    QString Put(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }
    // The document's way of loading a GIF for display.
    static std::unique_ptr<CxImage> LoadForDisplay(const QString& path) {
        auto image = std::make_unique<CxImage>(path, CxImage::Gif);
        image->SetFrame(image->GetNumFrames());
        image->SetRetreiveAllFrames(true);
        image->SetFrame(image->GetNumFrames() - 1);
        image->Load(path, CxImage::Gif);
        return image;
    }
    // Steps the display from frame to frame as its timer does, while a view still holds the
    // picture of the frame before; returns each frame's picture to `seen`.
    static void Play(CxImage& image, int frames,
                     const std::function<void(int, const QImage&)>& seen) {
        QImage shownByView;
        for (int k = 0; k < frames; ++k) {
            if (CxImage* frame = image.GetFrame(k))
                image.Copy(*frame, true, true, true);
            image.SetFrame(k);
            const QImage next = image.Image();
            if (seen)
                seen(k, next);
            shownByView = next;
        }
    }
    QTemporaryDir dir;
};

qint64 PeakResidentBytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

// Starts a new peak (the kernel's high-water mark drops to the present size).
bool ResetPeak() {
    QFile clear("/proc/self/clear_refs");
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace

TEST_F(HostileImages, AHugeGifScreenCostsOnlyWhatItsFramesCover) {
    // 115 KB: a 65535 x 3000 screen and 5000 dots in a 100 x 50 block at (30000, 1500).
    const QString path = Put("wide.gif", hostile::WideScreenGif(5000));
    auto image = LoadForDisplay(path);
    ASSERT_EQ(image->GetNumFrames(), 5000);
    EXPECT_EQ(QSize(image->GetWidth(), image->GetHeight()), QSize(100, 50));
    Play(*image, 5000, [](int k, const QImage& shown) {
        ASSERT_EQ(shown.size(), QSize(100, 50));
        if (k % 250 == 0) {
            EXPECT_EQ(shown.pixel(k % 100, (k / 100) % 50), kBlack) << "frame " << k;
        }
    });

    QSize natural;
    const QImage thumbnail = ImageDecoder::DecodeThumbnail(path, {94, 94}, &natural);
    EXPECT_EQ(natural, QSize(100, 50));
    EXPECT_EQ(thumbnail.pixel(0, 0), kBlack); // the first dot, at the block's corner
    EXPECT_EQ(ImageDecoder::Decode(path).size(), QSize(100, 50));
}

TEST_F(HostileImages, AZeroGifScreenTakesTheFramesExtentOnly) {
    // 108 bytes: once a 60001 x 3001 canvas for one dot at (60000, 3000).
    const QString path = Put("zero.gif", hostile::ZeroScreenGif());
    auto image = LoadForDisplay(path);
    ASSERT_EQ(image->GetNumFrames(), 1);
    EXPECT_EQ(QSize(image->GetWidth(), image->GetHeight()), QSize(1, 1));
    EXPECT_EQ(image->Image().pixel(0, 0), kBlack);
    EXPECT_EQ(ImageDecoder::Decode(path).size(), QSize(1, 1));
    // Saved again, it keeps its frame where it was.
    ASSERT_TRUE(image->Save(dir.filePath("saved.gif"), CxImage::Gif));
    const std::optional<GifAnimation> saved = GifCodec::Read(ReadFile(dir.filePath("saved.gif")));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Frames().front().rect, QRect(60000, 3000, 1, 1));
    EXPECT_EQ(saved->Area(), QRect(60000, 3000, 1, 1));

    // Found by fuzzing: a frame reaching past the largest screen a GIF can state is cut there.
    QByteArray tall = hostile::GifStart(0, 0);
    tall += QByteArray("\x2C", 1) + hostile::Le(7680, 2) + hostile::Le(30464, 2) +
            hostile::Le(2, 2) + hostile::Le(65313, 2) + QByteArray(1, '\0') +
            QByteArray("\x02\x02\x44\x01\x00;", 6);
    auto cut = LoadForDisplay(Put("tall.gif", tall));
    ASSERT_EQ(cut->GetNumFrames(), 1);
    EXPECT_EQ(QSize(cut->GetWidth(), cut->GetHeight()), QSize(2, 65535 - 30464));
    EXPECT_EQ(cut->Image().pixel(0, 0), kBlack);
}

TEST_F(HostileImages, AnEmptyFrameSavedLeavesThePictureItsSize) {
    // Found by fuzzing: the pixel that stands for an empty frame in the file went to the
    // screen's corner, and the picture read back stretched from there to the other frames.
    std::vector<GifFrame> frames(2);
    frames[0].rect = QRect(3900, 10, 40, 30);
    frames[0].palette = {kBlack};
    frames[0].indices = QByteArray(40 * 30, '\0');
    frames[1].rect = QRect(5, 0, 0, 0);
    const GifAnimation animation(QSize(4000, 100), std::move(frames), 2, 0);
    ASSERT_EQ(animation.Area(), QRect(3900, 10, 40, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(GifCodec::Write(animation, buffer));
    const std::optional<GifAnimation> back = GifCodec::Read(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->FrameCount(), 2);
    EXPECT_EQ(back->Area(), QRect(3900, 10, 40, 30));
}

TEST_F(HostileImages, FramesSpreadOverALargeCanvasAreNotCopiedPerFrame) {
    // A dot in two far corners makes a 4000 x 4000 picture (64 MB); the 600 dots after them
    // must cost their own pixels only, not a copy of the picture each.
    QByteArray gif =
        hostile::GifStart(4000, 4000) + hostile::GifDot(0, 0) + hostile::GifDot(3999, 3999);
    for (int k = 0; k < 600; ++k)
        gif += hostile::GifDot(100 + k, 200, 1, k % 2 ? 2 : 1);
    auto image = LoadForDisplay(Put("corners.gif", gif + ';'));
    ASSERT_EQ(image->GetNumFrames(), 602);
    // The time it takes is vimo-bench-hostile-images' figure; here every frame shows the whole
    // picture with its own dot drawn.
    Play(*image, 602, [](int k, const QImage& shown) {
        ASSERT_EQ(shown.size(), QSize(4000, 4000));
        if (k >= 2 && k % 100 == 0) {
            EXPECT_EQ(shown.pixel(100 + k - 2, 200), kBlack) << "frame " << k;
        }
    });
}

TEST_F(HostileImages, PlayedFramesMatchFramesComposedFromTheStart) {
    // Every disposal, frames that overlap and leave the screen, transparency; played in turn
    // while the view holds the frame before (the canvases take turns), and looped twice.
    std::mt19937 random(7);
    const QList<QRgb> palette = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), 0};
    std::vector<GifFrame> frames(80);
    for (size_t k = 0; k < frames.size(); ++k) {
        GifFrame& f = frames[k];
        const int w = 1 + int(random() % 12), h = 1 + int(random() % 12);
        f.rect = QRect(int(random() % 40), int(random() % 30), w, h);
        f.palette = palette;
        f.indices = QByteArray(w * h, Qt::Uninitialized);
        for (char& c : f.indices)
            c = char(random() % 4);
        f.transparent = random() % 2 ? 3 : -1;
        f.disposal = int(random() % 4);
    }
    const GifAnimation reference(QSize(40, 30), frames, int(frames.size()), 0);
    {
        QFile file(dir.filePath("mixed.gif"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(GifCodec::Write(reference, file));
    }
    auto image = LoadForDisplay(dir.filePath("mixed.gif"));
    ASSERT_EQ(image->GetNumFrames(), 80);
    for (int round = 0; round < 2; ++round)
        Play(*image, 80, [&](int k, const QImage& shown) {
            GifAnimation fresh(QSize(40, 30), frames, int(frames.size()), 0);
            ASSERT_EQ(shown, fresh.Composite(k)) << "frame " << k << " round " << round;
        });
}

TEST_F(HostileImages, TopDownBmpsOpenAndTheirSizeIsHeldToTheLimits) {
    // 4 x 3 stored top-down: the first row in the file (red) is the top.
    QByteArray rows;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            rows += y == 0 ? QByteArray("\x00\x00\xFF", 3) : QByteArray("\xFF\x00\x00", 3);
    const QString small = Put("small.bmp", hostile::Bmp(4, -3, rows));
    EXPECT_TRUE(ImageDecoder::Probe(small));
    EXPECT_EQ(ImageDecoder::NaturalSize(small), QSize(4, 3));
    EXPECT_EQ(ImageDecoder::BitsPerPixel(small), 24);
    const QImage image = ImageDecoder::Decode(small);
    ASSERT_EQ(image.size(), QSize(4, 3));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(0, 2), qRgb(0, 0, 255));

    // 118 bytes claiming 240 megapixels: 960 MB, under Qt's own ceiling, over ours.
    const QString beyond = Put("beyond.bmp", hostile::Bmp(16000, -15000));
    EXPECT_FALSE(ImageDecoder::Probe(beyond));
    EXPECT_FALSE(ImageDecoder::NaturalSize(beyond).isValid());
    EXPECT_TRUE(ImageDecoder::Decode(beyond).isNull());
    EXPECT_TRUE(ImageDecoder::DecodeThumbnail(beyond, {94, 94}).isNull());
    EXPECT_EQ(CxImage(beyond, CxImage::Bmp).GetNumFrames(), 0);
}

TEST_F(HostileImages, ArithmeticCodedJpegsMustHoldABitPerBlockToo) {
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"arithmetic.jpg", hostile::JpegClaiming(14000, 14000, 0xC9)},
        {"progressive-arithmetic.jpg", hostile::JpegClaiming(14000, 14000, 0xCA)},
        {"huffman.jpg", hostile::JpegClaiming(14000, 14000, 0xC0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.bytes.size(), 250);
        const QString path = Put(c.name, c.bytes);
        EXPECT_TRUE(ImageDecoder::Decode(path).isNull());
        EXPECT_TRUE(ImageDecoder::DecodeThumbnail(path, {94, 94}).isNull());
        EXPECT_EQ(CxImage(path, CxImage::Jpg).GetNumFrames(), 0);
    }
}

TEST_F(HostileImages, JpegsEndingBeforeTheirFrameAreRefusedBeforeAnyDecoderReads) {
    const QByteArray photo = EncodeImage(TwoColourImage(64, 48, Qt::red, Qt::blue), "jpeg");
    const qsizetype frameAt = photo.indexOf("\xFF\xC0");
    ASSERT_GT(frameAt, 0);
    // 32 KB of segment before the photo's own.
    const QByteArray longSegment =
        QByteArray("\xFF\xD8\xFF\xE1\x80\x00", 6) + QByteArray(0x8000 - 2, 'x') + photo.mid(2);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool worth;
    } cases[] = {
        // Found by fuzzing: a stray byte, then a segment claiming 64 KB in an 11-byte file.
        {"fuzzed", QByteArray("\xFF\xD8\xE9\xFF\xE1\xFF\xD8\x10\xC6\x01\xFF", 11), false},
        {"cut inside a long segment", longSegment.left(80), false},
        {"cut before the frame", photo.left(frameAt), false},
        {"only the start", QByteArray("\xFF\xD8", 2), false},
        {"whole", photo, true},
        {"a long segment, whole", longSegment, true},
        {"cut after the frame", photo.left(frameAt + 20), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JpegHeader::WorthDecoding(c.bytes), c.worth);
    }
    EXPECT_TRUE(ImageDecoder::Decode(Put("fuzzed.jpg", cases[0].bytes)).isNull());
    EXPECT_EQ(ImageDecoder::Decode(Put("long.jpg", longSegment)).size(), QSize(64, 48));
}

// Found by fuzzing: an EXIF segment, stray bytes, then a segment claiming 64 KB in a 1 KB file.
// Qt's reader, asked for the size, skipped it in 2-byte refills (a read call each); the header
// queries now see that no frame header can follow and ask no decoder.
TEST_F(HostileImages, HeaderQueriesOfJpegsEndingBeforeTheirFrameAskNoDecoder) {
    const QByteArray bytes = QByteArray("\xFF\xD8\xFF\xE1\x00\x10"
                                        "Exif\0\0II*\0\x08\0\0\0",
                                        20) +
                             QByteArray(21, 'x') + QByteArray("\xFF\xE2\xFF\x17", 4) +
                             QByteArray(400, 'y');
    ASSERT_TRUE(JpegHeader::EndsBeforeTheFrame(bytes));
    const QString path = Put("segment-past-the-end.jpg", bytes);
    static int decoderMessages;
    decoderMessages = 0;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString&) {
            if (context.category && QByteArrayView(context.category).startsWith("qt.gui.imageio"))
                ++decoderMessages;
        });
    EXPECT_FALSE(ImageDecoder::Probe(path));
    EXPECT_FALSE(ImageDecoder::NaturalSize(path).isValid());
    EXPECT_EQ(ImageDecoder::BitsPerPixel(path), 0);
    EXPECT_TRUE(ImageDecoder::Decode(path).isNull());
    qInstallMessageHandler(previous);
    EXPECT_EQ(decoderMessages, 0) << "a decoder read the stream";
}

TEST_F(HostileImages, ADecodeIsNotCopiedAgainForDisplay) {
    // 3000 x 3000 with alpha: 36 MB decoded; turning it premultiplied must not take 36 more.
    QImage picture(3000, 3000, QImage::Format_ARGB32);
    picture.fill(QColor(10, 200, 30, 128));
    const QString path = Put("alpha.png", EncodeImage(picture, "png"));
    picture = QImage();
    if (!ResetPeak())
        GTEST_SKIP() << "the kernel's peak memory cannot be reset here";
    const qint64 before = PeakResidentBytes();
    const QImage image = ImageDecoder::Decode(path);
    const qint64 peak = PeakResidentBytes() - before;
    ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_LT(peak, 36LL * 1024 * 1024 * 3 / 2);
}

TEST_F(HostileImages, ThumbnailsOfHugePicturesCostLittleMoreThanTheStoredPicture) {
    // 8200 x 8200: 67 MB as stored (one byte a pixel), 269 MB in 32 bits.
    constexpr int kSide = 8200;
    struct Case {
        const char* what;
        std::optional<QRgb> palette;
        QRgb colour;
    } cases[] = {
        {"grey", std::nullopt, kBlack},
        {"palette", qRgb(200, 30, 40), qRgb(200, 30, 40)},
    };
    const qint64 stored = qint64(kSide) * kSide;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Put("huge.png", hostile::PngBomb(kSide, kSide, c.palette));
        if (!ResetPeak())
            GTEST_SKIP() << "the kernel's peak memory cannot be reset here";
        const qint64 before = PeakResidentBytes();
        QSize natural;
        const QImage thumbnail = ImageDecoder::DecodeThumbnail(path, {256, 256}, &natural);
        const qint64 peak = PeakResidentBytes() - before;
        EXPECT_EQ(natural, QSize(kSide, kSide));
        ASSERT_EQ(thumbnail.size(), QSize(256, 256));
        EXPECT_EQ(thumbnail.pixel(128, 128), c.colour);
        EXPECT_EQ(thumbnail.pixel(0, 255), c.colour);
        EXPECT_LT(peak, stored * 3 / 2);
    }
}

TEST_F(HostileImages, AWideFrameOnAZeroHeightScreenIsPlayedTurnedAndSaved) {
    // Found by fuzzing: a screen of 7720 x 0 whose one frame, 12320 x 259 at x = 50, reaches
    // far past it, followed by a cut-off second frame.
    const QString path = Put(
        "wide.gif",
        QByteArray::fromBase64(
            "R0lGODlhKB4AAHcAACH/C7RFVFNDQQAAAAEwAwEDAAAh+QQECgD/ACwyAABhIDADAQMAACH5BAQKAP8ALDM"
            "AAGEgAAdAvz8AAAAACgCB/wAAAP8AAAD/AAAAAgmMj6nLAJcEAN3dd93d3d3d3d3d3d3d3d3d3d3d3QAAAA"
            "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAQAAAAAo5y02ouz3rz7D4biSJbmiabqyrbuC8fyTHMFACH5BAkUA"
            "AMh/wsA"));
    const std::unique_ptr<CxImage> shown = LoadForDisplay(path);
    ASSERT_GE(shown->GetNumFrames(), 1);
    EXPECT_EQ(QSize(shown->GetWidth(), shown->GetHeight()), QSize(12320, 259));
    Play(*shown, shown->GetNumFrames(),
         [&](int, const QImage& frame) { EXPECT_EQ(frame.size(), QSize(12320, 259)); });

    CxImage turned(path, CxImage::Gif);
    ASSERT_GE(turned.GetNumFrames(), 1);
    turned.RotateRight();
    const QString saved = dir.filePath("turned.gif");
    ASSERT_TRUE(turned.Save(saved, CxImage::Gif));
    CxImage again(saved, CxImage::Gif);
    EXPECT_EQ(QSize(again.GetWidth(), again.GetHeight()), QSize(259, 12320));
}
