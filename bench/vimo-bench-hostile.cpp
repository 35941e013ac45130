// Lists a folder of malformed files (the same the hostile-folder test makes: truncated files,
// small files claiming huge pictures, a FIFO, link loops) in the real assembly offscreen, lets
// its thumbnails be made and steps through it in the large view, while a 5 ms heartbeat timer
// on the UI thread records every stall. Prints `steps: N`, then `max stall ms: N`.
#include "Heartbeat.h"
#include "WaitFor.h"
#include "app/CCorvanaApp.h"
#include "app/MainWindowAssembly.h"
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and associations of this run only.
    QTemporaryDir scratch;
    qputenv("VIMO_INI", QFile::encodeName(scratch.filePath("Vimo.ini")));
    qputenv("VIMO_REGISTRY", QFile::encodeName(scratch.filePath("registry.reg")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.filePath("data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath("cache")));
    QApplication app(argc, argv);
    CCorvanaApp::InstallKoreanTranslation();

    const QString folder = scratch.filePath("hostile");
    QImage good(40, 30, QImage::Format_RGB32);
    good.fill(Qt::darkRed);
    if (hostile::WriteHostileFolder(folder).isEmpty() || !good.save(folder + "/0-good.jpg")) {
        std::fprintf(stderr, "cannot write the folder in %s\n", qPrintable(scratch.path()));
        return 2;
    }

    MainWindowAssembly assembly;
    // The start-up association question would wait for a person: answer it unasked.
    QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    dismiss.start(20);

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
        if (!WaitFor([&] { return !doc.PictureLoading(); }, 60000)) {
            std::fprintf(stderr, "step %d did not end\n", i);
            return 1;
        }
    }
    heartbeat.Stop();
    std::printf("steps: %d\n", items);
    std::printf("max stall ms: %lld\n", static_cast<long long>(heartbeat.MaxStallMs()));
    return 0;
}
