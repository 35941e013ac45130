// Lists a folder into the real thumbnail list (offscreen, 1280 x 800, thumbnail style), scrolls
// to the middle as soon as the listing ends and measures how long the cells on screen take.
// No thumbnail cache is read (an empty one of this run is filled). Prints `ms: N` last.
//   vimo-bench-firstscreen FOLDER
#include "document/CCorvanaDoc.h"
#include "listview/CSarvo_ThumbNailView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2) {
        std::fprintf(stderr, "usage: vimo-bench-firstscreen FOLDER\n");
        return 2;
    }
    QTemporaryDir scratch;
    qputenv("VIMO_INI", QFile::encodeName(scratch.filePath("Vimo.ini")));
    qputenv("VIMO_REGISTRY", QFile::encodeName(scratch.filePath("registry.reg")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath("config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath("cache")));
    QApplication app(argc, argv);

    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    CCorvanaDoc doc;
    CSarvo_ThumbNailView list(&doc);
    doc.SetPanes({&list, nullptr, nullptr, nullptr, nullptr});
    list.resize(1280, 800);
    list.show();
    QCoreApplication::processEvents();

    QElapsedTimer listing;
    listing.start();
    doc.ListFolder(folder);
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
    auto ready = [&] {
        for (int row : rows) {
            const FileRecord* record = doc.RecordAt(row);
            if (record && record->IsImage() && list.Thumbnail(record->listIndex).isNull())
                return false;
        }
        return true;
    };
    // Sleeps between events: the maxtime overload of processEvents would spin on this thread
    // and take a core from the decoders.
    QTimer wake;
    wake.start(20);
    while (!ready()) {
        if (timer.elapsed() > 600000) {
            std::fprintf(stderr, "the cells on screen did not arrive\n");
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const qint64 ms = timer.elapsed();
    std::printf("items: %d, on screen: %zu\n", doc.ItemCount(), rows.size());
    std::printf("listing ms: %lld\n", static_cast<long long>(listingMs));
    std::printf("ms: %lld\n", static_cast<long long>(ms));
    list.StopWorker();
    return 0;
}
