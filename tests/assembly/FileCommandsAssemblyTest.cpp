/*
 * Runs file commands of the assembled program end to end through FileCommandsTest: rotation,
 * delete, save as, copy, cut and paste, the list's context menus, a cancelled long paste and
 * failed rotations. Most tests are tables of cases. Each case is rebuilt in a fresh home by
 * TearDown and SetUp, and some cases also remove the photos folder first, before the case is
 * driven by keys, commands or menu actions. Message boxes are answered by a DialogAnswerer made
 * before the action, and only their caption and text, taken with section('|', 0, 1), are compared.
 * Results are checked on disk, in the document's rows, and by the width of the picture shown.
 */
#include "assembly/FileCommandsFixture.h"

TEST_F(FileCommandsTest, EveryRotationCommandTurnsTheSelectedPictureItsWayAndBacksItUpOnce) {
    const struct {
        int id;
        Turn turn;
        bool largeView;
    } cases[] = {
        {ids::RotateClockwise, Turn::Clockwise, false},
        {ids::RotateCounterClockwise, Turn::CounterClockwise, false},
        {ids::ListRotatePlus90, Turn::Clockwise, false},
        {ids::ListRotateMinus90, Turn::CounterClockwise, false},
        // The large view's tool-bar pair turns the other way round.
        {ids::ViewRotatePlus90, Turn::CounterClockwise, true},
        {ids::ViewRotateMinus90, Turn::Clockwise, true},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        const QString photo = photos + "/b.jpg";
        // b.jpg is rewritten at 64 by 32. A quarter turn shows as 32 by 64, and the shown width
        // drops from 64 to 32.
        ASSERT_TRUE(WriteHalves(photo, 64, 32));
        const QByteArray before = ReadBytes(photo);
        // Large-view cases start on the picture itself; list cases start on the folder and select
        // b.jpg.
        Start(c.largeView ? photo : photos);
        if (!c.largeView)
            SelectOnly("b.jpg");
        ASSERT_EQ(ShownWidth(), 64) << c.id;

        Run(c.id);
        QImage turned(photo);
        ASSERT_EQ(turned.size(), QSize(32, 64)) << c.id;
        EXPECT_EQ(TurnOf(turned), c.turn) << c.id;
        // The picture on screen is the turned one.
        EXPECT_EQ(ShownWidth(), 32) << c.id;
        // The backup holds the picture as it was, and a second turn keeps that first backup.
        const QString backup = photos + "/테살리 원본/b.jpg";
        EXPECT_EQ(ReadBytes(backup), before) << c.id;
        // A second turn the same way makes a half turn from the start: the picture is back to 64
        // by 32, and the backup still holds the first bytes, not the once-turned ones.
        Run(c.id);
        EXPECT_EQ(QImage(photo).size(), QSize(64, 32)) << c.id;
        EXPECT_EQ(ReadBytes(backup), before) << c.id;
        EXPECT_EQ(ShownWidth(), 64) << c.id;
    }
}

TEST_F(FileCommandsTest, DeleteAsksAsTheShellWouldAndShowsTheItemBefore) {
    const struct {
        const char* name;
        QByteArray ini;
        QStringList selected;
        QList<QMessageBox::StandardButton> clicks;
        QStringList questions; // caption|text of each box
        QStringList gone;      // "TRASH:name" went into the trash, "name" is gone for good
        int widthAfter;        // the picture shown afterwards
    } cases[] = {
        {"one file into the trash",
         {},
         {"b.jpg"},
         {QMessageBox::Yes},
         {"파일 삭제 확인|'b.jpg'을(를) 휴지통으로 보내시겠습니까?"},
         {"TRASH:b.jpg"},
         40},
        {"No keeps everything",
         {},
         {"b.jpg"},
         {QMessageBox::No},
         {"파일 삭제 확인|'b.jpg'을(를) 휴지통으로 보내시겠습니까?"},
         {},
         50},
        {"several for good",
         {},
         {"b.jpg", "c.jpg"},
         {QMessageBox::Yes},
         {"다중 항목 삭제 확인|2개의 파일을 삭제 하시겠습니까?"},
         {"b.jpg", "c.jpg"},
         40},
        {"several answered No",
         {},
         {"b.jpg", "c.jpg"},
         {QMessageBox::No},
         {"다중 항목 삭제 확인|2개의 파일을 삭제 하시겠습니까?"},
         {},
         50},
        // ".." is neither counted nor deleted: one item left, the trash question.
        {"the parent entry is left out",
         {},
         {"..", "c.jpg"},
         {QMessageBox::Yes},
         {"파일 삭제 확인|'c.jpg'을(를) 휴지통으로 보내시겠습니까?"},
         {"TRASH:c.jpg"},
         50},
        {"DeleteFile deletes a file without asking",
         "[MainOption]\nDeleteFile=TRUE\n",
         {"b.jpg"},
         {},
         {},
         {"b.jpg"},
         40},
        // ... but a folder still goes through the trash question.
        {"DeleteFile asks for a folder",
         "[MainOption]\nDeleteFile=TRUE\n",
         {"sub"},
         {QMessageBox::Yes},
         {"파일 삭제 확인|'sub'을(를) 휴지통으로 보내시겠습니까?"},
         {"TRASH:sub"},
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start(photos, c.ini);
        // The trash is looked for under Trash/files in XDG_DATA_HOME.
        const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/";
        // Every selected row is cleared first, so that only the case's names end up selected.
        for (const int i : Doc().SelectedIndexes())
            Doc().SetItemSelected(i, false);
        for (const QString& name : c.selected) {
            const int row = RowNamed(Doc(), name);
            ASSERT_GE(row, 0) << name.toStdString();
            Doc().SetItemSelected(row, true);
        }
        Settle();
        const int countBefore = Doc().ItemCount();
        DialogAnswerer person(c.clicks);
        // The focus goes to the list view so that Delete reaches the list.
        List()->ActiveView()->setFocus();
        Press(Qt::Key_Delete);

        QStringList questions;
        for (const QString& seen : person.seen)
            questions << seen.section('|', 0, 1);
        EXPECT_EQ(questions, c.questions);
        // Each of the four names must still be on disk and listed unless the case lists it as
        // gone, and it must be in the trash exactly when the case says TRASH.
        for (const QString name : {"a.jpg", "b.jpg", "c.jpg", "sub"}) {
            SCOPED_TRACE(name.toStdString());
            const bool intoTrash = c.gone.contains("TRASH:" + name);
            const bool forGood = c.gone.contains(name);
            EXPECT_EQ(QFileInfo::exists(photos + "/" + name), !intoTrash && !forGood);
            EXPECT_EQ(QFileInfo::exists(trash + name), intoTrash);
            EXPECT_EQ(RowNamed(Doc(), name) >= 0, !intoTrash && !forGood);
        }
        // The count drops by one per gone entry; in the parent-entry case only c.jpg goes, so it
        // drops by one.
        EXPECT_EQ(Doc().ItemCount(), countBefore - int(c.gone.size()));
        // A width of -1 skips the check, as in the folder case. For one file Yes leaves a.jpg
        // shown (40), while No keeps b.jpg (50).
        if (c.widthAfter > 0) {
            EXPECT_EQ(ShownWidth(), c.widthAfter);
        }
    }
}

TEST_F(FileCommandsTest, SaveAsWritesTheShownPictureInTheFormatOfItsNameOrTellsOfTheFailure) {
    const struct {
        QString name;
        bool byKey;
        const char* format; // nullptr: nothing written, the failure told
    } cases[] = {
        {"copy.png", false, "png"},
        {"copy.bmp", true, "bmp"},
        {"copy.xyz", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        TearDown();
        SetUp();
        Start(photos);
        SelectOnly("b.jpg");
        const QString target = home + "/" + c.name;
        QString folderShown;
        // Answers the file dialog: it records the folder the dialog opened in, selects the target
        // and accepts.
        QTimer chooser;
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            folderShown = dialog->directory().absolutePath();
            dialog->selectFile(target);
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own, protected there
        });
        chooser.start(5);
        // OK is queued for the failure box of the unknown extension.
        DialogAnswerer person({QMessageBox::Ok});
        // Ctrl+S from the list is the key path; the other cases run the command.
        if (c.byKey) {
            List()->ActiveView()->setFocus();
            Press(Qt::Key_S, Qt::ControlModifier);
        } else {
            Run(ids::FileSaveAs);
        }
        // The dialog opens in the listed folder.
        EXPECT_EQ(folderShown, photos);
        if (c.format) {
            EXPECT_TRUE(person.seen.isEmpty());
            QImageReader reader(target);
            EXPECT_EQ(reader.format(), c.format);
            // The written picture is b.jpg, which is 50 by 30.
            EXPECT_EQ(reader.size(), QSize(50, 30));
        } else {
            ASSERT_EQ(person.seen.size(), 1);
            EXPECT_TRUE(person.seen[0].startsWith("테살리 VIMO|문서를 저장하지 못했습니다.|"));
            EXPECT_FALSE(QFileInfo::exists(target));
        }
    }
}

namespace {

// The names in a folder, sorted.
QStringList NamesIn(const QString& folder) {
    // Dot entries are left out and the names sorted, so the result compares directly with the
    // expected lists.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

// A Control press or release of one side, with the native codes an X server gives.
void ControlKey(QWidget* target, bool press, bool left) {
    // The fourth and fifth arguments are the native scan code and the native key, and left picks
    // the first of each pair. A press carries the Control modifier and a release carries none.
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Control,
                    press ? Qt::ControlModifier : Qt::NoModifier, left ? 37 : 105,
                    left ? 0xffe3 : 0xffe4, 0);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST_F(FileCommandsTest, CopyCutAndPasteWithTheLeftControlKeys) {
    using B = QMessageBox::StandardButton;
    const QString replaceB =
        "파일 바꾸기 확인|이 폴더에 이미 'b.jpg' 파일이 있습니다.\n파일을 바꾸시겠습니까?";
    const struct {
        const char* name;
        QStringList selected;
        // Keys in turn: C, X, V are Ctrl with the left Control; "rC", "rV" with the right one;
        // "sub" lists the subfolder, "photos" the photos again.
        QStringList keys;
        QList<B> clicks;
        QStringList inPhotos; // names on disk afterwards
        QStringList inSub;
        QStringList boxes;  // caption|text
        QStringList listed; // names the list shows at the end (of these, in any order)
    } cases[] = {
        {"copy pasted beside itself twice",
         {"b.jpg"},
         {"C", "V", "V"},
         {},
         {"a.jpg", "b.jpg", "c.jpg", "sub", "사본 - b(1).jpg", "사본 - b.jpg"},
         {},
         {},
         {"b.jpg", "사본 - b.jpg", "사본 - b(1).jpg"}},
        {"copy pasted into another folder twice asks the second time",
         {"b.jpg", "c.jpg"},
         {"C", "sub", "V", "V"},
         {B::No, B::Yes},
         {"a.jpg", "b.jpg", "c.jpg", "sub"},
         {"b.jpg", "c.jpg"},
         {replaceB,
          "파일 바꾸기 확인|이 폴더에 이미 'c.jpg' 파일이 있습니다.\n파일을 바꾸시겠습니까?"},
         {"b.jpg", "c.jpg"}},
        {"cut pasted into another folder once",
         {"b.jpg"},
         {"X", "sub", "V", "photos", "V"},
         {},
         {"a.jpg", "c.jpg", "sub"},
         {"b.jpg"},
         {},
         {"a.jpg", "c.jpg"}},
        {"cut pasted beside itself moves to the copy name and leaves the list",
         {"b.jpg"},
         {"X", "V"},
         {},
         {"a.jpg", "c.jpg", "sub", "사본 - b.jpg"},
         {},
         {},
         {"사본 - b.jpg"}},
        {"the right Control copies and pastes nothing",
         {"b.jpg"},
         {"rC", "rV", "C", "rV"},
         {},
         {"a.jpg", "b.jpg", "c.jpg", "sub"},
         {},
         {},
         {"b.jpg"}},
        {"a folder into its own subfolder is refused",
         {"sub"},
         {"C", "sub", "V"},
         {},
         {"a.jpg", "b.jpg", "c.jpg", "sub"},
         {},
         {"테살리 VIMO|폴더를 자기 자신 안으로 옮기거나 복사할 수 없습니다."},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        // Removing the folder clears copies left by the previous case before SetUp writes the
        // three photos again.
        QDir(photos).removeRecursively(); // each case starts from the same three photos
        SetUp();
        Start(photos);
        for (const int i : Doc().SelectedIndexes())
            Doc().SetItemSelected(i, false);
        for (const QString& name : c.selected)
            Doc().SetItemSelected(RowNamed(Doc(), name), true);
        Settle();
        DialogAnswerer person(c.clicks);
        for (const QString& key : c.keys) {
            // "sub" and "photos" are not keys: they relist a folder, wait for the listing and go
            // on to the next entry.
            if (key == "sub" || key == "photos") {
                Doc().ListFolder(key == "sub" ? photos + "/sub" : photos);
                Doc().WaitForListing();
                Settle();
                continue;
            }
            QWidget* view = List()->ActiveView();
            view->setFocus();
            // A leading r picks the right Control, and the letter comes from the last character.
            const bool left = !key.startsWith('r');
            const Qt::Key letter = key.endsWith('C')   ? Qt::Key_C
                                   : key.endsWith('X') ? Qt::Key_X
                                                       : Qt::Key_V;
            // Control goes down on its side, then the letter is sent with Ctrl as a
            // ShortcutOverride and then as a KeyPress, then Control comes up. The letter events
            // carry no native codes, so the side is known only from the Control events around
            // them.
            ControlKey(view, true, left);
            QKeyEvent press(QEvent::KeyPress, letter, Qt::ControlModifier, 0, 0, 0);
            QKeyEvent over(QEvent::ShortcutOverride, letter, Qt::ControlModifier, 0, 0, 0);
            QApplication::sendEvent(view, &over);
            QApplication::sendEvent(view, &press);
            ControlKey(view, false, left);
            Settle();
        }
        // For example, two pastes beside b.jpg give the copy name first and then that name with
        // (1); in the second case both b.jpg and c.jpg are asked about on the second paste.
        EXPECT_EQ(NamesIn(photos), c.inPhotos);
        EXPECT_EQ(NamesIn(photos + "/sub"), c.inSub);
        QStringList boxes;
        for (const QString& seen : person.seen)
            boxes << seen.section('|', 0, 1);
        EXPECT_EQ(boxes, c.boxes);
        for (const QString& name : c.listed)
            EXPECT_GE(RowNamed(Doc(), name), 0) << name.toStdString();
        // A moved file's item goes with it.
        if (!QFileInfo::exists(photos + "/b.jpg") && Doc().folderPath == photos) {
            EXPECT_LT(RowNamed(Doc(), "b.jpg"), 0);
        }
    }
}

TEST_F(FileCommandsTest, ContextMenusOfTheListRunTheirCommands) {
    Start(photos);
    SelectOnly("b.jpg");
    QAbstractItemView* view = List()->ActiveView();
    const int row = RowNamed(Doc(), "b.jpg");
    const QPoint onItem = view->visualRect(view->model()->index(row, 0)).center();
    // Sends a mouse context-menu event to the viewport at the point, then waits up to a second for
    // a popup; nullptr means none opened.
    auto openMenu = [&](const QPoint& at) -> QMenu* {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
        QMenu* menu = nullptr;
        WaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
                1000);
        return menu;
    };
    // Separators read as "-", so a whole menu compares as one list.
    auto texts = [](QMenu* menu) {
        QStringList t;
        for (QAction* a : menu->actions())
            t << (a->isSeparator() ? QString("-") : a->text());
        return t;
    };

    QMenu* item = openMenu(onItem);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->objectName(), "menu136");
    EXPECT_EQ(texts(item),
              (QStringList{"크게 보기(&T)", "전체 보기(&F)", "연속 보기(&S)", "-", "+90 회전(&R)",
                           "-90 회전(&L)", "-", "잘라내기(&X)\tCtrl+X", "복사하기(&C)\tCtrl+C",
                           "이름변경(&R)\tF2", "삭  제(&D)\tDelete", "이름을 UTF-8로 바꾸기"}));
    // Copy is triggered while menu 136 is up, acting on b.jpg, the selection.
    Frame()->Commands()->Action(ids::CtxCopy)->trigger();
    item->close();
    Settle();

    // The background: a right click there clears the selection, the menu is 137 with the list's
    // style marked, and the current item is selected again.
    QMenu* background =
        openMenu(QPoint(view->viewport()->width() - 2, view->viewport()->height() - 2));
    ASSERT_TRUE(background);
    EXPECT_EQ(background->objectName(), "menu137");
    EXPECT_EQ(Doc().SelectedIndexes(), std::vector<int>{row});
    EXPECT_TRUE(Frame()->Commands()->Action(ids::CtxStyleThumbnails)->isChecked());
    EXPECT_TRUE(Frame()->Commands()->Action(ids::CtxSortName)->isChecked());
    // A paste in the listed folder puts the copy beside b.jpg under the copy name.
    Frame()->Commands()->Action(ids::CtxPaste)->trigger();
    background->close();
    Settle();
    EXPECT_TRUE(QFileInfo::exists(photos + "/사본 - b.jpg"));
    EXPECT_GE(RowNamed(Doc(), "사본 - b.jpg"), 0);

    // The Edit menu pastes the same kept paths again.
    Run(ids::EditPaste);
    EXPECT_TRUE(QFileInfo::exists(photos + "/사본 - b(1).jpg"));

    // Delete and rename from menu 136.
    SelectOnly("사본 - b(1).jpg");
    // Yes is queued for the trash question about the single file.
    DialogAnswerer person({QMessageBox::Yes});
    Run(ids::CtxDelete);
    EXPECT_FALSE(QFileInfo::exists(photos + "/사본 - b(1).jpg"));
    EXPECT_EQ(person.seen.value(0).section('|', 0, 1),
              "파일 삭제 확인|'사본 - b(1).jpg'을(를) 휴지통으로 보내시겠습니까?");

    // The parent entry has no menu.
    Doc().ListFolder(photos + "/sub");
    Doc().WaitForListing();
    Settle();
    SelectOnly("..");
    QAbstractItemView* subView = List()->ActiveView();
    // A context event on row 0 of sub's listing, the parent entry, must open no popup within 50
    // ms.
    QContextMenuEvent onParent(QContextMenuEvent::Mouse,
                               subView->visualRect(subView->model()->index(0, 0)).center(),
                               QPoint());
    QApplication::sendEvent(subView->viewport(), &onParent);
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(FileCommandsTest, ALongPasteShowsItsProgressAndCancelLeavesNoPartialFile) {
    // Each file's data takes 150 ms: the copy of six takes long enough to show the dialog.
    QDir().mkpath(photos + "/many");
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(fixtures::WriteImage(photos + QString("/many/p%1.jpg").arg(i), 20, 20));
    Start(photos);
    SelectOnly("many");
    // Each CopyData step sleeps 150 ms, and every step returns 0. The hook is cleared after the
    // paste so that it touches nothing else.
    ShellFileOps::SetFaultHook([](ShellFileOps::Step step, const QString&) {
        if (step == ShellFileOps::Step::CopyData)
            QThread::msleep(150);
        return 0;
    });
    QString title, label;
    bool otherWindowBlocked = false;
    QTimer watcher;
    // On its first look at a visible progress dialog, the watcher records the title, the label and
    // whether the dialog is the active modal widget, then clicks cancel. Once the title is set,
    // later ticks do nothing.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* dialog = Frame()->findChild<FileProgressDialog*>();
        if (!dialog || !dialog->isVisible() || !title.isEmpty())
            return;
        title = dialog->windowTitle();
        label = dialog->findChild<QLabel*>()->text();
        otherWindowBlocked = QApplication::activeModalWidget() == dialog;
        for (auto* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "취소")
                button->click();
    });
    watcher.start(10);
    // The many folder is taken with the list's own file commands and pasted into the listed
    // folder, which gives the copy folder checked below.
    List()->FileCommands()->CopySelection(false);
    List()->FileCommands()->PasteFiles();
    watcher.stop();
    ShellFileOps::SetFaultHook({});
    Settle();

    EXPECT_EQ(title, "파일 복사");
    // Seven items, one more than the six pictures.
    EXPECT_TRUE(label.endsWith(" / 7 항목")) << label.toStdString();
    EXPECT_TRUE(otherWindowBlocked);
    // What was finished stays, nothing half-written, and the rest never began.
    const QStringList copied = NamesIn(photos + "/사본 - many");
    // Fewer than six copies shows the cancel stopped the paste. Each copy left must match its
    // source byte for byte, and no .vimo-prefixed entry may be left, while the source keeps all
    // six.
    EXPECT_LT(copied.size(), 6);
    for (const QString& name : copied) {
        EXPECT_FALSE(name.startsWith(".vimo")) << name.toStdString();
        EXPECT_EQ(ReadBytes(photos + "/사본 - many/" + name), ReadBytes(photos + "/many/" + name));
    }
    EXPECT_EQ(NamesIn(photos + "/many").size(), 6);
}

TEST_F(FileCommandsTest, AFailedRotationIsToldAndTheBackupFolderJoinsTheList) {
    const struct {
        const char* name;
        // Runs after the listing, so the list still shows the folder as it was before the
        // spoiling.
        std::function<void(const QString& photos)> spoil; // after the listing
        QStringList boxes;
    } cases[] = {
        {"the backup folder is a file",
         [](const QString& p) {
             // A plain file takes the name of the backup folder, in the way of the folder.
             QFile f(p + "/테살리 원본");
             f.open(QIODevice::WriteOnly);
         },
         {"테살리 VIMO|'b.jpg' 이미지를 회전하지 못했습니다. 원본은 그대로입니다."}},
        {"the picture turned into something else",
         [](const QString& p) {
             // b.jpg is overwritten with bytes that are not a picture.
             QFile f(p + "/b.jpg");
             f.open(QIODevice::WriteOnly);
             f.write("no picture");
         },
         {"테살리 VIMO|'b.jpg' 이미지를 회전하지 못했습니다. 원본은 그대로입니다."}},
        {"a turn that works makes the backup folder an item", [](const QString&) {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        QDir(photos).removeRecursively();
        SetUp();
        Start(photos);
        SelectOnly("b.jpg");
        c.spoil(photos);
        const QByteArray before = ReadBytes(photos + "/b.jpg");
        DialogAnswerer person({QMessageBox::Ok});
        Run(ids::RotateClockwise);
        QStringList boxes;
        for (const QString& seen : person.seen)
            boxes << seen.section('|', 0, 1);
        EXPECT_EQ(boxes, c.boxes);
        // On failure the original bytes are unchanged. On success the backup folder has become a
        // row, and the turned b.jpg (50 by 30 before) is shown 30 wide.
        if (!c.boxes.isEmpty()) {
            EXPECT_EQ(ReadBytes(photos + "/b.jpg"), before);
        } else {
            EXPECT_GE(RowNamed(Doc(), "테살리 원본"), 0);
            // The turned picture is still the one shown.
            EXPECT_EQ(ShownWidth(), 30);
        }
    }
}
