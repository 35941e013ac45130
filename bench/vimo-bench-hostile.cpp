// Lists a folder of malformed files (the same the hostile-folder test makes: truncated files,
// small files claiming huge pictures, a FIFO, link loops) in the real assembly offscreen, lets
// its thumbnails be made and steps through it in the large view, while a 5 ms heartbeat timer
// on the UI thread records every stall. Prints `steps: N`, then `max stall ms: N`.
#include "BenchSession.h"
#include "Heartbeat.h"
#include "WaitFor.h"
#include "app/CCorvanaApp.h"
#include "app/MainWindowAssembly.h"
#include "document/CurrentImage.h"
#include "document/ThumbnailJobs.h"
#include "frame/CMainFrame.h"
#include "support/HostileFiles.h"
#include "viewer/CSarvo_FullPreView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    ScratchSession scratch;
    QApplication app(argc, argv);
    CCorvanaApp::InstallKoreanTranslation();

    const QString folder = scratch.FilePath("hostile");
    QImage good(40, 30, QImage::Format_RGB32);
    good.fill(Qt::darkRed);
    if (hostile::WriteHostileFolder(folder).isEmpty() || !good.save(folder + "/0-good.jpg")) {
        std::fprintf(stderr, "cannot write the folder in %s\n", qPrintable(scratch.Path()));
        return 2;
    }

    MainWindowAssembly assembly;
    ModalDismisser dismiss;

    // Measured from the window's first listing on, as a person would see it.
    assembly.Start(folder + "/0-good.jpg");
    Heartbeat heartbeat;
    heartbeat.Start();

    CCorvanaDoc& doc = assembly.Document();
    if (!WaitFor([&] { return !doc.ListingPending() && !doc.Thumbnails().IsRunning(); }, 600000)) {
        std::fprintf(stderr, "the thumbnails did not finish\n");
        return 1;
    }
    const int items = doc.ItemCount();
    for (int i = 0; i < items; ++i) {
        QTest::keyClick(assembly.Frame()->ImageViewPane(), Qt::Key_Right);
        if (!WaitFor([&] { return !doc.Image().PictureLoading(); }, 60000)) {
            std::fprintf(stderr, "step %d did not end\n", i);
            return 1;
        }
    }
    heartbeat.Stop();
    std::printf("steps: %d\n", items);
    std::printf("max stall ms: %lld\n", static_cast<long long>(heartbeat.MaxStallMs()));
    return 0;
}
