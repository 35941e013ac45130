// Zooms a photo in and out by keys in the large view of the real assembly (offscreen,
// 1280 x 800, fit to the window): twenty rounds of three steps in and three steps out, a key every
// 30 ms, while a 5 ms heartbeat timer on the UI thread records every stall. The whole decode the
// enlarged picture asks for and the smooth copies of the reduced ones come off the UI thread, so
// no step should stall the window. Prints `zoom steps: N`, then `max stall ms: N`.
#include "BenchSession.h"
#include "Heartbeat.h"
#include "WaitFor.h"
#include "app/CCorvanaApp.h"
#include "app/MainWindowAssembly.h"
#include "document/CurrentImage.h"
#include "document/ThumbnailJobs.h"
#include "frame/CMainFrame.h"
#include "viewer/CSarvo_FullPreView.h"
#include "viewer/ViewGeometry.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vimo-bench-zoom FILE\n");
        return 2;
    }
    ScratchSession scratch;
    QApplication app(argc, argv);
    CCorvanaApp::InstallKoreanTranslation();

    const QString file = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    MainWindowAssembly assembly;
    ModalDismisser dismiss;

    assembly.Start(file);
    CMainFrame* frame = assembly.Frame();
    frame->resize(1280, 800);
    if (frame->IsListMode())
        frame->SwitchMode();
    CSarvo_FullPreView* view = frame->ImageViewPane();
    view->SetFitMode(FitWindow);
    CCorvanaDoc& doc = assembly.Document();
    if (!WaitFor([&] { return !doc.Thumbnails().IsRunning() && !doc.Image().PictureLoading(); },
                 600000)) {
        std::fprintf(stderr, "the picture did not arrive\n");
        return 1;
    }
    std::printf("picture %dx%d, view %dx%d\n", doc.Image().DisplaySize().width(),
                doc.Image().DisplaySize().height(), view->width(), view->height());

    Heartbeat heartbeat;
    heartbeat.Start();
    constexpr int kRounds = 20;
    constexpr int kStepsEachWay = 3;
    int keys = 0;
    QTimer key;
    key.setTimerType(Qt::PreciseTimer);
    QObject::connect(&key, &QTimer::timeout, [&] {
        if (keys >= kRounds * 2 * kStepsEachWay) {
            key.stop();
            return;
        }
        const bool in = (keys / kStepsEachWay) % 2 == 0;
        QTest::keyClick(view, in ? Qt::Key_Plus : Qt::Key_Minus);
        ++keys;
    });
    key.start(30);
    WaitFor([&] { return !key.isActive() && !doc.Image().PictureLoading(); }, 300000);
    // A few more beats, so a stall at the very end counts too.
    QElapsedTimer tail;
    tail.start();
    WaitFor([&] { return tail.elapsed() > 200; }, 1000);
    heartbeat.Stop();

    std::printf("zoom steps: %d\n", keys);
    std::printf("max stall ms: %lld\n", static_cast<long long>(heartbeat.MaxStallMs()));
    return 0;
}
