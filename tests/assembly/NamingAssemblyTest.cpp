/*
 * Drives in-place rename, new folder, selection commands and batch rename through the assembled
 * application in the FileCommandsTest photos folder. Dialogs are answered by DialogAnswerer and
 * NameDialogAnswerer, which record each box as a '|'-joined string; the tests compare the caption
 * and text parts of those strings. The table-driven tests call TearDown and SetUp for every case,
 * so each case starts from a fresh folder and application. Elsewhere, b.jpg is told apart by its
 * 50-pixel width and c.jpg by its 60-pixel width.
 */
#include "assembly/FileCommandsFixture.h"
#include "document/FileCommands.h"

// Naming entries through the real assembly: in-place rename, new folder, batch rename.

TEST_F(FileCommandsTest, RenameInPlaceNeverReplacesAndKeepsTheNameWhenRefused) {
    // The caption and text expected when the typed name already exists in the folder.
    const QString exists = "테살리 VIMO|'b.jpg' 파일을 처리하지 못했습니다.\n이미 있는 이름입니다";
    const struct {
        const char* name;
        bool byMenu;
        QString typed; // empty: Escape
        QString nameAfter;
        QStringList messages; // caption|text
    } cases[] = {
        {"F2 and a new name", false, "new name.jpg", "new name.jpg", {}},
        {"the menu's command", true, "사진.jpg", "사진.jpg", {}},
        {"an existing name is refused", false, "c.jpg", "b.jpg", {exists}},
        {"under 5 bytes keeps the name", false, "x.jp", "b.jpg", {}},
        {"Escape keeps the name", false, "", "b.jpg", {}},
        {"a slash is no name",
         false,
         "x/y.jpg",
         "b.jpg",
         {"테살리 VIMO|'b.jpg' 파일을 처리하지 못했습니다.\n알 수 없는 오류"}},
    };
    // Each case starts from a fresh fixture, so one case's rename never changes the next case's
    // folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start(photos);
        SelectOnly("b.jpg");
        // Comparing these bytes against the file under nameAfter proves it is the same file,
        // whether it was renamed or kept.
        const QByteArray before = ReadBytes(photos + "/b.jpg");
        List()->ActiveView()->setFocus();
        if (c.byMenu)
            Run(ids::Rename);
        else
            Press(Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), "b.jpg");
        // Created after the editor opens but before the commit, so it catches only the boxes the
        // commit raises.
        DialogAnswerer person({QMessageBox::Ok});
        if (c.typed.isEmpty()) {
            Press(Qt::Key_Escape);
        } else {
            editor->setText(c.typed);
            Press(Qt::Key_Return);
        }
        // Waits until as many boxes as the case expects have been seen; with none expected it
        // returns at once.
        ASSERT_TRUE(WaitFor([&] { return person.seen.size() >= c.messages.size(); }));
        QStringList messages;
        for (const QString& seen : person.seen)
            messages << seen.section('|', 0, 1);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(ReadBytes(photos + "/" + c.nameAfter), before);
        // c.jpg still being 60 wide proves the refused "c.jpg" rename never replaced it.
        EXPECT_EQ(QImage(photos + "/c.jpg").width(), 60);
        EXPECT_GE(RowNamed(Doc(), c.nameAfter), 0);
        // b.jpg exists exactly when the case keeps the old name.
        EXPECT_EQ(c.nameAfter == "b.jpg", QFileInfo::exists(photos + "/b.jpg"));
        EXPECT_EQ(Status(0), c.nameAfter);
        // The status bar and the shown picture stay on the edited file; 50 is b.jpg's width.
        EXPECT_EQ(ShownWidth(), 50);
    }
}

// The frame's keys wait while a name is being edited: F5 would list the folder again under the
// editor, and a file that came meanwhile would shift the edited row onto another file.
TEST_F(FileCommandsTest, TheNameEditorSelectsTheNameWithoutItsExtension) {
    Start(photos);
    QLineEdit* editor = EditName("b.jpg");
    ASSERT_NE(editor, nullptr);
    // Only the part before the extension is selected, so typing "beach" replaces "b" and gives
    // "beach.jpg".
    EXPECT_EQ(editor->selectedText(), "b");
    // Typing replaces the name and keeps the type.
    QTest::keyClicks(editor, "beach");
    EXPECT_EQ(editor->text(), "beach.jpg");
    // Escape and Settle close the editor before the next edit opens.
    QTest::keyClick(editor, Qt::Key_Escape);
    Settle();
    editor = EditName("sub");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), "sub") << "a folder's name is selected whole";
    // The editor must be at least as wide as the folder name's rendered text.
    EXPECT_GE(editor->width(), editor->fontMetrics().horizontalAdvance("sub"));
    QTest::keyClick(editor, Qt::Key_Escape);
    Settle();
}

// A second, slow click on the name of the one selected item renames it, as in file managers;
// the first click, a double click, a click on the picture and a click among several selected
// items do not.
TEST_F(FileCommandsTest, ASlowSecondClickOnTheSelectedNameRenamesIt) {
    Start(photos);
    struct Case {
        const char* name;
        int style;
        const char* item;
        bool onName;
        bool doubleClick;
        bool selectAllFirst;
        bool opens;
    } cases[] = {
        // The start selects the first picture, a.jpg.
        {"first click", StyleThumbnails, "b.jpg", true, false, false, false},
        {"second click on the name", StyleThumbnails, "b.jpg", true, false, false, true},
        {"second click on the picture", StyleThumbnails, "b.jpg", false, false, false, false},
        {"several selected", StyleThumbnails, "b.jpg", true, false, true, false},
        {"detail table, first click", StyleDetails, "c.jpg", true, false, false, false},
        {"detail table, second click", StyleDetails, "c.jpg", true, false, false, true},
        {"double click", StyleDetails, "c.jpg", true, true, false, false},
    };
    // For cases that must open no editor, the loop waits one double-click interval plus 300 ms, so
    // an editor that appears late is still caught before asserting there is none.
    const int doubleClickTime = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // The cases share one application and run in order: a "first click" selects the item, so the
    // following "second click" lands on an item that is already selected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!Frame()->IsListMode())
            Frame()->SwitchMode();
        if (List()->ViewStyle() != c.style)
            List()->SetListStyle(c.style);
        if (c.selectAllFirst)
            Frame()->RunCommand(ids::SelectAll);
        Settle();
        QAbstractItemView* view = List()->ActiveView();
        view->setFocus();
        const QModelIndex index = view->model()->index(RowNamed(Doc(), c.item), 0);
        view->scrollTo(index);
        // Clicks off the name go to the centre raised by a sixth of the item height, for example
        // 20 px above the centre of a 120-px item. Clicks on the name go 5 px above the bottom in
        // thumbnails, or 30 px from the left in the detail table.
        const QRect item = view->visualRect(index);
        // The name is written under the picture, or beside the small icon.
        const QPoint target = !c.onName ? item.center() - QPoint(0, item.height() / 6)
                              : c.style == StyleThumbnails
                                  ? QPoint(item.center().x(), item.bottom() - 5)
                                  : QPoint(item.left() + 30, item.center().y());
        if (c.doubleClick)
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, target);
        else
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, target);
        // Re-reads the focus widget on each call, because focus moves when the editor opens or
        // closes.
        auto editor = [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); };
        if (c.opens) {
            ASSERT_TRUE(WaitFor([&] { return editor() != nullptr; }));
            EXPECT_EQ(editor()->text(), c.item);
            QTest::keyClick(editor(), Qt::Key_Escape);
        } else {
            QTest::qWait(doubleClickTime + 300);
            EXPECT_EQ(editor(), nullptr);
        }
        Settle();
    }
    // None of the click cases renamed anything, so both files keep their names.
    EXPECT_TRUE(QFileInfo::exists(photos + "/a.jpg"));
    EXPECT_TRUE(QFileInfo::exists(photos + "/c.jpg"));
}

TEST_F(FileCommandsTest, AnOpenNameEditorGetsTheKeysFirst) {
    Start(photos);
    const QByteArray edited = ReadBytes(photos + "/b.jpg");
    QLineEdit* editor = EditName("b.jpg");
    ASSERT_NE(editor, nullptr);
    editor->setText("typed.jpg");
    // A new file whose name sorts ahead of b.jpg: if F5 relisted the folder under the editor, the
    // edited row would shift.
    ASSERT_TRUE(QFile::copy(photos + "/c.jpg", photos + "/a0.jpg"));
    Press(Qt::Key_F5);
    Press(Qt::Key_F2);
    // F5 and F2 went to the editor, so it still has the focus and the typed text.
    ASSERT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->text(), "typed.jpg");
    Press(Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(photos + "/typed.jpg"); }));
    EXPECT_EQ(ReadBytes(photos + "/typed.jpg"), edited);
    EXPECT_FALSE(QFileInfo::exists(photos + "/b.jpg"));
    EXPECT_TRUE(QFileInfo::exists(photos + "/a0.jpg"));
    EXPECT_GE(RowNamed(Doc(), "typed.jpg"), 0);
}

// Items can leave the list while a name is typed (a file another program took after a drag):
// the typed name goes to the edited file, and an edited item that left takes no name.
TEST_F(FileCommandsTest, ANameTypedWhileRowsMoveRenamesTheEditedFile) {
    // The edited item leaving is checked against an earlier item leaving, which shifts the edited
    // row's index.
    for (const bool editedLeaves : {false, true}) {
        SCOPED_TRACE(editedLeaves ? "the edited item leaves" : "an earlier item leaves");
        TearDown();
        SetUp();
        Start(photos);
        const QByteArray edited = ReadBytes(photos + "/b.jpg");
        QLineEdit* editor = EditName("b.jpg");
        ASSERT_NE(editor, nullptr);
        // The cases share the folder: each types a name of its own.
        const QString typed = editedLeaves ? "left.jpg" : "typed.jpg";
        editor->setText(typed);
        // Removes the row from the list only; the file stays on disk.
        List()->RemoveItem(RowNamed(Doc(), editedLeaves ? "b.jpg" : "a.jpg"));
        Press(Qt::Key_Return);
        EXPECT_EQ(QFileInfo::exists(photos + "/" + typed), !editedLeaves);
        // When the edited item left, b.jpg keeps its bytes and name; otherwise the typed name
        // holds them.
        EXPECT_EQ(ReadBytes(photos + "/" + (editedLeaves ? "b.jpg" : typed)), edited);
        EXPECT_EQ(QImage(photos + "/c.jpg").width(), 60);
        EXPECT_TRUE(QFileInfo::exists(photos + "/a.jpg"));
    }
}

TEST_F(FileCommandsTest, TheParentEntryIsNeverEdited) {
    Start(photos);
    SelectOnly("..");
    List()->ActiveView()->setFocus();
    Press(Qt::Key_F2);
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
}

TEST_F(FileCommandsTest, NewFolderMakesTheTypedFolderOrRefusesWithAMessage) {
    const QString invalid = "테살리 VIMO|폴더 이름이 올바르지 않습니다.";
    const QString taken = "테살리 VIMO|같은 이름의 파일이나 폴더가 이미 있습니다.";
    const struct {
        QString typed;
        bool ok;
        bool made;
        QStringList messages;
    } cases[] = {
        {"새 앨범", true, true, {}},     {"  spaced  ", true, true, {}}, // taken as typed
        {"새 앨범", false, false, {}},   {"", true, false, {invalid}},
        {"a/b", true, false, {invalid}}, {"..", true, false, {invalid}},
        {"sub", true, false, {taken}},   {"a.jpg", true, false, {taken}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + (c.ok ? " OK" : " Cancel"));
        TearDown();
        SetUp();
        Start(photos);
        const int before = Doc().ItemCount();
        const QStringList entriesBefore =
            QDir(photos).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // Types c.typed into the name dialog and presses OK or Cancel. The reader catches any
        // message box that follows.
        NameDialogAnswerer person(c.typed, c.ok);
        DialogAnswerer reader({QMessageBox::Ok});
        Run(ids::NewFolder);
        // The recorded caption, prompt and button labels of the name dialog.
        EXPECT_EQ(person.seen, "새 폴더|생성할 폴더 이름을 입력하세요!!|취 소,확 인|");
        QStringList messages;
        for (const QString& seen : reader.seen)
            messages << seen.section('|', 0, 1);
        EXPECT_EQ(messages, c.messages);
        const QStringList entries = QDir(photos).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (c.made) {
            EXPECT_TRUE(QFileInfo(photos + "/" + c.typed).isDir());
            EXPECT_EQ(entries.size(), entriesBefore.size() + 1);
            EXPECT_EQ(Doc().ItemCount(), before + 1);
            EXPECT_GE(RowNamed(Doc(), c.typed), 0);
            EXPECT_EQ(Status(0), c.typed); // the new folder is selected
        } else {
            EXPECT_EQ(entries, entriesBefore);
            EXPECT_EQ(Doc().ItemCount(), before);
        }
        // The pending folder name is cleared after every attempt, whether or not a folder was
        // made.
        EXPECT_TRUE(Doc().Files().newFolderName.isEmpty());
    }
}

TEST_F(FileCommandsTest, SelectAllAndInvertSelectionKeepTheShownPicture) {
    Start(photos);
    SelectOnly("b.jpg");
    auto selectedNames = [this] {
        QStringList names;
        for (const int i : Doc().SelectedIndexes())
            names << Doc().ItemText(i);
        return names;
    };
    Run(ids::InvertSelection);
    // Inverting selects every other row, including ".." and the folder.
    EXPECT_EQ(selectedNames(), QStringList({"..", "sub", "a.jpg", "c.jpg"}));
    Run(ids::InvertSelection);
    EXPECT_EQ(selectedNames(), QStringList({"b.jpg"}));
    Run(ids::SelectAll);
    EXPECT_EQ(selectedNames(), QStringList({"..", "sub", "a.jpg", "b.jpg", "c.jpg"}));
    // Selecting all keeps b.jpg current, so the status bar and the 50-pixel picture stay.
    EXPECT_EQ(Status(0), "b.jpg");
    EXPECT_EQ(ShownWidth(), 50);
}

TEST_F(FileCommandsTest, BatchRenameNumbersFoldersAndFilesApartAndSkipsTakenNames) {
    const struct {
        const char* name;
        QStringList selected;
        bool ok;
        QStringList takenBefore;
        QStringList entriesAfter; // sorted entries of the folder
    } cases[] = {
        {"files and a folder",
         {"..", "sub", "a.jpg", "b.jpg", "c.jpg"},
         true,
         {},
         {"trip_1", "trip_1.jpg", "trip_2.jpg", "trip_3.jpg"}},
        {"a taken name is skipped",
         {"a.jpg", "b.jpg", "c.jpg"},
         true,
         {"trip_2.jpg"},
         {"b.jpg", "sub", "trip_1.jpg", "trip_2.jpg", "trip_3.jpg"}},
        {"Cancel", {"a.jpg", "b.jpg"}, false, {}, {"a.jpg", "b.jpg", "c.jpg", "sub"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        QDir(photos).removeRecursively(); // the names of the case before
        SetUp();
        for (const QString& taken : c.takenBefore)
            ASSERT_TRUE(fixtures::WriteBytes(photos + "/" + taken, "taken"));
        Start(photos);
        SelectOnly("a.jpg");
        // The command is disabled for a single selection.
        EXPECT_FALSE(Frame()->Commands()->Action(ids::BatchRename)->isEnabled());
        // These selections add to a.jpg, which SelectOnly chose above.
        for (const QString& name : c.selected)
            Doc().SetItemSelected(RowNamed(Doc(), name), true);
        Settle();
        NameDialogAnswerer person("trip", c.ok);
        Run(ids::BatchRename);
        EXPECT_EQ(person.seen, "일괄 이름 바꾸기|일괄적으로 변경할 이름을 적으시기 바랍니다. |"
                               "취소,확인|")
            << person.seen.toStdString();
        QStringList entries = QDir(photos).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        entries.sort();
        EXPECT_EQ(entries, c.entriesAfter);
        // The items show the new names (a taken name's file is no picture and is not listed).
        for (const QString& name : c.entriesAfter) {
            if (!c.takenBefore.contains(name)) {
                EXPECT_GE(RowNamed(Doc(), name), 0) << name.toStdString();
            }
        }
        // A name that was taken beforehand keeps its own content.
        for (const QString& taken : c.takenBefore)
            EXPECT_EQ(ReadBytes(photos + "/" + taken), "taken");
    }
}
