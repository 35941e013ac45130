// Another program changes the listed folder, the shown picture and the tree's open folders: the
// window follows by itself, and what the program did itself is not done twice.
#include "assembly/AssemblyFixture.h"

#include "document/CellStore.h"
#include "document/CurrentImage.h"
#include "document/DocumentEvents.h"
#include "document/FileCommands.h"
#include "document/FolderModel.h"
#include "document/FolderWatch.h"
#include "document/ImageEdits.h"
#include "document/ListingWatch.h"
#include "document/PictureLoader.h"
#include "document/RowSelectionModel.h"
#include "frame/StatusTexts.h"
#include "tree/CSystemTreeCtrl.h"

#include <QSignalSpy>

#include <unistd.h>

using namespace assembly;

namespace {

// Long enough for a loaded machine; what is shown is awaited, never timed.
constexpr int kPatience = 15000;

QByteArray JpegBytes(int width) {
    QImage image(width, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

class FolderWatchTest : public AssemblyTest {
protected:
    // The listed folder is followed once the kernel has taken its watch.
    void Begin(const QString& path, const QByteArray& iniText = {}) {
        Start(path, iniText);
        ASSERT_TRUE(
            WaitFor([this] { return Doc().Watch().Folders().Watched().contains(Doc().folderPath); },
                    kPatience));
    }
    bool Listed(const QString& name) {
        return WaitFor([&] { return Names().contains(name); }, kPatience);
    }
};

} // namespace

TEST_F(FolderWatchTest, WhatAnotherProgramDoesInTheListedFolderShowsAndTheSelectionStays) {
    Begin(photos);
    ASSERT_TRUE(Frame()->IsListMode());
    Doc().SelectOnlyRow(Row("b.jpg"));
    Settle();
    ASSERT_EQ(ShownWidth(), 50);
    const QString totalBefore = Status(3);
    const int cSlot = Doc().Model().Item(Row("c.jpg")).slot;
    ASSERT_TRUE(WaitFor([&] { return !Doc().Cells().Get(cSlot).isNull(); }, kPatience));

    // A new picture, one deleted, one renamed, one replaced by a rename over it.
    ASSERT_TRUE(fixtures::WriteImage(photos + "/d.jpg", 70, 30));
    ASSERT_TRUE(QFile::remove(photos + "/c.jpg"));
    ASSERT_TRUE(QFile::rename(photos + "/a.jpg", photos + "/aa.jpg"));
    ASSERT_TRUE(fixtures::WriteImage(photos + "/.e.tmp.jpg", 80, 30));
    ASSERT_EQ(::rename(QFile::encodeName(photos + "/.e.tmp.jpg").constData(),
                       QFile::encodeName(photos + "/aa.jpg").constData()),
              0);
    const auto sorted = [this] {
        QStringList names = Names();
        names.sort();
        return names;
    };
    ASSERT_TRUE(WaitFor(
        [&] {
            const int replaced = Row("aa.jpg");
            return sorted() == QStringList({"..", "aa.jpg", "b.jpg", "d.jpg", "sub"}) &&
                   Doc().RecordAt(replaced)->size == QFileInfo(photos + "/aa.jpg").size();
        },
        kPatience))
        << Names().join(',').toStdString();

    // The same item selected and shown; the counts follow.
    EXPECT_EQ(Doc().SelectedIndexes(), std::vector<int>{Row("b.jpg")});
    EXPECT_EQ(Doc().CurrentItem(), Row("b.jpg"));
    EXPECT_EQ(ShownWidth(), 50);
    EXPECT_EQ(totalBefore, "총 4 개체");
    EXPECT_EQ(Status(3), "총 4 개체");
    EXPECT_TRUE(Doc().Cells().Get(cSlot).isNull()) << "a removed file's cell is let go";
    // A new picture gets its cell.
    EXPECT_TRUE(WaitFor(
        [this] {
            return !Doc().Model().index(Row("d.jpg"), 0).data(FolderModel::CellRole).isNull();
        },
        kPatience));

    // The selected picture rewritten larger: the selection's size follows.
    ASSERT_TRUE(fixtures::WriteImage(photos + "/b.jpg", 400, 300));
    const qint64 size = QFileInfo(photos + "/b.jpg").size();
    EXPECT_TRUE(WaitFor([&] { return Status(2) == SelectionText(1, size); }, kPatience))
        << Status(2).toStdString();
}

TEST_F(FolderWatchTest, WhatTheProgramDidItselfIsNotDoneAgain) {
    Begin(photos);
    Doc().SelectOnlyRow(Row("b.jpg"));
    Settle();
    QSignalSpy told(&Doc().Events(), &DocumentEvents::filesChanged);
    QSignalSpy inserted(&Doc().Model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&Doc().Model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy loads(&Doc().Image().Loader(), &PictureLoader::decodingChanged);

    ASSERT_EQ(Doc().Files().RenameItem(Row("a.jpg"), "ay.jpg"), 0);
    ASSERT_EQ(Doc().Files().DeleteEntry(photos + "/c.jpg", false), ShellFileOps::Ok);
    QString made;
    ASSERT_EQ(Doc().Files().CreateFolder("made", &made), FileCommands::NewFolderResult::Made);
    FileChanges madeFolder;
    madeFolder.added << made;
    madeFolder.folders << made;
    Doc().Announce(madeFolder);
    // The shown picture turned (its backup folder made), and read again once.
    ASSERT_EQ(Doc().Edits().RotateSelection(true).turned.size(), 1u);
    Settle();
    ASSERT_EQ(ShownWidth(), 30);
    const qsizetype toldBefore = told.count(), insertedBefore = inserted.count(),
                    removedBefore = removed.count(), loadsBefore = loads.count();
    ASSERT_GE(toldBefore, 4);
    ASSERT_GT(loadsBefore, 0);

    // Another program's file after them: once it shows, the watch has seen the program's own
    // changes as well.
    ASSERT_TRUE(fixtures::WriteImage(photos + "/z.jpg", 70, 30));
    ASSERT_TRUE(Listed("z.jpg"));
    Settle();
    QStringList names = Names();
    names.sort();
    EXPECT_EQ(names, QStringList({"..", "ay.jpg", "b.jpg", "made", "sub", "z.jpg", "테살리 원본"}));
    EXPECT_EQ(told.count(), toldBefore + 1);
    EXPECT_EQ(inserted.count(), insertedBefore + 1);
    EXPECT_EQ(removed.count(), removedBefore);
    EXPECT_EQ(loads.count(), loadsBefore) << "the turned picture is not read a second time";
}

TEST_F(FolderWatchTest, TheShownPictureIsReadAgainOnceItsWriterIsDone) {
    Begin(photos + "/b.jpg");
    ASSERT_FALSE(Frame()->IsListMode());
    ASSERT_EQ(ShownWidth(), 50);
    // A writer that keeps a file open without writing counts as done after a while; this one
    // must not, however long a loaded machine takes.
    WatchTimings timings;
    timings.settleMs = 600000;
    Doc().Watch().Folders().SetTimings(timings);
    QSignalSpy loads(&Doc().Image().Loader(), &PictureLoader::decodingChanged);

    // Half of a new picture written over the shown one, the writer still at work.
    const QByteArray bytes = JpegBytes(90);
    QFile file(photos + "/b.jpg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes.left(bytes.size() / 2)), bytes.size() / 2);
    ASSERT_TRUE(file.flush());
    // A file made after it shows: the watch has looked at the half-written one meanwhile.
    ASSERT_TRUE(fixtures::WriteImage(photos + "/marker.jpg", 70, 30));
    ASSERT_TRUE(Listed("marker.jpg"));
    Settle();
    EXPECT_EQ(ShownWidth(), 50);
    EXPECT_EQ(loads.count(), 0) << "nothing half written is read";

    ASSERT_EQ(file.write(bytes.mid(bytes.size() / 2)), bytes.size() - bytes.size() / 2);
    file.close();
    ASSERT_TRUE(WaitFor([this] { return ShownWidth() == 90; }, kPatience));
    Settle();
    EXPECT_EQ(Status(0), "b.jpg");
}

TEST_F(FolderWatchTest, TheShownPictureTakenAwayStepsOnAsAfterADeleteInTheView) {
    Begin(photos + "/b.jpg");
    ASSERT_EQ(Status(2), "2/3");
    // Deleted: the next picture.
    ASSERT_TRUE(QFile::remove(photos + "/b.jpg"));
    ASSERT_TRUE(WaitFor([this] { return ShownWidth() == 60; }, kPatience));
    Settle();
    EXPECT_EQ(Status(0), "c.jpg");
    EXPECT_EQ(Status(2), "2/2");
    // Moved away, the last one: from the start again.
    ASSERT_TRUE(QFile::rename(photos + "/c.jpg", desktop + "/c.jpg"));
    ASSERT_TRUE(WaitFor([this] { return ShownWidth() == 40; }, kPatience));
    Settle();
    EXPECT_EQ(Status(0), "a.jpg");
    EXPECT_EQ(Status(2), "1/1");
    // None left: the placeholder.
    ASSERT_TRUE(QFile::remove(photos + "/a.jpg"));
    ASSERT_TRUE(WaitFor([this] { return Doc().Image().placeholderShown; }, kPatience));
    EXPECT_EQ(Names(), QStringList({"..", "sub"}));
}

TEST_F(FolderWatchTest, FoldersOfOpenNodesFollowAndLeftFoldersAreLetGo) {
    Begin(photos);
    const QList<QTreeWidgetItem*> nodes = Tree()->NodesOfPath(photos);
    ASSERT_FALSE(nodes.isEmpty());
    Tree()->ExpandNode(nodes.first());
    ASSERT_TRUE(WaitFor(
        [this] {
            const QStringList watched = Tree()->Watch().Watched();
            return watched.contains(photos) && watched.contains(desktop);
        },
        kPatience));
    QTreeWidgetItem* current = Tree()->currentNode();

    // Made in an open folder that is not listed (the desktop) and in the listed one.
    ASSERT_TRUE(QDir().mkdir(desktop + "/albums"));
    ASSERT_TRUE(QDir().mkdir(photos + "/trip"));
    ASSERT_TRUE(QDir().rmdir(photos + "/sub"));
    ASSERT_TRUE(WaitFor(
        [this] {
            return Children(desktop).contains("albums") &&
                   Children(photos) == QStringList{"trip"} && Names().contains("trip");
        },
        kPatience))
        << Children(desktop).join(',').toStdString() << " / "
        << Children(photos).join(',').toStdString();
    ASSERT_TRUE(QDir().rename(desktop + "/albums", desktop + "/archive"));
    ASSERT_TRUE(WaitFor(
        [this] {
            return Children(desktop).contains("archive") && !Children(desktop).contains("albums");
        },
        kPatience));
    EXPECT_EQ(Tree()->currentNode(), current);
    EXPECT_EQ(Doc().folderPath, photos);

    // Another folder listed: the one before is no longer followed.
    Doc().ListFolder(photos + "/trip");
    EXPECT_TRUE(WaitFor(
        [this] { return Doc().Watch().Folders().Watched() == QStringList{photos + "/trip"}; },
        kPatience));
}

TEST_F(FolderWatchTest, ABurstOfAThousandFilesInAFolderOfTenThousandIsOneModelUpdate) {
    const QString big = desktop + "/big";
    ASSERT_TRUE(QDir().mkpath(big));
    for (int i = 0; i < 10000; ++i)
        ASSERT_TRUE(fixtures::WriteBytes(big + QString("/n%1.txt").arg(i), ""));
    const QString source = tmp.filePath("one.jpg");
    ASSERT_TRUE(fixtures::WriteImage(source, 40, 30));
    // Files that are no picture are listed too.
    Begin(big, "[MainOption]\nImageFileView=FALSE\n");
    ASSERT_EQ(Doc().ItemCount(), 10001);
    // The burst is made by this thread, which a loaded machine may pause between two files: the
    // quiet that ends a burst is longer than such a pause.
    WatchTimings timings;
    timings.quietMs = 1500;
    timings.maxWaitMs = 60000;
    Doc().Watch().Folders().SetTimings(timings);
    QSignalSpy inserted(&Doc().Model(), &QAbstractItemModel::rowsInserted);
    const QByteArray from = QFile::encodeName(source);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(::link(from.constData(),
                         QFile::encodeName(big + QString("/p%1.jpg").arg(i)).constData()),
                  0);
    ASSERT_TRUE(WaitFor([this] { return Doc().ItemCount() == 11001; }, 60000));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.first().at(1).toInt(), 10001);
    EXPECT_EQ(inserted.first().at(2).toInt(), 11000);
    EXPECT_EQ(Status(3), "총 11000 개체");
}
