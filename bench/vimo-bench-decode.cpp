// vimo-bench-decode FILE
// Times the display decode and the 94 x 94 thumbnail of FILE (median of 5 runs after one
// warm-up), and for JPEG files the plain TurboJPEG decodes they are measured against.
// The last line is "ms: N", the display decode; the line before it is the thumbnail.
#include "imaging/ImageDecoder.h"
#include "imaging/ImageGeometry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>

#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 5;
const QSize kBox(94, 94);

double TimeMs(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the measurements in turn, round after round, so that a drift in the machine's speed
// touches all of them alike; the first round warms up and is not counted.
std::vector<std::vector<double>> Interleaved(const std::vector<std::function<void()>>& work) {
    std::vector<std::vector<double>> times(work.size());
    for (int round = 0; round <= kRuns; ++round)
        for (size_t i = 0; i < work.size(); ++i) {
            const double ms = TimeMs(work[i]);
            if (round > 0)
                times[i].push_back(ms);
        }
    return times;
}

// The median of the round-by-round ratios a / b.
double RatioMedian(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ratios;
    for (size_t i = 0; i < a.size(); ++i)
        ratios.push_back(a[i] / b[i]);
    return Median(ratios);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A plain TurboJPEG decode of the file into a fresh RGB buffer, at num/denom.
bool TurboDecode(const QString& path, int num, int denom) {
    const QByteArray jpeg = ReadAll(path);
    tjhandle handle = tjInitDecompress();
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(jpeg.constData());
    bool ok =
        tjDecompressHeader3(handle, data, jpeg.size(), &w, &h, &subsampling, &colorspace) == 0;
    if (ok) {
        const tjscalingfactor factor{num, denom};
        const int sw = TJSCALED(w, factor), sh = TJSCALED(h, factor);
        unsigned char* pixels = tjAlloc(sw * sh * 3); // uninitialised, as a decoder's output is
        ok =
            pixels && tjDecompress2(handle, data, jpeg.size(), pixels, sw, 0, sh, TJPF_RGB, 0) == 0;
        tjFree(pixels);
    }
    tjDestroy(handle);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vimo-bench-decode FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QImage probe = ImageDecoder::Decode(path);
    if (probe.isNull()) {
        std::fprintf(stderr, "cannot decode %s\n", argv[1]);
        return 1;
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const bool jpeg = reader.format() == "jpeg";
    std::printf("file: %dx%d %s, %lld bytes\n", probe.width(), probe.height(),
                reader.format().constData(), static_cast<long long>(QFile(path).size()));

    QImage thumbnail;
    auto display = [&] { ImageDecoder::Decode(path); };
    auto thumb = [&] {
        QSize natural;
        const QImage decoded = ImageDecoder::DecodeThumbnail(path, kBox, &natural);
        thumbnail =
            decoded.scaled(FitSize(natural, kBox), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    auto qtFull = [&] {
        QImageReader r(path);
        r.setDecideFormatFromContent(true);
        r.read();
    };
    auto qtScaled = [&] {
        QImageReader r(path);
        r.setDecideFormatFromContent(true);
        r.setScaledSize(FitSize(r.size(), kBox));
        r.read();
    };
    std::vector<std::function<void()>> work = {display, thumb, qtFull, qtScaled};
    if (jpeg) {
        work.push_back([&] { TurboDecode(path, 1, 1); });
        work.push_back([&] { TurboDecode(path, 1, 8); });
    }
    const auto t = Interleaved(work);
    const double displayMs = Median(t[0]);
    const double thumbnailMs = Median(t[1]);
    std::printf("qt full ms: %.2f\n", Median(t[2]));
    std::printf("qt scaled ms: %.2f\n", Median(t[3]));
    if (jpeg) {
        std::printf("turbojpeg full ms: %.2f\n", Median(t[4]));
        std::printf("turbojpeg 1/8 ms: %.2f\n", Median(t[5]));
        std::printf("display / turbojpeg full: %.2f\n", RatioMedian(t[0], t[4]));
        std::printf("thumbnail / turbojpeg 1/8: %.2f\n", RatioMedian(t[1], t[5]));
    }
    std::printf("thumbnail: %dx%d\n", thumbnail.width(), thumbnail.height());
    std::printf("thumbnail ms: %.2f\n", thumbnailMs);
    std::printf("ms: %.2f\n", displayMs);
    return 0;
}
