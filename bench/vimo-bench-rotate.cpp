// vimo-bench-rotate FILE
// Turns a copy of FILE clockwise four times through the document's rotation of one file (no
// backup), printing each turn's time and whether it was lossless; the last line is "ms: N",
// the median of the four turns.
#include "document/ImageRotation.h"
#include "imaging/JpegTurn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vimo-bench-rotate FILE\n");
        return 2;
    }
    const QString source = QFile::decodeName(argv[1]);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("turned.") + QFileInfo(source).suffix());
    if (!dir.isValid() || !QFile::copy(source, copy)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 1;
    }
    std::vector<double> times;
    for (int turn = 1; turn <= 4; ++turn) {
        QElapsedTimer timer;
        timer.start();
        const RotationResult result = RotateImageFile(copy, true);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (result != RotationResult::Ok) {
            std::fprintf(stderr, "turn %d failed (%d)\n", turn, int(result));
            return 1;
        }
        times.push_back(ms);
        std::printf("turn %d: %.1f ms\n", turn, ms);
    }
    {
        // Whether the turns were lossless, told apart from the timing.
        QFile file(copy);
        if (file.open(QIODevice::ReadOnly))
            std::printf("lossless: %s\n", TurnJpeg(file.readAll(), true).lossless ? "yes" : "no");
    }
    std::sort(times.begin(), times.end());
    std::printf("ms: %.1f\n", (times[1] + times[2]) / 2);
    return 0;
}
