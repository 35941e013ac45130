// Lists a folder into the real thumbnail list (offscreen, 1280 x 800, thumbnail style), scrolls
// to the middle as soon as the listing ends and measures how long the cells on screen take.
// No thumbnail cache is read (an empty one of this run is filled). Prints `ms: N` last.
//   vimo-bench-firstscreen FOLDER
#include "OffscreenList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vimo-bench-firstscreen FOLDER\n");
        return 2;
    }
    BenchScratch scratch(true);
    QApplication app(argc, argv);
    OffscreenList bench;
    CCorvanaDoc& doc = bench.doc;
    CSarvo_ThumbNailView& list = bench.list;

    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QElapsedTimer listing;
    listing.start();
    doc.ListFolder(folder);
    doc.WaitForListing();
    const qint64 listingMs = listing.elapsed();
    if (doc.ItemCount() == 0) {
        std::fprintf(stderr, "nothing listed in %s\n", qPrintable(folder));
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    QAbstractItemView* view = list.ActiveView();
    view->scrollTo(view->model()->index(doc.ItemCount() / 2, 0),
                   QAbstractItemView::PositionAtCenter);
    QCoreApplication::processEvents();
    const std::vector<int> rows = list.VisibleRows();
    if (!bench.WaitForCells(rows, 600000)) {
        std::fprintf(stderr, "the cells on screen did not arrive\n");
        return 1;
    }
    const qint64 ms = timer.elapsed();
    std::printf("items: %d, on screen: %zu\n", doc.ItemCount(), rows.size());
    std::printf("listing ms: %lld\n", static_cast<long long>(listingMs));
    std::printf("ms: %lld\n", static_cast<long long>(ms));
    doc.Thumbnails().Stop();
    return 0;
}
