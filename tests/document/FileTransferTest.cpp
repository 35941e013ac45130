/*
 * Tests the engine that pastes, drops and cuts files and folders. Each case builds a tree on disk
 * with Make and installs a ScriptedPrompter that answers the question boxes in turn and records
 * every box as caption|text. It then runs TransferFiles and compares three things: the tree read
 * back by Read, the outcome of each source in order, and the boxes shown. ShellFileOps' fault hook
 * injects errno values at chosen steps to act as a full disk or a file system without unnamed
 * files. TearDown removes the prompter and the hook so neither carries into the next test.
 */
#include "document/FileTransfer.h"

#include "platform/FileProgress.h"
#include "platform/Prompter.h"
#include "platform/ShellFileOps.h"

#include "support/QtPrinters.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using fixtures::ScriptedPrompter;

namespace {

// Counts what the engine reports and stops after `cancelAfter` items (never when negative).
class CountingProgress final : public FileProgress {
public:
    explicit CountingProgress(int cancelAfter = -1) : cancelAfter(cancelAfter) {}
    void SetItemCount(int count) override { total = count; }
    void ItemDone() override { ++done; }
    // True from the moment `done` reaches `cancelAfter`, so with 1 the engine is told to stop as
    // soon as its first item is done; `total` stays -1 until SetItemCount is called.
    bool CancelRequested() override { return cancelAfter >= 0 && done >= cancelAfter; }
    int total = -1;
    int done = 0;
    int cancelAfter;
};

// A folder tree as "relative path" -> content; folders end in "/", links are "-> text".
using Tree = QMap<QString, QString>;

// QMap visits keys in sorted order, and every branch makes the parent folders itself, so the
// entries can be given in any order. The text after "-> " becomes the link target verbatim, so "->
// p" points relative to the link's own folder. A failed ASSERT here returns only from Make.
void Make(const QString& root, const Tree& tree) {
    for (auto it = tree.begin(); it != tree.end(); ++it) {
        const QString path = root + "/" + it.key();
        if (it.key().endsWith('/')) {
            QDir().mkpath(path);
        } else if (it.value().startsWith("-> ")) {
            QDir().mkpath(QFileInfo(path).path());
            ASSERT_EQ(symlink(QFile::encodeName(it.value().mid(3)).constData(),
                              QFile::encodeName(path).constData()),
                      0);
        } else {
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(it.value().toUtf8());
        }
    }
}

// The inverse of Make. Hidden makes dot files such as leftover temporaries visible, and System
// lists special entries and broken links too. Without FollowSymlinks a link to a folder is listed
// once and not descended into. A link's target comes back absolute, so root plus the slash is cut
// off to get the relative form Make wrote; this works only for targets inside root.
Tree Read(const QString& root) {
    Tree tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = QDir(root).relativeFilePath(path);
        if (info.isSymLink()) {
            tree[rel] = "-> " + info.symLinkTarget().mid(root.size() + 1);
        } else if (info.isDir()) {
            tree[rel + "/"] = "";
        } else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            tree[rel] = QString::fromUtf8(f.readAll());
        }
    }
    return tree;
}

// Caption expected on the refusal and not-found boxes; the copy-failure and replace boxes carry
// their own captions.
const QString kApp = QString::fromUtf8("테살리 VIMO");

class FileTransferTest : public ::testing::Test {
protected:
    // The root is canonical so it matches the absolute targets that Read gets back from links.
    void SetUp() override { root = QFileInfo(tmp.path()).canonicalFilePath(); }
    void TearDown() override {
        // Both are set through static calls, so without this reset they would carry into the next
        // test.
        Prompter::Install(nullptr);
        ShellFileOps::SetFaultHook({});
    }
    QTemporaryDir tmp;
    QString root;
};

using O = TransferOutcome;
using A = Prompter::Answer;

} // namespace

TEST_F(FileTransferTest, PasteAndCutTable) {
    struct Case {
        const char* what;
        Tree before;
        QStringList sources; // relative to the root
        const char* folder;  // relative to the root
        // moveFiles and moveFolders are chosen apart, so one request can move its files while
        // copying its folders. copyNaming gives a paste into the source's own folder a copy name
        // instead of having the file meet itself.
        bool moveFiles, moveFolders, copyNaming;
        // Answers handed to the question boxes in the order they appear.
        QList<A> answers;
        Tree after;
        QList<O> outcomes;
        QStringList boxes; // caption|text of every box, in order
    };
    // The question shown when a.jpg already exists in the target; the cases answer it Yes or No.
    const QString replaceA = QString::fromUtf8("파일 바꾸기 확인|이 폴더에 이미 'a.jpg' 파일이 "
                                               "있습니다.\n파일을 바꾸시겠습니까?");
    // In the second case the plain copy name is taken, so the counter goes before the extension
    // and gives (1), while a name without an extension gets the prefix only. A Yes to the replace
    // question never lets a file overwrite a folder. Without copy naming, a file reached through a
    // link to its own folder meets itself and keeps its content A. A missing source fails with its
    // own box while the next source is still done.
    const Case cases[] = {
        {"copy into another folder",
         {{"p/a.jpg", "A"}, {"q/", ""}},
         {"p/a.jpg"},
         "q",
         false,
         false,
         true,
         {},
         {{"p/", ""}, {"p/a.jpg", "A"}, {"q/", ""}, {"q/a.jpg", "A"}},
         {O::Done},
         {}},
        {"copy into its own folder takes the first free copy name",
         {{"p/a.jpg", "A"}, {"p/사본 - a.jpg", "old"}, {"p/README", "R"}},
         {"p/a.jpg", "p/README"},
         "p",
         false,
         false,
         true,
         {},
         {{"p/", ""},
          {"p/a.jpg", "A"},
          {"p/사본 - a.jpg", "old"},
          {"p/사본 - a(1).jpg", "A"},
          {"p/README", "R"},
          {"p/사본 - README", "R"}},
         {O::Done, O::Done},
         {}},
        {"cut into another folder removes the source",
         {{"p/a.jpg", "A"}, {"p/d/x", "X"}, {"q/", ""}},
         {"p/a.jpg", "p/d"},
         "q",
         true,
         true,
         true,
         {},
         {{"p/", ""}, {"q/", ""}, {"q/a.jpg", "A"}, {"q/d/", ""}, {"q/d/x", "X"}},
         {O::Done, O::Done},
         {}},
        {"cut into its own folder moves to the copy name",
         {{"p/a.jpg", "A"}},
         {"p/a.jpg"},
         "p",
         true,
         true,
         true,
         {},
         {{"p/", ""}, {"p/사본 - a.jpg", "A"}},
         {O::Done},
         {}},
        {"replace answered No leaves both files",
         {{"p/a.jpg", "new"}, {"q/a.jpg", "old"}},
         {"p/a.jpg"},
         "q",
         true,
         true,
         true,
         {A::No},
         {{"p/", ""}, {"p/a.jpg", "new"}, {"q/", ""}, {"q/a.jpg", "old"}},
         {O::Declined},
         {replaceA}},
        {"replace answered Yes on a copy",
         {{"p/a.jpg", "new"}, {"q/a.jpg", "old"}},
         {"p/a.jpg"},
         "q",
         false,
         false,
         true,
         {A::Yes},
         {{"p/", ""}, {"p/a.jpg", "new"}, {"q/", ""}, {"q/a.jpg", "new"}},
         {O::Replaced},
         {replaceA}},
        {"replace answered Yes on a cut",
         {{"p/a.jpg", "new"}, {"q/a.jpg", "old"}},
         {"p/a.jpg"},
         "q",
         true,
         true,
         true,
         {A::Yes},
         {{"p/", ""}, {"q/", ""}, {"q/a.jpg", "new"}},
         {O::Replaced},
         {replaceA}},
        {"a file never replaces a folder of its name",
         {{"p/a.jpg", "A"}, {"q/a.jpg/", ""}},
         {"p/a.jpg"},
         "q",
         false,
         false,
         true,
         {A::Yes},
         {{"p/", ""}, {"p/a.jpg", "A"}, {"q/", ""}, {"q/a.jpg/", ""}},
         {O::Failed},
         {replaceA, QString::fromUtf8("파일 복사|'a.jpg' 파일을 복사하는데 "
                                      "실패하였습니다.")}},
        {"a folder meeting a name in the target is skipped, the rest goes on",
         {{"p/d/x", "X"}, {"p/a.jpg", "A"}, {"q/d", "file"}},
         {"p/d", "p/a.jpg"},
         "q",
         false,
         false,
         true,
         {},
         {{"p/", ""},
          {"p/d/", ""},
          {"p/d/x", "X"},
          {"p/a.jpg", "A"},
          {"q/", ""},
          {"q/d", "file"},
          {"q/a.jpg", "A"}},
         {O::Refused, O::Done},
         {kApp + QString::fromUtf8("|대상 폴더에 원본 폴더와 같은 이름의 폴더가 존재 합니다.")}},
        {"a folder into itself or its own subfolder is refused",
         {{"p/d/sub/x", "X"}},
         {"p/d"},
         "p/d/sub",
         true,
         true,
         true,
         {},
         {{"p/", ""}, {"p/d/", ""}, {"p/d/sub/", ""}, {"p/d/sub/x", "X"}},
         {O::Refused},
         {kApp + QString::fromUtf8("|폴더를 자기 자신 안으로 옮기거나 복사할 수 없습니다.")}},
        {"the folder itself as the target",
         {{"p/d/x", "X"}},
         {"p/d"},
         "p/d",
         false,
         false,
         true,
         {},
         {{"p/", ""}, {"p/d/", ""}, {"p/d/x", "X"}},
         {O::Refused},
         {kApp + QString::fromUtf8("|폴더를 자기 자신 안으로 옮기거나 복사할 수 없습니다.")}},
        {"its own folder reached through a link still gets a copy name",
         {{"p/a.jpg", "A"}, {"l", "-> p"}},
         {"p/a.jpg"},
         "l",
         false,
         false,
         true,
         {},
         {{"p/", ""}, {"p/a.jpg", "A"}, {"p/사본 - a.jpg", "A"}, {"l", "-> p"}},
         {O::Done},
         {}},
        {"without copy naming a file meets itself and is never emptied",
         {{"p/a.jpg", "A"}, {"l", "-> p"}},
         {"p/a.jpg"},
         "l",
         true,
         true,
         false,
         {A::Yes},
         {{"p/", ""}, {"p/a.jpg", "A"}, {"l", "-> p"}},
         {O::Failed},
         {replaceA, QString::fromUtf8("파일 복사|'a.jpg' 파일을 복사하는데 "
                                      "실패하였습니다.")}},
        {"files moved while folders are copied",
         {{"p/a.jpg", "A"}, {"p/d/x", "X"}, {"q/", ""}},
         {"p/a.jpg", "p/d"},
         "q",
         true,
         false,
         true,
         {},
         {{"p/", ""},
          {"p/d/", ""},
          {"p/d/x", "X"},
          {"q/", ""},
          {"q/a.jpg", "A"},
          {"q/d/", ""},
          {"q/d/x", "X"}},
         {O::Done, O::Done},
         {}},
        {"a source gone meanwhile is reported, the rest goes on",
         {{"p/b.jpg", "B"}, {"q/", ""}},
         {"p/a.jpg", "p/b.jpg"},
         "q",
         false,
         false,
         true,
         {},
         {{"p/", ""}, {"p/b.jpg", "B"}, {"q/", ""}, {"q/b.jpg", "B"}},
         {O::Failed, O::Done},
         {kApp + QString::fromUtf8("|'a.jpg' 파일을 처리하지 못했습니다.\n파일을 찾을 수 "
                                   "없습니다")}},
    };
    // Each case starts from an emptied root and a fresh prompter, so no file or box carries over
    // from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        Make(root, c.before);
        auto prompter = std::make_shared<ScriptedPrompter>(c.answers);
        Prompter::Install(prompter);
        TransferRequest request;
        for (const QString& s : c.sources)
            request.sources << root + "/" + s;
        request.targetFolder = root + "/" + QString::fromUtf8(c.folder);
        request.moveFiles = c.moveFiles;
        request.moveFolders = c.moveFolders;
        request.copyNaming = c.copyNaming;
        CountingProgress progress;
        // Items are compared by index against c.outcomes, so the report is expected to hold one
        // item per source, in request order.
        const TransferReport report = TransferFiles(request, &progress);

        EXPECT_EQ(Read(root), c.after);
        // Asserted rather than expected, so the index loop below never reads past either list.
        ASSERT_EQ(report.items.size(), size_t(c.outcomes.size()));
        for (size_t i = 0; i < report.items.size(); ++i)
            EXPECT_EQ(int(report.items[i].outcome), int(c.outcomes[int(i)])) << i;
        EXPECT_EQ(prompter->seen, c.boxes);
        EXPECT_FALSE(report.cancelled);
        EXPECT_FALSE(report.targetMissing);
        // Every item announced is reported done, whatever happened to it, unless it failed.
        if (!c.outcomes.contains(O::Failed)) {
            EXPECT_EQ(progress.done, progress.total);
        }
    }
}

// Each paste sees the copies made by the ones before it, so the name goes from the plain copy name
// to (1) and then (2).
TEST_F(FileTransferTest, PastingTheSameCopyAgainCountsUp) {
    Make(root, {{"p/photo.jpg", "P"}});
    Prompter::Install(std::make_shared<ScriptedPrompter>(QList<A>{}));
    // A copy of photo.jpg into its own folder with copy naming on, and no progress object passed
    // to TransferFiles.
    const TransferRequest request{{root + "/p/photo.jpg"}, root + "/p", false, false, true, {}};
    QStringList targets;
    for (int i = 0; i < 3; ++i)
        targets << QFileInfo(TransferFiles(request).items[0].target).fileName();
    EXPECT_EQ(targets, (QStringList{QString::fromUtf8("사본 - photo.jpg"),
                                    QString::fromUtf8("사본 - photo(1).jpg"),
                                    QString::fromUtf8("사본 - photo(2).jpg")}));
}

// The target is checked before the source is touched: the cut's source stays, the folder is not
// created, and the one box names the missing target rather than the file.
TEST_F(FileTransferTest, AMissingTargetFolderIsReportedAndNeverMade) {
    Make(root, {{"p/a.jpg", "A"}});
    auto prompter = std::make_shared<ScriptedPrompter>(QList<A>{});
    Prompter::Install(prompter);
    const TransferReport report =
        TransferFiles({{root + "/p/a.jpg"}, root + "/gone", true, true, true, {}});
    EXPECT_TRUE(report.targetMissing);
    EXPECT_FALSE(QFileInfo::exists(root + "/gone"));
    EXPECT_TRUE(QFileInfo::exists(root + "/p/a.jpg"));
    EXPECT_EQ(prompter->seen,
              QStringList{kApp + QString::fromUtf8("|'gone' 파일을 처리하지 못했습니다.\n파일을 "
                                                   "찾을 수 없습니다")});
}

TEST_F(FileTransferTest, AFailedReplacementLeavesTheOldFileWhole) {
    Make(root, {{"p/a.jpg", "new"}, {"q/a.jpg", "old"}});
    auto prompter = std::make_shared<ScriptedPrompter>(QList<A>{A::Yes});
    Prompter::Install(prompter);
    // The disk is full: neither the copy's data nor the cut's rename gets through.
    ShellFileOps::SetFaultHook([](ShellFileOps::Step, const QString&) { return ENOSPC; });
    // The answers are set again before each run, so both the copy and the move get a Yes to the
    // replace question and go on to the failing write.
    for (const bool move : {false, true}) {
        prompter->answers = {A::Yes};
        const TransferReport report =
            TransferFiles({{root + "/p/a.jpg"}, root + "/q", move, move, true, {}});
        EXPECT_EQ(int(report.items[0].outcome), int(O::Failed)) << move;
    }
    ShellFileOps::SetFaultHook({});
    // One copy-failure box per run, and neither run changed the old target or the source.
    EXPECT_EQ(prompter->seen.count(QString::fromUtf8("파일 복사|'a.jpg' 파일을 복사하는데 "
                                                     "실패하였습니다.")),
              2);
    EXPECT_EQ(Read(root).value("q/a.jpg"), "old");
    EXPECT_EQ(Read(root).value("p/a.jpg"), "new");
}

TEST_F(FileTransferTest, CancelStopsTheRestAndKeepsWhatIsDone) {
    Make(root, {{"p/a", "A"}, {"p/b", "B"}, {"p/c", "C"}, {"q/", ""}});
    Prompter::Install(std::make_shared<ScriptedPrompter>(QList<A>{}));
    // Cancels once one item is done, so a finishes and c is never started.
    CountingProgress progress(1);
    const TransferReport report = TransferFiles(
        {{root + "/p/a", root + "/p/b", root + "/p/c"}, root + "/q", true, true, true, {}},
        &progress);
    EXPECT_TRUE(report.cancelled);
    // All three sources are announced before any is moved.
    EXPECT_EQ(progress.total, 3);
    EXPECT_EQ(int(report.items[0].outcome), int(O::Done));
    EXPECT_EQ(int(report.items[2].outcome), int(O::NotReached));
    const Tree after = Read(root);
    EXPECT_EQ(after.value("q/a"), "A");
    EXPECT_FALSE(after.contains("p/a"));
    // Not moved: still where it was, never half in both places.
    EXPECT_EQ(after.value("p/c"), "C");
    EXPECT_FALSE(after.contains("q/c"));
}

// On a file system without unnamed files a copy killed midway leaves its temporary file: the
// next paste into that folder removes those of ours that nobody touched for a day, and nothing
// else.
TEST_F(FileTransferTest, APasteRemovesOnlyOurOwnTemporaryFilesLeftLongAgo) {
    // Only entries that are two days old and carry a name of ours are expected gone. A fresh one,
    // another user's, an unrecognised name after the prefix, one with an extra extension and a
    // plain file all stay.
    Make(root, {{"p/a.jpg", "A"}, {"q/", ""}});
    struct Entry {
        const char* name;
        int daysOld;
        bool otherUser;
        bool kept;
    } entries[] = {
        {".vimo-Ab12Cd", 2, false, false},      // a copy's or a turn's, stale
        {".vimo-4242-7.part", 2, false, false}, // a link's or a replaced file's, stale
        {".vimo-Xy34Zw", 0, false, true},       // perhaps still being written
        {".vimo-Qr56St", 2, true, true},        // another user's
        {".vimo-notes", 2, false, true},        // not a name of ours
        {".vimo-Ab12Cd.png", 2, false, true},   {"holiday.jpg", 2, false, true},
    };
    const time_t now = time(nullptr);
    std::vector<Entry> made;
    for (const Entry& e : entries) {
        const QString path = root + "/q/" + e.name;
        Make(root, {{QString("q/") + e.name, "partial"}});
        // Only the superuser can make a file of another user.
        if (e.otherUser &&
            (geteuid() != 0 || chown(QFile::encodeName(path).constData(), 4242, 4242) != 0)) {
            // Without root or a successful chown the entry is removed again and left out of made,
            // so the expected tree does not list it.
            QFile::remove(path);
            continue;
        }
        // The access time is now, and the modification time is pushed back by the given days plus
        // 60 seconds. A two-day entry is then 172860 seconds old, well past a day, and the fresh
        // one only 60 seconds old.
        const struct timespec times[2] = {{now, 0}, {now - e.daysOld * 24 * 3600 - 60, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        made.push_back(e);
    }
    Prompter::Install(std::make_shared<ScriptedPrompter>(QList<A>{}));
    // Only the unnamed-file step fails, as on a file system that lacks it; every other step gets 0
    // and runs normally.
    ShellFileOps::SetFaultHook([](ShellFileOps::Step step, const QString&) {
        return step == ShellFileOps::Step::UnnamedFile ? EOPNOTSUPP : 0;
    });
    const TransferReport report =
        TransferFiles({{root + "/p/a.jpg"}, root + "/q", false, false, true, {}});
    EXPECT_EQ(int(report.items[0].outcome), int(O::Done));
    // The paste's own temporary file must be gone too, since the expected tree lists nothing
    // beyond a.jpg and the kept entries.
    Tree expected{{"p/", ""}, {"p/a.jpg", "A"}, {"q/", ""}, {"q/a.jpg", "A"}};
    for (const Entry& e : made)
        if (e.kept)
            expected[QString("q/") + e.name] = "partial";
    EXPECT_EQ(Read(root), expected);
}
