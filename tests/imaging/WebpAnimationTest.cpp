#include "imaging/WebpAnimation.h"
#include "ImagingFixtures.h"
#include "imaging/CxImage.h"
#include "imaging/ImageDecoder.h"
#include "support/WebpFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class WebpAnimationTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }

    // The fixture's canvas said to be `width` x `height` (its frames stay as they are).
    static QByteArray WithCanvas(QByteArray webp, int width, int height) {
        for (int i = 0; i < 3; ++i) {
            webp[24 + i] = char(((width - 1) >> (8 * i)) & 0xff);
            webp[27 + i] = char(((height - 1) >> (8 * i)) & 0xff);
        }
        return webp;
    }

    QTemporaryDir dir;
};

TEST_F(WebpAnimationTest, FramesAndDelaysComeOutAsEncoded) {
    const QByteArray webp = fixtures::ThreeFrameWebp();
    ASSERT_TRUE(WebpAnimation::IsAnimated(webp.left(WebpAnimation::HeadBytes)));
    // Named .jpg: the content decides.
    CxImage image(Write("anim.jpg", webp), CxImage::Jpg);
    ASSERT_EQ(image.GetNumFrames(), 3);
    EXPECT_EQ(QSize(image.GetWidth(), image.GetHeight()), QSize(8, 6));
    const struct {
        QRgb left;
        QRgb right;
        int delayMs;
    } frames[] = {
        {qRgb(255, 0, 0), qRgb(255, 0, 0), 40},
        {qRgb(0, 255, 0), qRgb(0, 255, 0), 70},
        {qRgb(0, 0, 255), qRgba(0, 0, 0, 0), 120},
    };
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(image.GetFrameDelay(k), frames[k].delayMs) << k;
        CxImage* frame = image.GetFrame(k);
        ASSERT_NE(frame, nullptr) << k;
        const QImage pixels = frame->Image();
        EXPECT_EQ(pixels.pixel(1, 1), frames[k].left) << k;
        EXPECT_EQ(pixels.pixel(6, 4), frames[k].right) << k;
        // Stepping as the document does: the frame copied in, then selected.
        image.Copy(*frame);
        image.SetFrame(k);
        EXPECT_EQ(image.Image().pixel(1, 1), frames[k].left) << k;
    }
    EXPECT_EQ(image.GetFrame(3), nullptr);
    EXPECT_EQ(image.GetFrameDelay(3), 0);

    // Turning keeps every frame.
    ASSERT_TRUE(image.RotateRight());
    EXPECT_EQ(QSize(image.GetWidth(), image.GetHeight()), QSize(6, 8));
    EXPECT_EQ(image.GetNumFrames(), 3);
    EXPECT_EQ(image.GetFrame(2)->Image().pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.GetFrame(2)->Image().pixel(1, 6), qRgba(0, 0, 0, 0));

    // Cells and the still decoder show the first frame.
    const QString path = dir.filePath("anim.jpg");
    const QImage still = ImageDecoder::Decode(path);
    ASSERT_FALSE(still.isNull());
    EXPECT_EQ(still.pixel(1, 1) | 0xff000000, qRgb(255, 0, 0));
    QSize natural;
    const QImage cell = ImageDecoder::DecodeThumbnail(path, QSize(4, 4), &natural);
    EXPECT_EQ(natural, QSize(8, 6));
    ASSERT_FALSE(cell.isNull());
    EXPECT_TRUE(SameColour(cell.pixel(0, 0), qRgb(255, 0, 0), 8));
}

TEST_F(WebpAnimationTest, AStillWebpStaysAStillPicture) {
    const QByteArray webp = EncodeImage(TwoColourImage(8, 6, Qt::red, Qt::blue), "webp", 100);
    ASSERT_FALSE(webp.isEmpty());
    EXPECT_FALSE(WebpAnimation::IsAnimated(webp.left(WebpAnimation::HeadBytes)));
    EXPECT_FALSE(WebpAnimation::Read(webp));
    CxImage image(Write("still.webp", webp), CxImage::Webp);
    EXPECT_EQ(image.GetNumFrames(), 1);
    EXPECT_EQ(image.GetFrameDelay(0), 0);
    EXPECT_EQ(QSize(image.GetWidth(), image.GetHeight()), QSize(8, 6));
}

TEST_F(WebpAnimationTest, DamagedAndHostileAnimationsAreRefusedWithoutCrashing) {
    const QByteArray webp = fixtures::ThreeFrameWebp();
    const struct {
        const char* what;
        QByteArray bytes;
        bool truncated; // else the still decoder's own limits decide what a load shows
    } cases[] = {
        {"the header alone", webp.left(WebpAnimation::HeadBytes), true},
        {"cut after the first chunks", webp.left(40), true},
        {"cut in half", webp.left(webp.size() / 2), true},
        {"the last bytes missing", webp.left(webp.size() - 5), true},
        // Beyond the pixel limit by the header alone.
        {"a canvas of 16384 x 16384", WithCanvas(webp, 16384, 16384), false},
        // One frame of this canvas fits; the three frames kept together do not.
        {"three frames of 10000 x 10000", WithCanvas(webp, 10000, 10000), false},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(WebpAnimation::Read(c.bytes)) << c.what;
        if (!c.truncated)
            continue;
        CxImage image(Write("hostile.webp", c.bytes), CxImage::Webp);
        // Whatever the still decoder makes of it is a picture or nothing.
        EXPECT_LE(image.GetNumFrames(), 1) << c.what;
        EXPECT_EQ(image.GetNumFrames() == 1, !image.Image().isNull()) << c.what;
    }
}

} // namespace
