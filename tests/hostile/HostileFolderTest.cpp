// Runs alone (a heartbeat measures the window's stalls, which other work on the machine would
// distort) and in a child process of its own (so the peak memory is its own).
#include "assembly/AssemblyFixture.h"
#include "document/ThumbnailJobs.h"
#include "support/HostileFiles.h"

#include <QProcess>
#include <algorithm>

using namespace assembly;
using fixtures::WriteImage;

// A folder of malformed files (truncated files of each format, small files claiming huge
// pictures, a FIFO, link loops, a folder named x.jpg) is listed, thumbnailed and stepped through
// in the large view without a crash, a hang or a stall of the window over 200 ms.
TEST(AssemblyProcess, AHostileFolderIsListedThumbnailedAndSteppedThrough) {
    if (InChildProcess()) {
        QTemporaryDir dir;
        const QString folder = dir.filePath("hostile");
        ASSERT_FALSE(hostile::WriteHostileFolder(folder).isEmpty());
        ASSERT_TRUE(WriteImage(folder + "/0-good.jpg", 40, 30));
        fixtures::ScopedIni ini;
        // The types are ours, so the start-up check does not ask.
        fixtures::ScopedDesktop home;
        fixtures::ScopedEnv registry("VIMO_REGISTRY", QFile::encodeName(dir.filePath("reg.reg")));
        fixtures::ScopedDesktop::MakeAllTypesOurs(dir.filePath("reg.reg"));
        MainWindowAssembly app;
        app.Start(folder + "/0-good.jpg");

        QElapsedTimer clock;
        clock.start();
        qint64 lastBeat = 0, maxStall = 0;
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            maxStall = std::max(maxStall, now - lastBeat - 5);
            lastBeat = now;
        });
        heartbeat.start(5);
        lastBeat = clock.elapsed();
        ASSERT_TRUE(WaitFor([&] { return !app.Document().Thumbnails().IsRunning(); }, 60000));
        const int items = app.Document().ItemCount();
        for (int i = 0; i < items; ++i) {
            QTest::keyClick(app.Frame()->ImageViewPane(), Qt::Key_Right);
            WaitFor([&] { return !app.Document().PictureLoading(); }, 30000);
        }
        heartbeat.stop();
        EXPECT_LT(maxStall, 200) << "the window stalled";

        QFile status("/proc/self/status");
        ASSERT_TRUE(status.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(status.readAll());
        const qsizetype at = text.indexOf("VmHWM:");
        ASSERT_GE(at, 0);
        const qint64 peakKb = text.mid(at + 6).trimmed().section(' ', 0, 0).toLongLong();
        // The largest picture within the limits (a 196-megapixel PNG, 784 MB for display) fits
        // with the program around it.
        EXPECT_LT(peakKb, 1024 * 1024) << "peak RSS " << peakKb << " kB";
        return;
    }
    const ChildRun run =
        RunAsChild("AssemblyProcess.AHostileFolderIsListedThumbnailedAndSteppedThrough", 120000);
    ASSERT_TRUE(run.ended) << "the program hung";
    EXPECT_FALSE(run.crashed) << "the program crashed";
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
