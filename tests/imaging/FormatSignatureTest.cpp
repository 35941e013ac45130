#include "imaging/FormatSignature.h"
#include "ImagingFixtures.h"
#include "imaging/GifCodec.h"
#include "imaging/ImageDecoder.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What asking every plugin in turn answers: the reference the signature probe must agree with.
bool EveryPluginProbe(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.canRead() && ImageDecoder::IsSaneSize(reader.size());
}

// An uncompressed true-colour TGA of w x h, blue: no signature, only its header tells.
QByteArray TgaBytes(int w, int h) {
    QByteArray bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = char(w & 0xFF);
    bytes[13] = char(w >> 8);
    bytes[14] = char(h & 0xFF);
    bytes[15] = char(h >> 8);
    bytes[16] = 24;
    for (int i = 0; i < w * h; ++i)
        bytes.append("\xFF\0\0", 3);
    return bytes;
}

} // namespace

TEST(FormatSignatureTest, ProbeAgreesWithEveryPluginOverTheFixtures) {
    QTemporaryDir dir;
    const QImage picture = TwoColourImage(64, 32, Qt::red, Qt::blue);
    struct Case {
        QString name;
        QByteArray bytes;
        QByteArray signature; // what FormatBySignature names
    };
    std::vector<Case> cases;
    // Every format Qt writes here, as Qt writes it (cursors with an icon's header).
    const QByteArray expected[][2] = {
        {"bmp", "bmp"}, {"cur", "ico"},   {"icns", "icns"}, {"ico", "ico"}, {"jpeg", "jpeg"},
        {"pbm", "pbm"}, {"pgm", "pgm"},   {"png", "png"},   {"ppm", "ppm"}, {"tiff", "tiff"},
        {"wbmp", ""},   {"webp", "webp"}, {"xbm", "xbm"},   {"xpm", "xpm"},
    };
    for (const auto& [format, signature] : expected) {
        const QByteArray bytes = EncodeImage(picture, format.constData());
        if (bytes.isEmpty())
            continue; // no writer for it on this system
        cases.push_back({QString::fromLatin1("written." + format), bytes, signature});
    }
    const QByteArray png = EncodeImage(picture, "png");
    const QByteArray xbm = EncodeImage(QImage(picture).convertToFormat(QImage::Format_Mono), "xbm");
    QByteArray gif;
    QBuffer buffer(&gif);
    buffer.open(QIODevice::WriteOnly);
    GifCodec::Write(GifCodec::FromImage(picture), buffer);
    const std::vector<Case> more = {
        {"our.gif", gif, "gif"},
        // Its first bytes look like a cursor's; the cursor plugin refuses it, TGA's takes it.
        {"blue.tga", TgaBytes(8, 4), "cur"},
        {"text.jpg", "just some words, not a picture\n", ""},
        {"empty.png", "", ""},
        {"header.h", "#define LIMIT 10\nint x;\n", "xbm"},
        {"commented.xbm", "/* made by hand */\n" + xbm, "xbm"},
        {"bm-words.bmp", "BM is not a bitmap here, just text\n", "bmp"},
        {"p3-words.txt", "P3 words that only look like a pixmap\n", "ppm"},
        {"half.png", png.left(png.size() / 2), "png"},
        {"png-signature-only.png", png.left(8), "png"},
        {"gif-header-only.gif", "GIF89a", "gif"},
        {"riff-wave.wav", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16), ""},
        {"zeros.ico", QByteArray(64, '\0'), ""},
        {"ico-header-only.ico", QByteArray("\0\0\1\0\1\0", 6), "ico"},
        // Headers the quick checks before the signature-less plugins must still let through.
        {"one-line.jpg", "x\n", ""},
        {"tga-rle.tga", TgaBytes(8, 4).replace(2, 1, "\x0A"), ""},
        {"tga-depth-32.tga", TgaBytes(4, 4).replace(16, 1, "\x20"), "cur"},
        {"tga-header-only.tga", TgaBytes(8, 4).left(18), "cur"},
        {"tga-depth-7.tga", TgaBytes(8, 4).replace(16, 1, "\x07"), "cur"},
        {"wbmp-multibyte.wbmp", QByteArray("\0\0\x81\x00\x04", 5) + QByteArray(64, '\xFF'), ""},
    };
    cases.insert(cases.end(), more.begin(), more.end());

    int pictures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(WriteFile(path, c.bytes));
        EXPECT_EQ(FormatBySignature(c.bytes.left(SignatureBytes)), c.signature);
        const bool reference = EveryPluginProbe(path);
        EXPECT_EQ(ImageDecoder::Probe(path), reference);
        pictures += reference;
    }
    // The table must hold pictures, not only refusals.
    EXPECT_GE(pictures, 12);
}

TEST(FormatSignatureTest, OnlyRegularFilesOpen) {
    QTemporaryDir dir;
    QFile file;
    EXPECT_FALSE(OpenRegularFile(file, dir.path()));
    EXPECT_FALSE(OpenRegularFile(file, dir.filePath("missing")));
    ASSERT_TRUE(WriteFile(dir.filePath("a.txt"), "abc"));
    ASSERT_TRUE(OpenRegularFile(file, dir.filePath("a.txt")));
    EXPECT_EQ(file.readAll(), "abc");
    file.close();
    // The built-in placeholder picture is probed like a file.
    EXPECT_TRUE(OpenRegularFile(file, ":/vimo/advertisement.jpg"));
    EXPECT_TRUE(ImageDecoder::Probe(":/vimo/advertisement.jpg"));
    file.close();
    EXPECT_FALSE(OpenRegularFile(file, ":/vimo/missing.jpg"));
}
