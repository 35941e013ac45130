// Lists a folder with the real listing and no panes; prints the median of 5 runs, then the
// longest time the event loop went without running while a folder was listed (a 5 ms heartbeat
// timer on the UI thread records every gap beyond its period).
#include "Heartbeat.h"
#include "document/CCorvanaDoc.h"
#include "document/DocumentEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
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

    Heartbeat heartbeat;

    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        heartbeat.Start();
        // The folder is read on a worker while this thread's event loop runs on.
        QEventLoop loop;
        QObject::connect(&doc.Events(), &DocumentEvents::listingShown, &loop, &QEventLoop::quit);
        doc.ListFolder(folder);
        loop.exec();
        times.push_back(t.nsecsElapsed() / 1e6);
        heartbeat.Stop();
    }
    std::sort(times.begin(), times.end());
    std::printf("records: %zu\n", doc.fileList ? doc.fileList->size() : size_t(0));
    std::printf("ms: %.0f\n", times[times.size() / 2]);
    std::printf("max stall ms: %lld\n", static_cast<long long>(heartbeat.MaxStallMs()));
    return 0;
}
