// Lists FOLDER (say 10,000 entries) in the real assembly offscreen, then another thread adds
// 1,000 hard links to one of its JPEG files in one burst, as a camera import would. Prints
// `model updates: N` (row insertions of the burst), `all shown ms: N` (from the first new file
// to the last one's row in the model) and, last, `max stall ms: N` of the UI thread. The links
// are named vimo-bench-watch-N.jpg; the run refuses a folder that has such names, and removes
// the links it made, and only those, before it ends.
#include "BenchSession.h"
#include "Heartbeat.h"
#include "WaitFor.h"
#include "app/CCorvanaApp.h"
#include "app/MainWindowAssembly.h"
#include "document/CurrentImage.h"
#include "document/FolderModel.h"
#include "document/ListingWatch.h"
#include "document/ThumbnailJobs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace {

constexpr int kBurst = 1000;

QByteArray LinkName(const QString& folder, int i) {
    return QFile::encodeName(folder + QString("/vimo-bench-watch-%1.jpg").arg(i));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vimo-bench-watch FOLDER\n");
        return 2;
    }
    ScratchSession scratch;
    QApplication app(argc, argv);
    CCorvanaApp::InstallKoreanTranslation();

    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QStringList jpegs =
        QDir(folder).entryList({"*.jpg", "*.JPG", "*.jpeg"}, QDir::Files, QDir::Name);
    if (jpegs.isEmpty()) {
        std::fprintf(stderr, "no JPEG file in %s to link to\n", qPrintable(folder));
        return 2;
    }
    if (!QDir(folder)
             .entryList({"vimo-bench-watch-*"}, QDir::AllEntries | QDir::Hidden)
             .isEmpty()) {
        std::fprintf(stderr, "%s holds vimo-bench-watch-* already\n", qPrintable(folder));
        return 2;
    }
    const QByteArray source = QFile::encodeName(folder + "/" + jpegs.first());

    MainWindowAssembly assembly;
    ModalDismisser dismiss;
    assembly.Start(folder);
    assembly.Frame()->resize(1280, 800);
    CCorvanaDoc& doc = assembly.Document();
    if (!WaitFor([&] { return doc.Watch().Folders().Watched().contains(folder); }, 600000)) {
        std::fprintf(stderr, "the folder is not followed\n");
        return 1;
    }
    // The listing's own cells are made first: the stall measured is the burst's.
    if (!WaitFor(
            [&] {
                return !doc.ListingPending() && !doc.Thumbnails().IsRunning() &&
                       !doc.Image().PictureLoading();
            },
            600000)) {
        std::fprintf(stderr, "the thumbnails did not finish\n");
        return 1;
    }
    const int before = doc.ItemCount();
    std::printf("entries: %d\n", before);

    int updates = 0;
    QObject::connect(&doc.Model(), &QAbstractItemModel::rowsInserted, [&] { ++updates; });
    Heartbeat heartbeat;
    heartbeat.Start();
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> firstAt{-1};
    std::atomic<int> made{0};
    std::thread burst([&] {
        firstAt = clock.elapsed();
        for (int i = 0; i < kBurst; ++i)
            if (::link(source.constData(), LinkName(folder, i).constData()) == 0)
                ++made;
    });
    const bool shown = WaitFor([&] { return doc.ItemCount() >= before + kBurst; }, 60000);
    const qint64 allShown = clock.elapsed() - firstAt;
    burst.join();
    // A few more beats, so a stall at the very end counts too.
    const qint64 end = clock.elapsed() + 100;
    WaitFor([&] { return clock.elapsed() > end; }, 1000);
    heartbeat.Stop();

    for (int i = 0; i < kBurst; ++i)
        ::unlink(LinkName(folder, i).constData());
    if (!shown || made != kBurst) {
        std::fprintf(stderr, "made %d links, %d rows shown\n", int(made), doc.ItemCount() - before);
        return 1;
    }
    std::printf("model updates: %d\n", updates);
    std::printf("all shown ms: %lld\n", static_cast<long long>(allShown));
    std::printf("max stall ms: %lld\n", static_cast<long long>(heartbeat.MaxStallMs()));
    return 0;
}
