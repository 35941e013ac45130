// Pictures are converted to the display's profile where the display has one: tagged pictures
// from their profile, untagged ones from sRGB, as Little CMS itself converts them; a profile
// that is no display's is ignored and sRGB stays.
#include "ImagingFixtures.h"
#include "imaging/ColorConversion.h"
#include "imaging/CxImage.h"
#include "imaging/GifCodec.h"
#include "imaging/ImageDecoder.h"
#include "platform/DisplayProfileSource.h"
#include "support/WebpFixture.h"

#include <QColorSpace>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <lcms2.h>

#include <algorithm>

namespace {

class FakeDisplay : public DisplayProfileSource {
public:
    explicit FakeDisplay(QByteArray icc) : icc(std::move(icc)) {}
    QByteArray Profile() const override { return icc; }

private:
    QByteArray icc;
};

// A wide display: Adobe RGB's primaries with a gamma of 2.2.
QByteArray WideDisplay() {
    return ColorConversion::RgbProfile({0.64, 0.33, 0.21, 0.71, 0.15, 0.06, 0.3127, 0.3290},
                                       ColorConversion::Transfer::Gamma22);
}

QByteArray SrgbWithLinearLight() {
    return ColorConversion::RgbProfile({0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290},
                                       ColorConversion::Transfer::Linear);
}

// Puts sRGB back for the tests after this one, however this one ends.
struct DisplayReset {
    ~DisplayReset() { ColorConversion::SetDisplayProfile({}); }
};

} // namespace

TEST(DisplayProfile, PicturesAreShownInTheDisplaysProfileWhereItHasOne) {
    DisplayReset reset;
    QTemporaryDir dir;
    const QRgb colours[] = {qRgb(200, 30, 30), qRgb(0, 200, 0), qRgb(128, 128, 128),
                            qRgb(40, 60, 220)};
    QImage stored(int(std::size(colours)), 1, QImage::Format_RGB32);
    for (int i = 0; i < stored.width(); ++i)
        stored.setPixel(i, 0, colours[i]);
    const QString plain = dir.filePath("plain.png");
    ASSERT_TRUE(WriteFile(plain, EncodeImage(stored, "png")));
    const QByteArray tag = SrgbWithLinearLight();
    stored.setColorSpace(QColorSpace::fromIccProfile(tag));
    const QString tagged = dir.filePath("tagged.png");
    ASSERT_TRUE(WriteFile(tagged, EncodeImage(stored, "png")));

    const QByteArray wide = WideDisplay();
    const struct {
        const char* display;
        QByteArray profile;
        bool used;
    } displays[] = {
        {"wide", wide, true},
        {"none", {}, false},
        {"damaged", wide.left(wide.size() / 2), false},
        {"not a profile at all", QByteArray(600, 'x'), false},
    };
    for (const auto& d : displays) {
        SCOPED_TRACE(d.display);
        EXPECT_EQ(ColorConversion::UseDisplayProfile(FakeDisplay(d.profile)), d.used);
        const QImage shownPlain = ImageDecoder::Decode(plain);
        const QImage shownTagged = ImageDecoder::Decode(tagged);
        ASSERT_EQ(shownPlain.width(), int(std::size(colours)));
        ASSERT_EQ(shownTagged.width(), int(std::size(colours)));
        for (int i = 0; i < int(std::size(colours)); ++i) {
            const QRgb plainWanted = d.used ? LcmsConvert({}, wide, colours[i]) : colours[i];
            const QRgb taggedWanted = LcmsConvert(tag, d.used ? wide : QByteArray(), colours[i]);
            EXPECT_TRUE(SameColour(shownPlain.pixel(i, 0), plainWanted, 2))
                << i << ": " << std::hex << shownPlain.pixel(i, 0) << " for " << plainWanted;
            EXPECT_TRUE(SameColour(shownTagged.pixel(i, 0), taggedWanted, 2))
                << i << ": " << std::hex << shownTagged.pixel(i, 0) << " for " << taggedWanted;
        }
    }
}

// The conversion's own loop against Little CMS's floating-point conversion on a million random
// colours (a picture large enough to be shared between threads, of a width no multiple of the
// pixels taken at a time): from wide photos to sRGB, from sRGB to a wide display, and to a
// display with another gamma curve for each channel. Near black such curves are steep: a table
// of even steps was five levels off there. Two levels are left where the profiles' rounded
// primaries put a trace of light next to black (sRGB's red on Adobe RGB's).
TEST(DisplayProfile, EveryColourIsConvertedAsLittleCmsConvertsIt) {
    DisplayReset reset;
    const QByteArray p3 =
        ColorConversion::RgbProfile({0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290},
                                    ColorConversion::Transfer::Srgb);
    const QByteArray adobe = ColorConversion::RgbProfile(
        {0.64, 0.33, 0.21, 0.71, 0.15, 0.06, 0.3127, 0.3290}, ColorConversion::Transfer::Gamma22);
    const QByteArray threeCurves = [] {
        const cmsCIExyY white{0.3127, 0.3290, 1.0};
        const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
        cmsToneCurve* curves[3] = {cmsBuildGamma(nullptr, 1.8), cmsBuildGamma(nullptr, 2.2),
                                   cmsBuildGamma(nullptr, 2.6)};
        cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
        for (cmsToneCurve* c : curves)
            cmsFreeToneCurve(c);
        cmsUInt32Number size = 0;
        cmsSaveProfileToMem(profile, nullptr, &size);
        QByteArray bytes(qsizetype(size), 0);
        cmsSaveProfileToMem(profile, bytes.data(), &size);
        cmsCloseProfile(profile);
        return bytes;
    }();
    QImage random(1021, 1000, QImage::Format_RGB32);
    QRandomGenerator generator(26);
    for (int y = 0; y < random.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(random.scanLine(y));
        for (int x = 0; x < random.width(); ++x)
            line[x] = 0xFF000000u | generator.bounded(0x1000000u);
    }
    const struct {
        const char* name;
        QByteArray picture, display;
    } cases[] = {
        {"Display P3 photo", p3, {}},
        {"Adobe RGB photo", adobe, {}},
        {"sRGB on a wide display", {}, WideDisplay()},
        {"Display P3 on a display of three curves", p3, threeCurves},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ColorConversion::SetDisplayProfile(c.display), !c.display.isEmpty());
        QImage shown = random.copy();
        ASSERT_TRUE(ColorConversion::ToDisplay(shown, c.picture));
        const QImage wanted = LcmsConvert(c.picture, c.display, random);
        int worst = 0;
        for (int y = 0; y < shown.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(wanted.constScanLine(y));
            for (int x = 0; x < shown.width(); ++x) {
                const int d = std::max({std::abs(qRed(a[x]) - qRed(b[x])),
                                        std::abs(qGreen(a[x]) - qGreen(b[x])),
                                        std::abs(qBlue(a[x]) - qBlue(b[x]))});
                worst = std::max(worst, d);
                ASSERT_EQ(qAlpha(a[x]), 255);
            }
        }
        EXPECT_LE(worst, 2);
    }
}

// Animations are shown in the display's colours too, frame after frame; a GIF saved again keeps
// the colours it had.
TEST(DisplayProfile, AnimationFramesAreShownInTheDisplaysProfile) {
    DisplayReset reset;
    QTemporaryDir dir;
    const QString gif = dir.filePath("anim.gif");
    QFile file(gif);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(GifCodec::Write(ThreeFrameAnimation(), file));
    file.close();
    const QString webp = dir.filePath("anim.webp");
    ASSERT_TRUE(WriteFile(webp, fixtures::ThreeFrameWebp()));

    const QByteArray wide = WideDisplay();
    ASSERT_TRUE(ColorConversion::SetDisplayProfile(wide));
    const QRgb red = LcmsConvert({}, wide, qRgb(255, 0, 0));
    const QRgb green = LcmsConvert({}, wide, qRgb(0, 255, 0));
    ASSERT_FALSE(SameColour(red, qRgb(255, 0, 0), 2));

    CxImage animated(gif, CxImage::Gif);
    ASSERT_EQ(animated.GetNumFrames(), 3);
    EXPECT_TRUE(SameColour(animated.GetFrame(0)->Image().pixel(1, 1), red, 2))
        << std::hex << animated.GetFrame(0)->Image().pixel(1, 1);
    EXPECT_TRUE(SameColour(animated.GetFrame(1)->Image().pixel(6, 6), green, 2));
    CxImage webpAnimated(webp, CxImage::Jpg);
    ASSERT_EQ(webpAnimated.GetNumFrames(), 3);
    EXPECT_TRUE(SameColour(webpAnimated.GetFrame(0)->Image().pixel(1, 1), red, 2));
    EXPECT_TRUE(SameColour(webpAnimated.GetFrame(1)->Image().pixel(1, 1), green, 2));

    const QString saved = dir.filePath("saved.gif");
    ASSERT_TRUE(animated.Save(saved, CxImage::Gif));
    ColorConversion::SetDisplayProfile({});
    CxImage reread(saved, CxImage::Gif);
    ASSERT_EQ(reread.GetNumFrames(), 3);
    EXPECT_EQ(reread.GetFrame(0)->Image().pixel(1, 1), qRgb(255, 0, 0));
}
