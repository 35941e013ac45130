// Lists a folder into the real thumbnail list (offscreen, 1280 x 800, thumbnail style) and
// scrolls it from top to bottom a screenful at a time, each time waiting for the cells on
// screen, until every cell has been made. The desktop's thumbnail cache is used as the
// environment names it. Prints the peak memory of the process last: `peak rss MB: N`.
//   vimo-bench-scroll FOLDER
#include "document/CCorvanaDoc.h"
#include "document/CellStore.h"
#include "listview/CSarvo_ThumbNailView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

long PeakRssMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2) {
        std::fprintf(stderr, "usage: vimo-bench-scroll FOLDER\n");
        return 2;
    }
    QTemporaryDir scratch;
    qputenv("VIMO_INI", QFile::encodeName(scratch.filePath("Vimo.ini")));
    qputenv("VIMO_REGISTRY", QFile::encodeName(scratch.filePath("registry.reg")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath("config")));
    QApplication app(argc, argv);

    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    CCorvanaDoc doc;
    CSarvo_ThumbNailView list(&doc);
    doc.SetPanes({&list, nullptr, nullptr, nullptr, nullptr});
    list.resize(1280, 800);
    list.show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    doc.ListFolder(folder);
    if (doc.ItemCount() == 0) {
        std::fprintf(stderr, "nothing listed in %s\n", qPrintable(folder));
        return 1;
    }
    const long afterListing = PeakRssMb();

    // Wakes the loop below now and then: the maxtime overload of processEvents would spin.
    QTimer wake;
    wake.start(20);
    QAbstractItemView* view = list.ActiveView();
    QScrollBar* bar = view->verticalScrollBar();
    int pages = 0;
    for (;;) {
        const std::vector<int> rows = list.VisibleRows();
        auto ready = [&] {
            for (int row : rows) {
                const FileRecord* record = doc.RecordAt(row);
                if (record && record->IsImage() && list.Thumbnail(record->listIndex).isNull())
                    return false;
            }
            return true;
        };
        while (!ready())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ++pages;
        if (bar->value() >= bar->maximum())
            break;
        bar->setValue(bar->value() + bar->pageStep());
        QCoreApplication::processEvents();
    }
    while (list.IsWorkerRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    std::printf("items: %d, screenfuls: %d\n", doc.ItemCount(), pages);
    std::printf("seconds: %.1f\n", double(timer.elapsed()) / 1000.0);
    std::printf("cells kept: %d (%lld MB)\n", list.Cells().Count(),
                static_cast<long long>(list.Cells().Bytes() >> 20));
    std::printf("rss after listing MB: %ld\n", afterListing);
    std::printf("peak rss MB: %ld\n", PeakRssMb());
    return 0;
}
