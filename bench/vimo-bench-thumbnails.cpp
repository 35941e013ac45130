// Runs the thumbnail worker over every image of a folder, on its one thread, and prints the rate.
#include "imaging/ImageDecoder.h"
#include "worker/CCorvanaThreadMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: vimo-bench-thumbnails FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    std::vector<CCorvanaThreadMain::Item> items;
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files, QDir::Name))
        if (ImageDecoder::Probe(info.filePath()))
            items.push_back({info.filePath(), int(items.size())});
    if (items.empty()) {
        std::fprintf(stderr, "no images in %s\n", argv[1]);
        return 1;
    }

    const qsizetype count = qsizetype(items.size());
    WorkerFlags flags;
    CCorvanaThreadMain worker(std::move(items), QSize(100, 100), flags, 1);
    qsizetype cells = 0;
    qint64 bytes = 0;
    QObject::connect(
        &worker, &CCorvanaThreadMain::cellReady, &worker,
        [&](quint64, int, const QImage& cell) {
            ++cells;
            bytes += cell.sizeInBytes();
        },
        Qt::DirectConnection);

    QElapsedTimer timer;
    timer.start();
    flags.workerRunning = true;
    worker.start();
    worker.wait();
    const double seconds = timer.nsecsElapsed() / 1e9;

    std::printf("images: %lld\n", static_cast<long long>(count));
    std::printf("cells: %lld (%lld bytes each)\n", static_cast<long long>(cells),
                static_cast<long long>(cells ? bytes / cells : 0));
    std::printf("seconds: %.3f\n", seconds);
    std::printf("thumbnails/s: %.1f\n", cells / seconds);
    return cells == count ? 0 : 1;
}
