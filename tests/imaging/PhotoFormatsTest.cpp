// HEIF, AVIF, JPEG XL and camera RAW behind the decoder's interface, and colour profiles.
// Fixtures are made here: HEIF/AVIF/JXL with the encoders of libheif, libavif and libjxl from a
// picture of known colours, a DNG written byte by byte.
#include "ImagingFixtures.h"
#include "imaging/ColorConversion.h"
#include "imaging/CxImage.h"
#include "imaging/FormatSignature.h"
#include "imaging/ImageDecoder.h"
#include "imaging/TurboJpeg.h"

#include <QBuffer>
#include <QColorSpace>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <lcms2.h>

#include <algorithm>
#include <vector>

using namespace tiff;

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGreen = qRgb(0, 200, 0);
const QRgb kMagenta = qRgb(255, 0, 255);

// --- JPEG XL headers ---------------------------------------------------------------------------

// A bare codestream header claiming `width` x `height` (SizeHeader with 30-bit sides, then
// default image metadata), without any picture after it.
QByteArray JxlHeaderClaiming(quint32 width, quint32 height) {
    std::vector<bool> bits;
    auto put = [&](quint32 v, int n) {
        for (int i = 0; i < n; ++i)
            bits.push_back((v >> i) & 1);
    };
    put(0, 1); // not small
    put(3, 2); // height: 30 bits
    put(height - 1, 30);
    put(0, 3); // no ratio
    put(3, 2); // width: 30 bits
    put(width - 1, 30);
    put(1, 1); // image metadata: all default
    put(1, 1); // transform data: all default
    QByteArray out("\xFF\x0A", 2);
    for (size_t i = 0; i < bits.size(); i += 8) {
        uchar byte = 0;
        for (size_t k = 0; k < 8 && i + k < bits.size(); ++k)
            byte |= uchar(bits[i + k]) << k;
        out += char(byte);
    }
    return out + QByteArray(64, 0);
}

// --- Colour ------------------------------------------------------------------------------------

// A Display P3 profile, as phones attach it, written by Little CMS.
QByteArray DisplayP3Profile() {
    return ColorConversion::RgbProfile({0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290},
                                       ColorConversion::Transfer::Srgb);
}

class PhotoFormats : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir.filePath(name); }
    QString Put(const QString& name, const QByteArray& bytes) {
        const QString path = PathOf(name);
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }
    // Runs an encoder; false (and the test skips) when the tool is not installed.
    bool Encode(const QString& tool, const QStringList& arguments) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return false;
        QProcess p;
        p.start(tool, arguments);
        EXPECT_TRUE(p.waitForFinished(60000)) << tool.toStdString();
        EXPECT_EQ(p.exitCode(), 0)
            << tool.toStdString() << ": " << p.readAllStandardError().toStdString();
        return true;
    }
    QTemporaryDir dir;
};

#define ENCODE_OR_SKIP(tool, ...)                                                                  \
    if (!Encode(tool, __VA_ARGS__))                                                                \
    GTEST_SKIP() << tool << " is not installed (scripts/deps.sh installs it)"

} // namespace

TEST(PhotoSignatures, FormatsAreToldByTheirFirstBytes) {
    struct Case {
        QByteArray head;
        QByteArray format;
    } cases[] = {
        {QByteArray("\0\0\0\x18"
                    "ftypheic\0\0\0\0mif1heic",
                    24),
         "heif"},
        {QByteArray("\0\0\0\x18"
                    "ftypmif1\0\0\0\0mif1heic",
                    24),
         "heif"},
        {QByteArray("\0\0\0\x1C"
                    "ftypavif\0\0\0\0avifmif1miaf",
                    28),
         "avif"},
        // A brand past the box's end does not count.
        {QByteArray("\0\0\0\x10"
                    "ftypisom\0\0\0\0heic",
                    20),
         ""},
        {QByteArray("\0\0\0\x18"
                    "ftypcrx \0\0\0\x01"
                    "crx isom",
                    24),
         "raw"},
        {QByteArray("\0\0\0\x14"
                    "ftypmp42\0\0\0\0isom",
                    20),
         ""},
        {QByteArray("\xFF\x0A\xFA\x1F", 4), "jxl"},
        {QByteArray("\0\0\0\x0CJXL \r\n\x87\n\0\0\0\x14", 16), "jxl"},
        {QByteArray("FUJIFILMCCD-RAW 0201", 20), "raw"},
        {QByteArray("IIRO\x08\0\0\0", 8), "raw"},
        {QByteArray("IIU\0\x18\0\0\0", 8), "raw"},
        {QByteArray("\xFF\xD8\xFF\xE0", 4), "jpeg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head.toHex().toStdString());
        EXPECT_EQ(FormatBySignature(c.head), c.format);
        if (!c.format.isEmpty()) {
            EXPECT_TRUE(MayBePicture(c.head));
        }
    }
}

TEST(PhotoSignatures, CameraTiffsAreToldFromPictures) {
    auto tiff = [](std::vector<Tag> tags, QByteArray head = QByteArray("II*\0\x08\0\0\0", 8)) {
        return head + Directory(std::move(tags), 8);
    };
    const QByteArray preview = EncodeImage(TwoColourImage(8, 8, Qt::red, Qt::blue), "jpeg");
    struct Case {
        const char* name;
        QByteArray bytes;
        bool raw;
    } cases[] = {
        {"dng", MakeDng({{8, 8}, kRed, kBlue, preview, {8, 8}}), true},
        {"cr2 marker",
         QByteArray("II*\0\x10\0\0\0CR\x02\0\0\0\0\0", 16) + Directory({Long(0x0100, {8})}, 16),
         true},
        {"camera with sub-images", tiff({Ascii(0x010F, "NIKON"), Long(0x014A, {100})}), true},
        {"camera preview first", tiff({Long(0x00FE, {1}), Ascii(0x010F, "SONY")}), true},
        {"camera compression", tiff({Short(0x0103, {65535}), Ascii(0x010F, "PENTAX")}), true},
        {"scanned picture", tiff({Short(0x0103, {5}), Ascii(0x010F, "Epson")}), false},
        {"plain picture", EncodeImage(TwoColourImage(8, 8, Qt::red, Qt::blue), "tiff"), false},
        {"directory past the end", QByteArray("II*\0\xFF\xFF\0\0", 8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(IsCameraRawTiff(buffer), c.raw);
    }
}

// Each format: probe, size, depth, upright full decode with its colours, and a thumbnail that
// covers the fit and tells the full size.
TEST_F(PhotoFormats, EachFormatProbesSizesTurnsAndDecodes) {
    // Stored 64 x 32: red left, blue right.
    const QImage picture = TwoColourImage(64, 32, QColor(kRed), QColor(kBlue));
    const QString png = Put("source.png", EncodeImage(picture, "png"));
    const QString jpg = Put("source.jpg", EncodeImage(picture, "jpeg", 98));
    const QString turnedJpg =
        Put("turned.jpg", InsertApp1(EncodeImage(picture, "jpeg", 98), MakeExifApp1(6)));
    ENCODE_OR_SKIP("heif-enc", {"-q", "95", png, "-o", PathOf("a.heic")});
    ENCODE_OR_SKIP("heif-enc", {"-q", "95", "-t", "16", png, "-o", PathOf("thumbed.heic")});
    ENCODE_OR_SKIP("avifenc", {"-s", "10", png, PathOf("a.avif")});
    // irot 1: a quarter turn anti-clockwise, so red comes to the bottom.
    ENCODE_OR_SKIP("avifenc", {"-s", "10", "--irot", "1", png, PathOf("turned.avif")});
    ENCODE_OR_SKIP("cjxl", {png, PathOf("lossless.jxl"), "-d", "0"});
    ENCODE_OR_SKIP("cjxl", {png, PathOf("lossy.jxl"), "-d", "1"});
    // A JPEG recompressed losslessly keeps its EXIF orientation.
    ENCODE_OR_SKIP("cjxl", {turnedJpg, PathOf("turned.jxl")});

    const QByteArray preview =
        EncodeImage(TwoColourImage(16, 8, QColor(kGreen), QColor(kMagenta)), "jpeg", 98);
    const QByteArray fullPreview =
        EncodeImage(TwoColourImage(64, 32, QColor(kGreen), QColor(kMagenta)), "jpeg", 98);
    Put("small-preview.dng", MakeDng({{64, 32}, kRed, kBlue, preview, {16, 8}, 6}));
    Put("full-preview.dng", MakeDng({{64, 32}, kRed, kBlue, fullPreview, {64, 32}}));
    Put("no-preview.dng", MakeDng({{64, 32}, kRed, kBlue, {}, {}}));
    Put("dng-named.jpg", MakeDng({{64, 32}, kRed, kBlue, fullPreview, {64, 32}}));
    // A preview declared a bitmap (its bytes are a JPEG's): nothing of it is used.
    DngLayout bitmapPreview{{64, 32}, kRed, kBlue, fullPreview, {60, 30}};
    bitmapPreview.previewCompression = 1;
    Put("bitmap-preview.dng", MakeDng(bitmapPreview));

    struct Case {
        const char* name;
        QSize size;
        QRgb first, second; // the first half (left, or top when upright is tall), the second
        int tolerance;
        bool fullFromSensor; // a RAW picture developed, not its preview
    } cases[] = {
        {"a.heic", {64, 32}, kRed, kBlue, 40, false},
        {"thumbed.heic", {64, 32}, kRed, kBlue, 40, false},
        {"a.avif", {64, 32}, kRed, kBlue, 40, false},
        {"turned.avif", {32, 64}, kBlue, kRed, 40, false},
        {"lossless.jxl", {64, 32}, kRed, kBlue, 0, false},
        {"lossy.jxl", {64, 32}, kRed, kBlue, 40, false},
        {"turned.jxl", {32, 64}, kRed, kBlue, 40, false},
        // The preview is too small for the whole picture: the sensor data is developed.
        {"small-preview.dng", {32, 64}, kRed, kBlue, 100, true},
        {"full-preview.dng", {64, 32}, kGreen, kMagenta, 40, false},
        {"no-preview.dng", {64, 32}, kRed, kBlue, 100, true},
        {"dng-named.jpg", {64, 32}, kGreen, kMagenta, 40, false},
        {"bitmap-preview.dng", {64, 32}, kRed, kBlue, 100, true},
    };
    auto halves = [](const QImage& image, QRgb first, QRgb second, int tolerance) {
        const bool tall = image.height() > image.width();
        const QPoint a = tall ? QPoint(image.width() / 2, image.height() / 5)
                              : QPoint(image.width() / 5, image.height() / 2);
        const QPoint b = tall ? QPoint(image.width() / 2, image.height() * 4 / 5)
                              : QPoint(image.width() * 4 / 5, image.height() / 2);
        EXPECT_TRUE(SameColour(image.pixel(a), first, tolerance))
            << std::hex << image.pixel(a) << " at the first half";
        EXPECT_TRUE(SameColour(image.pixel(b), second, tolerance))
            << std::hex << image.pixel(b) << " at the second half";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf(c.name);
        EXPECT_TRUE(ImageDecoder::Probe(path));
        EXPECT_EQ(ImageDecoder::NaturalSize(path), c.size);
        EXPECT_GE(ImageDecoder::BitsPerPixel(path), 24);
        const QImage full = ImageDecoder::Decode(path);
        ASSERT_EQ(full.size(), c.size);
        EXPECT_EQ(full.format(), QImage::Format_RGB32);
        if (c.fullFromSensor) {
            // Development has its own tone curve: the halves keep their hue.
            const QRgb first = full.pixel(c.size.width() > c.size.height()
                                              ? QPoint(c.size.width() / 5, c.size.height() / 2)
                                              : QPoint(c.size.width() / 2, c.size.height() / 5));
            EXPECT_GT(qRed(first), qBlue(first) + 60) << std::hex << first;
        } else {
            halves(full, c.first, c.second, c.tolerance);
        }
        // The same picture by the way Save As and rotation read it.
        CxImage loaded(path, CxImage::Unknown);
        EXPECT_EQ(QSize(loaded.GetWidth(), loaded.GetHeight()), c.size);

        QSize natural;
        const QImage thumb = ImageDecoder::DecodeThumbnail(path, {8, 8}, &natural);
        EXPECT_EQ(natural, c.size);
        ASSERT_FALSE(thumb.isNull());
        const QSize fit = c.size.scaled(8, 8, Qt::KeepAspectRatio);
        EXPECT_GE(thumb.width(), fit.width());
        EXPECT_GE(thumb.height(), fit.height());
        EXPECT_EQ(thumb.width() > thumb.height(), c.size.width() > c.size.height());
        if (!c.fullFromSensor)
            halves(thumb, c.first, c.second, c.tolerance + 20);
    }

    // Cells of a RAW file come from its preview, turned with the picture.
    QSize natural;
    const QImage cell =
        ImageDecoder::DecodeThumbnail(PathOf("small-preview.dng"), {16, 16}, &natural);
    ASSERT_EQ(cell.size(), QSize(8, 16));
    halves(cell, kGreen, kMagenta, 40);
}

TEST_F(PhotoFormats, EmbeddedProfilesAreShownInSrgb) {
    const QByteArray p3 = DisplayP3Profile();
    ASSERT_FALSE(p3.isEmpty());
    // Saturated and mid colours, where P3 and sRGB differ most and least.
    const QRgb colours[] = {qRgb(0, 200, 0),     qRgb(200, 30, 30),  qRgb(40, 60, 220),
                            qRgb(128, 128, 128), qRgb(240, 200, 40), qRgb(20, 180, 190)};
    constexpr int kSide = 8;
    QImage stored(kSide * int(std::size(colours)), kSide, QImage::Format_RGB32);
    for (int i = 0; i < int(std::size(colours)); ++i)
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                stored.setPixel(i * kSide + x, y, colours[i]);
    stored.setColorSpace(QColorSpace::fromIccProfile(p3));
    ASSERT_TRUE(stored.colorSpace().isValid());

    struct Case {
        const char* name;
        QByteArray bytes;
        int tolerance;
    } cases[] = {
        {"p3.png", EncodeImage(stored, "png"), 1},
        {"p3.jpg", EncodeImage(stored, "jpeg", 100), 6},
        {"p3.webp", EncodeImage(stored, "webp", 100), 8},
        {"p3.tif", EncodeImage(stored, "tiff"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Put(c.name, c.bytes);
        const QImage full = ImageDecoder::Decode(path);
        QSize natural;
        const QImage thumb = ImageDecoder::DecodeThumbnail(path, stored.size(), &natural);
        ASSERT_EQ(full.size(), stored.size());
        ASSERT_EQ(thumb.size(), stored.size());
        for (int i = 0; i < int(std::size(colours)); ++i) {
            const QPoint centre(i * kSide + kSide / 2, kSide / 2);
            const QRgb expected = LcmsConvert(p3, {}, colours[i]);
            EXPECT_TRUE(SameColour(full.pixel(centre), expected, c.tolerance))
                << std::hex << full.pixel(centre) << " for " << expected;
            EXPECT_TRUE(SameColour(thumb.pixel(centre), expected, c.tolerance))
                << std::hex << thumb.pixel(centre) << " for " << expected;
        }
        // Saved as PNG and read again, the picture looks the same: the profile it was
        // converted from does not go with it.
        CxImage loaded(path, CxImage::Unknown);
        const QString saved = PathOf(QStringLiteral("saved-%1.png").arg(c.name));
        ASSERT_TRUE(loaded.Save(saved, CxImage::Png));
        const QImage again = ImageDecoder::Decode(saved);
        ASSERT_EQ(again.size(), full.size());
        EXPECT_TRUE(
            SameColour(again.pixel(kSide / 2, kSide / 2), full.pixel(kSide / 2, kSide / 2), 1))
            << std::hex << again.pixel(kSide / 2, kSide / 2);
    }
    // A photo decoded for a box smaller than the picture (a DCT-scaled decode) is converted
    // as well.
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(colours[0]);
    photo.setColorSpace(QColorSpace::fromIccProfile(p3));
    const QImage fitted = ImageDecoder::DecodeThumbnail(
        Put("p3-photo.jpg", EncodeImage(photo, "jpeg", 100)), {94, 94});
    ASSERT_EQ(fitted.size(), QSize(100, 75));
    EXPECT_TRUE(SameColour(fitted.pixel(50, 37), LcmsConvert(p3, {}, colours[0]), 6))
        << std::hex << fitted.pixel(50, 37);

    // Without a profile the stored values are shown as they are.
    stored.setColorSpace(QColorSpace());
    const QImage plain = ImageDecoder::Decode(Put("plain.png", EncodeImage(stored, "png")));
    EXPECT_EQ(plain.pixel(kSide / 2, kSide / 2), colours[0]);

    // A profile split over APP2 chunks is joined by their numbers, whatever their order; with
    // a chunk missing there is no profile.
    const QByteArray jpeg = EncodeImage(stored, "jpeg", 100);
    auto withChunks = [&](const QList<int>& order, int count) {
        QByteArray segments;
        const qsizetype part = (p3.size() + count - 1) / count;
        for (int k : order) {
            const QByteArray payload = QByteArray("ICC_PROFILE\0", 12) + char(k) + char(count) +
                                       p3.mid((k - 1) * part, part);
            const int length = int(payload.size()) + 2;
            segments +=
                QByteArray("\xFF\xE2", 2) + char(length >> 8) + char(length & 0xFF) + payload;
        }
        return jpeg.left(2) + segments + jpeg.mid(2);
    };
    // A red far enough from its conversion to tell the two apart.
    const QPoint red(kSide + kSide / 2, kSide / 2);
    const QRgb converted = LcmsConvert(p3, {}, colours[1]);
    ASSERT_FALSE(SameColour(converted, colours[1], 12));
    const QImage reversed = ImageDecoder::Decode(Put("reversed.jpg", withChunks({3, 1, 2}, 3)));
    EXPECT_TRUE(SameColour(reversed.pixel(red), converted, 6)) << std::hex << reversed.pixel(red);
    const QImage gap = ImageDecoder::Decode(Put("gap.jpg", withChunks({1, 3}, 3)));
    EXPECT_TRUE(SameColour(gap.pixel(red), colours[1], 6)) << std::hex << gap.pixel(red);
}

// A large photo with a profile is converted band by band beside its decode: the pixels are
// those of a whole decode converted afterwards, whole, reduced for a box, and cut short.
TEST_F(PhotoFormats, ALargeProfiledPhotoIsConvertedAsItDecodes) {
    const QByteArray p3 = DisplayP3Profile();
    QImage photo(2560, 1920, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb(x * 255 / photo.width(), y * 255 / photo.height(), (x ^ y) & 0xFF);
    }
    photo.setColorSpace(QColorSpace::fromIccProfile(p3));
    const QByteArray jpeg = EncodeImage(photo, "jpeg", 90);
    auto convertedAfterwards = [&](const QByteArray& data, ScaleFactor factor) {
        QImage image = TurboJpeg::Decode(data, factor);
        EXPECT_TRUE(ColorConversion::ToDisplay(image, p3));
        return image;
    };
    const QImage whole = ImageDecoder::Decode(Put("large.jpg", jpeg));
    ASSERT_EQ(whole.size(), photo.size());
    EXPECT_TRUE(whole == convertedAfterwards(jpeg, {}));
    const QImage reduced = ImageDecoder::DecodeThumbnail(PathOf("large.jpg"), {1280, 960});
    ASSERT_EQ(reduced.size(), QSize(1280, 960));
    EXPECT_TRUE(reduced == convertedAfterwards(jpeg, {1, 2}));
    const QByteArray cut = jpeg.left(jpeg.size() * 2 / 3);
    const QImage filledIn = ImageDecoder::Decode(Put("cut.jpg", cut));
    ASSERT_EQ(filledIn.size(), photo.size());
    EXPECT_TRUE(filledIn == convertedAfterwards(cut, {}));
}

TEST(ColorConversionTest, TransformsAreMadeOncePerProfileAndSrgbCostsNothing) {
    // Adobe RGB (1998): a profile no other test uses, so the cache has not seen it.
    const QByteArray p3 = ColorConversion::RgbProfile(
        {0.64, 0.33, 0.21, 0.71, 0.15, 0.06, 0.3127, 0.3290}, ColorConversion::Transfer::Gamma22);
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0, 200, 0, 128));
    const int before = ColorConversion::CachedTransforms();
    EXPECT_TRUE(ColorConversion::ToDisplay(image, p3));
    QImage again(4, 4, QImage::Format_RGB32);
    again.fill(qRgb(0, 200, 0));
    EXPECT_TRUE(ColorConversion::ToDisplay(again, p3));
    EXPECT_EQ(ColorConversion::CachedTransforms(), before + 1);
    // Alpha stays, colour is converted under it, as Little CMS converts it.
    const QRgb expected = LcmsConvert(p3, {}, qRgb(0, 200, 0));
    const QRgb converted = qUnpremultiply(image.pixel(0, 0)); // pixel() gives what is stored
    EXPECT_EQ(qAlpha(converted), 128);
    EXPECT_TRUE(SameColour(converted | 0xFF000000u, expected, 3))
        << std::hex << converted << " for " << expected;
    EXPECT_TRUE(SameColour(again.pixel(0, 0), expected, 1));

    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(srgb, nullptr, &size);
    QByteArray srgbBytes(qsizetype(size), 0);
    cmsSaveProfileToMem(srgb, srgbBytes.data(), &size);
    cmsCloseProfile(srgb);
    QImage untouched = again;
    EXPECT_FALSE(ColorConversion::ToDisplay(untouched, srgbBytes));
    EXPECT_EQ(untouched, again);
    // Damaged, grey and absent profiles leave the picture alone.
    EXPECT_FALSE(ColorConversion::ToDisplay(untouched, p3.left(60)));
    EXPECT_FALSE(ColorConversion::ToDisplay(untouched, QByteArray()));
    EXPECT_EQ(untouched, again);
}

TEST_F(PhotoFormats, HostileHeadersAreRefusedBeforeAnyPixelMemory) {
    const QImage picture = TwoColourImage(64, 32, QColor(kRed), QColor(kBlue));
    const QString png = Put("source.png", EncodeImage(picture, "png"));
    ENCODE_OR_SKIP("heif-enc", {"-q", "50", png, "-o", PathOf("a.heic")});
    ENCODE_OR_SKIP("avifenc", {"-s", "10", png, PathOf("a.avif")});
    // The image spatial extent of HEIF/AVIF claims 60000 x 60000 (3.6 gigapixels).
    auto hugeExtent = [this](const QString& name) {
        QByteArray bytes = ReadFile(PathOf(name));
        const qsizetype ispe = bytes.indexOf("ispe");
        EXPECT_GT(ispe, 0);
        qToBigEndian(quint32(60000), bytes.data() + ispe + 8);
        qToBigEndian(quint32(60000), bytes.data() + ispe + 12);
        return bytes;
    };
    const QByteArray preview = EncodeImage(picture, "jpeg");
    QByteArray truncatedHeic = ReadFile(PathOf("a.heic"));
    truncatedHeic.truncate(truncatedHeic.size() / 2);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"huge.heic", hugeExtent("a.heic")},
        {"huge.avif", hugeExtent("a.avif")},
        {"huge.jxl", JxlHeaderClaiming(60000, 60000)},
        {"wide.jxl", JxlHeaderClaiming(ImageDecoder::MaxSide + 1, 1)},
        {"huge.dng", MakeDng({{64, 32}, kRed, kBlue, preview, {64, 32}, 1, {60000, 60000}})},
        {"half.heic", truncatedHeic},
        {"ftyp only.heic", QByteArray("\0\0\0\x18"
                                      "ftypheic\0\0\0\0mif1heic",
                                      24)},
        {"signature only.jxl", QByteArray("\xFF\x0A", 2)},
        {"header only.raf", QByteArray("FUJIFILMCCD-RAW 0201FF383501", 28)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Put(c.name, c.bytes);
        EXPECT_FALSE(ImageDecoder::Probe(path));
        EXPECT_FALSE(ImageDecoder::NaturalSize(path).isValid());
        EXPECT_EQ(ImageDecoder::BitsPerPixel(path), 0);
        EXPECT_TRUE(ImageDecoder::Decode(path).isNull());
        EXPECT_TRUE(ImageDecoder::DecodeThumbnail(path, {94, 94}).isNull());
    }
}

// Found by fuzzing: an AVIF whose boxes state another size than its coded picture has. The
// size a cell reports is the size the picture decodes to.
TEST_F(PhotoFormats, ADamagedHeifTellsTheSizeItDecodesTo) {
    const QByteArray bytes = QByteArray::fromHex(
        "00000020667479706176696600000000617269666d6966316d6961664d413141000000fc6d65746100000000"
        "0000002868646c720000000000000000706963740000000000000000000000006c696261766966000000000e"
        "7069746d0000000000010000001e696c6f630000000044000001000100000001000001240000004200000028"
        "69696e660000000000010000001a696e6665020000000001000061763031436f6c6f72000000007469707270"
        "000000546970636f0000001469737065000000000000002a0000001000000010706978690000000003080808"
        "0000000c617631438120000000000013636f6c726e636c78000c000d0006800000000969726f740100000018"
        "69706d61000000000000000100010501028304850000004a6d64617412000a083810efec2181a0d232341640"
        "0618618400c5c2a4ffa74b1670da915ed81ebfbf25f0b7aa72e5bc604918b41e6da70016f2ff64f30be92d18"
        "9b5aa0880557f0");
    const QString path = Put("damaged.avif", bytes);
    const QImage full = ImageDecoder::Decode(path);
    QSize natural;
    const QImage cell = ImageDecoder::DecodeThumbnail(path, {94, 94}, &natural);
    if (full.isNull())
        GTEST_SKIP() << "this libheif refuses the file";
    EXPECT_EQ(natural, full.size());
    EXPECT_EQ(cell.size(), full.size());
}
