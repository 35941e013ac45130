/*
 * Tests for ImageDecoder and JpegHeader that work from file contents alone. They cover probing,
 * natural size, bit depth, full decodes and thumbnails for each supported format, and check that
 * empty, partial, oversized, endlessly scanned and non-regular inputs are refused without hanging.
 * Each fixture test writes its inputs through Put into its own temporary directory, which
 * QTemporaryDir removes when the fixture is destroyed. The helpers in the anonymous namespaces
 * build images with Qt or GifCodec, or assemble bare PNG, GIF, BMP and JPEG headers byte by byte.
 * Those headers claim sizes far larger than the data that follows them.
 */
#include "imaging/ImageDecoder.h"
#include "ImagingFixtures.h"
#include "imaging/CxImage.h"
#include "imaging/ExifInfo.h"
#include "imaging/GifCodec.h"
#include "imaging/JpegHeader.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGreen = qRgb(0, 160, 0);
const QRgb kMagenta = qRgb(255, 0, 255);

// Encodes as JPEG, which is lossy, so callers compare colours with a tolerance rather than
// exactly.
QByteArray Solid(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return EncodeImage(image, "jpeg");
}

// Builds GIF input with the program's own GifCodec, so GIF cases do not depend on Qt having a GIF
// writer.
QByteArray GifBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    GifCodec::Write(GifCodec::FromImage(image), buffer);
    return bytes;
}

class ImageDecoderTest : public ::testing::Test {
protected:
    // A failed write is reported through EXPECT_TRUE but the path is still returned, so the test
    // goes on and then fails on the decode it expected.
    QString Put(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ImageDecoderTest, EveryFormatDecodesByContent) {
    const QImage picture = TwoColourImage(64, 32, QColor(kRed), QColor(kBlue));
    struct Case {
        const char* name;
        QByteArray bytes;
        // A depth of -1 covers formats whose reported depth varies by plugin, such as TIFF, ICO
        // and WebP.
        int bpp; // -1: any positive depth
        int tolerance;
    } cases[] = {
        {"a.jpg", EncodeImage(picture, "jpeg"), 24, 40},
        {"a.png", EncodeImage(picture, "png"), 24, 0},
        {"a.bmp", EncodeImage(picture, "bmp"), 24, 0},
        {"a.gif", GifBytes(picture), 8, 0},
        {"a.tif", EncodeImage(picture, "tiff"), -1, 0},
        {"a.ico", EncodeImage(picture, "ico"), -1, 0},
        {"a.webp", EncodeImage(picture, "webp", 100), -1, 40},
        // The name plays no part.
        {"png-named.jpg", EncodeImage(picture, "png"), 24, 0},
        {"jpeg-named.gif", EncodeImage(picture, "jpeg"), 24, 40},
        {"noextension", EncodeImage(picture, "bmp"), 24, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const QString path = Put(c.name, c.bytes);
        EXPECT_TRUE(ImageDecoder::Probe(path));
        EXPECT_EQ(ImageDecoder::NaturalSize(path), QSize(64, 32));
        const int bpp = ImageDecoder::BitsPerPixel(path);
        // Any positive depth is accepted when the table gives -1, so only the exact cases pin a
        // number.
        if (c.bpp > 0)
            EXPECT_EQ(bpp, c.bpp);
        else
            EXPECT_GT(bpp, 0);
        const QImage image = ImageDecoder::Decode(path);
        ASSERT_EQ(image.size(), QSize(64, 32));
        // Decode may return either of these two formats, for opaque pictures and for pictures with
        // alpha. Any other format fails here.
        EXPECT_TRUE(image.format() == QImage::Format_RGB32 ||
                    image.format() == QImage::Format_ARGB32_Premultiplied);
        // The picture is red on the left and blue on the right. Sampling at x = 8 and x = 56 on a
        // 64-wide image stays clear of the seam, where JPEG and WebP blur the colours.
        EXPECT_TRUE(SameColour(image.pixel(8, 16), kRed, c.tolerance));
        EXPECT_TRUE(SameColour(image.pixel(56, 16), kBlue, c.tolerance));
    }
}

TEST_F(ImageDecoderTest, WhatIsNoPictureIsRefusedQuietly) {
    const QByteArray jpeg = EncodeImage(TwoColourImage(400, 300, Qt::red, Qt::blue), "jpeg");
    // Found by fuzzing: a frame header of 17 colour components, reported as 136 bits per pixel.
    QByteArray components = EncodeImage(
        TwoColourImage(16, 8, Qt::red, Qt::blue).convertToFormat(QImage::Format_Grayscale8),
        "jpeg");
    const qsizetype sof = components.indexOf("\xFF\xC0");
    // The byte 9 past the SOF0 marker holds the component count. With 17 components at 8 bits
    // each, the frame reports 136 bits per pixel, and every query must still refuse the file.
    components[sof + 9] = char(17);
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.jpg", {}},
        {"text.png", "just some words, not a picture\n"},
        {"signature-only.jpg", jpeg.left(3)},
        {"gif-header-only.gif", QByteArray("GIF89a")},
        {"png-signature-only.png", QByteArray("\x89PNG\r\n\x1a\n", 8)},
        {"seventeen-components.jpg", components},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Put(c.name, c.bytes);
        EXPECT_FALSE(ImageDecoder::Probe(path));
        EXPECT_TRUE(ImageDecoder::Decode(path).isNull());
        EXPECT_FALSE(ImageDecoder::NaturalSize(path).isValid());
        EXPECT_EQ(ImageDecoder::BitsPerPixel(path), 0);
        EXPECT_TRUE(ImageDecoder::DecodeThumbnail(path, {94, 94}).isNull());
    }
    // A directory passed as a path must be refused like any other non-picture.
    EXPECT_FALSE(ImageDecoder::Probe(dir.path()));
    EXPECT_TRUE(ImageDecoder::Decode(dir.path()).isNull());
    EXPECT_FALSE(ImageDecoder::Probe(dir.filePath("missing.jpg")));
    // A named pipe would block a reader until someone writes to it.
    const QString fifo = dir.filePath("pipe.jpg");
    // The FIFO has no writer, so any decoder that opened and read it would block. Returning at all
    // proves that each call refused it before reading.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(ImageDecoder::Probe(fifo));
    EXPECT_TRUE(ImageDecoder::Decode(fifo).isNull());
    EXPECT_TRUE(ImageDecoder::DecodeThumbnail(fifo, {94, 94}).isNull());
    EXPECT_EQ(CxImage(fifo, CxImage::Jpg).GetNumFrames(), 0);
}

TEST_F(ImageDecoderTest, TruncatedPicturesDecodeWhatTheyHold) {
    const QByteArray jpeg = EncodeImage(TwoColourImage(400, 300, Qt::red, Qt::blue), "jpeg");
    const QByteArray png = EncodeImage(TwoColourImage(400, 300, Qt::red, Qt::blue), "png");
    const QString halfJpeg = Put("half.jpg", jpeg.left(jpeg.size() / 2));
    EXPECT_TRUE(ImageDecoder::Probe(halfJpeg));
    const QImage image = ImageDecoder::Decode(halfJpeg);
    ASSERT_EQ(image.size(), QSize(400, 300));
    // Half of the file still yields a 400 x 300 image. The rows that never arrived are filled in
    // by the decoder, so the test only samples near the top.
    EXPECT_TRUE(SameColour(image.pixel(10, 5), kRed, 40)); // the top rows arrived
    EXPECT_FALSE(ImageDecoder::DecodeThumbnail(halfJpeg, {94, 94}).isNull());
    // A PNG cut short may or may not give pixels; it must not crash.
    const QString halfPng = Put("half.png", png.left(png.size() / 2));
    // The results are deliberately ignored; reaching the end of the test without a crash is the
    // check.
    ImageDecoder::Decode(halfPng);
    ImageDecoder::DecodeThumbnail(halfPng, {94, 94});
}

namespace {

// Bitwise CRC-32 with the reflected polynomial that PNG chunks use. The expression 0u - (crc & 1u)
// becomes an all-ones mask when the low bit is set and zero otherwise, so the polynomial is XORed
// in only on odd values.
quint32 Crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= uchar(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray Be32(quint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// Writes the `bytes` lowest bytes of v, least significant first. For example, Le(54, 4) gives 36
// 00 00 00 in hex.
QByteArray Le(quint32 v, int bytes) {
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

// The length field of a PNG chunk counts only the data, which is why 13 is written for IHDR and
// idat.size() - 4 for IDAT. The CRC covers the chunk type as well as the data, so each chunk is
// built with its four-letter type at the front.
QByteArray PngClaiming(quint32 w, quint32 h) {
    QByteArray ihdr = "IHDR" + Be32(w) + Be32(h) + QByteArray("\x08\x02\x00\x00\x00", 5);
    QByteArray idat = "IDAT" + QByteArray("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Be32(13) + ihdr + Be32(Crc32(ihdr)) +
           Be32(quint32(idat.size() - 4)) + idat + Be32(Crc32(idat)) + Be32(0) + "IEND" +
           Be32(Crc32("IEND"));
}

// The logical screen and the single frame are both w x h at the origin, but only a few bytes of
// pixel data follow, so the claim is far larger than the file.
QByteArray GifClaiming(int w, int h) {
    QByteArray gif = "GIF89a" + Le(w, 2) + Le(h, 2) + QByteArray("\x80\x00\x00", 3);
    gif += QByteArray(6, '\0'); // two-colour global table
    gif += QByteArray("\x2c", 1) + Le(0, 2) + Le(0, 2) + Le(w, 2) + Le(h, 2) + QByteArray(1, '\0');
    gif += QByteArray("\x02\x02\x44\x01\x00\x3b", 6);
    return gif;
}

// The file header gives a total size of 54 + 12 and pixels at offset 54, followed by a 40-byte
// info header at 24 bits per pixel. Only 12 bytes of pixel data come after it, whatever w and h
// claim.
QByteArray BmpClaiming(int w, int h) {
    QByteArray bmp = "BM" + Le(54 + 12, 4) + Le(0, 4) + Le(54, 4);
    bmp += Le(40, 4) + Le(quint32(w), 4) + Le(quint32(h), 4) + Le(1, 2) + Le(24, 2) + Le(0, 4) +
           Le(0, 4) + Le(2835, 4) + Le(2835, 4) + Le(0, 4) + Le(0, 4);
    return bmp + QByteArray(12, '\x7f');
}

// Height and then width, each as two big-endian bytes. For h = 65000 (0xFDE8), the first .left(2)
// yields FD E8.
QByteArray JpegClaiming(int w, int h) {
    QByteArray jpeg("\xFF\xD8", 2);
    jpeg += QByteArray("\xFF\xC0\x00\x11\x08", 5) + Be32(quint32(h) << 16 | quint32(w)).left(2) +
            Be32(quint32(w) << 16).left(2);
    jpeg += QByteArray("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return jpeg + QByteArray("\xFF\xD9", 2);
}

} // namespace

TEST_F(ImageDecoderTest, HeadersClaimingHugeSizesAreRefusedWithoutAllocating) {
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"huge.png", PngClaiming(100000, 100000)}, {"wide.png", PngClaiming(70000, 1)},
        {"huge.gif", GifClaiming(65535, 65535)},   {"huge.bmp", BmpClaiming(100000, 100000)},
        {"huge.jpg", JpegClaiming(65000, 65000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Put(c.name, c.bytes);
        EXPECT_FALSE(ImageDecoder::Probe(path));
        EXPECT_TRUE(ImageDecoder::Decode(path).isNull());
        EXPECT_FALSE(ImageDecoder::NaturalSize(path).isValid());
        EXPECT_TRUE(ImageDecoder::DecodeThumbnail(path, {94, 94}).isNull());
        // The type comes from the suffix, so each hostile header also passes through CxImage's
        // loader for that format. A frame count and width of zero show that it kept nothing.
        CxImage image(path, CxImage::GetTypeIdFromName(QFileInfo(path).suffix()));
        EXPECT_EQ(image.GetNumFrames(), 0);
        EXPECT_EQ(image.GetWidth(), 0);
    }
}

TEST_F(ImageDecoderTest, LargePicturesWithinTheLimitsOpen) {
    // 36 megapixels: 144 MB of pixels, over Qt's default allocation ceiling of 128 MB.
    QImage big(12000, 3000, QImage::Format_RGB32);
    big.fill(kGreen);
    const QString path = Put("big.png", EncodeImage(big, "png"));
    // Releases the test's own 144 MB source before decoding, so that only the decoder's allocation
    // is in play.
    big = QImage();
    const QImage image = ImageDecoder::Decode(path);
    ASSERT_EQ(image.size(), QSize(12000, 3000));
    EXPECT_EQ(image.pixel(11999, 2999), kGreen);
    // This runs after Decode, so it checks the allocation limit Qt holds once the decoder has run.
    // The 144 MB picture above loads despite Qt's default ceiling.
    EXPECT_EQ(QImageReader::allocationLimit(), ImageDecoder::AllocationLimitMb);

    struct Case {
        QSize size;
        bool sane;
    } cases[] = {
        {{10000, 10000}, true}, {{65535, 3000}, true}, {{14143, 14143}, false}, {{65536, 1}, false},
        {{1, 65536}, false},    {{0, 10}, false},      {{-1, -1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageDecoder::IsSaneSize(c.size), c.sane)
            << c.size.width() << "x" << c.size.height();
}

TEST_F(ImageDecoderTest, ExifOrientationStandsPhotosUpright) {
    // Stored 40 x 20: red left, blue right. Orientation 6 (turn clockwise) puts red on top.
    const QByteArray jpeg = EncodeImage(TwoColourImage(40, 20, Qt::red, Qt::blue), "jpeg");
    // The photo is stored 40 x 20. Orientation 6 turns it a quarter clockwise, so the natural
    // size, the decode and the thumbnail must all report 20 x 40.
    const QString path = Put("phone.jpg", InsertApp1(jpeg, MakeExifApp1(6)));
    EXPECT_TRUE(ImageDecoder::Probe(path));
    EXPECT_EQ(ImageDecoder::NaturalSize(path), QSize(20, 40));
    const QImage image = ImageDecoder::Decode(path);
    ASSERT_EQ(image.size(), QSize(20, 40));
    EXPECT_TRUE(SameColour(image.pixel(10, 5), kRed, 40));
    EXPECT_TRUE(SameColour(image.pixel(10, 35), kBlue, 40));
    QSize natural;
    const QImage thumb = ImageDecoder::DecodeThumbnail(path, {94, 94}, &natural);
    EXPECT_EQ(natural, QSize(20, 40));
    // A 20 x 40 photo already fits inside the 94 x 94 box, so the thumbnail is never enlarged and
    // keeps the turned size.
    ASSERT_EQ(thumb.size(), QSize(20, 40));
    EXPECT_TRUE(SameColour(thumb.pixel(10, 5), kRed, 40));
}

TEST_F(ImageDecoderTest, ThumbnailsComeFromTheCheapestSufficientSource) {
    const QByteArray main = Solid(400, 300, kGreen);
    const QByteArray thumb = Solid(160, 120, kMagenta);
    // The main photo is green and every embedded thumbnail is magenta, so the sampled colour shows
    // which source was used.
    const QString withThumb = Put("camera.jpg", InsertApp1(main, MakeExifApp1(1, thumb)));
    const QString squareThumb =
        Put("barred.jpg", InsertApp1(main, MakeExifApp1(1, Solid(160, 160, kMagenta))));
    const QString hugeThumb =
        Put("huge.jpg", InsertApp1(main, MakeExifApp1(1, Solid(800, 600, kMagenta))));
    const QString plain = Put("plain.jpg", Solid(800, 600, kGreen));
    QImage png(800, 600, QImage::Format_RGB32);
    png.fill(kGreen);
    const QString pngPath = Put("plain.png", EncodeImage(png, "png"));
    const QString tiny = Put("tiny.png", EncodeImage(png.copy(0, 0, 50, 40), "png"));

    struct Case {
        QString path;
        QSize box;
        QSize size;
        QRgb colour;
    } cases[] = {
        {withThumb, {94, 94}, {160, 120}, kMagenta}, // the embedded thumbnail covers 94 x 71
        {withThumb, {200, 200}, {200, 150}, kGreen}, // too small for 200 x 150: DCT at 1/2
        {squareThumb, {94, 94}, {100, 75}, kGreen},  // other proportions: not used
        {hugeThumb, {94, 94}, {100, 75}, kGreen},    // larger than the photo: not used
        {plain, {94, 94}, {100, 75}, kGreen},        // DCT at 1/8
        {pngPath, {94, 94}, {94, 71}, kGreen},       // Qt's scaled reading
        {tiny, {94, 94}, {50, 40}, kGreen},          // never enlarged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " " + std::to_string(c.box.width()));
        QSize natural;
        const QImage image = ImageDecoder::DecodeThumbnail(c.path, c.box, &natural);
        EXPECT_EQ(image.size(), c.size);
        EXPECT_TRUE(SameColour(image.pixel(image.width() / 2, image.height() / 2), c.colour, 30));
        // The natural size reported alongside a thumbnail must match NaturalSize, whichever source
        // produced the thumbnail.
        EXPECT_EQ(natural, ImageDecoder::NaturalSize(c.path));
    }
}

TEST_F(ImageDecoderTest, EmbeddedThumbnailTurnsWithThePhoto) {
    const QByteArray main = EncodeImage(TwoColourImage(400, 300, Qt::red, Qt::blue), "jpeg");
    const QByteArray thumb = EncodeImage(TwoColourImage(160, 120, Qt::red, Qt::blue), "jpeg");
    const QString path = Put("turned.jpg", InsertApp1(main, MakeExifApp1(8, thumb)));
    const ExifInfo exif = ExifInfo::Parse(MakeExifApp1(8, thumb));
    EXPECT_EQ(exif.orientation, 8);
    EXPECT_EQ(exif.thumbnail, thumb);
    const QImage image = ImageDecoder::DecodeThumbnail(path, {94, 94});
    // Orientation 8 turns counter-clockwise: the right half (blue) comes on top.
    ASSERT_EQ(image.size(), QSize(120, 160));
    EXPECT_TRUE(SameColour(image.pixel(60, 10), kBlue, 40));
    EXPECT_TRUE(SameColour(image.pixel(60, 150), kRed, 40));
}

TEST_F(ImageDecoderTest, PalettePicturesKeepTheirColoursWhenScaled) {
    struct Case {
        QSize size;
        QImage::Format pixels;
        const char* format;
    } cases[] = {{{300, 20}, QImage::Format_Mono, "png"},
                 {{400, 400}, QImage::Format_Mono, "png"},
                 {{300, 20}, QImage::Format_Indexed8, "png"},
                 {{300, 200}, QImage::Format_Indexed8, "bmp"}};
    for (const auto& c : cases) {
        QImage palette(c.size, c.pixels);
        palette.setColorTable({kGreen, kRed});
        // Every pixel is index 0, which is green, so any scaling that mixes indices or drops the
        // colour table shows up as a different colour at the centre.
        palette.fill(0);
        const QString path =
            Put(QString("palette.%1").arg(c.format), EncodeImage(palette, c.format));
        // Confirms that Qt reads the file back with the same palette format, so the case really
        // tests a paletted source and not one the writer converted.
        ASSERT_EQ(QImageReader(path).imageFormat(), c.pixels) << c.format;
        const QImage thumb = ImageDecoder::DecodeThumbnail(path, {100, 100});
        ASSERT_FALSE(thumb.isNull());
        EXPECT_TRUE(SameColour(thumb.pixel(thumb.width() / 2, thumb.height() / 2), kGreen))
            << c.format << " " << c.size.width() << "x" << c.size.height();
    }
}

namespace {

// A progressive JPEG of `w` x `h` whose first scan is repeated until there are `scans` of them.
QByteArray JpegWithScans(int w, int h, int scans) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    // Markers up to the first scan, then that scan up to the next marker.
    qsizetype sos = 2;
    // Walks the segments from just after SOI. Each two-byte big-endian length counts itself but
    // not the marker, hence the 2 + length step. The walk stops at the first SOS marker.
    while (uchar(bytes[sos + 1]) != 0xDA)
        sos += 2 + ((uchar(bytes[sos + 2]) << 8) | uchar(bytes[sos + 3]));
    qsizetype end = sos + 2;
    // Inside entropy-coded data, FF 00 is a stuffed byte and FF D0 to FF D7 are restart markers,
    // so the scan ends only at an FF followed by any other byte.
    while (!(uchar(bytes[end]) == 0xFF && uchar(bytes[end + 1]) != 0 &&
             !(uchar(bytes[end + 1]) >= 0xD0 && uchar(bytes[end + 1]) <= 0xD7)))
        ++end;
    const QByteArray scan = bytes.mid(sos, end - sos);
    // The result keeps every segment before the first scan, then repeats that scan `scans` times
    // and closes with EOI.
    return bytes.left(sos) + scan.repeated(scans) + QByteArray("\xFF\xD9", 2);
}

} // namespace

TEST(JpegHeader, CountScansFollowsTheSegments) {
    const QImage picture = TwoColourImage(40, 30, QColor(kRed), QColor(kBlue));
    const QByteArray baseline = EncodeImage(picture, "jpeg");
    const QByteArray withThumbnail =
        InsertApp1(baseline, MakeExifApp1(1, EncodeImage(picture, "jpeg")));
    // Inserts an APP0 segment whose length field is zero right after SOI. Counting must still find
    // the one real scan after it.
    QByteArray zeroLength = baseline.left(2) + QByteArray("\xFF\xE0\x00\x00", 4) + baseline.mid(2);
    struct Case {
        const char* name;
        QByteArray bytes;
        int scans;
    } cases[] = {
        {"baseline", baseline, 1},
        {"thumbnail scan inside APP1", withThumbnail, 1},
        {"repeated scans", JpegWithScans(16, 16, 7), 7},
        {"counting stops past the limit", JpegWithScans(16, 16, 2000), JpegHeader::MaxScans + 1},
        {"cut inside the first scan", baseline.left(baseline.indexOf("\xFF\xDA") + 20), 1},
        {"segment length of zero", zeroLength, 1},
        {"only SOI", QByteArray("\xFF\xD8", 2), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JpegHeader::CountScans(c.bytes), c.scans) << c.name;
}

TEST_F(ImageDecoderTest, JpegsClaimingFarMoreThanTheirBytesHoldAreRefused) {
    // A header of a few hundred bytes claiming 16 megapixels: decoding would cost as much as a
    // whole photo of that size; a complete picture of that size needs at least 8 KB.
    QByteArray claiming = JpegWithScans(16, 16, 1);
    const qsizetype sof = claiming.indexOf("\xFF\xC2");
    ASSERT_GT(sof, 0);
    // The four bytes from offset 5 past the SOF2 marker hold the frame's height and then its
    // width. Setting both to 4000 makes a file of a few hundred bytes claim 16 megapixels.
    claiming[sof + 5] = char(4000 >> 8);
    claiming[sof + 6] = char(4000 & 0xFF);
    claiming[sof + 7] = char(4000 >> 8);
    claiming[sof + 8] = char(4000 & 0xFF);
    // A real 2000 x 2000 JPEG at quality 50 must still decode, so the byte-count check cannot
    // refuse honest pictures of that size.
    QImage flat(2000, 2000, QImage::Format_RGB32);
    flat.fill(kGreen);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool decodes;
    } cases[] = {
        {"flat.jpg", EncodeImage(flat, "jpeg", 50), true},
        {"claiming.jpg", claiming, false},
        {"garbage.jpg", claiming.left(2) + QByteArray(1, '\0') + claiming.mid(2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Put(c.name, c.bytes);
        EXPECT_EQ(!ImageDecoder::Decode(path).isNull(), c.decodes);
        EXPECT_EQ(!ImageDecoder::DecodeThumbnail(path, {94, 94}).isNull(), c.decodes);
    }
}

TEST_F(ImageDecoderTest, JpegsWithEndlessScansAreRefused) {
    // Every scan is a pass over the whole picture: thousands of empty ones in a small file
    // would keep the decoder busy for minutes on a large picture.
    const QByteArray many = JpegWithScans(64, 48, JpegHeader::MaxScans + 1);
    // Exactly MaxScans scans must still decode; one more is refused by Decode, DecodeThumbnail and
    // CxImage alike.
    const QByteArray allowed = JpegWithScans(64, 48, JpegHeader::MaxScans);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool decodes;
    } cases[] = {
        {"allowed.jpg", allowed, true},
        {"many.jpg", many, false},
        // Qt's reader takes a JPEG without the FF after SOI, TurboJPEG's path does not.
        {"garbage.jpg", many.left(2) + QByteArray(1, '\0') + many.mid(2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Put(c.name, c.bytes);
        EXPECT_EQ(!ImageDecoder::Decode(path).isNull(), c.decodes);
        EXPECT_EQ(!ImageDecoder::DecodeThumbnail(path, {16, 12}).isNull(), c.decodes);
        // CxImage reports one frame for an accepted JPEG and none for a refused one, so its loader
        // is held to the same scan limit.
        EXPECT_EQ(CxImage(path, CxImage::Jpg).GetNumFrames(), c.decodes ? 1 : 0);
    }
}
