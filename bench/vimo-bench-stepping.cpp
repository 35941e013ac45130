// Steps through a folder of photos with the Right key in the large view of the real assembly
// (offscreen, 1280 x 800, fit to the window), one key every MS milliseconds (--pause MS, 30 by
// default: a held-down key), and measures how responsive the window stays: a 5 ms heartbeat
// timer on the UI thread records every stall; the time from each step to its picture being
// shown is taken (steps overtaken by the next one are not counted), and the UI thread's own CPU
// time (its thread clock) spent per step. Prints `last step to shown ms: N`,
// `median step to shown ms: N`, `ui cpu per step ms: N`, then `max stall ms: N`. Any folder of
// pictures will do: photos with EXIF thumbnails, or exports and PNGs without them.
#include "BenchSession.h"
#include "Heartbeat.h"
#include "WaitFor.h"
#include "app/CCorvanaApp.h"
#include "app/MainWindowAssembly.h"
#include "document/CurrentImage.h"
#include "document/ThumbnailJobs.h"
#include "frame/CColorStatusBar.h"
#include "viewer/CSarvo_FullPreView.h"
#include "viewer/ImageCanvas.h"
#include "viewer/ViewGeometry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// CPU time of the calling thread, in milliseconds.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    int pauseMs = 30;
    const char* folderArg = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pause") == 0 && i + 1 < argc)
            pauseMs = std::max(1, std::atoi(argv[++i]));
        else
            folderArg = argv[i];
    }
    if (!folderArg) {
        std::fprintf(stderr, "usage: vimo-bench-stepping FOLDER [--pause MS]\n");
        return 2;
    }
    ScratchSession scratch;
    QApplication app(argc, argv);
    CCorvanaApp::InstallKoreanTranslation();

    const QString folder = QDir(QString::fromLocal8Bit(folderArg)).absolutePath();
    QStringList photos = QDir(folder).entryList(
        {"*.jpg", "*.JPG", "*.jpeg", "*.png", "*.PNG", "*.webp", "*.tif", "*.tiff"}, QDir::Files,
        QDir::Name);
    if (photos.isEmpty()) {
        std::fprintf(stderr, "no photos in %s\n", qPrintable(folder));
        return 2;
    }

    MainWindowAssembly assembly;
    ModalDismisser dismiss;

    assembly.Start(folder + "/" + photos.first());
    CMainFrame* frame = assembly.Frame();
    frame->resize(1280, 800);
    CSarvo_FullPreView* view = frame->ImageViewPane();
    view->SetFitMode(FitWindow);
    CCorvanaDoc& doc = assembly.Document();
    // The scratch settings have no association: the start-up question comes, once.
    if (!WaitFor([&] { return dismiss.Closed() > 0; }, 10000)) {
        std::fprintf(stderr, "the start-up association question did not come\n");
        return 1;
    }
    if (!WaitFor([&] { return !doc.Thumbnails().IsRunning() && !doc.Image().PictureLoading(); },
                 600000)) {
        std::fprintf(stderr, "the thumbnails did not finish\n");
        return 1;
    }
    std::printf("photos: %lld, view %dx%d\n", static_cast<long long>(photos.size()), view->width(),
                view->height());

    QElapsedTimer clock;
    clock.start();
    Heartbeat heartbeat;
    heartbeat.Start();

    // The heartbeat's own work is a few microseconds a beat; it is counted in, as any UI would.
    const double cpuAtStart = ThreadCpuMs();
    // One Right every pauseMs until the last photo was asked for. Each step's picture counts as
    // shown once the view's canvas holds it; a probe looks at every turn of the event loop.
    int steps = 0;
    qint64 lastStep = 0;
    QString target;
    bool targetShown = true;
    std::vector<qint64> stepToShown;
    auto shownNow = [&] {
        return !target.isEmpty() && doc.Image().currentPath == target &&
               !doc.Image().PictureLoading() && !doc.Image().DisplayImage().isNull() &&
               view->Canvas()->Image().cacheKey() == doc.Image().DisplayImage().cacheKey();
    };
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!targetShown && shownNow()) {
            targetShown = true;
            stepToShown.push_back(clock.elapsed() - lastStep);
        }
    });
    probe.setTimerType(Qt::PreciseTimer);
    probe.start(1);
    QTimer key;
    key.setTimerType(Qt::PreciseTimer);
    QObject::connect(&key, &QTimer::timeout, [&] {
        if (steps >= photos.size() - 1) {
            key.stop();
            return;
        }
        QTest::keyClick(view, Qt::Key_Right);
        ++steps;
        lastStep = clock.elapsed();
        if (steps >= photos.size() - 1)
            key.stop();
        target = doc.Image().currentPath;
        targetShown = false;
        // Shown during the step itself: decoded ahead and laid out at once.
        if (shownNow()) {
            targetShown = true;
            stepToShown.push_back(0);
        }
    });
    key.start(pauseMs);

    const QString last = photos.last();
    auto lastShown = [&] {
        return !key.isActive() && !doc.Image().PictureLoading() &&
               doc.Image().currentPath.endsWith("/" + last) &&
               view->Canvas()->Image().cacheKey() == doc.Image().DisplayImage().cacheKey() &&
               !doc.Image().DisplayImage().isNull();
    };
    if (!WaitFor(lastShown, 120000)) {
        std::fprintf(stderr, "the last photo was not shown\n");
        return 1;
    }
    const qint64 shown = clock.elapsed() - lastStep;
    const double cpuPerStep = (ThreadCpuMs() - cpuAtStart) / std::max(steps, 1);
    // A few more beats, so a stall at the very end counts too.
    WaitFor([&] { return clock.elapsed() > lastStep + shown + 50; }, 1000);
    heartbeat.Stop();
    probe.stop();
    std::sort(stepToShown.begin(), stepToShown.end());
    const qint64 median = stepToShown.empty() ? -1 : stepToShown[stepToShown.size() / 2];

    std::printf("steps: %d\n", steps);
    std::printf("last step to shown ms: %lld\n", static_cast<long long>(shown));
    std::printf("steps shown: %zu\n", stepToShown.size());
    std::printf("median step to shown ms: %lld\n", static_cast<long long>(median));
    std::printf("ui cpu per step ms: %.1f\n", cpuPerStep);
    std::printf("max stall ms: %lld\n", static_cast<long long>(heartbeat.MaxStallMs()));
    return 0;
}
