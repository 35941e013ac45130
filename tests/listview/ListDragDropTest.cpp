/*
 * Drives ListDragDrop, the drag-and-drop handling of a thumbnail list, against a real CCorvanaDoc
 * listing of a temporary folder. It checks what a drag from the list offers, where drops are
 * accepted, and what a drop does on disk and in the list. SetUp lists shown/ and waits for the
 * listing and the thumbnail worker. It then installs a ScriptedPrompter, which supplies queued
 * answers and records every question it is asked. Table-driven tests call TearDown and then SetUp
 * for each case, so each case gets a fresh runN folder, a new view and cleared prompter records.
 */
#include "document/PaneWiring.h"
#include "support/Fixtures.h"

#include "document/CCorvanaDoc.h"
#include "document/DragPayload.h"
#include "document/ListingWatch.h"
#include "document/ThumbnailJobs.h"
#include "listview/CSarvo_ThumbNailView.h"
#include "listview/ListDragDrop.h"
#include "platform/Prompter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include "support/ScriptedPrompter.h"

using namespace fixtures;

namespace {

// The listed folder shown/ holds sub/ and the pictures a.jpg and b.jpg; outside/ holds what
// another program drags in. A real document and list.
class ListDragDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh folder for each run, so that cases of one table start alike.
        base = QFileInfo(tmp.path()).canonicalFilePath() + QString("/run%1").arg(runs++);
        shown = base + "/shown";
        outside = base + "/outside";
        // outside/album holds c.txt, so a dropped folder can be checked to arrive with its
        // content.
        QDir().mkpath(shown + "/sub");
        QDir().mkpath(outside + "/album");
        // Each picture has a different width (30, 40, 50, 60), so the files' bytes differ and
        // ReadBytes can tell which b.jpg ended up where. The two b.jpg files share a name so that
        // dropping one brings up the replace question.
        ASSERT_TRUE(WriteImage(shown + "/a.jpg", 30, 20));
        ASSERT_TRUE(WriteImage(shown + "/b.jpg", 40, 20));
        ASSERT_TRUE(WriteImage(outside + "/new.jpg", 50, 20));
        ASSERT_TRUE(WriteImage(outside + "/b.jpg", 60, 20));
        ASSERT_TRUE(WriteBytes(outside + "/album/c.txt", "c"));
        // The view is built on the document and wired in as the first pane, with the other three
        // entries null.
        view = std::make_unique<CSarvo_ThumbNailView>(&doc);
        wiring.Connect(doc, {view.get(), nullptr, nullptr, nullptr});
        view->resize(640, 480);
        view->show();
        doc.ListFolder(shown);
        doc.WaitForListing();
        // Waiting until the worker stops keeps its queued cells from landing during a test.
        // WaitForMoreEvents blocks until an event comes instead of spinning.
        while (doc.Thumbnails().IsRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The prompter is one fixture member that lives across every SetUp call of a test, so its
        // records and queued answers are emptied before it is installed again.
        prompter->seen.clear();
        prompter->answers.clear();
        Prompter::Install(prompter);
        // Fetched again after each SetUp, because the view it comes from has just been replaced.
        drops = view->DragDrop();
    }
    // Uninstalls the prompter so nothing later gets scripted answers. The table tests also call it
    // right before SetUp.
    void TearDown() override { Prompter::Install(nullptr); }

    // Item texts in display order. The parent entry ".." sits in row 0, as the first test asserts.
    QStringList Names() const {
        QStringList names;
        for (int row = 0; row < doc.ItemCount(); ++row)
            names << doc.ItemText(row);
        return names;
    }
    // Returns -1 when no item has that text.
    int Row(const QString& name) const { return int(Names().indexOf(name)); }
    // Centre of the item's rectangle in the active view's viewport, the point passed to DragOver
    // and Drop.
    QPoint At(const QString& name) const {
        QAbstractItemView* v = view->ActiveView();
        return v->visualRect(v->model()->index(Row(name), 0)).center();
    }
    // Sets every row through the document, so rows not named are deselected and names that match
    // no row are ignored.
    void SelectOnly(const QStringList& names) {
        for (int row = 0; row < doc.ItemCount(); ++row)
            doc.SetItemSelected(row, names.contains(doc.ItemText(row)));
    }
    // What a file manager offers.
    static std::unique_ptr<QMimeData> Uris(const QStringList& paths) {
        auto data = std::make_unique<QMimeData>();
        // The URI list is the only format set, so the data carries neither of the list's own
        // formats.
        data->setData("text/uri-list", EncodeUriList(paths));
        return data;
    }

    ScopedIni ini;
    QTemporaryDir tmp;
    int runs = 0;
    QString base, shown, outside;
    CCorvanaDoc doc;
    PaneWiring wiring;
    std::unique_ptr<CSarvo_ThumbNailView> view;
    ListDragDrop* drops = nullptr;
    std::shared_ptr<ScriptedPrompter> prompter = std::make_shared<ScriptedPrompter>();
};

} // namespace

TEST_F(ListDragDropTest, ADragOffersTheSelectedRecordsWithoutTheParentEntry) {
    // The parent entry must be in row 0 for the selection below to include it.
    ASSERT_EQ(Names().first(), "..");
    SelectOnly({"..", "a.jpg", "sub"});
    // The test owns the returned data.
    std::unique_ptr<QMimeData> data(drops->MakeDragData());
    ASSERT_NE(data, nullptr);
    // The CCorvana_Drag format marks a drag from this list. Its content here is a single zero
    // byte.
    EXPECT_EQ(data->data("CCorvana_Drag"), QByteArray(1, '\0'));
    QStringList expected;
    // The expected URIs follow the document's selected order and skip "..", which leaves full
    // paths of a.jpg and sub under shown/.
    for (int row : doc.SelectedIndexes())
        if (doc.ItemText(row) != "..")
            expected << shown + "/" + doc.ItemText(row);
    EXPECT_EQ(DecodeUriList(data->data("text/uri-list")), expected);
    doc.transferList.clear();
    // FormatFileCopy carries the records. Taking it fills transferList, which was emptied first so
    // that only this payload's records are counted.
    ASSERT_EQ(doc.TakeFileCopyPayload(data->data("FormatFileCopy")), PayloadCheck::Ok);
    ASSERT_EQ(doc.transferList.size(), 2u);
    QStringList names;
    for (const FileRecord* record : doc.transferList)
        names << record->name;
    // Sorted because the record order in transferList is not what is checked.
    names.sort();
    EXPECT_EQ(names, QStringList({"a.jpg", "sub"}));

    // The parent entry alone makes no drag.
    SelectOnly({".."});
    // With only ".." selected nothing is left to offer, so no data is made.
    EXPECT_EQ(drops->MakeDragData(), nullptr);
}

TEST_F(ListDragDropTest, DragsOfThisListLandOnlyOnFolderItemsAndOthersAnywhere) {
    SelectOnly({"a.jpg"});
    std::unique_ptr<QMimeData> own(drops->MakeDragData());
    const auto foreign = Uris({outside + "/new.jpg"});
    struct Case {
        const QMimeData* data;
        const char* over;
        Qt::DropAction effect;
        bool onFolder;
    } cases[] = {
        {own.get(), "sub", Qt::CopyAction, true},
        {own.get(), "..", Qt::CopyAction, true},
        {own.get(), "b.jpg", Qt::IgnoreAction, true}, // keeps the mark: no drop happens there
        {foreign.get(), "b.jpg", Qt::CopyAction, false},
        {foreign.get(), "sub", Qt::CopyAction, false},
    };
    // For the list's own data, only folder items (sub and "..") take a copy. Over a file the
    // effect is IgnoreAction, but dropOnFolderItem stays true. Foreign data is accepted over any
    // item with dropOnFolderItem false. In each case lastHoverItem is the row under the point.
    for (const Case& c : cases) {
        EXPECT_EQ(drops->DragOver(c.data, At(c.over)), c.effect) << c.over;
        EXPECT_EQ(drops->dropOnFolderItem, c.onFolder) << c.over;
        EXPECT_EQ(drops->lastHoverItem, Row(c.over));
    }
    // A drag with neither of the list's formats nor files is never taken.
    QMimeData text;
    // Plain text has neither list format nor URIs.
    text.setText("hello");
    EXPECT_EQ(drops->DragEnter(&text), Qt::IgnoreAction);
    EXPECT_EQ(drops->DragOver(&text, At("b.jpg")), Qt::IgnoreAction);
}

TEST_F(ListDragDropTest, ADropOnAFolderItemMovesTheSelectedFilesThere) {
    ASSERT_TRUE(WriteBytes(shown + "/sub/b.jpg", "older b"));
    struct Case {
        Prompter::Answer answer;
        QByteArray subB;
        QStringList left;
    } cases[] = {
        {Prompter::Answer::No, "older b", {"..", "b.jpg", "sub"}},
        {Prompter::Answer::Yes, "<jpeg>", {"..", "sub"}},
    };
    // Each answer starts from a fresh folder. Rewriting sub/b.jpg after SetUp makes moving b.jpg
    // meet an existing file and ask exactly one question.
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        ASSERT_TRUE(WriteBytes(shown + "/sub/b.jpg", "older b"));
        // The original bytes of b.jpg, compared with sub/b.jpg when the answer is Yes. The case
        // value "<jpeg>" selects this comparison.
        const QByteArray b = ReadBytes(shown + "/b.jpg");
        // Selecting sub as well checks that a folder dropped onto itself is not moved into itself.
        SelectOnly({"a.jpg", "b.jpg", "sub"});
        std::unique_ptr<QMimeData> own(drops->MakeDragData());
        // Hovering first sets dropOnFolderItem and lastHoverItem for sub before the drop at the
        // same point.
        ASSERT_EQ(drops->DragOver(own.get(), At("sub")), Qt::CopyAction);
        prompter->answers = {c.answer};
        // The source sees no effect: the list removed the moved items itself.
        EXPECT_FALSE(drops->Drop(own.get(), At("sub"), Qt::CopyAction | Qt::MoveAction));
        EXPECT_EQ(prompter->seen,
                  QStringList{"파일 바꾸기 확인|폴더에 이미 'b.jpg' 파일이 있습니다.\n"
                              "파일을 바꾸시겠습니까?"});
        EXPECT_TRUE(QFileInfo::exists(shown + "/sub/a.jpg"));
        EXPECT_FALSE(QFileInfo::exists(shown + "/a.jpg"));
        // With No, sub/b.jpg keeps its older bytes. With Yes, it holds the moved b.jpg.
        EXPECT_EQ(ReadBytes(shown + "/sub/b.jpg"), c.subB == "<jpeg>" ? b : c.subB);
        // a.jpg moves in both cases. b.jpg stays in shown/ only when the replacement was declined.
        EXPECT_EQ(QFileInfo::exists(shown + "/b.jpg"), c.answer == Prompter::Answer::No);
        QStringList names = Names();
        names.sort();
        EXPECT_EQ(names, c.left);
        // The folder itself stayed where it was, and nothing went into itself.
        EXPECT_TRUE(QFileInfo(shown + "/sub").isDir());
        EXPECT_FALSE(QFileInfo::exists(shown + "/sub/sub"));
        // Ending the drag with IgnoreAction removes nothing further.
        drops->DragEnded(Qt::IgnoreAction);
        EXPECT_EQ(Names().size(), c.left.size());
    }
}

TEST_F(ListDragDropTest, FilesOfOtherProgramsMoveIntoTheShownFolderOrAreCopied) {
    struct Case {
        const char* what;
        QStringList dropped; // names in outside/
        Qt::DropActions offered;
        QList<Prompter::Answer> answers;
        bool result;
        QStringList added;
        QStringList goneFromOutside;
        int questions;
    } cases[] = {
        {"a file is moved",
         {"new.jpg"},
         Qt::CopyAction | Qt::MoveAction,
         {},
         true,
         {"new.jpg"},
         {"new.jpg"},
         0},
        {"a copy-only drag copies", {"new.jpg"}, Qt::CopyAction, {}, true, {"new.jpg"}, {}, 0},
        {"a folder is moved with its files",
         {"album"},
         Qt::CopyAction | Qt::MoveAction,
         {},
         true,
         {"album"},
         {"album"},
         0},
        {"a taken name answered No ends the drop",
         {"b.jpg", "new.jpg"},
         Qt::CopyAction | Qt::MoveAction,
         {Prompter::Answer::No},
         false,
         {},
         {},
         1},
        {"a taken name answered Yes replaces it and ends the drop",
         {"b.jpg", "new.jpg"},
         Qt::CopyAction | Qt::MoveAction,
         {Prompter::Answer::Yes},
         false,
         {},
         {"b.jpg"},
         1},
    };
    // b.jpg is dropped before new.jpg, so its clash with shown/b.jpg comes first. Either answer
    // ends the drop there, so new.jpg is neither moved nor listed and Drop returns false.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Both b.jpg contents are read first, to tell afterwards which file ended up where.
        const QByteArray outsideB = ReadBytes(outside + "/b.jpg");
        const QByteArray shownB = ReadBytes(shown + "/b.jpg");
        QStringList paths;
        for (const QString& name : c.dropped)
            paths << outside + "/" + name;
        const auto data = Uris(paths);
        prompter->answers = c.answers;
        const QStringList before = Names();
        // The drop point is over a file item. Foreign data is taken anywhere and reports a copy
        // effect while hovering.
        ASSERT_EQ(drops->DragOver(data.get(), At("a.jpg")), Qt::CopyAction);
        // The offered actions decide between move and copy: with MoveAction the source goes, with
        // CopyAction alone it stays in outside/.
        EXPECT_EQ(drops->Drop(data.get(), At("a.jpg"), c.offered), c.result);
        // New items are appended, so the tail beyond the old count is exactly what the drop added.
        EXPECT_EQ(Names().mid(before.size()), c.added);
        EXPECT_EQ(prompter->seen.size(), c.questions) << prompter->seen.join('\n').toStdString();
        for (const QString& name : c.dropped) {
            const bool gone = c.goneFromOutside.contains(name);
            EXPECT_EQ(QFileInfo::exists(outside + "/" + name), !gone) << name.toStdString();
        }
        for (const QString& name : c.added)
            EXPECT_TRUE(QFileInfo::exists(shown + "/" + name)) << name.toStdString();
        // A declined replacement leaves both files as they were.
        if (c.questions == 1 && c.goneFromOutside.isEmpty()) {
            EXPECT_EQ(ReadBytes(shown + "/b.jpg"), shownB);
            EXPECT_EQ(ReadBytes(outside + "/b.jpg"), outsideB);
        } else if (c.questions == 1) {
            EXPECT_EQ(ReadBytes(shown + "/b.jpg"), outsideB);
        }
        // A moved folder arrives with its file.
        if (c.dropped == QStringList{"album"}) {
            EXPECT_EQ(ReadBytes(shown + "/album/c.txt"), "c");
        }
    }
}

TEST_F(ListDragDropTest, DropsThatWouldLoseOrRecreateAreRefused) {
    // The message expected when a folder is dropped into itself or into one of its own subfolders.
    const QString intoItself = "테살리 VIMO|폴더를 자기 자신 안으로 옮기거나 복사할 수 없습니다.";
    // The shown folder itself dropped into it is refused; a file dropped onto itself is left.
    const auto self = Uris({shown, shown + "/a.jpg"});
    // True is returned even though nothing moves: a.jpg would land on itself, and shown is not put
    // inside itself.
    EXPECT_TRUE(drops->ImportDroppedFiles(self.get(), false));
    EXPECT_TRUE(QFileInfo::exists(shown + "/a.jpg"));
    EXPECT_FALSE(QFileInfo::exists(shown + "/shown"));
    EXPECT_EQ(prompter->seen, QStringList{intoItself});
    // A parent of the shown folder dropped into it.
    prompter->seen.clear();
    // Setting folderPath directly makes shown/sub the drop target without listing it, so the
    // dropped shown folder becomes a parent of the target.
    doc.folderPath = shown + "/sub";
    const auto parent = Uris({shown});
    EXPECT_TRUE(drops->ImportDroppedFiles(parent.get(), false));
    EXPECT_EQ(prompter->seen, QStringList{intoItself});
    EXPECT_TRUE(QFileInfo::exists(shown + "/a.jpg"));
    // The shown folder is gone since it was listed: the drop makes it no more.
    prompter->seen.clear();
    // Deleting sub, the current target, makes the import fail. It returns false, asks one
    // question, creates no folder and leaves the source in outside/.
    ASSERT_TRUE(QDir(shown + "/sub").removeRecursively());
    const auto file = Uris({outside + "/new.jpg"});
    EXPECT_FALSE(drops->ImportDroppedFiles(file.get(), false));
    EXPECT_FALSE(QFileInfo::exists(shown + "/sub"));
    EXPECT_TRUE(QFileInfo::exists(outside + "/new.jpg"));
    EXPECT_EQ(prompter->seen.size(), 1);
}

TEST_F(ListDragDropTest, NoDragStartsWhileThumbnailsAreBeingMade) {
    const QString many = base + "/many";
    QDir().mkpath(many);
    // Eighty 800x600 pictures keep the thumbnail worker busy, so it is still running when the drag
    // starts.
    for (int i = 0; i < 80; ++i)
        ASSERT_TRUE(WriteImage(many + QString("/p%1.jpg").arg(i), 800, 600));
    doc.ListFolder(many);
    doc.WaitForListing();
    ASSERT_TRUE(doc.Thumbnails().IsRunning());
    doc.transferList.clear();
    SelectOnly({"p1.jpg"});
    drops->StartDrag();
    // The drag is refused with a loading message, and no records reach transferList.
    EXPECT_EQ(prompter->seen, QStringList{"테살리 VIMO|이미지 로딩중...."});
    EXPECT_TRUE(doc.transferList.empty());
    // Stops the worker so the test does not end with it still running.
    doc.Thumbnails().Stop();
}

TEST_F(ListDragDropTest, DragEventsOnTheViewportTakeFilesOfOtherPrograms) {
    // Real Qt drag events sent to the viewport, instead of direct calls to ListDragDrop.
    QWidget* viewport = view->ActiveView()->viewport();
    const auto data = Uris({outside + "/new.jpg"});
    const QPoint point = At("b.jpg");
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    EXPECT_TRUE(move.isAccepted());
    // From the offered Copy|Move, the move event proposes MoveAction, so the drop below moves the
    // file rather than copying it.
    EXPECT_EQ(move.dropAction(), Qt::MoveAction);
    QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(QFileInfo::exists(shown + "/new.jpg"));
    EXPECT_FALSE(QFileInfo::exists(outside + "/new.jpg"));
    EXPECT_EQ(Names().last(), "new.jpg");
}

// Under X another program moves the files it took only after the drag has ended here.
TEST_F(ListDragDropTest, ItemsAnotherProgramMovesAfterTheDragLeaveTheList) {
    struct Case {
        const char* what;
        bool relist; // the folder is listed again before the files go
        QStringList left;
    } cases[] = {
        {"the moved file's item goes", false, {"..", "b.jpg", "sub"}},
        // The check belonged to the listing the drag came from.
        {"a new listing is left as it was listed", true, {"..", "a.jpg", "b.jpg", "sub"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        SelectOnly({"a.jpg"});
        std::unique_ptr<QMimeData> data(drops->MakeDragData());
        // The drag ends as a move while a.jpg is still in place, so its item stays until the file
        // actually leaves.
        drops->DragEnded(Qt::MoveAction);
        EXPECT_TRUE(Names().contains("a.jpg")) << "the file was still there";
        if (c.relist) {
            doc.ListFolder(shown);
            doc.WaitForListing();
            // The folder watch would take the item away too; the drag's check alone is looked at.
            doc.Watch().Stop();
        }
        // The file leaves only after the drag has ended, as another program would move it.
        ASSERT_TRUE(QFile::rename(shown + "/a.jpg", outside + "/a.jpg"));
        // Polls for up to 1.5 s in 20 ms steps. In the relist case the item stays, so the loop
        // runs to its limit.
        for (int waited = 0; waited < 1500 && Names().contains("a.jpg"); waited += 20)
            QTest::qWait(20);
        QStringList names = Names();
        names.sort();
        EXPECT_EQ(names, c.left);
        if (!c.relist) {
            // Once the moved item is removed, row 0, the parent entry, is current.
            EXPECT_EQ(doc.CurrentRow(), 0);
        }
    }
}
