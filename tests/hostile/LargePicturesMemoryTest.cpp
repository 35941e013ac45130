// Runs in a child process of its own, so the peak memory is its own.
#include "assembly/AssemblyFixture.h"
#include "document/CurrentImage.h"
#include "document/PictureCache.h"
#include "support/HostileFiles.h"
#include "support/QtPrinters.h"
#include "viewer/CSarvo_FullPreView.h"
#include "viewer/ViewGeometry.h"

using namespace assembly;

namespace {

qint64 PeakRssKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(status.readAll());
    const qsizetype at = text.indexOf("VmHWM:");
    return at < 0 ? -1 : text.mid(at + 6).trimmed().section(' ', 0, 0).toLongLong();
}

} // namespace

// The two largest kinds of picture within the limits, a 16-bit 11000 x 11000 PNG (968 MB at
// 16 bits a channel) and a 16383 x 12000 lossless WebP (786 MB, which libwebp holds whole
// while it decodes even when it scales), shown one after the other in the large view, the PNG
// first at actual size: each shows in 32 bits, no two pictures of their size are held at once,
// and the program stays under 1 GB.
TEST(AssemblyProcess, TheLargestPicturesAreShownOneAfterTheOtherWithinTheMemoryBound) {
    if (InChildProcess()) {
        QTemporaryDir dir;
        const QString folder = dir.filePath("large");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(hostile::Write(folder + "/a-deep.png", hostile::DeepPngBomb(11000, 11000)));
        ASSERT_TRUE(hostile::Write(folder + "/b-wide.webp",
                                   hostile::FlatWebp(16383, 12000, qRgb(20, 90, 200))));
        fixtures::ScopedIni ini("[AutoViewOption]\nSizeState=0\n"); // actual size
        fixtures::ScopedDesktop home;
        fixtures::ScopedEnv registry("VIMO_REGISTRY", QFile::encodeName(dir.filePath("reg.reg")));
        fixtures::ScopedDesktop::MakeAllTypesOurs(dir.filePath("reg.reg"));
        MainWindowAssembly app;
        app.Start(folder + "/a-deep.png");
        CurrentImage& image = app.Document().Image();
        CSarvo_FullPreView* view = app.Frame()->ImageViewPane();
        ASSERT_TRUE(view->isVisible()) << "a picture opens in the large view";
        // Shown, and the pictures around it decoded ahead.
        const auto shown = [&](const QString& name, QSize natural, bool whole) {
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(WaitFor(
                [&] {
                    return !app.Document().ListingPending() && !image.PictureLoading() &&
                           QFileInfo(image.currentPath).fileName() == name &&
                           !image.picture.isNull() && image.pictureReduced != whole;
                },
                240000))
                << "the picture never arrived";
            image.Cache().Wait();
            EXPECT_EQ(image.DisplaySize(), natural);
            EXPECT_EQ(image.picture.format(), QImage::Format_RGB32) << "8 bits a channel";
        };
        shown("a-deep.png", {11000, 11000}, true);
        EXPECT_EQ(image.picture.size(), QSize(11000, 11000));
        EXPECT_FALSE(image.Cache().Find(folder + "/b-wide.webp", {}))
            << "the large neighbour of a large picture shown whole waits for its step";

        // Fitted from here on: the whole PNG gives way while the WebP decodes.
        view->SetFitMode(FitWindow);
        QTest::keyClick(view, Qt::Key_Right);
        shown("b-wide.webp", {16383, 12000}, false);
        QTest::keyClick(view, Qt::Key_Right);
        shown("a-deep.png", {11000, 11000}, false);
        QTest::keyClick(view, Qt::Key_Right);
        shown("b-wide.webp", {16383, 12000}, false);

        const qint64 peakKb = PeakRssKb();
        EXPECT_GT(peakKb, 0);
        RecordProperty("peak_rss_kb", QString::number(peakKb).toStdString());
        EXPECT_LT(peakKb, 1024 * 1024) << "peak RSS " << peakKb << " kB";
        return;
    }
    const ChildRun run = RunAsChild(
        "AssemblyProcess.TheLargestPicturesAreShownOneAfterTheOtherWithinTheMemoryBound", 540000);
    ASSERT_TRUE(run.ended) << "the program hung";
    EXPECT_FALSE(run.crashed) << "the program crashed";
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
