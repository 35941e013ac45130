/*
 * Drives the folder tree of the assembled program as a user would: its context menu, Ctrl+N and
 * Ctrl+V, a drop of list items onto a node, and a slow second click that edits a label. Each test
 * first calls Start, which lists the photos folder and shows the frame. It then acts on the tree's
 * current node and checks the files on disk, the document's listing and the node's children.
 * FromMenu sends a right-click event and relies on a MenuChooser, made beforehand, to find the
 * popup and press the wanted item. Settle lets queued work finish before each check.
 */
#include "assembly/AssemblyFixture.h"

#include "document/DragPayload.h"
#include "listview/CSarvo_ThumbNailView.h"
#include "listview/ListDragDrop.h"
#include "listview/NameDialog.h"
#include "tree/CSystemTreeCtrl.h"
#include "tree/TreeFileCommands.h"

#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStyleHints>

using namespace assembly;

namespace {

// Chooses the item of the next popup menu that comes up by its object name, as a person clicks
// it; records which menu it was.
class MenuChooser : public QObject {
public:
    // The 5 ms timer starts here, so the chooser has to exist before the event that opens the
    // menu. Qt timers keep firing inside nested event loops, so Look can still run while the menu
    // is open.
    explicit MenuChooser(QString item) : item(std::move(item)) {
        connect(&poll, &QTimer::timeout, this, &MenuChooser::Look);
        poll.start(5);
    }
    // Holds the object name of the first popup found. Once it is set, Look returns at once, so one
    // chooser handles one menu.
    QString seen;

private:
    // If an action with the wanted object name is found, it is made active and Return is pressed
    // on it, which triggers it as a click would. If none matches, the menu is closed so the test
    // is not left waiting, and seen still names the menu.
    void Look() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !seen.isEmpty())
            return;
        seen = menu->objectName();
        for (QAction* action : menu->actions()) {
            if (action->objectName() == item) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        menu->close();
    }
    // Object name of the wanted action; for example, FromMenu(32806) looks for "id32806".
    QString item;
    QTimer poll;
};

} // namespace

class TreeAssemblyTest : public AssemblyTest {
protected:
    CSarvo_ThumbNailView* List() const { return assembly->List(); }
    // Returns null if no child of the frame has this object name.
    CSystemTreeCtrl* Tree() const { return Frame()->findChild<CSystemTreeCtrl*>("id102"); }
    // The texts of the document's items, row by row: what the list shows for the current folder.
    QStringList Names() const {
        QStringList names;
        for (int row = 0; row < Doc().ItemCount(); ++row)
            names << Doc().ItemText(row);
        return names;
    }
    QTreeWidgetItem* Current() const { return Tree()->currentItem(); }
    // An empty list for a null node, because the loop condition tests node first.
    QStringList Children(QTreeWidgetItem* node) const {
        QStringList labels;
        for (int i = 0; node && i < node->childCount(); ++i)
            labels << node->child(i)->text(0);
        return labels;
    }
    // A right click on the current node and a click on a menu item.
    void FromMenu(int id) {
        // Made before the event is sent, so its polling runs while the menu is up.
        MenuChooser chooser(QString("id%1").arg(id));
        QTreeWidgetItem* node = Current();
        // Scrolling first keeps the node's rectangle inside the viewport, so its centre is a real
        // point on the node.
        Tree()->scrollToItem(node);
        const QPoint point = Tree()->visualItemRect(node).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point,
                                Tree()->viewport()->mapToGlobal(point));
        // Sent to the viewport, where item views take their mouse events, with both the local and
        // the global position a real right click carries.
        QApplication::sendEvent(Tree()->viewport(), &event);
        Settle();
        // Checks which popup came up, not only that the item was pressed.
        EXPECT_EQ(chooser.seen, "menu140");
    }
    void SelectFolder(const QString& path) {
        Tree()->SelectPath(path);
        Settle();
        // Selecting a path in the tree must make it the document's listed folder.
        ASSERT_EQ(Doc().folderPath, path);
    }
    void Start() {
        AssemblyTest::Start(photos);
        // The frame is shown so items have on-screen rectangles for clicks.
        Frame()->show();
        Settle();
        ASSERT_EQ(Doc().folderPath, photos);
    }
};

TEST_F(TreeAssemblyTest, NewFolderFromTheMenuAndFromLeftControlN) {
    Start();
    {
        // The inner scope ends this typer before the second is made, so each counts only the
        // dialogs of its own command.
        NameTyper typer("made by menu");
        FromMenu(32804);
        EXPECT_EQ(typer.dialogs, 1);
    }
    EXPECT_TRUE(QFileInfo(photos + "/made by menu").isDir());
    EXPECT_TRUE(Names().contains("made by menu"));
    EXPECT_TRUE(Children(Current()).contains("made by menu"));
    // The node that got the new folder is expanded, so the new child is visible.
    EXPECT_TRUE(Current()->isExpanded());

    // The frame's Ctrl+N is the same command: one dialog, one folder.
    NameTyper typer("made by key");
    // Activation and focus let the key event reach the frame's shortcut; the count of one shows
    // that a single command ran.
    Frame()->activateWindow();
    Tree()->setFocus();
    QTest::keyClick(Tree(), Qt::Key_N, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(typer.dialogs, 1);
    EXPECT_TRUE(QFileInfo(photos + "/made by key").isDir());
    EXPECT_TRUE(Children(Current()).contains("made by key"));
}

TEST_F(TreeAssemblyTest, CopyAndCutFromTheMenuPasteIntoAnotherFolder) {
    // Made before Start, so the tree already lists it under the desktop.
    QDir().mkpath(desktop + "/target");
    Start();
    SelectFolder(photos + "/sub");
    // Written into sub after it is selected; the paste must bring the folder's content along.
    ASSERT_TRUE(fixtures::WriteImage(photos + "/sub/in sub.jpg", 10, 10));
    FromMenu(32806); // copy
    SelectFolder(desktop + "/target");
    FromMenu(32807); // paste
    // The paste copies the whole sub folder into target, and the source stays where it was.
    EXPECT_TRUE(QFileInfo::exists(desktop + "/target/sub/in sub.jpg"));
    EXPECT_TRUE(QFileInfo::exists(photos + "/sub/in sub.jpg"));
    // The listing now shows target, which holds the pasted sub.
    EXPECT_TRUE(Names().contains("sub"));
    EXPECT_TRUE(Children(Current()).contains("sub"));

    // A cut moves the folder, once.
    SelectFolder(photos + "/sub");
    FromMenu(32805);
    SelectFolder(desktop);
    Frame()->activateWindow();
    Tree()->setFocus();
    QTest::keyClick(Tree(), Qt::Key_V, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(QFileInfo::exists(desktop + "/sub/in sub.jpg"));
    EXPECT_FALSE(QFileInfo::exists(photos + "/sub"));
    // After the cut is pasted, nothing is left to transfer, so a second paste would do nothing.
    EXPECT_TRUE(Doc().transferPaths.isEmpty());
}

TEST_F(TreeAssemblyTest, DeleteFromTheMenuAsksAndTrashes) {
    Start();
    SelectFolder(photos + "/sub");
    {
        // Answering No must leave the folder in place.
        DialogAnswerer answers({QMessageBox::No});
        FromMenu(32808);
        ASSERT_EQ(answers.seen.size(), 1);
        // Compares only the first two '|'-separated fields of what the answerer recorded.
        EXPECT_EQ(answers.seen[0].section('|', 0, 1),
                  "파일 삭제 확인|'sub'을(를) 휴지통으로 보내시겠습니까?");
    }
    EXPECT_TRUE(QFileInfo(photos + "/sub").isDir());
    DialogAnswerer answers({QMessageBox::Yes});
    FromMenu(32808);
    EXPECT_EQ(answers.seen.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(photos + "/sub"));
    // The freedesktop trash lives under the data home, which the fixture points at.
    EXPECT_TRUE(QFileInfo(qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/sub").isDir());
}

TEST_F(TreeAssemblyTest, RenameFromTheMenuEditsTheLabel) {
    Start();
    SelectFolder(photos + "/sub");
    // Kept so the parent's children can be checked after the rename.
    QTreeWidgetItem* photosNode = Current()->parent();
    FromMenu(32809);
    // The inline label editor is a QLineEdit child of the tree.
    auto* editor = Tree()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("renamed");
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_TRUE(QFileInfo(photos + "/renamed").isDir());
    EXPECT_FALSE(QFileInfo::exists(photos + "/sub"));
    // The parent node shows the folder under its new name.
    EXPECT_EQ(Children(photosNode), QStringList{"renamed"});

    // A taken name is refused with the file-error message, and nothing is replaced.
    QDir().mkpath(photos + "/taken");
    // Made outside the program: the tree shows it once the folder watch has seen it, and only
    // then is the name edited (the watch's update would otherwise come in the middle).
    ASSERT_TRUE(WaitFor([&] { return Children(photosNode).contains("taken"); }));
    SelectFolder(photos + "/renamed");
    DialogAnswerer answers({QMessageBox::Ok});
    FromMenu(32809);
    editor = Tree()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("taken");
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    // Exactly one message box: the refusal.
    ASSERT_EQ(answers.seen.size(), 1);
    EXPECT_EQ(answers.seen[0].section('|', 0, 1),
              "테살리 VIMO|'renamed' 파일을 처리하지 못했습니다.\n"
              "이미 있는 이름입니다");
    EXPECT_TRUE(QFileInfo(photos + "/renamed").isDir());
    // The refused edit leaves the label at its old name.
    EXPECT_EQ(Current()->text(0), "renamed");
}

TEST_F(TreeAssemblyTest, RefreshFromTheMenuRebuildsTheTreeAndListsTheDesktop) {
    Start();
    // Made after the tree was built, so only the refresh lists it.
    QDir().mkpath(desktop + "/made outside");
    FromMenu(32811);
    EXPECT_EQ(Current(), Tree()->rootNode());
    EXPECT_EQ(Doc().folderPath, desktop);
    EXPECT_TRUE(Children(Tree()->rootNode()).contains("made outside"));
    EXPECT_TRUE(Names().contains("made outside"));
}

TEST_F(TreeAssemblyTest, ListItemsDroppedOnAFolderNodeMoveThereAndLeaveTheList) {
    QDir().mkpath(desktop + "/target");
    Start();
    // Clears the selection so that only a.jpg and b.jpg are dragged.
    for (const int i : Doc().SelectedIndexes())
        Doc().SetItemSelected(i, false);
    for (int row = 0; row < Doc().ItemCount(); ++row)
        if (Doc().ItemText(row) == "a.jpg" || Doc().ItemText(row) == "b.jpg")
            Doc().SetItemSelected(row, true);
    // Builds the data a real drag would carry; the test owns it, since no QDrag takes it.
    std::unique_ptr<QMimeData> data(List()->DragDrop()->MakeDragData());
    ASSERT_NE(data, nullptr);

    QTreeWidgetItem* target = nullptr;
    for (int i = 0; i < Tree()->rootNode()->childCount(); ++i)
        if (Tree()->rootNode()->child(i)->text(0) == "target")
            target = Tree()->rootNode()->child(i);
    ASSERT_NE(target, nullptr);
    const QPoint point = Tree()->visualItemRect(target).center();
    // The tree offers a copy over the node even though the files end up moved.
    ASSERT_EQ(Tree()->DragOverNode(data.get(), point), Qt::CopyAction);
    ASSERT_TRUE(Tree()->DropOnNode(data.get(), Qt::CopyAction, point));
    // What the drag source does when the drop was taken.
    List()->DragDrop()->DragEnded(Qt::CopyAction);
    Settle();
    EXPECT_TRUE(QFileInfo::exists(desktop + "/target/a.jpg"));
    EXPECT_TRUE(QFileInfo::exists(desktop + "/target/b.jpg"));
    EXPECT_FALSE(QFileInfo::exists(photos + "/a.jpg"));
    // On failure, prints the names still listed.
    EXPECT_EQ(Names().contains("a.jpg") || Names().contains("b.jpg"), false)
        << Names().join(',').toStdString();
    EXPECT_TRUE(Names().contains("c.jpg"));
}

// The selected folder's name clicked once more, slowly, opens its editor; a first click on
// another folder only goes there.
TEST_F(TreeAssemblyTest, ASlowSecondClickOnTheSelectedFolderRenamesIt) {
    Start();
    Frame()->activateWindow();
    Tree()->setFocus();
    // An open label editor takes the focus, so it is found as the focus widget.
    auto editor = [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); };
    auto clickName = [&](QTreeWidgetItem* node) {
        Tree()->scrollToItem(node);
        const QRect rect = Tree()->visualItemRect(node);
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() + Tree()->iconSize().width() + 12, rect.center().y()));
    };
    QTreeWidgetItem* photosNode = Current();
    photosNode->setExpanded(true);
    Settle();
    QTreeWidgetItem* subNode = nullptr;
    for (int i = 0; i < photosNode->childCount(); ++i)
        if (photosNode->child(i)->text(0) == "sub")
            subNode = photosNode->child(i);
    ASSERT_NE(subNode, nullptr);
    clickName(subNode);
    Settle();
    // Waiting longer than the double-click interval keeps the next click from counting as a double
    // click, and shows that the first click opened no editor.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 300);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(Doc().folderPath, photos + "/sub");

    clickName(Current());
    // The editor comes up after a delay, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return editor() != nullptr; }));
    EXPECT_EQ(editor()->text(), "sub");
    // Escape cancels the edit, so the folder keeps its name.
    QTest::keyClick(editor(), Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(QFileInfo(photos + "/sub").isDir());
}
