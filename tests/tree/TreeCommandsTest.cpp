/*
 * Exercises the tree pane's file commands (copy, cut, paste, rename, delete, the context menu, the
 * keys and drag-and-drop) against real folders under a temporary home. The fixture builds the
 * desktop folders, a shell namespace with a fixed mount table, and the tree pane over a document
 * whose list is a fake. It also installs a scripted prompter that records every box shown in
 * `seen` and answers from its `answers` list in order. Table tests call TearDown and SetUp for
 * each case so every case starts in a fresh run folder. The drop fixture builds payloads from the
 * document's records of photos/ and feeds them through the tree's drag-over and drop calls.
 */
#include "document/PaneWiring.h"
#include "support/FakePanes.h"
#include "support/Fixtures.h"

#include "document/DragPayload.h"
#include "platform/Prompter.h"
#include "platform/ShellNamespace.h"
#include "resources/TreeMenuIds.h"
#include "tree/CSarvo_SystemTreeView.h"
#include "tree/TreeFileCommands.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/ScriptedPrompter.h"

using namespace fixtures;

namespace {

// A desktop with photos/ (a.jpg, b.txt, A/sub/), other/ (a.jpg of other content) and empty/,
// the tree pane over it and a document whose list is a fake.
class TreeCommandsTest : public ::testing::Test {
public: // the cases of a table reach the fixture through a reference
    void SetUp() override {
        // A fresh home for each run, so that cases of one table start alike.
        home = QFileInfo(tmp.path()).canonicalFilePath() + QString("/run%1/home").arg(runs++);
        desktop = home + "/Desktop";
        QDir().mkpath(home + "/Documents");
        // mkpath also creates the missing parents, so photos and photos/A exist as well.
        for (const char* d : {"photos/A/sub", "other", "empty"})
            QDir().mkpath(desktop + "/" + d);
        ASSERT_TRUE(WriteBytes(desktop + "/photos/a.jpg", "photo a"));
        ASSERT_TRUE(WriteBytes(desktop + "/photos/b.txt", "text b"));
        ASSERT_TRUE(WriteBytes(desktop + "/other/a.jpg", "other a"));
        const QByteArray mounts = "1 0 8:1 / / rw - ext4 /dev/root rw\n";
        const QString none = tmp.filePath("none");
        // The namespace asks this lambda for mounts, and each call gets the same fixed table from
        // the bytes above, not the host's.
        auto shell = std::make_shared<ShellNamespace>(desktop, home + "/Documents", [=] {
            return MountTable::FromMountInfo(mounts, none, none);
        });
        list.doc = &doc;
        pane = std::make_unique<CSarvo_SystemTreeView>(&doc, shell);
        // Only the list slot is filled; the document's other three panes are left null.
        wiring.Connect(doc, {&list, nullptr, nullptr, nullptr});
        tree = pane->tree();
        commands = tree->Commands();
        // The prompter outlives each SetUp, because table tests call SetUp many times on one
        // fixture, so its record and queued answers must be cleared here.
        prompter->seen.clear();
        prompter->answers.clear();
        Prompter::Install(prompter);
    }
    // Uninstalling matters in the table loops: TearDown runs just before the next SetUp, which
    // installs the prompter again.
    void TearDown() override { Prompter::Install(nullptr); }

    // Selects the node of a folder under the desktop, as a click does (it lists the folder).
    QTreeWidgetItem* Select(const QString& relative) {
        // Each level is expanded before its children are searched, since a node's children exist
        // only after expansion; a missing label fails the EXPECT, and the null node then ends
        // every later search.
        QTreeWidgetItem* node = tree->rootNode();
        for (const QString& label : relative.split('/')) {
            tree->ExpandNode(node);
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; node && i < node->childCount() && !next; ++i)
                if (node->child(i)->text(0) == label)
                    next = node->child(i);
            EXPECT_NE(next, nullptr) << label.toStdString();
            node = next;
        }
        tree->setCurrentItem(node);
        // Selecting starts a listing of the folder, so this waits until doc.folderPath and the
        // file list belong to it.
        doc.WaitForListing();
        return node;
    }
    // A copy or cut in the list of entries of the listed folder.
    void ListClipboard(const QStringList& names, bool cut) {
        // The paths are built from doc.folderPath, so Select the source folder first; e.g. after
        // Select("photos"), {"a.jpg"} becomes <desktop>/photos/a.jpg.
        doc.transferPaths.clear();
        for (const QString& name : names)
            doc.transferPaths << doc.folderPath + "/" + name;
        doc.cutSelection = cut;
        // The node whose listing was accepted becomes the clip node, as it would after a copy or
        // cut in the list.
        tree->setClipNode(tree->acceptedNode());
    }
    QString D(const QString& relative) const { return desktop + "/" + relative; }

    QTemporaryDir tmp;
    int runs = 0;
    // Every file is listed, so that a drag may carry any of them.
    ScopedIni ini{"[MainOption]\nImageFileView=FALSE\n"};
    QString home, desktop;
    CCorvanaDoc doc;
    PaneWiring wiring;
    FakeList list;
    std::unique_ptr<CSarvo_SystemTreeView> pane;
    CSystemTreeCtrl* tree = nullptr;
    TreeFileCommands* commands = nullptr;
    // One prompter serves every run of the fixture; SetUp empties it and installs it again.
    std::shared_ptr<ScriptedPrompter> prompter = std::make_shared<ScriptedPrompter>();
};

} // namespace

TEST_F(TreeCommandsTest, PasteRules) {
    struct Case {
        const char* what;
        std::function<void(TreeCommandsTest&)> clipboard; // with the source folder selected
        const char* pasteInto;
        QList<Prompter::Answer> answers;
        QStringList expectedBoxes;
        std::function<void(TreeCommandsTest&)> check;
    };
    // The box expected when the paste target is the folder the clipboard came from.
    const QString sameFolder = "테살리 VIMO|대상 파일과 원본 파일이 같습니다.";
    // Only a.jpg is held by both photos and other, so it is the one name the replace question can
    // ask about.
    const QString replace = "파일 바꾸기 확인|이 폴더에 이미 'a.jpg' 파일이 있습니다.\n"
                            "파일을 바꾸시겠습니까?";
    // Each case sets the clipboard, names the folder pasted into, queues answers, and lists the
    // boxes expected in the order they are shown.
    const Case cases[] = {
        {"a copy pasted into its own folder is refused and stays on the clipboard",
         [](TreeCommandsTest& t) {
             t.Select("photos");
             t.ListClipboard({"a.jpg"}, false);
         },
         "photos",
         {},
         {sameFolder},
         [](TreeCommandsTest& t) {
             EXPECT_EQ(QDir(t.D("photos")).entryList(QDir::Files), QStringList({"a.jpg", "b.txt"}));
             EXPECT_EQ(t.doc.transferPaths, QStringList{t.D("photos/a.jpg")});
         }},
        {"a folder cut in the tree moves once; the second paste does nothing",
         [](TreeCommandsTest& t) {
             t.Select("photos/A");
             t.commands->Cut();
         },
         "empty",
         {},
         {},
         [](TreeCommandsTest& t) {
             EXPECT_TRUE(QFileInfo(t.D("empty/A/sub")).isDir());
             EXPECT_FALSE(QFileInfo::exists(t.D("photos/A")));
             EXPECT_TRUE(t.doc.transferPaths.isEmpty());
             EXPECT_FALSE(t.tree->cutPending);
             // The move emptied transferPaths and cleared cutPending, as checked above, so this
             // second paste finds nothing and must show no box.
             t.commands->Paste();
             EXPECT_TRUE(t.prompter->seen.isEmpty()) << t.prompter->seen.join('\n').toStdString();
             // The target node shows the moved folder, expanded.
             QTreeWidgetItem* empty = t.tree->currentNode();
             ASSERT_NE(empty, nullptr);
             EXPECT_EQ(empty->text(0), "empty");
             ASSERT_EQ(empty->childCount(), 1);
             EXPECT_EQ(empty->child(0)->text(0), "A");
             EXPECT_TRUE(empty->isExpanded());
         }},
        {"files cut in the list are copied by the tree; their sources stay",
         [](TreeCommandsTest& t) {
             t.Select("photos");
             t.ListClipboard({"b.txt"}, true);
         },
         "empty",
         {},
         {},
         [](TreeCommandsTest& t) {
             EXPECT_EQ(ReadBytes(t.D("empty/b.txt")), "text b");
             EXPECT_EQ(ReadBytes(t.D("photos/b.txt")), "text b");
         }},
        {"folders cut in the list are moved by the tree",
         [](TreeCommandsTest& t) {
             t.Select("photos");
             t.ListClipboard({"A"}, true);
         },
         "other",
         {},
         {},
         [](TreeCommandsTest& t) {
             EXPECT_TRUE(QFileInfo(t.D("other/A/sub")).isDir());
             EXPECT_FALSE(QFileInfo::exists(t.D("photos/A")));
         }},
        {"the replace question answered No leaves both files",
         [](TreeCommandsTest& t) {
             t.Select("photos");
             t.ListClipboard({"a.jpg", "b.txt"}, false);
         },
         "other",
         {Prompter::Answer::No},
         {replace},
         [](TreeCommandsTest& t) {
             EXPECT_EQ(ReadBytes(t.D("other/a.jpg")), "other a");
             EXPECT_EQ(ReadBytes(t.D("photos/a.jpg")), "photo a");
             // The next entry is still pasted.
             EXPECT_EQ(ReadBytes(t.D("other/b.txt")), "text b");
         }},
        {"the replace question answered Yes replaces the file; a tree cut moves it",
         [](TreeCommandsTest& t) {
             t.Select("photos");
             t.ListClipboard({"a.jpg"}, false);
             // A tree cut of a folder, then the list's copy: files move only after a tree cut.
             t.tree->cutPending = true;
         },
         "other",
         {Prompter::Answer::Yes},
         {replace},
         [](TreeCommandsTest& t) {
             EXPECT_EQ(ReadBytes(t.D("other/a.jpg")), "photo a");
             EXPECT_FALSE(QFileInfo::exists(t.D("photos/a.jpg")));
         }},
        {"a folder whose name the target holds is skipped with a message",
         [](TreeCommandsTest& t) {
             // Creating other/A first makes the target already hold the pasted folder's name.
             QDir().mkpath(t.D("other/A"));
             t.Select("photos");
             t.ListClipboard({"A", "b.txt"}, false);
         },
         "other",
         {},
         {"테살리 VIMO|대상 폴더에 원본 폴더와 같은 이름의 폴더가 존재 합니다."},
         [](TreeCommandsTest& t) {
             EXPECT_FALSE(QFileInfo::exists(t.D("other/A/sub")));
             EXPECT_TRUE(QFileInfo(t.D("photos/A/sub")).isDir());
             // The folder is skipped, but b.txt, the entry after it, is still pasted.
             EXPECT_EQ(ReadBytes(t.D("other/b.txt")), "text b");
         }},
        {"a folder cut and pasted into its own subfolder is refused",
         [](TreeCommandsTest& t) {
             t.Select("photos/A");
             t.commands->Cut();
         },
         "photos/A/sub",
         {},
         {"테살리 VIMO|폴더를 자기 자신 안으로 옮기거나 복사할 수 없습니다."},
         [](TreeCommandsTest& t) {
             EXPECT_TRUE(QFileInfo(t.D("photos/A/sub")).isDir());
             EXPECT_FALSE(QFileInfo::exists(t.D("photos/A/sub/A")));
         }},
    };
    // gtest already ran SetUp once before the body, so the first case restarts again and works in
    // run1, the second in run2, and so on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.clipboard(*this);
        Select(c.pasteInto);
        // Answers are queued just before Paste, and the record is cleared after the comparison, so
        // a Paste made inside a check, as in the second case, is judged on its own.
        prompter->answers = c.answers;
        commands->Paste();
        EXPECT_EQ(prompter->seen, c.expectedBoxes) << prompter->seen.join('\n').toStdString();
        prompter->seen.clear();
        c.check(*this);
    }
}

// The target node still names 'empty' after the folder was renamed on disk, so the paste fails
// with a not-found message naming the old folder, and creates neither the old folder nor a file in
// the renamed one.
TEST_F(TreeCommandsTest, APasteIntoAFolderRenamedMeanwhileIsRefusedAndMakesNothing) {
    Select("photos");
    ListClipboard({"a.jpg"}, false);
    Select("empty");
    ASSERT_TRUE(QDir().rename(D("empty"), D("renamed")));
    commands->Paste();
    EXPECT_EQ(
        prompter->seen,
        QStringList{"테살리 VIMO|'empty' 파일을 처리하지 못했습니다.\n파일을 찾을 수 없습니다"});
    EXPECT_FALSE(QFileInfo::exists(D("empty")));
    EXPECT_FALSE(QFileInfo::exists(D("renamed/a.jpg")));
}

TEST_F(TreeCommandsTest, CutAndCopyPutTheCurrentFolderOnTheClipboard) {
    QTreeWidgetItem* photos = Select("photos");
    // An unrelated path, so the test shows that Copy replaces the transfer list rather than adding
    // to it.
    doc.transferPaths = {"/somewhere/else"};
    commands->Copy();
    EXPECT_EQ(doc.transferPaths, QStringList{D("photos")});
    EXPECT_EQ(tree->clipNode(), photos);
    EXPECT_FALSE(tree->cutPending);
    commands->Cut();
    EXPECT_TRUE(tree->cutPending);
    // A copied folder pasted elsewhere twice makes it there once, then meets its name.
    commands->Copy();
    Select("other");
    commands->Paste();
    commands->Paste();
    EXPECT_TRUE(QFileInfo(D("other/photos/A/sub")).isDir());
    EXPECT_TRUE(QFileInfo(D("photos/A/sub")).isDir());
    EXPECT_EQ(prompter->seen,
              QStringList{"테살리 VIMO|대상 폴더에 원본 폴더와 같은 이름의 폴더가 존재 합니다."});
}

TEST_F(TreeCommandsTest, RenameByLabelEditNeverReplacesAndKeepsTheLabelOnRefusal) {
    // Cases: a fresh name renames; an existing name, and a name with a slash, are refused with a
    // box; the same name, an empty name and a cancelled edit change nothing and show no box.
    struct Case {
        const char* typed;
        bool cancelled;
        QStringList expectedFolders;
        QStringList expectedBoxes;
    } cases[] = {
        {"new name", false, {"empty", "new name", "other"}, {}},
        {"other",
         false,
         {"empty", "other", "photos"},
         {"테살리 VIMO|'photos' 파일을 처리하지 못했습니다.\n이미 있는 이름입니다"}},
        {"a/b",
         false,
         {"empty", "other", "photos"},
         {"테살리 VIMO|'photos' 파일을 처리하지 못했습니다.\n알 수 없는 오류"}},
        {"photos", false, {"empty", "other", "photos"}, {}},
        {"", false, {"empty", "other", "photos"}, {}},
        {"ignored", true, {"empty", "other", "photos"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TearDown();
        SetUp();
        QTreeWidgetItem* photos = Select("photos");
        // The label is set first because the editor has already changed it when the edit ends; on
        // refusal EndRename must put "photos" back, which the label loop checks.
        photos->setText(0, QString::fromUtf8(c.typed)); // what the editor leaves on the label
        commands->EndRename(photos, "photos", QString::fromUtf8(c.typed), c.cancelled);
        // QDir sorts by name, which is why "new name" sits between "empty" and "other".
        EXPECT_EQ(QDir(desktop).entryList(QDir::Dirs | QDir::NoDotAndDotDot), c.expectedFolders);
        EXPECT_EQ(prompter->seen, c.expectedBoxes);
        // The labels under the desktop are the folders' names.
        QStringList labels;
        for (int i = 0; i < tree->rootNode()->childCount(); ++i)
            labels << tree->rootNode()->child(i)->text(0);
        for (const QString& folder : c.expectedFolders)
            EXPECT_TRUE(labels.contains(folder)) << folder.toStdString();
    }
}

TEST_F(TreeCommandsTest, RenameStartsFromF2AndTheEditorsEnter) {
    Select("photos");
    tree->setFocus();
    // F2 opens a QLineEdit child of the tree, filled with the current label.
    QTest::keyClick(tree, Qt::Key_F2);
    auto* editor = tree->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "photos");
    editor->setText("pictures");
    QTest::keyClick(editor, Qt::Key_Return);
    // The 20 ms wait lets queued events run, so the commit that follows Return reaches the disk
    // before the checks.
    QTest::qWait(20);
    EXPECT_TRUE(QFileInfo(D("pictures/a.jpg")).exists());
    EXPECT_FALSE(QFileInfo::exists(D("photos")));
    // The desktop root is protected: F2 opens no editor there.
    tree->setCurrentItem(tree->rootNode());
    doc.WaitForListing();
    QTest::keyClick(tree, Qt::Key_F2);
    // No editor is found, so F2 on the root opened nothing.
    EXPECT_EQ(tree->findChild<QLineEdit*>(), nullptr);
}

TEST_F(TreeCommandsTest, DeleteSendsTheFolderToTheTrashAfterTheQuestion) {
    QTreeWidgetItem* photos = Select("photos");
    // Selecting photos first keeps its node, so the test can later check that it loses its only
    // child.
    QTreeWidgetItem* a = Select("photos/A");
    (void)a;
    prompter->answers = {Prompter::Answer::No};
    tree->setFocus();
    // The first Delete is answered No: the question is asked once, and the folder stays.
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_EQ(prompter->seen, QStringList{"파일 삭제 확인|'A'을(를) 휴지통으로 보내시겠습니까?"});
    EXPECT_TRUE(QFileInfo(D("photos/A/sub")).isDir());

    prompter->answers = {Prompter::Answer::Yes};
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_FALSE(QFileInfo::exists(D("photos/A")));
    // The trash sits under XDG_DATA_HOME; its info file keeps the folder's original path in a
    // Path= line.
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash";
    EXPECT_TRUE(QFileInfo(trash + "/files/A/sub").isDir());
    EXPECT_TRUE(
        ReadBytes(trash + "/info/A.trashinfo").contains("Path=" + QFile::encodeName(D("photos/A"))))
        << ReadBytes(trash + "/info/A.trashinfo").toStdString();
    // The only subfolder went: the parent loses its node and its expand button.
    EXPECT_EQ(photos->childCount(), 0);
    // Once its only subfolder is gone, the parent reports no children, so it shows no expand
    // button.
    EXPECT_FALSE(CSystemTreeCtrl::ItemHasChildren(photos));

    // Protected nodes are never deleted.
    prompter->seen.clear();
    tree->setCurrentItem(tree->rootNode());
    doc.WaitForListing();
    QTest::keyClick(tree, Qt::Key_Delete);
    // No question is shown at all, so on the root the key is dropped before any prompt.
    EXPECT_TRUE(prompter->seen.isEmpty());
}

TEST_F(TreeCommandsTest, TheMenuOpensOnlyOnFoldersThatMayChange) {
    // The pane is shown and sized so that visualItemRect returns real rectangles to click on.
    pane->resize(300, 400);
    pane->show();
    QTreeWidgetItem* photos = Select("photos");
    tree->setCurrentItem(tree->rootNode());
    doc.WaitForListing();
    QSignalSpy asked(commands, &TreeFileCommands::contextMenuRequested);
    // A right click on the protected root selects it and asks for nothing; on a folder it asks
    // for the menu after selecting (and listing) it.
    commands->ContextMenuAt(tree->visualItemRect(tree->rootNode()).center());
    EXPECT_EQ(asked.count(), 0);
    const QPoint onPhotos = tree->visualItemRect(photos).center();
    commands->ContextMenuAt(onPhotos);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked[0][0].toPoint(), tree->viewport()->mapToGlobal(onPhotos));
    EXPECT_EQ(tree->currentNode(), photos);
    // The right click selected photos, which starts its listing; the wait lets the document's
    // folder follow.
    doc.WaitForListing();
    EXPECT_EQ(doc.folderPath, D("photos"));
}

TEST_F(TreeCommandsTest, KeysRunTheCommandsBeforeAnyShortcut) {
    Select("photos");
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(doc.transferPaths, QStringList{D("photos")});
    EXPECT_FALSE(tree->cutPending);
    // Ctrl+X on the same folder turns the copy into a cut, so the Ctrl+V below moves photos into
    // empty.
    QTest::keyClick(tree, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(tree->cutPending);
    Select("empty");
    QTest::keyClick(tree, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo(D("empty/photos/a.jpg")).exists());
    EXPECT_FALSE(QFileInfo::exists(D("photos")));
    // Ctrl+N only asks for a new folder through the signal; the tree does not create one itself.
    QSignalSpy newFolder(commands, &TreeFileCommands::newFolderRequested);
    QTest::keyClick(tree, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(newFolder.count(), 1);
    // On the protected root the copy key is taken and does nothing.
    tree->setCurrentItem(tree->rootNode());
    doc.WaitForListing();
    // The transfer list is cleared so that any copy made on the root would show up.
    doc.transferPaths.clear();
    QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(doc.transferPaths.isEmpty());
}

namespace {

// Drags of the list's records of photos/ over the tree.
class TreeDropTest : public TreeCommandsTest {
protected:
    void SetUp() override {
        TreeCommandsTest::SetUp();
        // The pane must be visible and tall enough for the nodes to have rectangles to drop on.
        pane->resize(300, 600);
        pane->show();
        // Selecting photos lists it, so doc.fileList holds the records Drag picks from.
        photos = Select("photos");
    }
    std::unique_ptr<QMimeData> Drag(const QStringList& names) {
        // Records are taken in the order of the names given; a name with no record in the listing
        // adds nothing.
        std::vector<FileRecord*> records; // in the order given
        for (const QString& name : names)
            for (auto& record : *doc.fileList)
                if (record->name == name)
                    records.push_back(record.get());
        auto data = std::make_unique<QMimeData>();
        // The payload is built by the document from its own records; a second format holding one
        // zero byte is set as well.
        data->setData("FormatFileCopy", doc.FileCopyPayload(records));
        data->setData("CCorvana_Drag", QByteArray(1, '\0'));
        return data;
    }
    // Same walk as Select, but nothing is selected or listed, and a missing label just gives null.
    QTreeWidgetItem* Node(const QString& relative) {
        QTreeWidgetItem* node = tree->rootNode();
        for (const QString& label : relative.split('/')) {
            tree->ExpandNode(node);
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; node && i < node->childCount() && !next; ++i)
                if (node->child(i)->text(0) == label)
                    next = node->child(i);
            node = next;
        }
        return node;
    }
    QPoint At(QTreeWidgetItem* node) {
        // Scrolling first keeps the node's rectangle inside the viewport, so its centre is a point
        // on the node.
        tree->scrollToItem(node);
        return tree->visualItemRect(node).center();
    }
    // Over a node, then dropped there; false when the tree refused the drag or the drop.
    bool DropOn(const QMimeData* data, QTreeWidgetItem* node) {
        const QPoint point = At(node);
        // A drop is tried only when hovering gave CopyAction; the highlight must then be on the
        // hovered node.
        if (tree->DragOverNode(data, point) != Qt::CopyAction)
            return false;
        EXPECT_EQ(tree->dropHighlight(), node);
        return tree->DropOnNode(data, Qt::CopyAction, point);
    }

    QTreeWidgetItem* photos = nullptr;
};

} // namespace

TEST_F(TreeDropTest, DropsOntoFolderNodes) {
    const QString ownFolder = "테살리 VIMO|같은 폴더로는 이동이 안됩니다.";
    const QString intoItself = "테살리 VIMO|폴더를 자기 자신 안으로 옮기거나 복사할 수 없습니다.";
    const QString replaceB = "파일 바꾸기 확인|이 폴더에 이미 'a.jpg' 파일이 있습니다.\n"
                             "파일을 바꾸시겠습니까?";
    struct Case {
        const char* what;
        QStringList dragged;
        const char* onto;
        QList<Prompter::Answer> answers;
        QStringList boxes;
        // The refused flag pairs with the dropRefused signal; moved lists the dragged names
        // expected to leave photos.
        bool refused; // the list is told to keep its items
        QStringList moved;
        QString listedAfter;
    } cases[] = {
        {"files only move and nothing is listed again",
         {"b.txt"},
         "empty",
         {},
         {},
         false,
         {"b.txt"},
         "photos"},
        {"a folder moves and its target is listed", {"A"}, "empty", {}, {}, false, {"A"}, "empty"},
        {"a folder on its own node is refused",
         {"A"},
         "photos/A",
         {},
         {ownFolder},
         true,
         {},
         "photos"},
        {"a folder into its own subfolder is refused",
         {"A"},
         "photos/A/sub",
         {},
         {intoItself},
         true,
         {},
         "photos"},
        {"the replace question answered No keeps both files",
         {"a.jpg", "b.txt"},
         "other",
         {Prompter::Answer::No},
         {replaceB},
         false,
         {"b.txt"},
         "photos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Drag runs after the case's SetUp, so it reads the records of the fresh listing of
        // photos.
        const auto data = Drag(c.dragged);
        QSignalSpy refused(commands, &TreeFileCommands::dropRefused);
        prompter->answers = c.answers;
        QTreeWidgetItem* target = Node(c.onto);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(DropOn(data.get(), target));
        EXPECT_EQ(prompter->seen, c.boxes);
        EXPECT_EQ(refused.count(), c.refused ? 1 : 0);
        // Every dragged name stays in photos unless it is in moved, and each moved name must then
        // exist under the target.
        for (const QString& name : c.dragged) {
            const bool moved = c.moved.contains(name);
            EXPECT_EQ(QFileInfo::exists(D("photos/" + name)), !moved) << name.toStdString();
            if (moved) {
                EXPECT_TRUE(QFileInfo::exists(D(QString(c.onto) + "/" + name)));
            }
        }
        // other/a.jpg must be unchanged in every case, including the one where the replace
        // question is answered No.
        EXPECT_EQ(ReadBytes(D("other/a.jpg")), "other a");
        doc.WaitForListing();
        // Folder moves list their target; file moves, refusals and the No case leave photos
        // listed.
        EXPECT_EQ(doc.folderPath, D(c.listedAfter));
        // Once the drop ends, no node keeps the drop highlight.
        EXPECT_EQ(tree->dropHighlight(), nullptr);
    }
}

TEST_F(TreeDropTest, DropsOntoTheTrashNodeAskForEachRecord) {
    QTreeWidgetItem* trashNode = nullptr;
    // The trash node is found by its label among the root's children.
    for (int i = 0; i < tree->rootNode()->childCount(); ++i)
        if (tree->rootNode()->child(i)->text(0) == "휴지통")
            trashNode = tree->rootNode()->child(i);
    ASSERT_NE(trashNode, nullptr);
    const auto data = Drag({"a.jpg", "b.txt"});
    // The answers pair with the records in drag order: No keeps a.jpg, Yes trashes b.txt.
    prompter->answers = {Prompter::Answer::No, Prompter::Answer::Yes};
    EXPECT_TRUE(DropOn(data.get(), trashNode));
    EXPECT_EQ(prompter->seen,
              QStringList({"파일 삭제 확인|'a.jpg'을(를) 휴지통으로 보내시겠습니까?",
                           "파일 삭제 확인|'b.txt'을(를) 휴지통으로 보내시겠습니까?"}));
    EXPECT_TRUE(QFileInfo::exists(D("photos/a.jpg")));
    EXPECT_FALSE(QFileInfo::exists(D("photos/b.txt")));
    // The desktop's trash tools see it with the path it came from.
    QProcess list;
    // trash-list reads the same trash and prints each entry's original path after its deletion
    // time; the test waits up to 20 s for it to finish.
    list.start("trash-list", {});
    ASSERT_TRUE(list.waitForFinished(20000));
    const QString listed = QString::fromUtf8(list.readAllStandardOutput());
    // The space before the path makes it match as a field of its own in the listing.
    EXPECT_TRUE(listed.contains(" " + D("photos/b.txt"))) << listed.toStdString();
    EXPECT_FALSE(listed.contains(D("photos/a.jpg"))) << listed.toStdString();
}

TEST_F(TreeDropTest, OnlyThisProgramsCurrentRecordsAreTaken) {
    // Text, or a node outside the file system, or empty space: no drop.
    QMimeData text;
    text.setText(D("photos/a.jpg"));
    // Plain text carries no payload, so hovering over a real folder is ignored.
    EXPECT_EQ(tree->DragOverNode(&text, At(Node("other"))), Qt::IgnoreAction);
    const auto data = Drag({"a.jpg"});
    EXPECT_EQ(tree->DragOverNode(data.get(), At(Node("내 컴퓨터"))), Qt::IgnoreAction);
    // A point just above the bottom of the viewport lies in empty space below the nodes.
    EXPECT_EQ(tree->DragOverNode(data.get(), QPoint(5, tree->viewport()->height() - 2)),
              Qt::IgnoreAction);
    // Refused hovers leave no highlight and do not change the selection.
    EXPECT_EQ(tree->dropHighlight(), nullptr);
    EXPECT_EQ(tree->currentItem(), photos);

    // A payload of another process, and one of a listing since replaced, are refused.
    QByteArray foreign = data->data("FormatFileCopy");
    // With one byte altered, the payload no longer matches what this program made, so the drop is
    // refused.
    foreign[4] = char(foreign[4] ^ 0x55);
    QMimeData other;
    other.setData("FormatFileCopy", foreign);
    EXPECT_FALSE(DropOn(&other, Node("other")));
    // Listing photos again replaces its records, so the payload built from the earlier listing is
    // refused as well.
    doc.ListFolder(D("photos"));
    doc.WaitForListing();
    EXPECT_FALSE(DropOn(data.get(), Node("other")));
    // Neither refused drop changed the disk: a.jpg is still in photos and other/a.jpg keeps its
    // content.
    EXPECT_TRUE(QFileInfo::exists(D("photos/a.jpg")));
    EXPECT_EQ(ReadBytes(D("other/a.jpg")), "other a");
}
