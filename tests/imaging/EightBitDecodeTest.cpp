// PNGs and still WebPs decode at 8 bits a channel into the shown formats, whole or fitted while
// they decode, with the same pixels Qt's own readers give.
#include "ImagingFixtures.h"
#include "imaging/ImageDecoder.h"
#include "support/HostileFiles.h"

#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A picture with detail in both directions, partly transparent when `alpha`.
QImage Pattern(int w, int h, bool alpha) {
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           qRgba(x * 255 / (w - 1), y * 255 / (h - 1), (x + y) % 2 ? 200 : 40,
                                 alpha ? (x < w / 2 ? 255 : 90 + y) : 255));
    return image;
}

// An Adam7-interlaced 8-bit RGB PNG of `image` (Qt writes none).
QByteArray InterlacedPng(const QImage& image) {
    static const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    QByteArray raw;
    for (const auto& p : passes) {
        if (p[0] >= image.width() || p[1] >= image.height())
            continue;
        for (int y = p[1]; y < image.height(); y += p[3]) {
            raw += char(0); // no filter
            for (int x = p[0]; x < image.width(); x += p[2]) {
                const QRgb c = image.pixel(x, y);
                raw += char(qRed(c));
                raw += char(qGreen(c));
                raw += char(qBlue(c));
            }
        }
    }
    const QByteArray ihdr = hostile::Be(quint32(image.width()), 4) +
                            hostile::Be(quint32(image.height()), 4) +
                            QByteArray("\x08\x02\x00\x00\x01", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + hostile::PngChunk("IHDR", ihdr) +
           hostile::PngChunk("IDAT", qCompress(raw).mid(4)) + hostile::PngChunk("IEND", {});
}

// Qt's reading of the bytes in the shown format.
QImage ReadByQt(const QByteArray& bytes) {
    QImage image = QImage::fromData(bytes);
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

QImage Indexed(const QImage& image) {
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
    QList<QRgb> table = indexed.colorTable();
    table[0] = qRgba(0, 0, 0, 0); // one transparent entry: a tRNS chunk
    indexed.setColorTable(table);
    return indexed;
}

struct Kind {
    const char* name;
    QByteArray bytes;
    int tolerance; // against Qt's reading: 16 bits are rounded, lossy WebP is decoded anew
};

std::vector<Kind> Kinds() {
    const QImage opaque = Pattern(37, 23, false);
    const QImage alpha = Pattern(37, 23, true);
    return {
        {"rgb.png", EncodeImage(opaque, "png"), 0},
        {"alpha.png", EncodeImage(alpha, "png"), 0},
        {"rgb16.png", EncodeImage(opaque.convertToFormat(QImage::Format_RGBX64), "png"), 1},
        {"rgba16.png", EncodeImage(alpha.convertToFormat(QImage::Format_RGBA64), "png"), 1},
        {"grey16.png", EncodeImage(opaque.convertToFormat(QImage::Format_Grayscale16), "png"), 1},
        {"grey.png", EncodeImage(opaque.convertToFormat(QImage::Format_Grayscale8), "png"), 0},
        {"palette.png", EncodeImage(Indexed(opaque), "png"), 0},
        {"mono.png", EncodeImage(opaque.convertToFormat(QImage::Format_Mono), "png"), 0},
        {"interlaced.png", InterlacedPng(opaque), 0},
        {"lossy.webp", EncodeImage(opaque, "webp", 90), 0},
        {"lossless.webp", EncodeImage(alpha, "webp", 100), 1},
    };
}

class EightBitDecodeTest : public ::testing::Test {
protected:
    QString Put(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

// Whole: Qt's pixels in 32 bits, a 16-bit picture included.
TEST_F(EightBitDecodeTest, AWholePictureHasQtsPixelsInThirtyTwoBits) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        ASSERT_FALSE(kind.bytes.isEmpty());
        const QImage expected = ReadByQt(kind.bytes);
        const QImage image = ImageDecoder::Decode(Put(kind.name, kind.bytes));
        ASSERT_EQ(image.size(), expected.size());
        EXPECT_EQ(image.format(), expected.format());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb a = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
                const QRgb b = reinterpret_cast<const QRgb*>(expected.constScanLine(y))[x];
                ASSERT_TRUE(SameColour(a, b, kind.tolerance) &&
                            std::abs(qAlpha(a) - qAlpha(b)) <= kind.tolerance)
                    << x << "," << y << ": " << std::hex << a << " vs " << b;
            }
    }
}

// A WebP's depth comes from its header (Qt's reader would decode the whole picture for it).
TEST_F(EightBitDecodeTest, AWebpsDepthIsReadFromItsHeader) {
    const QImage opaque = Pattern(37, 23, false);
    EXPECT_EQ(ImageDecoder::BitsPerPixel(Put("o.webp", EncodeImage(opaque, "webp", 90))), 24);
    EXPECT_EQ(ImageDecoder::BitsPerPixel(Put("a.webp", EncodeImage(Pattern(9, 9, true), "webp"))),
              32);
    EXPECT_EQ(ImageDecoder::BitsPerPixel(
                  Put("flat.webp", hostile::FlatWebp(16383, 12000, qRgb(1, 2, 3)))),
              24);
    EXPECT_EQ(ImageDecoder::BitsPerPixel(Put("cut.webp", EncodeImage(opaque, "webp", 90).left(20))),
              0);
}

// Fitted: the fitted size, the whole picture's size beside it, and each pixel the mean of the
// part it covers (a one-colour quarter stays that colour).
TEST_F(EightBitDecodeTest, AFittedPictureIsMadeSmallerWhileItDecodes) {
    QImage quarters(40, 20, QImage::Format_RGB32);
    quarters.fill(qRgb(0, 0, 255));
    QPainter(&quarters).fillRect(0, 0, 20, 10, qRgb(255, 0, 0));
    for (const char* format : {"png", "webp"}) {
        SCOPED_TRACE(format);
        const QByteArray bytes =
            EncodeImage(quarters.convertToFormat(QImage::Format_RGBX64), format, 100);
        QSize natural;
        const QImage image = ImageDecoder::DecodeThumbnail(
            Put(QStringLiteral("q.") + format, bytes), {10, 10}, &natural);
        EXPECT_EQ(natural, QSize(40, 20));
        ASSERT_EQ(image.size(), QSize(10, 5));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_TRUE(SameColour(image.pixel(1, 1), qRgb(255, 0, 0), 8))
            << std::hex << image.pixel(1, 1);
        EXPECT_TRUE(SameColour(image.pixel(8, 1), qRgb(0, 0, 255), 8))
            << std::hex << image.pixel(8, 1);
        EXPECT_TRUE(SameColour(image.pixel(1, 4), qRgb(0, 0, 255), 8))
            << std::hex << image.pixel(1, 4);
    }
    // Every kind fits, and keeps its transparency.
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        QSize natural;
        const QImage image =
            ImageDecoder::DecodeThumbnail(Put(kind.name, kind.bytes), {12, 12}, &natural);
        EXPECT_EQ(natural, QSize(37, 23));
        EXPECT_EQ(image.size(), QSize(12, 8));
        EXPECT_EQ(image.hasAlphaChannel(), ReadByQt(kind.bytes).hasAlphaChannel());
    }
}

// Damaged files give no picture and no crash: cut anywhere, a huge claim, a bad checksum.
TEST_F(EightBitDecodeTest, ADamagedFileGivesNoPicture) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        for (const qsizetype cut :
             {qsizetype(12), qsizetype(40), kind.bytes.size() / 2, kind.bytes.size() - 14}) {
            const QString path = Put(QStringLiteral("cut-") + kind.name, kind.bytes.left(cut));
            ImageDecoder::Decode(path);
            ImageDecoder::DecodeThumbnail(path, {8, 8});
        }
    }
    for (const quint32 side : {100000u, 0x7FFFFFFFu, 0xFFFFFFFFu})
        EXPECT_TRUE(
            ImageDecoder::Decode(Put("huge.png", hostile::PngClaiming(side, side))).isNull())
            << side;
    QByteArray bad = EncodeImage(Pattern(8, 8, false), "png");
    bad[bad.size() - 20] = char(bad[bad.size() - 20] ^ 0x55);
    EXPECT_TRUE(ImageDecoder::Decode(Put("bad.png", bad)).isNull());
}
