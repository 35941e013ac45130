// Runs the thumbnail worker over every image of a folder and prints the rate.
//   vimo-bench-thumbnails [--threads N] [--cache DIR] FOLDER
// --threads: how many worker threads share the items (default: the cores); --cache: a thumbnail
// cache folder (laid out as the desktop's) to read and fill; without it every cell is decoded.
#include "imaging/ImageDecoder.h"
#include "worker/CCorvanaThreadMain.h"
#include "worker/ThumbnailCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int threads = QThread::idealThreadCount();
    QString cacheDir;
    QString folderPath;
    for (int i = 1; i < argc; ++i) {
        // A flag given last, with no value after it, falls to the else branch and becomes the
        // folder; a later plain argument replaces an earlier one. A non-numeric thread count reads
        // as 0 and is refused below.
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--cache") == 0 && i + 1 < argc)
            cacheDir = QString::fromLocal8Bit(argv[++i]);
        else
            folderPath = QString::fromLocal8Bit(argv[i]);
    }
    // Exit status 2 marks bad usage: no folder, or a thread count below one.
    if (folderPath.isEmpty() || threads < 1) {
        std::fprintf(stderr, "usage: vimo-bench-thumbnails [--threads N] [--cache DIR] FOLDER\n");
        return 2;
    }
    const QDir folder(folderPath);
    std::vector<CCorvanaThreadMain::Item> items;
    // Files come in name order and only those the decoder probes as images are kept; each item's
    // second field is its position among the kept files (0, 1, 2, ...).
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files, QDir::Name))
        if (ImageDecoder::Probe(info.filePath()))
            items.push_back({info.filePath(), int(items.size())});
    if (items.empty()) {
        std::fprintf(stderr, "no images in %s\n", qPrintable(folderPath));
        return 1;
    }
    const qsizetype count = qsizetype(items.size());
    // More threads than items would leave some idle: with 8 cores and 3 images, 3 threads run.
    threads = int(qMin<qsizetype>(threads, count));

    // An empty pointer means no cache, so every cell is decoded.
    std::shared_ptr<const ThumbnailCache> cache;
    if (!cacheDir.isEmpty())
        cache = std::make_shared<ThumbnailCache>(QDir(cacheDir).absolutePath());

    WorkerFlags flags;
    CCorvanaThreadMain worker(flags, threads);
    worker.SetThumbnailCache(cache);
    std::atomic<qsizetype> cells = 0;
    std::atomic<qint64> bytes = 0;
    // With a direct connection the lambda runs on whichever thread emits cellReady, so both
    // counters are atomics.
    QObject::connect(
        &worker, &CCorvanaThreadMain::cellReady, &worker,
        [&](quint64, int, const QImage& cell) {
            ++cells;
            bytes += cell.sizeInBytes();
        },
        Qt::DirectConnection);

    QElapsedTimer timer;
    timer.start();
    worker.Start(1, std::move(items), QSize(100, 100));
    // The wait allows up to 24 hours.
    worker.WaitForDone(24 * 3600 * 1000);
    const double seconds = timer.nsecsElapsed() / 1e9;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const qsizetype made = cells;
    std::printf("images: %lld\n", static_cast<long long>(count));
    std::printf("threads: %d\n", threads);
    std::printf("cache: %s\n", cache ? qPrintable(cache->Root()) : "none");
    std::printf("cells: %lld (%lld bytes each)\n", static_cast<long long>(made),
                static_cast<long long>(made ? bytes / made : 0));
    // ru_maxrss is taken as kilobytes here.
    std::printf("peak rss MB: %.1f\n", usage.ru_maxrss / 1024.0);
    std::printf("seconds: %.3f\n", seconds);
    std::printf("thumbnails/s: %.1f\n", made / seconds);
    // Exit status is 0 only when every kept image produced a cell; 10 images with 9 cells gives 1.
    return made == count ? 0 : 1;
}
