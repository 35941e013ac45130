// The picture information of every format the imaging layer reads: the camera from the EXIF
// block wherever the format keeps it, and the embedded colour profile's name. Fixtures are made
// here: JPEG, PNG, WebP and TIFF written chunk by chunk, HEIC, AVIF and JPEG XL by their
// encoders from the JPEG (they carry its EXIF block and profile over), a DNG byte by byte.
#include "ImagingFixtures.h"
#include "imaging/ExifBlock.h"
#include "imaging/PictureInformation.h"

#include "support/ExifFixture.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <lcms2.h>
#include <zlib.h>

using fixtures::ExifBuilder;

namespace {

// The description written into the profile, which the colour-profile row is expected to show for
// every format that keeps the profile readable.
const QString kProfileName = QStringLiteral("Vimo Wide Test");

// A wide-gamut RGB profile (Display P3's primaries) whose description is kProfileName.
QByteArray WideProfile() {
    // The D65 white point, with one shared gamma 2.2 curve used for all three channels.
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", kProfileName.toLatin1().constData());
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    // lcms is called twice: first with a null buffer, which only reports the size, then into a
    // buffer of exactly that size.
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray icc(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, icc.data(), &size);
    cmsCloseProfile(profile);
    return icc;
}

// The EXIF block of a camera called `model`: 1/250 s, f/2.8, and a place in Seoul.
QByteArray CameraBlock(const char* model) {
    ExifBuilder exif;
    // Positions are degree, minute and second rationals. For example, 37°, 33', 5940/100 = 59.40"
    // gives 37 + 33/60 + 59.4/3600 = 37.5665, and 126°, 58', 48" gives 126.98, which kSeoul spells
    // out.
    exif.Ascii(EXIF_IFD_0, EXIF_TAG_MAKE, "Vimo!")
        .Ascii(EXIF_IFD_0, EXIF_TAG_MODEL, model)
        .Rationals(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, {{1, 250}})
        .Rationals(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, {{28, 10}})
        .Ascii(EXIF_IFD_GPS, EXIF_TAG_GPS_LATITUDE_REF, "N")
        .Rationals(EXIF_IFD_GPS, EXIF_TAG_GPS_LATITUDE, {{37, 1}, {33, 1}, {5940, 100}})
        .Ascii(EXIF_IFD_GPS, EXIF_TAG_GPS_LONGITUDE_REF, "E")
        .Rationals(EXIF_IFD_GPS, EXIF_TAG_GPS_LONGITUDE, {{126, 1}, {58, 1}, {4800, 100}});
    return exif.Block();
}
// The GPS row's expected text, with six decimals and a degree sign after each coordinate.
const char* const kSeoul = "37.566500°, 126.980000°";

QByteArray TiffOf(const QByteArray& block) {
    // PNG eXIf and WebP EXIF chunks hold the TIFF structure itself, so the six-byte header that
    // starts a JPEG-style block is dropped.
    return block.mid(6); // without "Exif\0\0"
}

QImage Picture() {
    return TwoColourImage(16, 12, QColor(40, 120, 200), QColor(220, 180, 40));
}

QByteArray JpegWith(const QByteArray& block, const QByteArray& icc) {
    const QByteArray jpeg = fixtures::JpegWithExif(Picture(), block);
    // A 12-byte identifier with its NUL, then chunk number 1 of 1 (14 bytes in all), so the whole
    // profile goes in one APP2 segment and must fit its 16-bit length.
    const QByteArray payload = QByteArray("ICC_PROFILE\0\x01\x01", 14) + icc;
    QByteArray app2("\xFF\xE2", 2);
    // The big-endian segment length counts its own two bytes but not the marker. For example, a
    // 500-byte profile makes a 514-byte payload and a length of 516 = 0x0204.
    app2 += char((payload.size() + 2) >> 8);
    app2 += char((payload.size() + 2) & 0xFF);
    // Inserted right after the two-byte start-of-image marker, so the profile segment comes before
    // every other segment of the encoded JPEG.
    return jpeg.left(2) + app2 + payload + jpeg.mid(2);
}

QByteArray PngChunk(const QByteArray& type, const QByteArray& data) {
    QByteArray length(4, '\0');
    // The length field counts only the data, while the CRC covers the type and the data, as PNG
    // requires.
    qToBigEndian(quint32(data.size()), length.data());
    const QByteArray body = type + data;
    QByteArray crc(4, '\0');
    qToBigEndian(
        quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
        crc.data());
    return length + body + crc;
}

// A PNG with eXIf and iCCP chunks after its header; `damageProfile` cuts the profile's stream.
QByteArray PngWith(const QByteArray& block, const QByteArray& icc, bool damageProfile = false) {
    const QByteArray png = EncodeImage(Picture(), "png");
    // qCompress puts a four-byte big-endian length in front of its zlib stream, and iCCP wants the
    // bare stream.
    QByteArray deflated = qCompress(icc).mid(4); // a zlib stream after Qt's length
    if (damageProfile)
        deflated.chop(deflated.size() / 2);
    // The 8-byte signature plus the IHDR chunk (4 length, 4 type, 13 data, 4 CRC = 25), so both
    // new chunks come before the picture data.
    const qsizetype afterHeader = 8 + 25;
    // The iCCP data is a profile name, its NUL terminator, compression method 0, then the stream.
    return png.left(afterHeader) + PngChunk("iCCP", QByteArray("Vimo\0\0", 6) + deflated) +
           PngChunk("eXIf", TiffOf(block)) + png.mid(afterHeader);
}

QByteArray RiffChunk(const QByteArray& type, const QByteArray& data) {
    QByteArray size(4, '\0');
    qToLittleEndian(quint32(data.size()), size.data());
    // The size is little-endian and excludes padding. Odd-sized data gets one zero byte, so 5
    // bytes of data make a 14-byte chunk.
    return type + size + data + QByteArray(data.size() % 2, '\0');
}

// An extended WebP: VP8X with the profile and EXIF flags, ICCP, the picture, EXIF.
QByteArray WebpWith(const QByteArray& block, const QByteArray& icc) {
    // The simple WebP's first 12 bytes (the RIFF header and "WEBP") are dropped below, which keeps
    // only its image chunk.
    const QByteArray simple = EncodeImage(Picture(), "webp", 100);
    const QSize size = Picture().size();
    QByteArray vp8x(4, '\0');
    // The first byte holds the ICC flag (0x20) and the EXIF flag (0x08), and the next three bytes
    // stay reserved zeros.
    vp8x[0] = char(0x20 | 0x08);
    // The canvas is stored minus one, in 24-bit little-endian, so 16 x 12 becomes 15,0,0 and
    // 11,0,0, making a 10-byte VP8X body.
    for (const int side : {size.width() - 1, size.height() - 1}) // 24 bits each
        vp8x += char(side & 0xFF), vp8x += char((side >> 8) & 0xFF), vp8x += char(side >> 16);
    const QByteArray body = QByteArray("WEBP") + RiffChunk("VP8X", vp8x) + RiffChunk("ICCP", icc) +
                            simple.mid(12) + RiffChunk("EXIF", TiffOf(block));
    QByteArray size4(4, '\0');
    qToLittleEndian(quint32(body.size()), size4.data());
    // The RIFF size counts everything after the size field, starting with "WEBP".
    return "RIFF" + size4 + body;
}

// A one-page RGB TIFF: the pixels, the first directory (with the camera, the profile and a
// pointer to the EXIF directory), then the EXIF directory. `exifAtOverride` points it elsewhere.
QByteArray TiffWith(const char* model, const QByteArray& icc, quint32 exifAtOverride = 0) {
    using namespace tiff;
    const QSize size(4, 4);
    const QByteArray pixels(size.width() * size.height() * 3, char(0x80));
    // An 8-byte header, then the 48 pixel bytes, so the first directory starts at offset 56 and
    // the strip offset (273) is 8.
    const quint32 firstAt = 8 + quint32(pixels.size());
    // Builds the first directory's fields in ascending tag order, as TIFF requires, with the EXIF
    // directory pointer (0x8769) and the ICC profile (0x8773, type 7).
    auto first = [&](quint32 exifAt) {
        return std::vector<Tag>{
            Long(256, {quint32(size.width())}),
            Long(257, {quint32(size.height())}),
            Short(258, {8, 8, 8}),
            Short(259, {1}),
            Short(262, {2}),
            Long(273, {8}),
            Short(277, {3}),
            Long(278, {quint32(size.height())}),
            Long(279, {quint32(pixels.size())}),
            Ascii(0x010F, "Vimo!"),
            Ascii(0x0110, model),
            Long(0x8769, {exifAt}),
            Tag{0x8773, 7, quint32(icc.size()), icc},
        };
    };
    // The first directory is built once with a placeholder pointer only to measure it, so that the
    // EXIF directory can sit directly after it.
    const quint32 exifAt = firstAt + quint32(Directory(first(0), firstAt).size());
    // Each Long pair's encoded bytes serve as one RATIONAL (type 5, count 1) value.
    const std::vector<Tag> exif = {
        Tag{0x829A, 5, 1, Long(0, {1, 250}).value}, // 1/250 s
        Tag{0x829D, 5, 1, Long(0, {28, 10}).value}, // f/2.8
        Tag{0x927C, 7, 4, "note"},                  // a maker note is left out
    };
    // "II*\0" marks a little-endian TIFF, and is followed by the offset of the first directory.
    return QByteArray("II*\0", 4) + Long(0, {firstAt}).value + pixels +
           Directory(first(exifAtOverride ? exifAtOverride : exifAt), firstAt) +
           Directory(exif, exifAt);
}

QString ValueOf(const QList<InfoSection>& sections, const char* label) {
    for (const InfoSection& section : sections)
        for (const InfoRow& row : section.rows)
            if (row.label == QString::fromUtf8(label))
                return row.value;
    return QStringLiteral("<none>");
}

// Fails when the tool is not on the search path, when it has not finished within 60 s, or when it
// exits non-zero.
bool Encode(const QString& tool, const QStringList& arguments) {
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return false;
    QProcess p;
    p.start(tool, arguments);
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

} // namespace

TEST(PictureMetadata, EveryFormatTellsItsCameraAndProfile) {
    QTemporaryDir dir;
    const QByteArray icc = WideProfile();
    ASSERT_FALSE(icc.isEmpty());
    // Uses EXPECT rather than ASSERT, so a failed write still lets the remaining fixtures be made
    // and shows up later as wrong rows.
    auto put = [&](const QString& name, const QByteArray& bytes) {
        EXPECT_TRUE(WriteFile(dir.filePath(name), bytes));
        return dir.filePath(name);
    };
    const QString jpeg = put("cam.jpg", JpegWith(CameraBlock("TestCam JPEG"), icc));
    put("cam.png", PngWith(CameraBlock("TestCam PNG"), icc));
    put("damaged-profile.png", PngWith(CameraBlock("TestCam PNG"), icc, true));
    put("cam.webp", WebpWith(CameraBlock("TestCam WebP"), icc));
    put("cam.tif", TiffWith("TestCam TIFF", icc));
    // The EXIF pointer becomes 1 << 30 = 1073741824, far beyond the file, while the camera and
    // profile still sit in the first directory.
    put("lost-exif.tif", TiffWith("TestCam TIFF", icc, 1 << 30));
    // The source for the three encoders, so HEIC, AVIF and JPEG XL are expected to report "TestCam
    // Phone" and this file's GPS.
    const QString camJpeg = put("camera.jpg", JpegWith(CameraBlock("TestCam Phone"), icc));
    const struct {
        const char* tool;
        QStringList arguments;
    } encoders[] = {
        {"heif-enc", {"-q", "90", camJpeg, "-o", dir.filePath("cam.heic")}},
        {"avifenc", {"-s", "10", camJpeg, dir.filePath("cam.avif")}},
        {"cjxl", {camJpeg, dir.filePath("cam.jxl")}},
    };
    // A missing or failing encoder fails the whole test here, before any case is checked.
    for (const auto& e : encoders)
        ASSERT_TRUE(Encode(e.tool, e.arguments))
            << e.tool << " is missing or failed (scripts/deps.sh installs it)";
    tiff::DngLayout dng{{64, 32}, qRgb(255, 0, 0), qRgb(0, 0, 255), {}, {}};
    dng.model = "TestCam DNG";
    // Exposure time, f-number and the DateTime tag (0x0132) for the raw file.
    dng.shot = {tiff::Tag{0x829A, 5, 1, tiff::Long(0, {1, 250}).value},
                tiff::Tag{0x829D, 5, 1, tiff::Long(0, {28, 10}).value},
                tiff::Ascii(0x0132, "2024:05:01 12:34:56")};
    put("cam.dng", tiff::MakeDng(dng));

    const QString wide = kProfileName;
    // The text shown as the profile when none can be read ("없음", "none"), expected for the damaged
    // PNG and the DNG.
    const QString none = QStringLiteral("없음");
    const struct {
        const char* file;
        const char* format;
        const char* model;
        QString profile;
        const char* place; // nullptr: no GPS row
    } cases[] = {
        {"cam.jpg", "JPEG", "TestCam JPEG", wide, kSeoul},
        {"cam.png", "PNG", "TestCam PNG", wide, kSeoul},
        {"damaged-profile.png", "PNG", "TestCam PNG", none, kSeoul},
        {"cam.webp", "WEBP", "TestCam WebP", wide, kSeoul},
        {"cam.tif", "TIFF", "TestCam TIFF", wide, nullptr},
        {"lost-exif.tif", "TIFF", "TestCam TIFF", wide, nullptr},
        {"cam.heic", "HEIF", "TestCam Phone", wide, kSeoul},
        {"cam.avif", "AVIF", "TestCam Phone", wide, kSeoul},
        {"cam.jxl", "JXL", "TestCam Phone", wide, kSeoul},
        {"cam.dng", "RAW", "TestCam DNG", none, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QList<InfoSection> info = PictureInformation(dir.filePath(c.file));
        // The labels are format, camera model, colour profile and GPS position. The TIFF and DNG
        // fixtures write no GPS directory, so they have no position row.
        EXPECT_EQ(ValueOf(info, "형식"), c.format);
        EXPECT_EQ(ValueOf(info, "카메라 모델"), c.model);
        EXPECT_EQ(ValueOf(info, "색 프로필"), c.profile);
        EXPECT_EQ(ValueOf(info, "GPS 위치"), c.place ? QString::fromUtf8(c.place) : "<none>");
        // Only the file whose EXIF pointer is lost lacks exposure time ("1/250초", with seconds as
        // the unit) and aperture.
        const bool exposure = QByteArray(c.file) != "lost-exif.tif";
        EXPECT_EQ(ValueOf(info, "노출 시간"), exposure ? QStringLiteral("1/250초") : "<none>");
        EXPECT_EQ(ValueOf(info, "조리개 값"), exposure ? QStringLiteral("f/2.8") : "<none>");
    }
    const QList<InfoSection> raw = PictureInformation(dir.filePath("cam.dng"));
    // The date-taken row shows the DateTime tag with its date colons turned into dashes.
    EXPECT_EQ(ValueOf(raw, "촬영 날짜"), "2024-05-01 12:34:56");
    Q_UNUSED(jpeg);
}

// Blocks composed from fields keep them whole in either byte order, each directory sorted, and
// the pointers between them right; a TIFF structure without a header makes no block.
TEST(PictureMetadata, ComposedBlocksReadBackInEitherByteOrder) {
    // The same fields are composed and read back in each byte order.
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        auto ascii = [&](quint16 tag, const QByteArray& text) {
            // ASCII (type 2) counts include the terminating NUL.
            return TiffField{tag, 2, quint32(text.size() + 1), text + '\0'};
        };
        auto rational = [&](quint16 tag, quint32 n, quint32 d) {
            QByteArray v(8, '\0');
            bigEndian ? (qToBigEndian(n, v.data()), qToBigEndian(d, v.data() + 4))
                      : (qToLittleEndian(n, v.data()), qToLittleEndian(d, v.data() + 4));
            return TiffField{tag, 5, 1, v};
        };
        const QByteArray block =
            ComposeExif(bigEndian, {ascii(0x0110, "TestCam Order"), ascii(0x010F, "Vimo!")},
                        {rational(0x829D, 28, 10), rational(0x829A, 1, 250)}, {ascii(0x0001, "S")});
        const QList<InfoRow> rows = ExifRows(block);
        EXPECT_EQ(rows, (QList<InfoRow>{{"카메라 제조사", "Vimo!"},
                                        {"카메라 모델", "TestCam Order"},
                                        {"노출 시간", "1/250초"},
                                        {"조리개 값", "f/2.8"}}));
    }
    // With no fields at all, no block is made.
    EXPECT_TRUE(ComposeExif(false, {}, {}, {}).isEmpty());
    EXPECT_TRUE(ExifOfTiffStructure("no TIFF header").isEmpty());
    // An item starts with a four-byte big-endian offset to its TIFF header. 0xFFFFFFF0 points past
    // the data, so nothing is made.
    EXPECT_TRUE(ExifOfOffsetItem(QByteArray("\xFF\xFF\xFF\xF0II*\0", 8)).isEmpty());
    const QByteArray tiff = TiffOf(CameraBlock("x"));
    // With offset 0 the TIFF structure follows at once and comes back with the "Exif\0\0" header
    // in front.
    EXPECT_EQ(ExifOfOffsetItem(QByteArray(4, '\0') + tiff), "Exif" + QByteArray(2, '\0') + tiff);
    EXPECT_EQ(ExifOfTiffStructure("Exif" + QByteArray(2, '\0') + tiff),
              "Exif" + QByteArray(2, '\0') + tiff);
}
