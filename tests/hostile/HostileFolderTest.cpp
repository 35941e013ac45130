// Runs in a child process of its own, so the peak memory is its own. How long the window
// stalls meanwhile is vimo-bench-hostile's figure: a time is no outcome on a shared machine,
// and the time limits here only tell a hang (the decodes of huge pictures take long when the
// machine is loaded).
#include "assembly/AssemblyFixture.h"
#include "document/CurrentImage.h"
#include "document/FileRecord.h"
#include "document/ThumbnailJobs.h"
#include "support/HostileFiles.h"
#include "support/QtPrinters.h"

#include <QProcess>
#include <set>

using namespace assembly;
using fixtures::WriteImage;

// A folder of malformed files (truncated files of each format, small files claiming huge
// pictures, a FIFO, link loops, a folder named x.jpg) is listed entry by entry, thumbnailed and
// stepped through in the large view, every picture shown in turn, without a crash or a hang and
// within the memory bound.
TEST(AssemblyProcess, AHostileFolderIsListedThumbnailedAndSteppedThrough) {
    if (InChildProcess()) {
        QTemporaryDir dir;
        const QString folder = dir.filePath("hostile");
        QStringList names = hostile::WriteHostileFolder(folder);
        ASSERT_FALSE(names.isEmpty());
        ASSERT_TRUE(WriteImage(folder + "/0-good.jpg", 40, 30));
        names << "0-good.jpg";
        // Files that are no picture are listed too.
        fixtures::ScopedIni ini("[MainOption]\nImageFileView=FALSE\n");
        // The types are ours, so the start-up check does not ask.
        fixtures::ScopedDesktop home;
        fixtures::ScopedEnv registry("VIMO_REGISTRY", QFile::encodeName(dir.filePath("reg.reg")));
        fixtures::ScopedDesktop::MakeAllTypesOurs(dir.filePath("reg.reg"));
        MainWindowAssembly app;
        app.Start(folder + "/0-good.jpg");
        ASSERT_TRUE(WaitFor(
            [&] {
                return !app.Document().ListingPending() && !app.Document().Thumbnails().IsRunning();
            },
            300000))
            << "the thumbnails never finished";

        CCorvanaDoc& doc = app.Document();
        const int items = doc.ItemCount();
        std::set<QString> listed;
        std::set<int> pictures;
        for (int row = 0; row < items; ++row) {
            const FileRecord* record = doc.RecordAt(row);
            ASSERT_NE(record, nullptr) << "row " << row;
            if (record->name != "..")
                listed.insert(record->name);
            if (record->IsImage())
                pictures.insert(row);
        }
        EXPECT_EQ(listed, std::set<QString>(names.begin(), names.end()));
        const auto rowOf = [&](const QString& name) {
            for (int row = 0; row < items; ++row)
                if (doc.RecordAt(row)->name == name)
                    return row;
            return -1;
        };
        // The good pictures are pictures; what else counts as one is the probe's business.
        EXPECT_TRUE(pictures.count(rowOf("0-good.jpg")));
        EXPECT_TRUE(pictures.count(rowOf("two\nlines.jpg")));

        // As many steps as items: stepping wraps around, so every picture comes in turn.
        std::set<int> shown;
        for (int i = 0; i < items; ++i) {
            QTest::keyClick(app.Frame()->ImageViewPane(), Qt::Key_Right);
            ASSERT_TRUE(WaitFor([&] { return !doc.Image().PictureLoading(); }, 60000))
                << "step " << i << " never ended";
            shown.insert(doc.CurrentRow());
        }
        EXPECT_EQ(shown, pictures) << "not every picture was stepped to";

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
        RunAsChild("AssemblyProcess.AHostileFolderIsListedThumbnailedAndSteppedThrough", 540000);
    ASSERT_TRUE(run.ended) << "the program hung";
    EXPECT_FALSE(run.crashed) << "the program crashed";
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
