// Lists a folder with the real listing and no panes; prints the median of 5 runs, then the
// longest time the event loop went without running while a folder was listed (a 5 ms heartbeat
// timer on the UI thread records every gap beyond its period).
#include "document/CCorvanaDoc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: vimo-bench-listing FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // No panes: the scan and the model's fill alone, without thumbnails made meanwhile.
    CCorvanaDoc doc;

    QElapsedTimer clock;
    clock.start();
    qint64 lastBeat = 0;
    qint64 maxStall = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        maxStall = std::max(maxStall, now - lastBeat - 5);
        lastBeat = now;
    });

    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        // The stall counts from the listing's start: the loop runs a beat first.
        lastBeat = clock.elapsed();
        heartbeat.start(5);
        doc.ListFolder(folder);
        times.push_back(t.nsecsElapsed() / 1e6);
        // A beat right after the listing closes its last gap.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        maxStall = std::max(maxStall, clock.elapsed() - lastBeat - 5);
        heartbeat.stop();
    }
    std::sort(times.begin(), times.end());
    std::printf("records: %zu\n", doc.fileList ? doc.fileList->size() : size_t(0));
    std::printf("ms: %.0f\n", times[times.size() / 2]);
    std::printf("max stall ms: %lld\n", static_cast<long long>(maxStall));
    return 0;
}
