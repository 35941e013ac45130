// Times what small hostile files cost the imaging layer: animations whose frames are spread over
// a huge screen, and files that claim pictures beyond the limits (refused before decoding).
// Prints `NAME ms: N` per case, then `max ms: N` on the last line.
#include "imaging/CxImage.h"
#include "imaging/GifAnimation.h"
#include "imaging/ImageDecoder.h"
#include "support/HostileFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The document's way of loading a GIF for display, then every frame shown in turn.
void LoadAndPlay(const QString& path) {
    CxImage image(path, CxImage::Gif);
    image.SetFrame(image.GetNumFrames());
    image.SetRetreiveAllFrames(true);
    image.SetFrame(image.GetNumFrames() - 1);
    image.Load(path, CxImage::Gif);
    for (int k = 0; k < image.GetNumFrames(); ++k) {
        if (CxImage* frame = image.GetFrame(k))
            image.Copy(*frame, true, true, true);
        image.SetFrame(k);
        image.Image();
    }
}

// Every way of reading a file the decoder layer offers.
void ReadEveryWay(const QString& path) {
    ImageDecoder::Probe(path);
    ImageDecoder::NaturalSize(path);
    ImageDecoder::Decode(path);
    ImageDecoder::DecodeThumbnail(path, {94, 94});
    CxImage(path, CxImage::GetTypeIdFromName(path.section(QLatin1Char('.'), -1)));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    auto put = [&](const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        hostile::Write(path, bytes);
        return path;
    };
    QByteArray corners =
        hostile::GifStart(4000, 4000) + hostile::GifDot(0, 0) + hostile::GifDot(3999, 3999);
    for (int k = 0; k < 600; ++k)
        corners += hostile::GifDot(100 + k, 200, 1, k % 2 ? 2 : 1);

    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const QString wide = put("wide.gif", hostile::WideScreenGif(5000));
    const QString spread = put("corners.gif", corners + ';');
    const QStringList claims = {
        put("huge.png", hostile::PngClaiming(100000, 100000)),
        put("huge.gif", hostile::GifClaiming(65535, 65535)),
        put("huge.jpg", hostile::JpegClaiming(65000, 65000)),
        put("arithmetic.jpg", hostile::JpegClaiming(14000, 14000, 0xC9)),
        put("beyond.bmp", hostile::Bmp(16000, -15000)),
    };
    const Case cases[] = {
        {"wide-screen gif, 5000 frames", [&] { LoadAndPlay(wide); }},
        {"dots over a 4000 x 4000 gif, 602 frames", [&] { LoadAndPlay(spread); }},
        {"restore-previous frames on a 4000 x 4000 screen",
         [] {
             std::vector<GifFrame> frames(200);
             for (int k = 0; k < 200; ++k) {
                 frames[k].rect = QRect(k, k, 1, 1);
                 frames[k].palette = {qRgb(255, 0, 0)};
                 frames[k].indices = QByteArray(1, '\0');
                 frames[k].disposal = GifFrame::RestorePrevious;
             }
             GifAnimation({4000, 4000}, std::move(frames), 200, 0).Composite(199);
         }},
        {"files claiming huge pictures",
         [&] {
             for (const QString& path : claims)
                 ReadEveryWay(path);
         }},
    };
    qint64 longest = 0;
    for (const Case& c : cases) {
        QElapsedTimer timer;
        timer.start();
        c.run();
        const qint64 ms = timer.elapsed();
        longest = std::max(longest, ms);
        std::printf("%s ms: %lld\n", c.name, static_cast<long long>(ms));
    }
    std::printf("max ms: %lld\n", static_cast<long long>(longest));
    return 0;
}
