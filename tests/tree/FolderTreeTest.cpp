/*
 * Tests the folder tree pane over a temporary home that has a desktop folder and a documents
 * folder, with a mount table of "/" and a USB stick. The fixture builds the folders, a
 * ShellNamespace over them, the pane and its tree, and wires the document to a fake list. Each
 * test drives the tree by selecting, expanding, calling SelectPath or pressing keys. It waits on
 * doc.WaitForListing before checking the fake list's listing count, doc.folderPath and the tree's
 * current and accepted nodes. Labels are Korean because the test main installs the Korean
 * translation and locale.
 */
#include "document/PaneWiring.h"
#include "support/FakePanes.h"
#include "support/Fixtures.h"

#include "platform/ShellNamespace.h"
#include "tree/CSarvo_SystemTreeView.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// A desktop and a documents folder in a temporary home, the tree pane over them, and a document
// whose list is a fake. The mounts are "/" and a USB stick that is not there.
class FolderTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // canonicalFilePath resolves any symbolic link in the temporary path, so every expected
        // path built from home is in resolved form.
        home = QFileInfo(tmp.path()).canonicalFilePath() + "/home";
        desktop = home + "/Desktop";
        documents = home + "/Documents";
        // Each folder serves a case. Photos nests for depth, onlyHidden holds only a hidden
        // folder, and empty holds nothing. 휴지통 is a real desktop folder that shares its label with
        // the trash node. Case/abc and Case/ABC differ only in letter case, and Case/x/deep is a
        // node left unfilled until reached.
        for (const char* d : {"Photos/2008/summer", "Photos/2009", "onlyHidden/.secret", "empty",
                              "휴지통/inner", "Case/abc", "Case/ABC", "Case/x/deep"})
            QDir().mkpath(desktop + "/" + QString::fromUtf8(d));
        QDir().mkpath(documents + "/letters");

        // The mount text has two mountinfo lines: an ext4 root at "/", and a vfat mount at
        // /media/u/usb whose device is the fake stick's.
        const FakeUsbStick usb(tmp.filePath("machine"));
        const QByteArray mounts = "1 0 8:1 / / rw - ext4 /dev/root rw\n"
                                  "2 1 8:17 / /media/u/usb rw - vfat " +
                                  QFile::encodeName(usb.device) + " rw\n";
        const QString none = tmp.filePath("none");
        // The lambda captures the mount text by value, so each call builds the table again from
        // the same lines.
        auto shell = std::make_shared<ShellNamespace>(desktop, documents, [=] {
            return MountTable::FromMountInfo(mounts, none, usb.blockDir);
        });
        // The pane is built on doc before the wiring connects doc to the fake list as its only
        // pane. tree and root are read from the pane afterwards and are not owned here.
        list.doc = &doc;
        pane = std::make_unique<CSarvo_SystemTreeView>(&doc, shell);
        wiring.Connect(doc, {&list, nullptr, nullptr, nullptr});
        tree = pane->tree();
        root = tree->rootNode();
    }

    // A node by its labels from the root, expanding on the way.
    QTreeWidgetItem* Node(const QStringList& labels) {
        // Each node is expanded before its children are searched, because a node's children only
        // appear once it is filled. On a missing label the failure names it and null is carried
        // on; the node guard keeps the child loop off a null node.
        QTreeWidgetItem* node = root;
        for (const QString& label : labels) {
            tree->ExpandNode(node);
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; node && i < node->childCount() && !next; ++i)
                if (node->child(i)->text(0) == label)
                    next = node->child(i);
            EXPECT_NE(next, nullptr) << label.toStdString();
            node = next;
        }
        return node;
    }

    // Child labels in tree order, so comparisons check order as well as content.
    static QStringList Labels(const QTreeWidgetItem* node) {
        QStringList labels;
        for (int i = 0; i < node->childCount(); ++i)
            labels << node->child(i)->text(0);
        return labels;
    }

    // Members are destroyed in reverse order. The pane therefore goes before doc, which it holds a
    // pointer to, and tmp goes last of all.
    QTemporaryDir tmp;
    ScopedIni ini;
    QString home, desktop, documents;
    CCorvanaDoc doc;
    PaneWiring wiring;
    FakeList list;
    std::unique_ptr<CSarvo_SystemTreeView> pane;
    CSystemTreeCtrl* tree = nullptr;
    QTreeWidgetItem* root = nullptr;
};

} // namespace

// The four special nodes lead the root's children, then the desktop's subfolders. The fifth label,
// 휴지통, is the desktop folder and not the trash.
TEST_F(FolderTreeTest, StartsWithTheDesktopExpandedAndItsSpecialFoldersFirst) {
    EXPECT_EQ(tree->objectName(), "id102");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(root->text(0), "바탕 화면");
    EXPECT_TRUE(root->isExpanded());
    // The second 휴지통 is the desktop folder, which sorts before the Latin names.
    EXPECT_EQ(Labels(root), (QStringList{"내 문서", "내 컴퓨터", "내 네트워크 환경", "휴지통",
                                         "휴지통", "Case", "empty", "onlyHidden", "Photos"}));
    EXPECT_EQ(tree->currentNode(), root);
    // Building the tree and expanding the root start no listing.
    EXPECT_EQ(list.shownListings, 0); // nothing is listed until something is selected
    QTreeWidgetItem* computer = Node({"내 컴퓨터"});
    tree->ExpandNode(computer);
    EXPECT_EQ(Labels(computer), (QStringList{"로컬 디스크 (/)", "이동식 디스크 (/media/u/usb)"}));
}

TEST_F(FolderTreeTest, TheTreeCoversThePaneWhateverItsSize) {
    pane->show();
    // A 1 x 1 size checks that the tree still fills the pane at the smallest size.
    for (QSize size : {QSize(200, 300), QSize(640, 120), QSize(1, 1)}) {
        pane->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(tree->geometry(), pane->rect());
    }
}

// markBefore is both the has-children mark and whether the expand button shows. After expanding,
// the mark stays as it was even when nothing appeared, and a node that gained no children is not
// left expanded.
TEST_F(FolderTreeTest, ExpandButtonsFollowTheHasChildrenMark) {
    struct Case {
        QStringList node;
        bool markBefore;
        QStringList childrenAfter;
        bool expandedAfter;
    } cases[] = {
        {{"Photos"}, true, {"2008", "2009"}, true},
        // its only subfolder is hidden: the button stays, expanding shows nothing
        {{"onlyHidden"}, true, {}, false},
        {{"empty"}, false, {}, false},
        {{"내 문서"}, true, {"letters"}, true},
        {{"휴지통"}, false, {}, false},
        {{"내 컴퓨터", "이동식 디스크 (/media/u/usb)"}, true, {}, false},
    };
    for (const Case& c : cases) {
        const std::string name = c.node.join('/').toStdString();
        QTreeWidgetItem* node = Node(c.node);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(CSystemTreeCtrl::ItemHasChildren(node), c.markBefore) << name;
        EXPECT_EQ(node->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator, c.markBefore)
            << name;
        tree->ExpandNode(node); // as a click on the button does
        EXPECT_EQ(Labels(node), c.childrenAfter) << name;
        EXPECT_EQ(node->isExpanded(), c.expandedAfter) << name;
        // Expanding never clears or sets the mark, whatever expansion found.
        EXPECT_EQ(CSystemTreeCtrl::ItemHasChildren(node), c.markBefore) << name;
    }
}

// Nodes outside the file system (computer, network, trash) list "/". A node list whose second
// entry is empty asks for the desktop folder that shares the trash's label.
TEST_F(FolderTreeTest, SelectingANodeListsItsFolderAndNodesOutsideTheFileSystemListTheRoot) {
    QSignalSpy listed(pane.get(), &CSarvo_SystemTreeView::folderListed);
    struct Case {
        QStringList node;
        QString folder;
    } cases[] = {
        {{"Photos"}, desktop + "/Photos"},
        {{}, desktop},
        {{"내 문서"}, documents},
        {{"내 컴퓨터"}, "/"},
        {{"내 네트워크 환경"}, "/"},
        {{"휴지통"}, "/"},
        {{"휴지통", ""}, desktop + "/휴지통"}, // the desktop folder of that name
        {{"내 컴퓨터", "로컬 디스크 (/)"}, "/"},
        {{"Photos", "2008"}, desktop + "/Photos/2008"},
    };
    // Every selection lists once, so both the fake list's count and the folderListed spy must
    // equal the number of cases handled so far.
    int calls = 0;
    for (const Case& c : cases) {
        QTreeWidgetItem* node = nullptr;
        if (c.node.size() == 2 && c.node[1].isEmpty()) { // the second child of that label
            // The search runs from the last child, so it finds the desktop's 휴지통 folder at index 4
            // before the trash node at index 3.
            for (int i = root->childCount() - 1; i >= 0 && !node; --i)
                if (root->child(i)->text(0) == c.node[0])
                    node = root->child(i);
        } else {
            node = Node(c.node);
        }
        ASSERT_NE(node, nullptr);
        tree->setCurrentItem(node);
        doc.WaitForListing();
        const std::string name = c.node.join('/').toStdString();
        EXPECT_EQ(list.shownListings, ++calls) << name;
        doc.WaitForListing();
        EXPECT_EQ(doc.folderPath, c.folder) << name;
        EXPECT_EQ(tree->nodePath, c.folder) << name;
        EXPECT_EQ(tree->currentNode(), node) << name;
        EXPECT_EQ(tree->acceptedNode(), node) << name;
        ASSERT_EQ(listed.size(), calls) << name;
        EXPECT_EQ(listed.last().at(0).toString(), c.folder) << name;
    }
}

TEST_F(FolderTreeTest, TheRootAndTheSpecialFoldersUnderItCannotBeModified) {
    // Index 3 is the trash node and index 4 is the desktop folder of the same label, as the first
    // test shows.
    QTreeWidgetItem* desktopTrash = root->child(4);
    ASSERT_EQ(desktopTrash->text(0), "휴지통");
    struct Case {
        QTreeWidgetItem* node;
        bool modifiable;
    } cases[] = {
        {root, false},
        {Node({"내 문서"}), false},
        {Node({"내 컴퓨터"}), false},
        {Node({"내 네트워크 환경"}), false},
        {root->child(3), false}, // the trash
        {desktopTrash, true},    // a folder that only has its name
        {Node({"Photos"}), true},
        {Node({"Photos", "2008"}), true},
        {Node({"내 컴퓨터", "로컬 디스크 (/)"}), true},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.node, nullptr);
        tree->setCurrentItem(c.node);
        doc.WaitForListing();
        ASSERT_EQ(tree->currentNode(), c.node);
        EXPECT_EQ(tree->CanModifyCurrent(), c.modifiable)
            << tree->GetNodeDisplayPath(c.node).toStdString();
    }
}

TEST_F(FolderTreeTest, SelectPathWalksFromTheComputerThroughTheDrive) {
    // With startupBusy set, SelectPath only moves the caret. The last two checks show that no
    // listing starts and currentNode stays the root.
    pane->startupBusy = true; // as the start-up path handling does: nothing is listed
    struct Case {
        QString path;
        bool found;
        QString selected; // the file-system path of the selected node
    } cases[] = {
        {desktop + "/Photos/2008", true, desktop + "/Photos/2008"},
        {desktop + "/Photos/2008/", true, desktop + "/Photos/2008"},
        {desktop + "/Photos/Missing", false, desktop + "/Photos"},
        {desktop + "/Photos/Missing/2008", false, desktop + "/Photos"},
        {desktop + "/Photos/.cache", false, desktop + "/Photos"},   // hidden folders are not shown
        {desktop + "/photos/2009", true, desktop + "/Photos/2009"}, // letter case as a last resort
        {desktop + "/Case/abc", true, desktop + "/Case/abc"},       // an exact match comes first
        {desktop + "/Case/ABC", true, desktop + "/Case/ABC"},
        {desktop + "/Case/Abc", true, desktop + "/Case/ABC"}, // else the first ignoring case
        {desktop + "/Case/./x/../x/deep", true, desktop + "/Case/x/deep"},
        {"/", true, "/"},
    };
    // A path that cannot be followed to its end returns false and leaves the caret on its deepest
    // shown ancestor, such as Photos for Photos/Missing/2008. The display path shows that the walk
    // goes through the computer node and the root drive even for folders under the desktop.
    for (const Case& c : cases) {
        EXPECT_EQ(tree->SelectPath(c.path), c.found) << c.path.toStdString();
        QTreeWidgetItem* caret = tree->currentItem();
        ASSERT_NE(caret, nullptr);
        EXPECT_EQ(CSystemTreeCtrl::NodeFileSystemPath(caret), c.selected) << c.path.toStdString();
        EXPECT_TRUE(
            tree->GetNodeDisplayPath(caret).startsWith("바탕 화면\\내 컴퓨터\\로컬 디스크 (/)\\"))
            << c.path.toStdString();
    }
    EXPECT_EQ(list.shownListings, 0);
    EXPECT_EQ(tree->currentNode(), root);
}

TEST_F(FolderTreeTest, SelectPathEnumeratesFoldersExpandedBeforeAfresh) {
    pane->startupBusy = true;
    // This call fills Photos with 2008 and 2009; 2010 is made only afterwards, so the second call
    // must read the folder again to find it.
    ASSERT_TRUE(tree->SelectPath(desktop + "/Photos"));
    QTreeWidgetItem* photos = tree->currentItem();
    EXPECT_EQ(Labels(photos), (QStringList{"2008", "2009"}));
    ASSERT_TRUE(QDir().mkdir(desktop + "/Photos/2010"));
    EXPECT_TRUE(tree->SelectPath(desktop + "/Photos/2010"));
    EXPECT_EQ(tree->currentItem()->text(0), "2010");
}

TEST_F(FolderTreeTest, AClickWhileAFolderIsListedListsTheFolderClicked) {
    pane->resize(300, 400);
    pane->show();
    // The window must be exposed for visualItemRect and the mouse click to reach the item.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    QTreeWidgetItem* photos = Node({"Photos"});
    QTreeWidgetItem* empty = Node({"empty"});
    const int listed = list.shownListings;
    // Photos is still being read when the next click comes: only the folder clicked last is
    // listed, and the tree and the list agree on it.
    tree->setCurrentItem(photos);
    const QRect target = tree->visualItemRect(empty);
    // The click comes before the listing of Photos is waited on. Two selections then add only one
    // to the count, and the tree, selection and document all end on the folder clicked.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, target.center());
    doc.WaitForListing();
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->currentNode(), empty);
    EXPECT_TRUE(empty->isSelected());
    doc.WaitForListing();
    EXPECT_EQ(doc.folderPath, desktop + "/empty");
    EXPECT_EQ(list.shownListings, listed + 1);
}

TEST_F(FolderTreeTest, RefreshingAndStartupBusyHoldTheSelectionHandlerOff) {
    QTreeWidgetItem* photos = Node({"Photos"});
    // Pass 0 sets refreshing and pass 1 sets startupBusy. Each pass starts from a listed root and
    // clears both flags at its end, so the next pass's selection of the root is handled normally.
    for (int guard = 0; guard < 2; ++guard) {
        tree->setCurrentItem(root);
        doc.WaitForListing();
        tree->refreshing = guard == 0;
        pane->startupBusy = guard == 1;
        const int before = list.shownListings;
        tree->setCurrentItem(photos);
        doc.WaitForListing();
        EXPECT_EQ(list.shownListings, before) << guard;
        // Under either guard, the caret moves to Photos but the handler ignores it, so currentNode
        // keeps the root.
        EXPECT_NE(tree->currentNode(), photos) << guard;
        tree->refreshing = false;
        pane->startupBusy = false;
    }
}

TEST_F(FolderTreeTest, SelectChildOrParentStepsAsTheListAsks) {
    tree->setCurrentItem(Node({"Photos"}));
    doc.WaitForListing();
    EXPECT_TRUE(tree->SelectChildOrParent("2008", false));
    EXPECT_EQ(tree->currentNode()->text(0), "2008");
    doc.WaitForListing();
    EXPECT_EQ(doc.folderPath, desktop + "/Photos/2008");

    // ".." steps to the parent node, and the document lists that folder.
    EXPECT_TRUE(tree->SelectChildOrParent("..", true));
    EXPECT_EQ(tree->currentNode()->text(0), "Photos");
    doc.WaitForListing();
    EXPECT_EQ(doc.folderPath, desktop + "/Photos");

    // the label must match exactly, letter case included
    EXPECT_FALSE(tree->SelectChildOrParent("2008 ", false));
    tree->SelectRoot();
    // At the root, "photos" fails even though Photos exists, because matching here keeps letter
    // case.
    EXPECT_FALSE(tree->SelectChildOrParent("photos", false));
    EXPECT_EQ(tree->currentNode(), root);
    // an unfilled node is filled on the way
    tree->setCurrentItem(Node({"Case"}));
    doc.WaitForListing();
    // Node expands Case but not x, so x has no children until SelectChildOrParent fills it.
    QTreeWidgetItem* x = Node({"Case", "x"});
    tree->setCurrentItem(x);
    doc.WaitForListing();
    EXPECT_EQ(x->childCount(), 0);
    EXPECT_TRUE(tree->SelectChildOrParent("deep", false));
    doc.WaitForListing();
    EXPECT_EQ(doc.folderPath, desktop + "/Case/x/deep");
}

// With matchDrive, the name is compared with a drive's mount point ignoring case and needs the
// leading slash. Without matchDrive, only labels match, also ignoring case. A label shared by two
// nodes finds the first, the trash at index 3.
TEST_F(FolderTreeTest, FindsChildrenByLabelOrDriveAndSpellsDisplayPaths) {
    QTreeWidgetItem* computer = Node({"내 컴퓨터"});
    tree->ExpandNode(computer);
    struct Case {
        QTreeWidgetItem* parent;
        QString name;
        bool matchDrive;
        QString found; // label, empty: none
    } cases[] = {
        {computer, "/MEDIA/U/USB", true, "이동식 디스크 (/media/u/usb)"},
        {computer, "/", true, "로컬 디스크 (/)"},
        {computer, "로컬 디스크 (/)", false, "로컬 디스크 (/)"},
        {computer, "media/u/usb", true, ""},
        {computer, "/media/u/usb", false, ""},
        {root, "PHOTOS", false, "Photos"},
        {root, "휴지통", false, "휴지통"},
    };
    for (const Case& c : cases) {
        QTreeWidgetItem* found = tree->FindChildByName(c.parent, c.name, c.matchDrive);
        EXPECT_EQ(found ? found->text(0) : QString(), c.found) << c.name.toStdString();
    }
    EXPECT_EQ(tree->FindChildByName(root, "휴지통", false), root->child(3));
    // Display paths join labels with backslashes and end with one.
    EXPECT_EQ(tree->GetNodeDisplayPath(root->child(3)), "바탕 화면\\휴지통\\");
    EXPECT_EQ(tree->GetNodeDisplayPath(Node({"Photos", "2008"})), "바탕 화면\\Photos\\2008\\");
}

TEST_F(FolderTreeTest, RefreshesShowFoldersMadeMeanwhileWithoutListing) {
    QTreeWidgetItem* photos = Node({"Photos"});
    tree->setCurrentItem(photos);
    doc.WaitForListing();
    const int listed = list.shownListings;
    // 2010 is made after Photos was filled. The refresh must add it, keep the node expanded and
    // clear refreshing without a listing, so the count later grows only by selecting empty.
    ASSERT_TRUE(QDir().mkdir(desktop + "/Photos/2010"));
    tree->ExpandNode(photos);
    tree->RefreshCurrentNode();
    EXPECT_EQ(Labels(photos), (QStringList{"2008", "2009", "2010"}));
    EXPECT_TRUE(photos->isExpanded());
    EXPECT_FALSE(tree->refreshing);

    QTreeWidgetItem* empty = Node({"empty"});
    tree->setCurrentItem(empty);
    doc.WaitForListing();
    ASSERT_TRUE(QDir().mkdir(desktop + "/empty/made"));
    tree->RefreshAndExpandCurrent();
    EXPECT_EQ(Labels(empty), QStringList{"made"});
    EXPECT_TRUE(empty->isExpanded());
    EXPECT_TRUE(CSystemTreeCtrl::ItemHasChildren(empty));
    EXPECT_EQ(tree->currentNode(), empty);
    EXPECT_EQ(list.shownListings, listed + 1);

    // the current node's own node is dropped: the tree forgets it instead of dangling
    tree->refreshing = true;
    tree->DeleteChildren(root);
    tree->refreshing = false;
    EXPECT_EQ(tree->currentNode(), nullptr);
    EXPECT_FALSE(tree->CanModifyCurrent());
    tree->RefreshCurrentNode();
    EXPECT_FALSE(tree->SelectChildOrParent("x", false));

    // RebuildTree makes a new root node, so the fixture's pointer is read again. The new root
    // becomes current and lists the desktop.
    tree->RebuildTree();
    root = tree->rootNode();
    EXPECT_EQ(tree->currentNode(), root);
    doc.WaitForListing();
    EXPECT_EQ(doc.folderPath, desktop);
    EXPECT_EQ(Labels(root).size(), 9);
    EXPECT_EQ(Node({"Photos"})->childCount(), 0); // expansion state is lost
}

TEST_F(FolderTreeTest, TheRootAndTheDrivesListNoParentEntry) {
    auto hasParentEntry = [&] { return list.Names().contains(".."); };
    tree->setCurrentItem(Node({"Photos"}));
    doc.WaitForListing();
    EXPECT_TRUE(hasParentEntry());
    tree->setCurrentItem(root);
    doc.WaitForListing();
    EXPECT_FALSE(hasParentEntry());
    // ParentlessFolders holds the desktop and each drive's mount point, but neither the mount's
    // parent nor ordinary subfolders.
    const QStringList parentless = tree->ParentlessFolders();
    EXPECT_TRUE(parentless.contains(desktop));
    EXPECT_TRUE(parentless.contains("/media/u/usb"));
    EXPECT_FALSE(parentless.contains("/media/u"));
    EXPECT_FALSE(parentless.contains(desktop + "/Photos"));
}

TEST_F(FolderTreeTest, LinksBackUpTheBranchAreNeverEnteredAndStarOpensOneLevel) {
    // Two links to the folder's parent and one to the folder itself, as in a hostile folder.
    const QString loop = desktop + "/Loop";
    QDir().mkpath(loop + "/inner/deeper");
    ASSERT_TRUE(QFile::link("..", loop + "/inner/up1"));
    ASSERT_TRUE(QFile::link("..", loop + "/inner/up2"));
    ASSERT_TRUE(QFile::link(".", loop + "/inner/self"));
    ASSERT_TRUE(QFile::link(documents, loop + "/inner/docs")); // elsewhere: may be entered
    // Loop was made after the fixture filled the root, so the root is refreshed for it to appear.
    tree->RefreshNode(root);

    QTreeWidgetItem* inner = Node({"Loop", "inner"});
    ASSERT_NE(inner, nullptr);
    tree->ExpandNode(inner);
    struct Case {
        QString child;
        bool expandable;
    } cases[] = {
        {"deeper", false}, {"docs", true}, {"self", false}, {"up1", false}, {"up2", false}};
    for (const Case& c : cases) {
        QTreeWidgetItem* child = nullptr;
        for (int i = 0; i < inner->childCount(); ++i)
            if (inner->child(i)->text(0) == c.child)
                child = inner->child(i);
        ASSERT_NE(child, nullptr) << c.child.toStdString();
        EXPECT_EQ(CSystemTreeCtrl::ItemHasChildren(child), c.expandable) << c.child.toStdString();
        tree->ExpandNode(child);
        // Only the unexpandable entries are checked for staying empty after an expansion attempt.
        if (!c.expandable) {
            EXPECT_EQ(child->childCount(), 0) << c.child.toStdString();
        }
    }

    // "*" on the selected node opens it by one level, never the whole branch below.
    QTreeWidgetItem* loopNode = inner->parent();
    // CollapseReset first, so that the key press alone decides how far Loop opens.
    tree->CollapseReset(loopNode);
    tree->setCurrentItem(loopNode);
    doc.WaitForListing();
    QTest::keyClick(tree, Qt::Key_Asterisk);
    EXPECT_TRUE(loopNode->isExpanded());
    ASSERT_EQ(Labels(loopNode), QStringList{"inner"});
    EXPECT_FALSE(loopNode->child(0)->isExpanded());
    EXPECT_EQ(loopNode->child(0)->childCount(), 0);
}
