/*
 * Tests the folder tree of ShellNamespace. It has a desktop root whose children are the special
 * folders followed by the desktop folders. Its Computer item lists mounts, and each listing
 * reports whether everything it found is local. Most tests build the namespace through Make, which
 * parses a fixed mountinfo text with MountTable::FromMountInfo, so results do not depend on the
 * machine's real mounts. The first test instead reads XDG settings through FromEnvironment.
 */
#include "platform/ShellNamespace.h"
#include "platform/NativeNames.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

using namespace fixtures;

namespace {

// Keeps listing order, so comparing with a QStringList checks order as well as content.
QStringList Names(const std::vector<ShellItem>& items) {
    QStringList names;
    for (const ShellItem& i : items)
        names << i.displayName;
    return names;
}

// Returns a pointer into items, valid only while that vector lives unchanged; the first match wins
// when names repeat.
const ShellItem* Find(const std::vector<ShellItem>& items, const QString& name) {
    for (const ShellItem& i : items)
        if (i.displayName == name)
            return &i;
    return nullptr;
}

// A home folder with a desktop and a documents folder, and the mounts: "/", a network share
// and a removable stick inside the fixture, and a tmpfs under /mnt.
class ShellNamespaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // canonicalFilePath resolves symlinks in the temporary path, so expected paths built from
        // home match resolved paths.
        home = QFileInfo(tmp.path()).canonicalFilePath() + "/home";
        desktop = home + "/바탕화면";
        documents = home + "/문서";
        // alpha and folder10 get a visible subfolder, .hidden is hidden, onlyHidden holds only a
        // hidden folder, folder2 and folder10 test number ordering, and 휴지통 shares a special
        // folder's name.
        for (const char* d : {"alpha/x", "Beta", "folder2", "folder10/a", ".hidden/sub",
                              "onlyHidden/.secret", "withFiles", "휴지통"})
            QDir().mkpath(desktop + "/" + QString::fromUtf8(d));
        // withFiles holds only a file, so files must not count as children.
        ASSERT_TRUE(WriteBytes(desktop + "/withFiles/a.jpg", "x"));
        ASSERT_TRUE(WriteBytes(desktop + "/file.txt", "x"));
        // The link points at alpha, giving a symlinked folder that has a subfolder.
        ASSERT_TRUE(QFile::link(desktop + "/alpha", desktop + "/link"));
        QDir().mkpath(documents + "/letters");
        QDir().mkpath(home + "/nas/empty");
        QDir().mkpath(home + "/stick");

        // The nfs4 mount lies over home/nas, the vfat mount's source is the fake stick's device,
        // and /media/u/STICK and /mnt/ram are never created on disk.
        mountInfo = "1 0 8:1 / / rw - ext4 /dev/root rw\n"
                    "2 1 0:40 / " +
                    QFile::encodeName(home) + "/nas rw - nfs4 srv:/x rw\n" +
                    "3 1 0:41 / /media/u/STICK rw - vfat " + QFile::encodeName(usb.device) +
                    " rw\n" + "4 1 0:42 / /mnt/ram rw - tmpfs tmpfs rw\n";
    }

    // The lambda captures copies of locals, not this, so the mount-table factory the namespace
    // keeps does not refer to the fixture.
    ShellNamespace Make() {
        const QByteArray text = mountInfo;
        const QString none = tmp.filePath("none");
        const QString blockDir = usb.blockDir;
        return ShellNamespace(desktop, documents,
                              [=] { return MountTable::FromMountInfo(text, none, blockDir); });
    }

    QTemporaryDir tmp;
    // Declared after tmp, so tmp is constructed first and filePath has a directory to use.
    FakeUsbStick usb{tmp.filePath("machine")};
    QString home, desktop, documents;
    QByteArray mountInfo;
};

} // namespace

TEST_F(ShellNamespaceTest, FindsTheDesktopAndDocumentsOfTheXdgSettings) {
    const QString config = tmp.filePath("config");
    // HOME and both XDG dirs point into the temporary folder, so FromEnvironment sees only the
    // settings file written below.
    ScopedEnv h("HOME", QFile::encodeName(home));
    ScopedEnv c("XDG_CONFIG_HOME", QFile::encodeName(config));
    ScopedEnv d("XDG_DATA_HOME", QFile::encodeName(tmp.filePath("data")));

    struct Case {
        QByteArray userDirs; // empty: no file
        QString desktop;
        QString documents;
    } cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/바탕화면\"\nXDG_DOCUMENTS_DIR=\"$HOME/문서\"\n", desktop,
         documents},
        // folders that do not exist fall back to the home folder
        {"XDG_DESKTOP_DIR=\"$HOME/없음\"\n", home, home},
        {{}, home, home},
    };
    for (const Case& k : cases) {
        // Removing the file first keeps one case's settings from leaking into the next; the empty
        // case depends on it.
        QFile::remove(config + "/user-dirs.dirs");
        if (!k.userDirs.isEmpty()) {
            ASSERT_TRUE(WriteBytes(config + "/user-dirs.dirs", k.userDirs));
        }
        // A fresh namespace per case, so each reads the current settings file.
        const ShellNamespace shell = ShellNamespace::FromEnvironment();
        EXPECT_EQ(shell.DesktopDir(), k.desktop) << k.userDirs.constData();
        EXPECT_EQ(shell.DocumentsDir(), k.documents) << k.userDirs.constData();
    }
}

TEST_F(ShellNamespaceTest, TheRootHoldsTheSpecialFoldersThenTheDesktopFolders) {
    ShellNamespace shell = Make();
    const ShellItem root = shell.Root();
    EXPECT_EQ(root.displayName, "바탕 화면");
    EXPECT_EQ(root.path, desktop);
    EXPECT_TRUE(root.hasChildren);

    // "alpha" before "Beta" shows case is ignored, and "folder2" before "folder10" shows digit
    // runs compare by value; .hidden and file.txt are left out.
    const ShellNamespace::Listing listing = shell.Children(root);
    EXPECT_EQ(Names(listing.children),
              (QStringList{"내 문서", "내 컴퓨터", "내 네트워크 환경", "휴지통", "휴지통", "alpha",
                           "Beta", "folder2", "folder10", "link", "onlyHidden", "withFiles"}));
    EXPECT_TRUE(listing.local);

    struct Case {
        int index;
        ShellItem::Kind kind;
        QString path;
        bool hasChildren;
    } cases[] = {
        {0, ShellItem::Kind::Documents, documents, true},
        {1, ShellItem::Kind::Computer, "", true},
        {2, ShellItem::Kind::Network, "", false},
        {3, ShellItem::Kind::Trash, "", false},
        // a desktop folder with a special folder's name is an ordinary folder
        {4, ShellItem::Kind::Folder, desktop + "/휴지통", false},
        {5, ShellItem::Kind::Folder, desktop + "/alpha", true},
        {6, ShellItem::Kind::Folder, desktop + "/Beta", false},
        {9, ShellItem::Kind::Folder, desktop + "/link", true},
        // a hidden subfolder counts: the button stays, expanding shows nothing
        {10, ShellItem::Kind::Folder, desktop + "/onlyHidden", true},
        {11, ShellItem::Kind::Folder, desktop + "/withFiles", false},
    };
    // Indices 7 and 8, folder2 and folder10, are only checked by name above.
    for (const Case& c : cases) {
        const ShellItem& item = listing.children.at(c.index);
        EXPECT_EQ(item.kind, c.kind) << c.index;
        EXPECT_EQ(item.path, c.path) << c.index;
        EXPECT_EQ(item.hasChildren, c.hasChildren) << c.index;
        EXPECT_TRUE(item.local) << c.index;
    }
}

TEST_F(ShellNamespaceTest, ListsFoldersWithoutHiddenOnesAndSaysWhetherTheyAreLocal) {
    ShellNamespace shell = Make();
    shell.Root();
    auto folder = [&](const QString& path) {
        return shell.Describe(ShellItem::Kind::Folder, path);
    };

    const auto onlyHidden = shell.Children(folder(desktop + "/onlyHidden"));
    EXPECT_TRUE(onlyHidden.children.empty());
    EXPECT_FALSE(onlyHidden.local); // nothing found

    const auto alpha = shell.Children(folder(desktop + "/alpha"));
    EXPECT_EQ(Names(alpha.children), QStringList{"x"});
    EXPECT_TRUE(alpha.local);

    // Folders named in code page 949 beside their UTF-8 twin: shown in Korean, each keeping the
    // path of its own bytes.
    const QByteArray korean = QFile::encodeName(desktop) + "/korean";
    // Raw mkdir with byte paths, so the code page 949 name reaches the disk without going through
    // QString.
    ASSERT_EQ(::mkdir(korean.constData(), 0755), 0);
    ASSERT_EQ(::mkdir((korean + "/\xBB\xE7\xC1\xF8").constData(), 0755), 0);
    ASSERT_EQ(::mkdir((korean + "/사진").constData(), 0755), 0);
    // Each child's path is encoded back to bytes and sorted, so the comparison ignores which twin
    // is listed first.
    const auto twins = shell.Children(folder(DecodeFileName(korean)));
    EXPECT_EQ(Names(twins.children), (QStringList{"사진", "사진"}));
    QList<QByteArray> paths;
    for (const ShellItem& child : twins.children)
        paths << EncodeFileName(child.path);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (QList<QByteArray>{korean + "/\xBB\xE7\xC1\xF8", korean + "/사진"}));
    ::rmdir((korean + "/\xBB\xE7\xC1\xF8").constData());

    // a folder that vanished lists nothing, as local, so it loses its button
    const auto gone = shell.Children(folder(desktop + "/gone"));
    EXPECT_TRUE(gone.children.empty());
    EXPECT_TRUE(gone.local);

    // the network mount: its folders keep their buttons unopened, and it is not local
    const auto inHome = shell.Children(folder(home));
    // nas is the nfs4 mount point and gets a button unopened, while the empty local stick folder
    // is looked into and gets none.
    const ShellItem* nas = Find(inHome.children, "nas");
    ASSERT_NE(nas, nullptr);
    EXPECT_TRUE(nas->hasChildren);
    const ShellItem* stick = Find(inHome.children, "stick");
    ASSERT_NE(stick, nullptr);
    EXPECT_FALSE(stick->hasChildren);
    const auto inNas = shell.Children(folder(home + "/nas"));
    EXPECT_EQ(Names(inNas.children), QStringList{"empty"});
    EXPECT_TRUE(inNas.children.front().hasChildren);
    // The listing lies inside the nfs4 mount, so it is not local.
    EXPECT_FALSE(inNas.local);
}

TEST_F(ShellNamespaceTest, TheComputerHoldsTheShownMounts) {
    ShellNamespace shell = Make();
    // Only the ext4 root and the vfat stick appear; the nfs4 mount and the tmpfs are left out, as
    // the IsShownMountPoint checks confirm.
    const auto computer = shell.Children(shell.Describe(ShellItem::Kind::Computer, {}));
    ASSERT_EQ(Names(computer.children),
              (QStringList{"로컬 디스크 (/)", "이동식 디스크 (/media/u/STICK)"}));
    const ShellItem& rootDrive = computer.children[0];
    EXPECT_EQ(rootDrive.kind, ShellItem::Kind::Drive);
    EXPECT_EQ(rootDrive.path, "/");
    EXPECT_TRUE(rootDrive.local);
    EXPECT_TRUE(rootDrive.hasChildren);
    const ShellItem& stick = computer.children[1];
    EXPECT_FALSE(stick.local);
    EXPECT_TRUE(stick.hasChildren); // not looked into, although it does not even exist
    EXPECT_FALSE(computer.local);   // the last drive is not local

    EXPECT_TRUE(shell.IsShownMountPoint("/media/u/STICK"));
    EXPECT_FALSE(shell.IsShownMountPoint(home + "/nas"));
    EXPECT_FALSE(shell.IsShownMountPoint("/mnt/ram"));

    // Network and Trash list nothing, and like other empty results found nothing they report not
    // local.
    for (auto kind : {ShellItem::Kind::Network, ShellItem::Kind::Trash}) {
        const auto none = shell.Children(shell.Describe(kind, {}));
        EXPECT_TRUE(none.children.empty());
        EXPECT_FALSE(none.local);
    }
}
