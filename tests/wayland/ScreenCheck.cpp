// Helper of the Wayland smoke test: writes the test photo, and finds it in a screenshot.
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace {

// The photo's two halves: colours that neither the compositor nor the program draw.
const QColor left(220, 40, 140);
const QColor right(40, 180, 230);
constexpr int kTolerance = 28;

bool Near(QRgb pixel, const QColor& colour) {
    return std::abs(qRed(pixel) - colour.red()) <= kTolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= kTolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= kTolerance;
}

int WritePhoto(const char* path) {
    QImage photo(800, 600, QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.fillRect(0, 0, 400, 600, left);
    painter.fillRect(400, 0, 400, 600, right);
    painter.end();
    return photo.save(QString::fromLocal8Bit(path), "JPEG", 95) ? 0 : 2;
}

// The photo is on screen when both halves cover at least `minShare` of it each, side by side.
int Check(const char* path, double minShare) {
    const QImage shot = QImage(QString::fromLocal8Bit(path)).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 2;
    }
    qint64 count[2] = {0, 0};
    qint64 sumX[2] = {0, 0};
    for (int y = 0; y < shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            for (int side = 0; side < 2; ++side)
                if (Near(line[x], side == 0 ? left : right)) {
                    ++count[side];
                    sumX[side] += x;
                }
        }
    }
    const qint64 area = qint64(shot.width()) * shot.height();
    const double share[2] = {double(count[0]) / area, double(count[1]) / area};
    std::printf("screen %dx%d: left colour %.1f%%, right colour %.1f%%\n", shot.width(),
                shot.height(), share[0] * 100, share[1] * 100);
    const bool found =
        share[0] >= minShare && share[1] >= minShare && sumX[0] / count[0] < sumX[1] / count[1];
    return found ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArrayView(argv[1]) == "photo")
        return WritePhoto(argv[2]);
    if ((argc == 3 || argc == 4) && QByteArrayView(argv[1]) == "check")
        return Check(argv[2], argc == 4 ? std::atof(argv[3]) : 0.02);
    std::fprintf(stderr, "usage: %s photo OUT.jpg | check SCREENSHOT.png [MIN_SHARE]\n", argv[0]);
    return 2;
}
