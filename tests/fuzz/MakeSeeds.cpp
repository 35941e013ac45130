// Writes the seed corpora of the fuzz targets: small valid files of every kind each target
// reads, a few hundred bytes to a few KB each.
//   fuzz_seeds FOLDER   -> FOLDER/<target>/<seed>
#include "ImagingFixtures.h"

#include "imaging/ColorConversion.h"
#include "imaging/GifCodec.h"
#include "support/WebpFixture.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>

namespace {

// Output folder from the command line, set in main before any Put.
QString root;

// Writes one seed as root/target/name. An empty seed counts as a failure just like a failed write,
// and either one ends the program with status 1, so no corpus is left short.
void Put(const char* target, const char* name, const QByteArray& bytes) {
    const QString folder = root + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(folder);
    if (bytes.isEmpty() || !WriteFile(folder + QLatin1Char('/') + QLatin1String(name), bytes)) {
        std::fprintf(stderr, "seed %s/%s not written\n", target, name);
        std::exit(1);
    }
}

// Left half red and lower-right quarter blue, over white, or over transparency with a
// half-transparent blue when alpha is set. For 16x12 the red covers x 0 to 7 and the blue x 8 to
// 15, y 6 to 11.
QImage Picture(int w, int h, bool alpha) {
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(alpha ? QColor(0, 0, 0, 0) : QColor(Qt::white));
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h, QColor(200, 30, 30));
    p.fillRect(w / 2, h / 2, w / 2, h / 2, QColor(30, 30, 200, alpha ? 128 : 255));
    return image;
}

// Encodes the animation into memory with GifCodec.
QByteArray Gif(const GifAnimation& animation) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    GifCodec::Write(animation, buffer);
    return bytes;
}

// Takes the three-frame fixture and gives its third frame restore-previous disposal. It then
// appends a copy of the second frame moved 20 right and 10 down, so one file carries more than one
// disposal kind.
GifAnimation Disposals() {
    GifAnimation three = ThreeFrameAnimation();
    std::vector<GifFrame> frames = three.Frames();
    frames[2].disposal = GifFrame::RestorePrevious;
    frames.push_back(frames[1]);
    frames.back().rect.translate(20, 10);
    return GifAnimation(three.Screen(), std::move(frames), 4, 3);
}

// The same image seeds go to several targets: JPEGs that are plain, progressive, profiled, with
// EXIF and grey, and PNGs of several pixel formats. WebP, BMP, GIF, TIFF, ICO and PGM files
// follow.
void Images(const char* target) {
    const QImage opaque = Picture(16, 12, false);
    const QImage alpha = Picture(16, 12, true);
    const QByteArray jpeg = EncodeImage(opaque, "jpeg", 80);
    Put(target, "plain.jpg", jpeg);
    Put(target, "progressive.jpg", [&] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        // Progressive writing gives a JPEG with several scans.
        writer.setProgressiveScanWrite(true);
        writer.write(opaque);
        return bytes;
    }());
    QImage profiled = opaque;
    // Builds an ICC profile with ColorConversion and attaches it, so the encoded JPEG carries an
    // embedded profile.
    profiled.setColorSpace(QColorSpace::fromIccProfile(
        ColorConversion::RgbProfile({0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290},
                                    ColorConversion::Transfer::Srgb)));
    Put(target, "profiled.jpg", EncodeImage(profiled, "jpeg", 80));
    // An APP1 block from MakeExifApp1 holding an 8x6 JPEG thumbnail, inserted into the plain JPEG.
    Put(target, "exif.jpg",
        InsertApp1(jpeg, MakeExifApp1(6, EncodeImage(Picture(8, 6, false), "jpeg", 50))));
    Put(target, "grey.jpg", EncodeImage(opaque.convertToFormat(QImage::Format_Grayscale8), "jpeg"));
    Put(target, "rgb.png", EncodeImage(opaque, "png"));
    Put(target, "alpha.png", EncodeImage(alpha, "png"));
    Put(target, "indexed.png", EncodeImage(opaque.convertToFormat(QImage::Format_Indexed8), "png"));
    Put(target, "deep.png", EncodeImage(alpha.convertToFormat(QImage::Format_RGBA64), "png"));
    Put(target, "lossy.webp", EncodeImage(opaque, "webp", 70));
    Put(target, "rgb.bmp", EncodeImage(opaque, "bmp"));
    Put(target, "mono.bmp", EncodeImage(opaque.convertToFormat(QImage::Format_Mono), "bmp"));
    Put(target, "still.gif", Gif(GifCodec::FromImage(alpha)));
    Put(target, "animated.gif", Gif(Disposals()));
    Put(target, "rgb.tif", EncodeImage(opaque, "tiff"));
    Put(target, "alpha.webp", EncodeImage(alpha, "webp"));
    Put(target, "icon.ico", EncodeImage(alpha, "ico"));
    Put(target, "grey.pgm", EncodeImage(opaque.convertToFormat(QImage::Format_Grayscale8), "pgm"));
}

// A seed of the turn target: flags, the EXIF block's length and the block without its "Exif"
// start, then the JPEG after its SOI marker.
QByteArray TurnSeed(uchar flags, const QByteArray& app1, const QByteArray& jpeg) {
    // mid(6) drops the six-byte start. The length goes big-endian into two bytes, e.g. 300 gives
    // 0x01 then 0x2C, and jpeg.mid(2) drops the two-byte SOI marker. An empty app1 gives a length
    // of 0 0.
    const QByteArray block = app1.mid(6);
    QByteArray seed;
    seed += char(flags);
    seed += char(block.size() >> 8);
    seed += char(block.size() & 0xFF);
    return seed + block + jpeg.mid(2);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Exactly one argument, the output folder; otherwise the usage is printed and the exit status
    // is 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    root = QString::fromLocal8Bit(argv[1]);

    // A plain INI with a blank line and blanks around a value. The next seed adds a BOM, CRLF line
    // ends, a comment, a spaced section header, a spaced key whose value has bytes beyond ASCII,
    // and a line without '='.
    Put("ini", "vimo.ini",
        "[MainOption]\nImageFileView=TRUE\nListStyle=0\n\n[GeneralOption]\nTimeSet=3\n"
        "[AutoViewOption]\nFitMode = 1 \n");
    Put("ini", "crlf-bom.ini",
        "\xEF\xBB\xBF; comment\r\n[GeneralOption]\r\nHidden=FALSE\r\n"
        "  [ Spaced ]  \r\n key = \xED\x95\x9C\xEA\xB8\x80 \r\nnoequals\r\n");

    Put("registry", "associations.reg",
        "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.jpg]\n@=\"Vimo.JPG\"\n\"TessalySave\"=\"jpegfile\"\n\n"
        "[HKEY_CLASSES_ROOT\\Vimo.JPG\\DefaultIcon]\n@=\"/opt/vimo/VimoIcon.dll,2\"\n\n"
        "[HKEY_CLASSES_ROOT\\Vimo.JPG\\shell\\open\\command]\n@=\"\\\"/opt/vimo/Vimo\\\" "
        "\\\"%1\\\"\"\n");
    Put("registry", "foreign.reg",
        "\xEF\xBB\xBFREGEDIT4\r\n; by hand\r\n[HKEY_CURRENT_USER\\Software\\Vimo\\Vimo\\Recent "
        "File "
        "List]\r\n\"File1\"=\"/home/a/\xEC\x82\xAC\xEC\xA7\x84.jpg\"\r\n\"Size\"=dword:00000010\r\n"
        "\"Esc\"=\"a\\nb\\rc\\\\d\"\r\n[HKEY_USERS\\S-1-5]\r\n\"x\"=\"y\"\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessaly\\TessalyToolUpdate]\r\n\"InstallDir\"=\"/"
        "opt\"\r\n");

    Images("probe");
    Images("decode");

    Put("gif", "three.gif", Gif(ThreeFrameAnimation()));
    Put("gif", "disposals.gif", Gif(Disposals()));
    Put("gif", "still.gif", Gif(GifCodec::FromImage(Picture(16, 12, true))));

    const QByteArray app1 = MakeExifApp1(8, EncodeImage(Picture(8, 6, false), "jpeg", 40));
    // mid(6) strips six bytes, which the exif fuzzer puts back as "Exif" and two zero bytes before
    // parsing, so these seeds reach the parser whole.
    Put("exif", "orientation.exif", MakeExifApp1(3).mid(6));
    Put("exif", "thumbnail.exif", app1.mid(6));
    // RAW: DNGs as cameras write them; HEIF, AVIF and JPEG XL seeds come from their encoders
    // (scripts/fuzz.sh). LibRaw takes no sensor under 22 pixels a side: smaller seeds would be
    // refused before anything is developed.
    const QRgb red = qRgb(200, 30, 30);
    const QRgb blue = qRgb(30, 30, 200);
    const QByteArray preview = EncodeImage(Picture(16, 12, false), "jpeg", 60);
    const QByteArray fullPreview = EncodeImage(Picture(32, 24, false), "jpeg", 60);
    // A 32x24 sensor, above the 22-pixel floor, with a 16x12 JPEG preview. The next two have a
    // preview as large as the sensor and no preview at all.
    Put("raw", "preview.dng", tiff::MakeDng({{32, 24}, red, blue, preview, {16, 12}, 6}));
    Put("raw", "full-preview.dng", tiff::MakeDng({{32, 24}, red, blue, fullPreview, {32, 24}}));
    Put("raw", "sensor-only.dng", tiff::MakeDng({{32, 24}, red, blue, {}, {}}));
    tiff::DngLayout bitmapPreview{{32, 24}, red, blue, fullPreview, {32, 24}};
    // Compression 1, TIFF's value for uncompressed data, stores the preview as a plain bitmap.
    bitmapPreview.previewCompression = 1;
    Put("raw", "bitmap-preview.dng", tiff::MakeDng(bitmapPreview));

    // Animated WebPs: frames of one size, and frames with transparency and long delays.
    Put("webp", "three.webp", fixtures::ThreeFrameWebp());
    // Two 12x8 frames, opaque then with alpha, with delays of 20 and 1000.
    Put("webp", "two.webp",
        fixtures::AnimatedWebp({Picture(12, 8, false), Picture(12, 8, true)}, {20, 1000}));

    // A whole JPEG carrying the APP1 block, so the exif target's JPEG header path gets a seed.
    Put("exif", "photo.jpg", InsertApp1(EncodeImage(Picture(16, 12, false), "jpeg", 60), app1));

    // Whole blocks turn losslessly; 17 x 13 has partial ones and turns by the tag.
    const QByteArray whole = EncodeImage(Picture(16, 16, false), "jpeg", 60);
    const QByteArray partial = EncodeImage(Picture(17, 13, false), "jpeg", 60);
    Put("turn", "thumbnail", TurnSeed(1, app1, whole));
    // The flags come to 0 | (5 << 1) = 10: bit 0 is clear and 5 sits in the bits above it.
    Put("turn", "orientation", TurnSeed(0 | (5 << 1), MakeExifApp1(6), whole));
    Put("turn", "no-exif", TurnSeed(1, {}, whole));
    Put("turn", "partial-blocks", TurnSeed(0, app1, partial));
    // A grey 24x8 JPEG, so the turn target also sees single-component input.
    Put("turn", "grey",
        TurnSeed(1, MakeExifApp1(3),
                 EncodeImage(Picture(24, 8, false).convertToFormat(QImage::Format_Grayscale8),
                             "jpeg", 60)));
    return 0;
}
