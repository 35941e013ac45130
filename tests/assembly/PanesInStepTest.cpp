// The list, the tree and the shown picture stay in step after every command, whichever pane ran
// it: each case is what a person did and what they see afterwards.
#include "assembly/AssemblyFixture.h"

#include "document/CellStore.h"
#include "document/CurrentImage.h"
#include "document/FolderModel.h"
#include "document/RowSelectionModel.h"
#include "document/ThumbnailJobs.h"
#include "frame/CommandTable.h"
#include "listview/CSarvo_ThumbNailView.h"
#include "listview/ListDragDrop.h"
#include "listview/NameDialog.h"
#include "platform/PathNames.h"
#include "resources/CommandIds.h"
#include "resources/TreeMenuIds.h"
#include "tree/CSystemTreeCtrl.h"
#include "tree/TreeFileCommands.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSemaphore>
#include <QThread>
#include <atomic>

using namespace assembly;

namespace {

// Chooses a file name in the next save dialog.
class SaveAsTyper : public NextDialogs<QFileDialog> {
public:
    explicit SaveAsTyper(const QString& path)
        : NextDialogs<QFileDialog>([path](QFileDialog* dialog) {
              dialog->selectFile(path);
              static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own, protected there
          }) {}
};

class PanesInStepTest : public AssemblyTest {
protected:
    void SetUp() override {
        AssemblyTest::SetUp();
        other = desktop + "/other";
        QDir().mkpath(other);
    }
    CSarvo_ThumbNailView* List() const { return assembly->List(); }
    void Begin(const QString& folder) {
        Start(folder);
        Frame()->show();
        Settle();
        ASSERT_EQ(Doc().folderPath, folder);
    }
    // A folder chosen in the tree, as a click does.
    void InTree(const QString& folder) {
        ASSERT_TRUE(Tree()->SelectPath(folder)) << folder.toStdString();
        Settle();
        ASSERT_EQ(Doc().folderPath, folder);
        Tree()->setFocus();
    }
    void Run(int id) {
        QAction* action = Frame()->Commands()->Action(id);
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
        Settle();
    }
    void Select(const QStringList& names) {
        for (const int i : Doc().SelectedIndexes())
            Doc().SetItemSelected(i, false);
        for (const QString& name : names) {
            const int row = Row(name);
            ASSERT_GE(row, 0) << name.toStdString();
            Doc().Selection().select(Doc().Model().index(row, 0), QItemSelectionModel::Select);
        }
        Settle();
    }
    // A key pressed in the large view, which has the focus there.
    void PressInView(int key) {
        View()->setFocus();
        QTest::keyClick(View(), Qt::Key(key));
        Settle();
    }
    QString other;
};

} // namespace

TEST_F(PanesInStepTest, TheLastCutOrCopyDecidesWhereverItWasMade) {
    // A list copy after a tree copy: the tree's paste takes the list's file into the folder
    // copied before, which is not where the file came from.
    Begin(photos);
    InTree(photos + "/sub");
    Run(ids::TreeCopy);
    InTree(photos);
    Select({"a.jpg"});
    Run(ids::EditCopy);
    InTree(photos + "/sub");
    {
        DialogAnswerer answerer({});
        Run(ids::TreePaste);
        EXPECT_TRUE(answerer.seen.isEmpty()) << answerer.seen.join('\n').toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(photos + "/sub/a.jpg"));
    EXPECT_TRUE(QFileInfo::exists(photos + "/a.jpg"));
    EXPECT_EQ(Names().contains("a.jpg"), true) << "the listed folder is the one pasted into";

    // A tree copy after a list cut is a copy: the folder stays where it was.
    InTree(photos);
    Select({"b.jpg"});
    Run(ids::EditCut);
    InTree(photos + "/sub");
    Run(ids::TreeCopy);
    InTree(other);
    Run(ids::EditPaste);
    EXPECT_TRUE(QFileInfo(other + "/sub/a.jpg").exists());
    EXPECT_TRUE(QFileInfo(photos + "/sub/a.jpg").exists()) << "a copy never moves";
    EXPECT_TRUE(QFileInfo::exists(photos + "/b.jpg"));
}

TEST_F(PanesInStepTest, FoldersMadeMovedOrRenamedInOnePaneShowInTheTree) {
    Begin(photos);
    // A new folder in a folder without subfolders: the tree shows it, expanded.
    InTree(photos + "/sub");
    List()->ActiveView()->setFocus();
    {
        NameTyper typer("made");
        Run(ids::NewFolder);
    }
    ASSERT_TRUE(QFileInfo(photos + "/sub/made").isDir());
    EXPECT_EQ(Names(), QStringList({"..", "made"}));
    EXPECT_EQ(Children(photos + "/sub"), QStringList{"made"});
    EXPECT_TRUE(Tree()->NodesOfPath(photos + "/sub").first()->isExpanded());

    // A folder cut in the tree and pasted in the list: its old node goes.
    InTree(photos + "/sub");
    Run(ids::TreeCut);
    InTree(other);
    Run(ids::EditPaste);
    EXPECT_TRUE(QFileInfo(other + "/sub/made").isDir());
    EXPECT_TRUE(Names().contains("sub"));
    EXPECT_FALSE(Children(photos).contains("sub")) << Children(photos).join(',').toStdString();
    EXPECT_TRUE(Tree()->NodesOfPath(photos + "/sub").isEmpty());
    EXPECT_EQ(Children(other), QStringList{"sub"});

    // A folder renamed in the list: the tree shows the new name only.
    Select({"sub"});
    Run(ids::Rename);
    auto* editor = List()->ActiveView()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("renamed");
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_TRUE(QFileInfo(other + "/renamed/made").isDir());
    EXPECT_EQ(Children(other), QStringList{"renamed"});
}

TEST_F(PanesInStepTest, AFolderDroppedOnASubfolderIsListedThere) {
    QDir().mkpath(photos + "/album");
    Begin(photos);
    InTree(photos);
    Tree()->ExpandNode(Tree()->currentNode());
    Select({"album"});
    std::unique_ptr<QMimeData> data(List()->DragDrop()->MakeDragData());
    ASSERT_NE(data, nullptr);
    QTreeWidgetItem* target = nullptr;
    for (QTreeWidgetItem* node : Tree()->NodesOfPath(photos + "/sub"))
        target = node;
    ASSERT_NE(target, nullptr);
    Tree()->scrollToItem(target);
    const QPoint point = Tree()->visualItemRect(target).center();
    ASSERT_EQ(Tree()->DragOverNode(data.get(), point), Qt::CopyAction);
    ASSERT_TRUE(Tree()->DropOnNode(data.get(), Qt::CopyAction, point));
    List()->DragDrop()->DragEnded(Qt::CopyAction);
    Settle();
    EXPECT_TRUE(QFileInfo(photos + "/sub/album").isDir());
    EXPECT_EQ(Doc().folderPath, photos + "/sub");
    ASSERT_NE(Tree()->currentNode(), nullptr);
    EXPECT_EQ(CSystemTreeCtrl::NodeFileSystemPath(Tree()->currentNode()), photos + "/sub");
    EXPECT_EQ(Names(), QStringList({"..", "album"}));
}

TEST_F(PanesInStepTest, TheShownPictureFollowsRenamesRotationsAndSaves) {
    ASSERT_TRUE(fixtures::WriteImage(photos + "/d.jpg", 70, 30));
    Begin(photos);
    // Batch rename: the shown picture is the renamed file, in the list and the large view.
    Select({"a.jpg"});
    ASSERT_EQ(ShownWidth(), 40);
    Select({"a.jpg", "b.jpg"});
    {
        NameTyper typer("trip");
        Run(ids::BatchRename);
    }
    ASSERT_TRUE(QFileInfo::exists(photos + "/trip_1.jpg"));
    EXPECT_EQ(Doc().Image().currentPath, photos + "/trip_1.jpg");
    Select({"trip_1.jpg"});
    Run(ids::CtxLargeView);
    EXPECT_EQ(Status(0), "trip_1.jpg");
    EXPECT_EQ(ShownWidth(), 40);
    {
        DialogAnswerer answerer({QMessageBox::Yes});
        PressInView(Qt::Key_Delete);
        EXPECT_FALSE(QFileInfo::exists(photos + "/trip_1.jpg"));
        for (const QString& box : answerer.seen)
            EXPECT_FALSE(box.contains("실패")) << box.toStdString();
    }
    // A file deleted by someone else while shown: its delete fails, and says so.
    const QString shown = Doc().Image().currentPath;
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_TRUE(QFile::remove(shown));
    {
        DialogAnswerer answerer({QMessageBox::Yes, QMessageBox::Ok});
        PressInView(Qt::Key_Delete);
        EXPECT_TRUE(answerer.seen.join('\n').contains("실패"))
            << answerer.seen.join('\n').toStdString();
    }
    EXPECT_FALSE(Names().contains(EntryName(shown)));
    Run(ids::ViewListMode);

    // Two pictures turned together: the shown one is shown turned, and the backup folder counts.
    QStringList pictures;
    for (const QString& name : Names())
        if (name.endsWith(".jpg"))
            pictures << name;
    ASSERT_EQ(pictures.size(), 2) << pictures.join(',').toStdString();
    Select({pictures[0]});
    const QSize upright = Doc().Image().DisplaySize();
    ASSERT_GT(upright.width(), upright.height());
    const int before = Doc().ItemCount();
    Select(pictures);
    Run(ids::ListRotatePlus90);
    EXPECT_EQ(Doc().Image().DisplaySize(), upright.transposed());
    EXPECT_EQ(Doc().ItemCount(), before + 1);
    // The total reads as a new listing of the folder reads it.
    const QString total = Status(3);
    Run(ids::CtxRefresh);
    EXPECT_EQ(Status(3), total);

    // Save as from a picture opened elsewhere saves that picture, and the list shows the copy
    // when it lands in the listed folder.
    ASSERT_TRUE(fixtures::WriteImage(other + "/wide.jpg", 90, 30));
    assembly->Open(other + "/wide.jpg");
    Settle();
    ASSERT_EQ(ShownWidth(), 90);
    {
        SaveAsTyper typer(Doc().folderPath + "/saved.png");
        Run(ids::FileSaveAs);
    }
    EXPECT_EQ(QImage(Doc().folderPath + "/saved.png").width(), 90);
    EXPECT_TRUE(Names().contains("saved.png")) << Names().join(',').toStdString();
}

TEST_F(PanesInStepTest, GoingUpSelectsTheFolderOneCameFromAndStylesKeepTheCurrentInSight) {
    for (int i = 0; i < 150; ++i)
        ASSERT_TRUE(
            fixtures::WriteImage(photos + QString("/p%1.jpg").arg(i, 3, 10, QChar('0')), 8, 8));
    Begin(photos + "/sub");
    List()->ActiveView()->setFocus();
    Press(Qt::Key_Backspace);
    ASSERT_EQ(Doc().folderPath, photos);
    ASSERT_GE(Doc().CurrentRow(), 0);
    EXPECT_EQ(Doc().ItemText(Doc().CurrentRow()), "sub");

    Select({"p149.jpg"});
    List()->ScrollToItem(Row("p149.jpg"));
    for (const int style :
         {ids::StyleDetails, ids::StyleLargeIcons, ids::StyleSimple, ids::StyleThumbnails}) {
        Run(style);
        QAbstractItemView* view = List()->ActiveView();
        const QRect item = view->visualRect(Doc().Model().index(Doc().CurrentRow(), 0));
        EXPECT_TRUE(view->viewport()->rect().intersects(item))
            << "style " << style << ": the current item is out of sight";
    }
}

TEST_F(PanesInStepTest, APicturePickedBeforeItsCellIsMadeWaitsForTheWorkers) {
    // Workers that make no cell until let go: a cell made meanwhile came from the UI thread.
    auto gate = std::make_shared<QSemaphore>(0);
    auto onUiThread = std::make_shared<std::atomic<int>>(0);
    QThread* ui = QThread::currentThread();
    Start(photos, {}, [&] {
        Doc().Thumbnails().SetDecoder([gate, onUiThread, ui](const QString&, QSize cell, qreal) {
            if (QThread::currentThread() == ui)
                ++*onUiThread;
            gate->acquire();
            QImage made(cell, QImage::Format_RGB32);
            made.fill(Qt::green);
            return made;
        });
    });
    Select({"c.jpg"});
    const int slot = Doc().Model().Item(Row("c.jpg")).slot;
    EXPECT_TRUE(Doc().Thumbnails().Cell(slot).isNull());
    gate->release(100);
    EXPECT_TRUE(WaitFor([&] { return !Doc().Thumbnails().Cell(slot).isNull(); }));
    EXPECT_EQ(onUiThread->load(), 0);
}
