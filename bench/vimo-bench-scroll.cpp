// Lists a folder into the real thumbnail list (offscreen, 1280 x 800, thumbnail style) and
// scrolls it from top to bottom a screenful at a time, each time waiting for the cells on
// screen, until every cell has been made. The desktop's thumbnail cache is used as the
// environment names it. Prints the peak memory of the process last: `peak rss MB: N`.
//   vimo-bench-scroll FOLDER
#include "OffscreenList.h"

#include "document/CellStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <cstdio>
#include <limits>
#include <sys/resource.h>

namespace {

long PeakRssMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vimo-bench-scroll FOLDER\n");
        return 2;
    }
    BenchScratch scratch(false);
    QApplication app(argc, argv);
    OffscreenList bench;
    CCorvanaDoc& doc = bench.doc;
    CSarvo_ThumbNailView& list = bench.list;

    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QElapsedTimer timer;
    timer.start();
    doc.ListFolder(folder);
    doc.WaitForListing();
    if (doc.ItemCount() == 0) {
        std::fprintf(stderr, "nothing listed in %s\n", qPrintable(folder));
        return 1;
    }
    const long afterListing = PeakRssMb();

    QAbstractItemView* view = list.ActiveView();
    QScrollBar* bar = view->verticalScrollBar();
    int pages = 0;
    for (;;) {
        bench.WaitForCells(list.VisibleRows(), std::numeric_limits<qint64>::max());
        ++pages;
        if (bar->value() >= bar->maximum())
            break;
        bar->setValue(bar->value() + bar->pageStep());
        QCoreApplication::processEvents();
    }
    while (doc.Thumbnails().IsRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    std::printf("items: %d, screenfuls: %d\n", doc.ItemCount(), pages);
    std::printf("seconds: %.1f\n", double(timer.elapsed()) / 1000.0);
    std::printf("cells kept: %d (%lld MB)\n", doc.Cells().Count(),
                static_cast<long long>(doc.Cells().Bytes() >> 20));
    std::printf("rss after listing MB: %ld\n", afterListing);
    std::printf("peak rss MB: %ld\n", PeakRssMb());
    return 0;
}
