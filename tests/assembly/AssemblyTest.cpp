/*
 * Drives the whole assembled main window end to end through AssemblyTest. Each test starts the
 * program on a path and some settings, acts as a person would by keys, clicks, menu actions or
 * commands, and then checks what is on screen and on disk. The shown picture is told apart by its
 * display width (40, 50 and 60 for a, b and c), and the status bar by its pane texts. Start, Press
 * and each explicit Settle wait until the folder listing and the picture decode have arrived, so
 * every check reads a settled window. Table tests call TearDown and SetUp themselves so that each
 * case gets a fresh temporary home, and one test reruns itself in a child process so that a
 * process exit can be watched.
 */
#include "assembly/AssemblyFixture.h"
#include "document/DocumentEvents.h"

#include "app/CCorvanaApp.h"
#include "document/CurrentImage.h"
#include "frame/CommandTable.h"
#include "listview/CSarvo_ThumbNailView.h"
#include "platform/RecentFileList.h"
#include "resources/CommandIds.h"
#include "resources/TreeMenuIds.h"
#include "tree/CSarvo_SystemTreeView.h"
#include "tree/CSystemTreeCtrl.h"
#include "tree/TreeFileCommands.h"
#include "viewer/CSarvo_FullPreView.h"
#include "viewer/CSarvo_PreView.h"
#include "viewer/ViewGeometry.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTreeView>
#include <algorithm>
#include <map>

using namespace assembly;
using fixtures::WriteImage;

namespace {

// The item view the list shows in its current style.
QAbstractItemView* ListView(CSarvo_ThumbNailView* list) {
    // The list may hold more than one item view; the first visible one is taken, and nullptr comes
    // back when none is shown, which callers assert against.
    for (auto* view : list->findChildren<QAbstractItemView*>())
        if (view->isVisible())
            return view;
    return nullptr;
}

// Scans column 0 row by row for the display text. If two rows share the name, the first one wins;
// if none has it, the result is an invalid index.
QModelIndex ItemNamed(QAbstractItemView* view, const QString& name) {
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == name)
            return model->index(row, 0);
    return {};
}

} // namespace

// Both cases start in the large view on b.jpg, the second of three pictures, so pane 2 reads 2/3.
// Yes sends the file away and c.jpg (width 60) takes its place as 2 of the 2 left. No keeps the
// file, the picture and the position.
TEST_F(AssemblyTest, DeleteInTheLargeViewAsksThenShowsTheNextPictureOrKeepsTheFile) {
    struct Case {
        QMessageBox::StandardButton click;
        bool deleted;
        int widthAfter;
        QString nameAfter, positionAfter;
    } cases[] = {
        {QMessageBox::Yes, true, 60, "c.jpg", "2/2"},
        {QMessageBox::No, false, 50, "b.jpg", "2/3"},
    };
    for (const Case& c : cases) {
        // Each case needs b.jpg back on disk in a fresh home, so the fixture is torn down and set
        // up by hand.
        TearDown();
        SetUp();
        Start(photos + "/b.jpg");
        ASSERT_FALSE(Frame()->IsListMode());
        ASSERT_EQ(ShownWidth(), 50);
        ASSERT_EQ(Status(2), "2/3");

        // The answerer is made before the key press because the box is modal; its polling timer
        // answers from inside the box's own event loop. Only one click is queued, so any further
        // box would get Cancel.
        DialogAnswerer person({c.click});
        Press(Qt::Key_Delete);
        // Exactly one box came up, so the delete asked once and only once.
        ASSERT_EQ(person.seen.size(), 1);
        EXPECT_TRUE(
            person.seen[0].startsWith("파일 삭제 확인|'b.jpg'을(를) 휴지통으로 보내시겠습니까?|"))
            << person.seen[0].toStdString();
        // Korean buttons through Qt's translation, with their mnemonics.
        EXPECT_TRUE(person.seen[0].contains("예(&Y)")) << person.seen[0].toStdString();
        EXPECT_TRUE(person.seen[0].contains("아니요(&N)")) << person.seen[0].toStdString();

        EXPECT_EQ(QFile::exists(photos + "/b.jpg"), !c.deleted);
        EXPECT_EQ(ShownWidth(), c.widthAfter);
        EXPECT_EQ(Status(0), c.nameAfter);
        EXPECT_EQ(Status(2), c.positionAfter);
    }
}

// Clicks the centre of c.jpg's cell in the visible view; the preview must switch from the first
// picture (40) to c.jpg (60).
TEST_F(AssemblyTest, ClickingAThumbnailShowsItInThePreview) {
    Start(photos);
    ASSERT_TRUE(Frame()->IsListMode());
    QAbstractItemView* view = ListView(assembly->List());
    ASSERT_NE(view, nullptr);
    const QModelIndex c = ItemNamed(view, "c.jpg");
    ASSERT_TRUE(c.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(c).center());
    Settle();
    EXPECT_EQ(ShownWidth(), 60);
    EXPECT_EQ(Status(0), "c.jpg");
    EXPECT_TRUE(Frame()->PreviewPane()->isVisible());
}

// Sorting moves the rows under the shown picture: leaving a multiple selection for the large
// view still shows the picture that was shown, not the one now in its old row.
TEST_F(AssemblyTest, AfterSortingTheLargeViewShowsThePictureThatWasShown) {
    Start(photos);
    QAbstractItemView* view = ListView(assembly->List());
    ASSERT_NE(view, nullptr);
    auto click = [&](const char* name, Qt::KeyboardModifiers modifiers) {
        const QModelIndex item = ItemNamed(view, name);
        ASSERT_TRUE(item.isValid()) << name;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                          view->visualRect(item).center());
        Settle();
    };
    // a.jpg is clicked alone first, so it becomes the shown picture. The Control clicks then add b
    // and c to the selection without changing what is shown, which stays at width 40.
    click("a.jpg", {});
    click("b.jpg", Qt::ControlModifier);
    click("c.jpg", Qt::ControlModifier);
    ASSERT_EQ(ShownWidth(), 40);
    // The row is kept so that the check after the sort can prove the sort moved a.jpg.
    const int rowBefore = ItemNamed(view, "a.jpg").row();
    Frame()->Commands()->Action(ids::SortDescending)->trigger();
    Settle();
    ASSERT_NE(ItemNamed(view, "a.jpg").row(), rowBefore);
    // With three pictures selected, the large view must pick the picture shown before, by
    // identity, and not whatever now sits in a.jpg's old row.
    Frame()->Commands()->Action(ids::LargeViewMode)->trigger();
    Settle();
    EXPECT_FALSE(Frame()->IsListMode());
    EXPECT_EQ(ShownWidth(), 40);
    EXPECT_EQ(Status(0), "a.jpg");
}

// A listing is sorted before it arrives, in the order the list is set to: sorting it again in
// the list changes nothing, whatever the key and direction.
TEST_F(AssemblyTest, AListingArrivesInTheOrderTheListSorts) {
    // The extra entries make the orders differ from one key to another: names that differ in
    // letter case, a much larger file, a second format, and a.jpg dated three days back.
    QDir().mkpath(photos + "/Sub2");
    ASSERT_TRUE(fixtures::WriteImage(photos + "/Ba.jpg", 300, 200));
    ASSERT_TRUE(fixtures::WriteImage(photos + "/aa.png", 20, 20, "PNG"));
    ASSERT_TRUE(QFile::setPermissions(photos + "/c.jpg", QFile::ReadOwner | QFile::WriteOwner));
    QFile touched(photos + "/a.jpg");
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                    QFileDevice::FileModificationTime));
    touched.close();
    // The program starts on the desktop, so the photos folder is listed only by the ListFolder
    // call in each case.
    Start(desktop);
    CSarvo_ThumbNailView* list = assembly->List();
    struct Case {
        int key;
        bool reverse;
    };
    for (const Case c :
         {Case{ids::SortName, false}, Case{ids::SortName, true}, Case{ids::SortSize, false},
          Case{ids::SortSize, true}, Case{ids::SortType, false}, Case{ids::SortType, true},
          Case{ids::SortDate, false}, Case{ids::SortDate, true}}) {
        // The key is set first and SortDescending second. The check further down reads the
        // resulting direction back instead of assuming which way it went.
        Frame()->Commands()->Action(c.key)->trigger();
        if (c.reverse)
            Frame()->Commands()->Action(ids::SortDescending)->trigger();
        Doc().ListFolder(photos);
        Settle();
        const QStringList arrived = Names();
        // Eight rows: the parent entry, sub, Sub2 and the five pictures.
        ASSERT_EQ(arrived.size(), 8) << arrived.join(' ').toStdString();
        // The first row is the one selected, as after any listing.
        EXPECT_EQ(Doc().CurrentItem(), 0);
        // Sorting again by the current key must leave the order untouched, which shows that the
        // listing arrived already sorted.
        list->SortBy(list->CurrentSortKey());
        EXPECT_EQ(Names(), arrived) << "key " << c.key << (c.reverse ? " reversed" : "");
        // The name order ignores letter case (b.jpg comes before Ba.jpg, sub before Sub2).
        // Ascending puts folders before files; descending reverses every row except "..", which
        // stays first.
        if (c.key == ids::SortName) {
            EXPECT_EQ(arrived, list->CurrentSortDirection() == SortAscending
                                   ? QStringList({"..", "sub", "Sub2", "a.jpg", "aa.png", "b.jpg",
                                                  "Ba.jpg", "c.jpg"})
                                   : QStringList({"..", "c.jpg", "Ba.jpg", "b.jpg", "aa.png",
                                                  "a.jpg", "Sub2", "sub"}));
        }
    }
}

// The frame passes a command to the pane that declares it: each is a command of the menus,
// declared once, and runs on that pane.
TEST_F(AssemblyTest, PanesRunTheCommandsTheyDeclare) {
    Start(photos);
    // claims counts how many panes declare each command id. Every declared id must exist as a
    // frame action and be declared by exactly one pane.
    std::map<int, int> claims;
    for (const ICommandTarget* target :
         {static_cast<const ICommandTarget*>(assembly->List()),
          static_cast<const ICommandTarget*>(View()),
          static_cast<const ICommandTarget*>(assembly->Tree()->tree()->Commands())})
        for (const int id : target->HandledCommands()) {
            ++claims[id];
            EXPECT_NE(Frame()->Commands()->Action(id), nullptr) << id;
        }
    for (const auto& [id, count] : claims)
        EXPECT_EQ(count, 1) << id;

    // Then one command per pane is run through the frame. The details style lands on the list, fit
    // width lands on the large view once Return has opened it, and the tree copy lands on the
    // tree's file commands.
    Frame()->Commands()->Action(ids::StyleDetails)->trigger();
    EXPECT_EQ(assembly->List()->ViewStyle(), StyleDetails);
    Press(Qt::Key_Return);
    Frame()->Commands()->Action(ids::FitWidth)->trigger();
    EXPECT_EQ(View()->FitMode(), FitWidth);
    EXPECT_TRUE(Frame()->Commands()->Action(ids::FitWidth)->isChecked());
    // The tree's copy takes the listed folder.
    Frame()->Commands()->Action(ids::TreeCopy)->trigger();
    EXPECT_EQ(assembly->Document().transferPaths, QStringList{photos});
}

TEST_F(AssemblyTest, EnterOpensTheLargeViewAndEscapeGoesBack) {
    Start(photos);
    ASSERT_TRUE(Frame()->IsListMode());
    ASSERT_EQ(ShownWidth(), 40);
    // Return opens the first picture (40) in the large view, Right steps to b.jpg (50), and Escape
    // returns to the list with b.jpg still the shown picture.
    Press(Qt::Key_Return);
    EXPECT_FALSE(Frame()->IsListMode());
    EXPECT_TRUE(View()->isVisible());
    EXPECT_EQ(ShownWidth(), 40);
    Press(Qt::Key_Right);
    EXPECT_EQ(ShownWidth(), 50);
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Frame()->IsListMode());
    EXPECT_FALSE(View()->isVisible());
    EXPECT_EQ(ShownWidth(), 50);
}

// A right click on the large view opens menu 141 with its texts; its items run on the view.
TEST_F(AssemblyTest, TheImageViewsContextMenuRunsItsCommands) {
    Start(photos);
    Press(Qt::Key_Return);
    ASSERT_FALSE(Frame()->IsListMode());
    // A right click at (20, 20) on the view; once Settle has let the menu appear, it is read from
    // the active popup.
    auto openMenu = [&] {
        QTest::mouseClick(View(), Qt::RightButton, {}, QPoint(20, 20));
        Settle();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    // Only visible actions match, so an entry hidden in the current mode counts as absent.
    auto item = [](QMenu* menu, const QString& text) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->isVisible() && a->text() == text)
                return a;
        return nullptr;
    };
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "menu141");
    EXPECT_EQ(item(menu, "크게 보기(&L)"), nullptr); // the large view is what is shown
    QAction* actual = item(menu, "원본 크기(&O)");
    ASSERT_NE(actual, nullptr);
    menu->close();
    actual->trigger();
    Settle();
    EXPECT_EQ(View()->FitMode(), FitActualSize);

    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // When the menu is opened again, the fit mode just chosen is checked.
    EXPECT_TRUE(item(menu, "원본 크기(&O)")->isChecked());
    QAction* full = item(menu, "전체 보기(&F)");
    ASSERT_NE(full, nullptr);
    menu->close();
    full->trigger();
    Settle();
    EXPECT_TRUE(View()->IsFullView());

    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // In the full view its own entry is hidden. The list entry goes from the full view straight to
    // list mode, and the first picture stays shown.
    EXPECT_EQ(item(menu, "전체 보기(&F)"), nullptr);
    QAction* list = item(menu, "목록 보기(&T)");
    ASSERT_NE(list, nullptr);
    menu->close();
    list->trigger();
    Settle();
    EXPECT_FALSE(View()->IsFullView());
    EXPECT_TRUE(Frame()->IsListMode());
    EXPECT_EQ(ShownWidth(), 40);
}

TEST_F(AssemblyTest, StartUpPaths) {
    struct Case {
        const char* what;
        QString path;
        bool listMode;
        QString folder;
        // A width of 0 accepts either the placeholder or an empty display size.
        int width; // of the picture shown; 0 for none
    } cases[] = {
        {"an image opens in the large view", photos + "/b.jpg", false, photos, 50},
        // A folder is listed itself, in list mode, its first picture in the preview.
        {"a folder", photos, true, photos, 40},
        {"a folder without pictures selects the parent entry", photos + "/sub", true,
         photos + "/sub", 0},
        {"a missing file lists its folder and shows nothing", photos + "/gone.jpg", false, photos,
         0},
        {"no path lists the desktop", "", true, desktop, 0},
    };
    // Each start path needs its own fresh home and settings, so every case rebuilds the fixture.
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Start(c.path);
        EXPECT_EQ(Frame()->IsListMode(), c.listMode) << c.what;
        EXPECT_EQ(Doc().folderPath, c.folder) << c.what;
        if (c.width) {
            EXPECT_EQ(ShownWidth(), c.width) << c.what;
            EXPECT_FALSE(Doc().Image().placeholderShown) << c.what;
        } else {
            EXPECT_TRUE(Doc().Image().placeholderShown || Doc().Image().DisplaySize().isEmpty())
                << c.what;
        }
        EXPECT_TRUE(Frame()->isVisible()) << c.what;
    }
}

TEST_F(AssemblyTest, AStartUpPictureThatIsTheFirstItemOfAListingWithoutParentEntryIsShown) {
    // A folder listed as the tree's root has no "..": its first picture is item 0. Here no
    // drive holds the desktop, so the root stays the tree's selection.
    desktop = home + "/Bare";
    ASSERT_TRUE(WriteImage(desktop + "/aa.jpg", 70, 30));
    ASSERT_TRUE(WriteImage(desktop + "/zz.jpg", 80, 30));
    // With the mount info cleared no drive exists, so the bare folder is listed as the tree's
    // root.
    mountInfo.clear();
    // beforeStart runs after the assembly is built and before Start, so the root is selected
    // before the start-up picture is opened.
    Start(desktop + "/aa.jpg", {}, [&] { assembly->Tree()->SelectRoot(); });
    ASSERT_EQ(Doc().folderPath, desktop);
    ASSERT_FALSE(Doc().hasParentEntry);
    EXPECT_FALSE(Frame()->IsListMode());
    EXPECT_EQ(ShownWidth(), 70);
    EXPECT_EQ(Status(0), "aa.jpg");
    // With no parent entry, aa.jpg is item 0 and counts as picture 1 of 2.
    EXPECT_EQ(Status(2), "1/2");
    // The total counts every item when there is no parent entry.
    Press(Qt::Key_Escape);
    EXPECT_EQ(Status(3), "총 2 개체");
}

TEST_F(AssemblyTest, ABigStartUpFolderIsListedWhileTheWindowShowsItsProgress) {
    // 1500 notes, three pictures and sub make the 1504 items of the final total. The progress
    // count of 1505 is one more than that.
    for (int i = 0; i < 1500; ++i)
        ASSERT_TRUE(fixtures::WriteBytes(photos + QString("/note%1.txt").arg(i), "x"));
    // What a person sees while the folder is read, looked at after each chunk of the listing
    // (the folder is read on a worker; the window takes each step as it comes).
    bool shownWhileListing = false;
    QStringList progress;
    // Runs on each listingProgress signal and records only while a listing is pending. It notes
    // every distinct progress text, and it notes any moment the wait cursor is missing.
    auto look = [&] {
        if (!assembly->Frame() || !Doc().ListingPending())
            return;
        shownWhileListing = shownWhileListing || Frame()->isVisible();
        if (!Status(0).startsWith("폴더를 읽는 중... "))
            return;
        if (!progress.contains(Status(0)))
            progress << Status(0);
        if (QApplication::overrideCursor() == nullptr ||
            QApplication::overrideCursor()->shape() != Qt::WaitCursor)
            progress << "no wait cursor";
    };
    // The connection is made in beforeStart, so it also catches the progress of the start-up
    // listing itself.
    Start(photos, "[MainOption]\nImageFileView=FALSE\n", [&] {
        QObject::connect(&Doc().Events(), &DocumentEvents::listingProgress, Frame(), look);
    });
    EXPECT_TRUE(shownWhileListing);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_FALSE(progress.contains("no wait cursor")) << progress.join(", ").toStdString();
    EXPECT_TRUE(progress.first().endsWith(" / 1505")) << progress.first().toStdString();
    // Once listed: every entry is there, the first picture is shown and the cursor is back.
    EXPECT_EQ(Status(3), "총 1504 개체");
    EXPECT_EQ(ShownWidth(), 40);
    EXPECT_EQ(Status(0), "a.jpg");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AssemblyTest, WithClkMaxFalseAPictureOpensInTheFullViewOnTopOnceTheWindowIsShown) {
    Start(photos + "/a.jpg", "[MainOption]\nClkMax=FALSE\n");
    // With ClkMax=FALSE the picture opens in a separate top-level full view, and only after the
    // frame is shown, so the test waits for it.
    ASSERT_TRUE(WaitFor([&] { return View()->IsFullView(); }));
    Settle();
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_TRUE(View()->isWindow());
    EXPECT_TRUE(View()->isVisible());
    EXPECT_EQ(ShownWidth(), 40);
    Press(Qt::Key_Right);
    EXPECT_EQ(ShownWidth(), 50);
}

TEST_F(AssemblyTest, LaterOpensCompareFoldersExactly) {
    // Two folders whose names differ only by letter case.
    ASSERT_TRUE(WriteImage(desktop + "/Trip/a.jpg", 11, 30));
    ASSERT_TRUE(WriteImage(desktop + "/trip/a.jpg", 22, 30));
    Start(desktop + "/Trip/a.jpg");
    ASSERT_EQ(ShownWidth(), 11);
    // The two paths differ only in letter case. If the open compared them without case, it would
    // keep the 11-wide picture; the 22-wide one proves the folder was taken anew.
    assembly->Open(desktop + "/trip/a.jpg");
    Settle();
    EXPECT_EQ(ShownWidth(), 22);
    EXPECT_EQ(Doc().Image().currentPath, desktop + "/trip/a.jpg");
}

TEST_F(AssemblyTest, RecentFilesStandNumberedInTheFileMenu) {
    Start(photos + "/a.jpg");
    assembly->Open(photos + "/c.jpg");
    // The File menu is the menu bar entry that holds the first recent-file action.
    QMenu* file = nullptr;
    for (QAction* a : Frame()->menuBar()->actions())
        if (a->menu() && a->menu()->actions().contains(Frame()->Commands()->Action(ids::FileMru1)))
            file = a->menu();
    ASSERT_NE(file, nullptr);
    // Emitting aboutToShow makes the menu fill its numbered entries, as it would just before
    // opening.
    Q_EMIT file->aboutToShow();
    QStringList numbered;
    for (QAction* a : file->actions())
        if (a->isVisible() && a->text().startsWith('&'))
            numbered << a->text();
    EXPECT_EQ(numbered, (QStringList{"&1 " + photos + "/c.jpg", "&2 " + photos + "/a.jpg"}));
    // FileMru1 itself stays hidden; what shows are the numbered entries, newest first.
    EXPECT_FALSE(Frame()->Commands()->Action(ids::FileMru1)->isVisible());

    // Choosing one opens it.
    for (QAction* a : file->actions())
        if (a->text().startsWith("&2 "))
            a->trigger();
    Settle();
    // The second entry is a.jpg, so the picture shown is 40 wide.
    EXPECT_EQ(ShownWidth(), 40);
}

TEST_F(AssemblyTest, TheSlideshowSteps) {
    // With TimeSet=1 the slideshow must move from a.jpg (40) to b.jpg (50) within three seconds.
    // Escape then stops it and leaves the full view.
    Start(photos + "/a.jpg", "[GeneralOption]\nTimeSet=1\n");
    Frame()->RunCommand(ids::Slideshow);
    ASSERT_TRUE(View()->IsFullView());
    EXPECT_TRUE(WaitFor([&] { return ShownWidth() == 50; }, 3000));
    Press(Qt::Key_Escape);
    EXPECT_FALSE(View()->IsFullView());
    EXPECT_FALSE(Frame()->IsSlideshowRunning());
}

TEST_F(AssemblyTest, TheDetailsDateColumnHoldsAWholeDate) {
    Start(photos, "[MainOption]\nStyleSave=TRUE\nStyleState=3\n");
    // With these settings the list comes up with a QTreeView. Section 3 is the date column,
    // checked against a fixed minimum and against the width of a full date-time text.
    auto* details = assembly->List()->findChild<QTreeView*>();
    ASSERT_NE(details, nullptr);
    const int width = details->header()->sectionSize(3);
    EXPECT_GE(width, 130);
    EXPECT_GT(width, details->fontMetrics().horizontalAdvance("2026-12-16 23:59:59"));
}

// Closing the main window while the full view is up ends the process: run in a child process,
// which the parent waits for.
TEST(AssemblyProcess, ClosingTheMainWindowDuringTheFullViewEndsTheProcess) {
    // In the child: a private ini, desktop and registry, then a timer that closes every main frame
    // whose full view is up. Exec comes back only if that close ends the program.
    if (InChildProcess()) {
        QTemporaryDir dir;
        ASSERT_TRUE(WriteImage(dir.filePath("a.jpg"), 40, 30));
        fixtures::ScopedIni ini("[MainOption]\nClkMax=FALSE\n");
        // The types are ours, so the start-up check does not ask.
        fixtures::ScopedDesktop home;
        fixtures::ScopedEnv registry("VIMO_REGISTRY", QFile::encodeName(dir.filePath("reg.reg")));
        fixtures::ScopedDesktop::MakeAllTypesOurs(dir.filePath("reg.reg"));
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* frame = qobject_cast<CMainFrame*>(w);
                if (frame && frame->ImageViewPane()->IsFullView())
                    frame->close();
            }
        });
        closer.start(50);
        CCorvanaApp::Exec(dir.filePath("a.jpg"));
        return;
    }
    // In the parent: the child runs this same test with 15 s to finish. A hang shows as ended
    // being false, and a non-zero exit prints the child's output.
    const ChildRun run =
        RunAsChild("AssemblyProcess.ClosingTheMainWindowDuringTheFullViewEndsTheProcess", 15000);
    EXPECT_TRUE(run.ended) << "the process stayed without a main window";
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(AssemblyTest, ANameHoldingALineBreakShowsOnOneLineInTheStatusBar) {
    // The name sorts right after c.jpg, so one Right from c.jpg reaches it.
    ASSERT_TRUE(WriteImage(photos + "/two\nlines.jpg", 70, 30));
    Start(photos + "/c.jpg");
    const QLabel* pane = Frame()->StatusBar()->findChild<QLabel*>("pane0");
    ASSERT_NE(pane, nullptr);
    // The height of one line is taken first, to compare with the height once the name holding the
    // line break is shown.
    const int oneLine = pane->sizeHint().height();
    Press(Qt::Key_Right);
    ASSERT_EQ(ShownWidth(), 70);
    // The line break is shown as a space.
    EXPECT_EQ(Status(0), "two lines.jpg");
    EXPECT_EQ(pane->sizeHint().height(), oneLine);
}

TEST_F(AssemblyTest, RecentFilesShowTheirAmpersandsAndLongPathsShortenedInTheMiddle) {
    const QString odd = photos + "/Tom&Jerry";
    // Eight repeats make the folder name long enough for the menu to shorten it.
    const QString deep = photos + "/" + QString("a very long folder name ").repeated(8).trimmed();
    ASSERT_TRUE(WriteImage(odd + "/a&b.jpg", 40, 30));
    ASSERT_TRUE(WriteImage(deep + "/far.jpg", 40, 30));
    Start(odd + "/a&b.jpg");
    assembly->Open(deep + "/far.jpg");
    Settle();
    // The File menu is taken as the first entry of the menu bar.
    QMenu* fileMenu = Frame()->menuBar()->actions().first()->menu();
    ASSERT_NE(fileMenu, nullptr);
    Q_EMIT fileMenu->aboutToShow();
    auto* newest = fileMenu->findChild<QAction*>("recentFile1");
    auto* older = fileMenu->findChild<QAction*>("recentFile2");
    ASSERT_NE(newest, nullptr);
    ASSERT_NE(older, nullptr);
    // "&&" is how a menu shows one "&": no letter of the path becomes a mnemonic.
    EXPECT_EQ(older->text(), "&2 " + QString(odd + "/a&b.jpg").replace("&", "&&"));
    // The newest entry keeps the start of the path and the file name, with an ellipsis (U+2026)
    // between them; its tooltip holds the whole path.
    EXPECT_TRUE(newest->text().startsWith("&1 " + photos.left(8))) << newest->text().toStdString();
    EXPECT_TRUE(newest->text().endsWith("/far.jpg")) << newest->text().toStdString();
    EXPECT_TRUE(newest->text().contains(QChar(0x2026))) << newest->text().toStdString();
    EXPECT_EQ(newest->toolTip(), deep + "/far.jpg");
}

TEST_F(AssemblyTest, ALongFileNameIsShortenedInItsStatusPaneAndMovesNoOtherPane) {
    const QString longName = QString("a photo with a very long name ").repeated(6) + ".jpg";
    ASSERT_TRUE(WriteImage(photos + "/" + longName, 40, 30));
    Start(photos);
    // A fixed window size makes the pane positions comparable between the two pictures.
    Frame()->resize(1000, 700);
    auto* counts = Frame()->StatusBar()->findChild<QLabel*>("pane2");
    ASSERT_NE(counts, nullptr);
    auto* name = Frame()->StatusBar()->findChild<QLabel*>("pane0");
    ASSERT_NE(name, nullptr);
    Doc().SelectOnlyRow(Doc().RowOfPath(photos + "/a.jpg"));
    Settle();
    // Where the counts pane sits while the short name is shown; it must not move when the long
    // name arrives.
    const int countsAt = counts->mapTo(Frame(), QPoint()).x();
    Doc().SelectOnlyRow(Doc().RowOfPath(photos + "/" + longName));
    Settle();
    // Status gives back the whole name, while the label shows it shortened with an ellipsis and
    // keeps the full name in its tooltip.
    EXPECT_EQ(Status(0), longName) << "the pane keeps the whole name";
    EXPECT_TRUE(name->text().contains(QChar(0x2026))) << name->text().toStdString();
    EXPECT_EQ(name->toolTip(), longName);
    EXPECT_EQ(counts->mapTo(Frame(), QPoint()).x(), countsAt);
}
