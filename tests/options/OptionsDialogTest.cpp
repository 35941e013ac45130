/*
 * Tests the options dialog. The first test checks that DialogRect turns dialog-unit rectangles
 * into pixels. The rest drive a live COptionDialog through a fixture that installs a recording
 * Prompter, points VIMO_REGISTRY at a registry file in a temporary folder, and supplies a scoped
 * ini file. Each test calls Open, finds controls by their "id<number>" object names, clicks them,
 * then presses OK or Cancel. It then compares the ini file's bytes, the registry and desktop
 * defaults, or the recorded messages against exact expected values. Open must run before any Page,
 * Control or Click call, because they all reach through the dialog it creates.
 */
#include "options/CFileTypePage.h"
#include "options/COptionDialog.h"
#include "options/DialogUnits.h"
#include "platform/Prompter.h"
#include "resources/Texts.h"
#include "settings/FileAssociation.h"
#include "support/DesktopFixture.h"
#include "support/Fixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// The expected pixels come from scaling each edge and truncating it, not from scaling the size. In
// the third case the bottom is 262*13/8=425.75, truncated to 425, and the top is 403, so the
// height is 22. Scaling the height alone would give 22.75. In the second case the right edge is
// 252*7/4=441, minus the left edge 12, giving a width of 429.
TEST(DialogUnits, EachEdgeScalesWithTheFont) {
    struct Case {
        QRect units;
        QSize base;
        QRect pixels;
    } cases[] = {
        {{7, 7, 245, 233}, {8, 16}, {14, 14, 490, 466}},
        {{7, 7, 245, 233}, {7, 15}, {12, 13, 429, 437}},
        {{140, 248, 50, 14}, {6, 13}, {210, 403, 75, 22}},
        {{0, 0, 259, 270}, {6, 13}, {0, 0, 388, 438}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogRect(c.units, c.base), c.pixels) << c.units.x() << "," << c.units.y();
    // The base units come from the real application font, so only their rough shape can be
    // checked: wider than 2 pixels and taller than wide.
    const QSize base = DialogBaseUnits(QFontMetrics(QApplication::font()));
    EXPECT_GT(base.width(), 2);
    EXPECT_GT(base.height(), base.width());
}

// Records every message instead of showing it.
class RecordingPrompter : public Prompter {
public:
    // Every question is answered Ok, so any flow that asks for confirmation carries on without a
    // person.
    Answer Ask(const QString& text, const QString& caption, Buttons, Icon) override {
        // Stored as "caption|text" so one string comparison checks both parts.
        seen << caption + "|" + text;
        return Answer::Ok;
    }
    // Messages in the order they were asked.
    QStringList seen;
};

class OptionsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before any dialog exists, so a message raised from OK reaches the recorder
        // instead of a real box.
        Prompter::Install(prompter);
        // The registry is redirected to a file in tmp; association tests reopen that same path
        // with CTVMyReg to read what OK stored.
        registry = std::make_unique<fixtures::ScopedEnv>(
            "VIMO_REGISTRY", QFile::encodeName(tmp.filePath("registry.reg")));
    }
    void TearDown() override {
        // The dialog is destroyed before the prompter is uninstalled, so nothing it does while
        // closing can reach a missing prompter.
        dialog.reset();
        Prompter::Install(nullptr);
    }

    void Open(const QByteArray& iniText = {}, bool associationPageFirst = false) {
        // The old file's variable is restored before the new one is set.
        dialog.reset();
        ini.reset();
        ini = std::make_unique<fixtures::ScopedIni>(iniText);
        // When the second argument is true, the dialog opens on the association page with all its
        // boxes checked, as the start-up test shows.
        dialog = std::make_unique<COptionDialog>(nullptr, associationPageFirst);
        dialog->show();
        // Clicks and key presses are only sent once the window is exposed, so they land on shown
        // widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    QWidget* Page(int index) const { return dialog->Tabs()->widget(index); }
    // Returns null when no child of that type has the name, so callers assert before using the
    // result.
    template <typename T = QAbstractButton> T* Control(int page, int id) const {
        return Page(page)->findChild<T*>(QString("id%1").arg(id));
    }
    // A person's click on a control of a page, its tab shown first.
    void Click(int page, int id) {
        dialog->Tabs()->setCurrentIndex(page);
        QAbstractButton* button = Control(page, id);
        ASSERT_NE(button, nullptr) << id;
        // Clicks six pixels in from the left edge at half height, a point inside the button itself
        // whatever the label width.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    void PressOk() {
        // OK is named id1 and Cancel id2 in the dialog's own children, outside the pages.
        QTest::mouseClick(dialog->findChild<QAbstractButton*>("id1"), Qt::LeftButton);
    }
    QByteArray IniBytes() const {
        QFile f(ini->path);
        // The "(no file)" marker lets a test assert that nothing was written at all, distinct from
        // an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
    }

    QTemporaryDir tmp;
    // A scoped desktop whose default-applications list the association test reads back through
    // ListBytes.
    fixtures::ScopedDesktop home;
    std::shared_ptr<RecordingPrompter> prompter = std::make_shared<RecordingPrompter>();
    std::unique_ptr<fixtures::ScopedEnv> registry;
    // Members are destroyed in reverse order, so the dialog goes before the ini, the registry
    // variable and the temporary folder.
    std::unique_ptr<fixtures::ScopedIni> ini;
    std::unique_ptr<COptionDialog> dialog;
};

// Tab indexes in the order the dialog adds its pages, which the first dialog test asserts.
enum PageIndex { MainPage, FilePage, ViewPage, GeneralPage };

TEST_F(OptionsDialog, PagesTextsAndIdsAreTheTemplates) {
    Open();
    EXPECT_EQ(dialog->objectName(), "id142");
    EXPECT_EQ(dialog->windowTitle(), "테살리 VIMO 환경 설정");
    // The base is taken from the dialog's own font, so the expected pixel rectangles hold for
    // whatever font the platform gives.
    const QSize base = DialogBaseUnits(QFontMetrics(dialog->font()));
    EXPECT_EQ(dialog->size(), DialogRect({0, 0, 259, 270}, base).size());
    EXPECT_EQ(dialog->Tabs()->objectName(), "id1007");
    EXPECT_EQ(dialog->Tabs()->geometry(), DialogRect({7, 7, 245, 233}, base));
    auto* ok = dialog->findChild<QPushButton*>("id1");
    auto* cancel = dialog->findChild<QPushButton*>("id2");
    EXPECT_EQ(ok->text(), "확 인");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->geometry(), DialogRect({140, 248, 50, 14}, base));
    EXPECT_EQ(cancel->text(), "취 소");
    EXPECT_EQ(cancel->geometry(), DialogRect({198, 248, 50, 14}, base));

    const char* tabs[] = {"탐색기", "파  일", "보  기", "일  반"};
    const char* pages[] = {"id145", "id146", "id130", "id131"};
    ASSERT_EQ(dialog->Tabs()->count(), 4);
    EXPECT_EQ(dialog->Tabs()->currentIndex(), MainPage);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dialog->Tabs()->tabText(i), tabs[i]);
        EXPECT_EQ(Page(i)->objectName(), pages[i]);
        // Each page paints its background itself in white instead of inheriting the tab widget's
        // colour.
        EXPECT_EQ(Page(i)->palette().color(QPalette::Window), QColor(Qt::white)) << pages[i];
        EXPECT_TRUE(Page(i)->autoFillBackground());
    }

    struct Text {
        int page;
        int id;
        const char* text;
    } texts[] = {
        {MainPage, 1004, "크게 보기"},
        {MainPage, 1005, "전체 보기"},
        {MainPage, 1006, "마우스 미리보기 기능 사용"},
        {MainPage, 1010, "이미지 파일만 표시"},
        {MainPage, 1009, "숨김파일 보이기"},
        {MainPage, 1008, "묻지 않고 파일삭제(파일만 적용, 휴지통 보관 X)"},
        {MainPage, 1011, "목록보기 항목 더블 클릭시 전체 보기 실행"},
        {MainPage, 1013, "이미지 변경 시 하위 폴더에 백업"},
        {MainPage, 1014, "백업 없이 덮어 쓰기"},
        {FilePage, 1012, "jpg"},
        {FilePage, 1013, "bmp"},
        {FilePage, 1014, "gif"},
        {FilePage, 1016, "png"},
        {FilePage, 1017, "tif"},
        {FilePage, 1010, "모두 선택"},
        {FilePage, 1011, "모두 해제"},
        {ViewPage, 1027, "원본 크기 보기"},
        {ViewPage, 1026, "화면비율에 맞추기"},
        {ViewPage, 1028, "높이에 맞추기"},
        {ViewPage, 1029, "넓이에 맞추기"},
        {ViewPage, 1030, "마지막 설정 저장"},
        {GeneralPage, 1036, "이미지 보기"},
        {GeneralPage, 1039, "아이콘 보기"},
        {GeneralPage, 1037, "간단히 보기"},
        {GeneralPage, 1038, "리스트 보기"},
        {GeneralPage, 1035, "마지막 설정 저장"},
        {GeneralPage, 1041, "이름"},
        {GeneralPage, 1044, "크기"},
        {GeneralPage, 1042, "파일 종류"},
        {GeneralPage, 1043, "수정 날짜"},
        {GeneralPage, 1045, "내림 차순"},
        {GeneralPage, 1046, "오름 차순"},
        {GeneralPage, 1040, "마지막 설정 저장"},
    };
    for (const Text& t : texts) {
        QAbstractButton* control = Control(t.page, t.id);
        ASSERT_NE(control, nullptr) << t.id;
        EXPECT_EQ(control->text(), t.text) << t.id;
    }
    const std::tuple<int, int, const char*> groups[] = {
        {MainPage, 1002, "간편 실행  설정"},  {MainPage, 1003, "탐색기 내 더블 클릭 시"},
        {MainPage, 1007, "파일 권한 설정"},   {MainPage, 1012, "이미지 변경 시 백업 설정"},
        {FilePage, 1008, "확장자 명"},        {ViewPage, 1024, "연속 보기 시간 설정"},
        {ViewPage, 1025, "기본 보기 설정"},   {GeneralPage, 1031, "목록보기 설정"},
        {GeneralPage, 1032, "목록정렬 설정"},
    };
    for (const auto& [page, id, text] : groups) {
        auto* group = Control<QGroupBox>(page, id);
        ASSERT_NE(group, nullptr) << id;
        EXPECT_EQ(group->title(), text);
    }
    // The association page's own places and sizes.
    EXPECT_EQ(Control<QLabel>(FilePage, 1009)->text(), "테살리 Vimo를");
    EXPECT_EQ(Control<QLabel>(FilePage, 1018)->text(),
              "다음확장자의 기본 이미지 뷰어로 설정합니다.");
    // The association page's geometry is checked against its own font's base, which need not match
    // the dialog's.
    const QSize fileBase = DialogBaseUnits(QFontMetrics(Page(FilePage)->font()));
    EXPECT_EQ(Control(FilePage, 1016)->geometry(), DialogRect({186, 59, 28, 10}, fileBase));
    EXPECT_EQ(Control(FilePage, 1011)->geometry(), DialogRect({178, 196, 50, 14}, fileBase));
}

// Each listed control must be directly followed in the focus chain by the next one, for the main
// and association pages.
TEST_F(OptionsDialog, TabOrderFollowsThePagesTables) {
    Open();
    const int mainOrder[] = {1004, 1005, 1006, 1010, 1009, 1008, 1011, 1013, 1014};
    QWidget* previous = nullptr;
    for (int id : mainOrder) {
        QWidget* control = Control(MainPage, id);
        if (previous) {
            EXPECT_EQ(previous->nextInFocusChain(), control) << id;
        }
        previous = control;
    }
    const int fileOrder[] = {1012, 1013, 1014, 1016, 1017, 1010, 1011};
    previous = nullptr;
    for (int id : fileOrder) {
        QWidget* control = Control(FilePage, id);
        if (previous) {
            EXPECT_EQ(previous->nextInFocusChain(), control) << id;
        }
        previous = control;
    }
}

// With no ini file, these checked states are what the pages show, and so what OK compares against
// to decide what changed.
TEST_F(OptionsDialog, WithoutASettingsFileThePagesShowTheDefaults) {
    Open();
    for (int id : {1004, 1006, 1010, 1009, 1013})
        EXPECT_TRUE(Control(MainPage, id)->isChecked()) << id;
    for (int id : {1005, 1008, 1011, 1014})
        EXPECT_FALSE(Control(MainPage, id)->isChecked()) << id;
    // The fit mode pictures open in without the key, so OK leaves them opening that way.
    EXPECT_TRUE(Control(ViewPage, 1026)->isChecked());
    EXPECT_EQ(Control<QLineEdit>(ViewPage, 1021)->text(), "2");
    EXPECT_TRUE(Control(ViewPage, 1030)->isChecked());
    EXPECT_TRUE(Control(GeneralPage, 1036)->isChecked());
    EXPECT_TRUE(Control(GeneralPage, 1041)->isChecked());
    EXPECT_TRUE(Control(GeneralPage, 1046)->isChecked());
}

// OK writes the association page, then the main, view and general pages, each in its order,
// and of the boxes and radio pairs only those that differ from what was loaded.
TEST_F(OptionsDialog, OkWritesInPageOrderOnlyWhatChangedAndTheNumbersAlways) {
    // Every case writes TimeSet, SizeState, StyleState, SortState and SortState_2. Box and radio
    // keys appear only when they differ from what was loaded.
    struct Case {
        const char* name;
        QList<std::pair<int, int>> clicks; // page, id
        const char* ini;
    } cases[] = {
        {"untouched",
         {},
         "[AutoViewOption]\nTimeSet=2\nSizeState=1\n\n"
         "[GeneralOption]\nStyleState=0\nSortState=0\nSortState_2=1\n"},
        {"boxes and pairs back where they started",
         {{MainPage, 1005},
          {MainPage, 1004},
          {MainPage, 1008},
          {MainPage, 1008},
          {ViewPage, 1030},
          {ViewPage, 1030},
          {GeneralPage, 1040},
          {GeneralPage, 1040}},
         "[AutoViewOption]\nTimeSet=2\nSizeState=1\n\n"
         "[GeneralOption]\nStyleState=0\nSortState=0\nSortState_2=1\n"},
        {"full view clicked twice",
         {{MainPage, 1005}, {MainPage, 1005}},
         "[MainOption]\nClkMax=FALSE\n\n[AutoViewOption]\nTimeSet=2\nSizeState=1\n\n"
         "[GeneralOption]\nStyleState=0\nSortState=0\nSortState_2=1\n"},
        {"one of everything",
         {{GeneralPage, 1035},
          {GeneralPage, 1038},
          {GeneralPage, 1040},
          {GeneralPage, 1043},
          {GeneralPage, 1045},
          {ViewPage, 1030},
          {ViewPage, 1029},
          {MainPage, 1014},
          {MainPage, 1011},
          {MainPage, 1006},
          {MainPage, 1005}},
         "[MainOption]\nClkMax=FALSE\nShellView=FALSE\nThumbDBClk=TRUE\nImageBackUp=FALSE\n\n"
         "[AutoViewOption]\nSizeSave=FALSE\nTimeSet=2\nSizeState=3\n\n"
         "[GeneralOption]\nStyleSave=FALSE\nSortSave=FALSE\nStyleState=3\nSortState=3\n"
         "SortState_2=0\n"},
    };
    // Open is called again per case, which swaps in a fresh empty ini, so each case starts from
    // the defaults.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        for (const auto& [page, id] : c.clicks)
            Click(page, id);
        PressOk();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(IniBytes(), c.ini);
    }
    // None of the cases may raise a message, so every write must have succeeded.
    EXPECT_TRUE(prompter->seen.isEmpty());
}

TEST_F(OptionsDialog, CancelWritesNoSetting) {
    Open("[MainOption]\nClkMax=TRUE\n");
    Click(MainPage, 1005);
    Click(ViewPage, 1030);
    QTest::mouseClick(dialog->findChild<QAbstractButton*>("id2"), Qt::LeftButton);
    // Cancel leaves the loaded file byte for byte as it was, although two controls were changed
    // first.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(IniBytes(), "[MainOption]\nClkMax=TRUE\n");
}

// Stored or typed intervals of zero, negative, empty or non-numeric are written back as 1.
// Out-of-range SizeState, StyleState and sort values check no radio and are written back
// unchanged.
TEST_F(OptionsDialog, NumbersWithoutARadioAndIntervalsAreWrittenBackAsTheRulesSay) {
    struct Case {
        const char* stored; // TimeSet as stored
        const char* typed;  // nullptr: left alone
        const char* written;
    } cases[] = {
        {"15", nullptr, "15"}, {"0", nullptr, "1"}, {"-3", nullptr, "1"},
        {"abc", nullptr, "1"}, {"7", "0", "1"},     {"7", "", "1"},
        {"7", "12", "12"},     {"7", "4a5", "45"}, // only digits can be typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored + std::string("/") + (c.typed ? c.typed : "-"));
        Open("[AutoViewOption]\nTimeSet=" + QByteArray(c.stored) +
             "\nSizeState=7\n[GeneralOption]\nStyleState=9\nSortState=-1\nSortState_2=5\n");
        // SizeState=7 matches none of the four size radios, so none is checked.
        for (int id : {1027, 1026, 1028, 1029})
            EXPECT_FALSE(Control(ViewPage, id)->isChecked()) << id;
        if (c.typed) {
            dialog->Tabs()->setCurrentIndex(ViewPage);
            auto* edit = Control<QLineEdit>(ViewPage, 1021);
            edit->setFocus();
            edit->selectAll();
            // Selecting all and pressing Backspace empties the edit, so the typed text replaces
            // the loaded value rather than adding to it.
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, c.typed);
        }
        PressOk();
        EXPECT_EQ(IniBytes(), "[AutoViewOption]\nTimeSet=" + QByteArray(c.written) +
                                  "\nSizeState=7\n[GeneralOption]\nStyleState=9\nSortState=-1\n"
                                  "SortState_2=5\n");
    }
}

// The loaded save flags decide which radio groups start grey. SizeSave=FALSE leaves the size
// radios enabled, SortSave=TRUE greys the sort radios, and StyleSave=FALSE leaves the style radios
// enabled.
TEST_F(OptionsDialog, SaveTheLastSettingGreysTheRadiosButTheyAreStillWritten) {
    Open("[AutoViewOption]\nSizeSave=FALSE\nSizeState=2\n[GeneralOption]\nSortSave=TRUE\n"
         "StyleSave=FALSE\n");
    auto enabled = [&](int page, std::initializer_list<int> ids) {
        QStringList state;
        for (int id : ids)
            state << (Control(page, id)->isEnabled() ? "on" : "off");
        return state.join(',');
    };
    EXPECT_EQ(enabled(ViewPage, {1027, 1026, 1028, 1029}), "on,on,on,on");
    EXPECT_EQ(enabled(GeneralPage, {1036, 1039, 1041, 1046}), "on,on,off,off");
    // Checking 1030 sets the size save flag, which greys all four size radios.
    Click(ViewPage, 1030);
    EXPECT_EQ(enabled(ViewPage, {1027, 1026, 1028, 1029}), "off,off,off,off");
    // These two clicks flip the style and sort flags, so the style radios grey and the sort radios
    // come back.
    Click(GeneralPage, 1035);
    Click(GeneralPage, 1040);
    EXPECT_EQ(enabled(GeneralPage, {1036, 1039, 1041, 1046}), "off,off,on,on");
    PressOk();
    const QByteArray ini = IniBytes();
    // The greyed size choice is still written. Keys already in the section keep their places, and
    // the added TimeSet follows them.
    EXPECT_TRUE(ini.contains("SizeSave=TRUE\nSizeState=2\nTimeSet=2\n")) << ini.constData();
}

TEST_F(OptionsDialog, EnterAndEscapeInsideAPageCloseNothing) {
    Open();
    for (int page : {MainPage, FilePage, ViewPage, GeneralPage}) {
        dialog->Tabs()->setCurrentIndex(page);
        // Picks one focusable control inside each page: the interval edit, the "모두 선택" button, or
        // a check box.
        QWidget* inside = page == ViewPage   ? Control<QLineEdit>(page, 1021)
                          : page == FilePage ? static_cast<QWidget*>(Control(page, 1010))
                                             : Control(page, page == MainPage ? 1006 : 1035);
        inside->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
            QTest::keyClick(inside, key);
        // Return, Enter and Escape inside a page must neither accept nor reject the dialog.
        EXPECT_TRUE(dialog->isVisible()) << page;
    }
    // "모두 선택" was not pressed by Enter either.
    EXPECT_FALSE(Control(FilePage, 1012)->isChecked());
    // No key press inside a page caused a save.
    EXPECT_EQ(IniBytes(), "(no file)");
    // Outside the pages Enter is the dialog's OK.
    dialog->Tabs()->tabBar()->setFocus();
    QTest::keyClick(dialog->Tabs()->tabBar(), Qt::Key_Return);
    // The tab bar sits outside every page, so Return there reaches the default OK button and
    // accepts the dialog.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(OptionsDialog, ASettingsFileThatCannotBeWrittenIsToldOnOk) {
    Open();
    // A folder stands where the file should be: no write can replace it.
    QDir().mkpath(ini->path);
    Click(MainPage, 1005);
    PressOk();
    ASSERT_EQ(prompter->seen.size(), 1);
    // The failure is reported once, with the program name as caption and the path placed into the
    // OptionsNotSaved text.
    EXPECT_EQ(prompter->seen[0], "테살리 VIMO|" + texts::OptionsNotSaved.toString().arg(ini->path));
    // A failed save still accepts the dialog; the user is only told.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// The association page: its boxes show what is ours; OK applies what changed.
TEST_F(OptionsDialog, TheAssociationPageAppliesItsBoxesOnOk) {
    Open();
    for (int id : {1012, 1013, 1014, 1016, 1017})
        EXPECT_FALSE(Control(FilePage, id)->isChecked()) << id;
    Click(FilePage, 1010); // select all
    Click(FilePage, 1014); // but gif
    PressOk();
    // Reads the same registry file that VIMO_REGISTRY pointed the dialog at.
    CTVMyReg reg(tmp.filePath("registry.reg"));
    DesktopDefaults desktop;
    // The jpg association is read from the registry together with the desktop defaults; tiff and
    // gif are read only from the desktop defaults.
    EXPECT_TRUE(IsJpgAssociated(reg, desktop));
    EXPECT_TRUE(desktop.IsOurs("image/tiff"));
    EXPECT_FALSE(desktop.IsOurs("image/gif"));
    // The ProgID records name the fixed program and icon files beside the executable.
    EXPECT_EQ(reg.ReadValue(RegistryStore::Root::ClassesRoot, "Vimo.JPG\\Shell\\Open\\Command", ""),
              QCoreApplication::applicationDirPath() + "/Vimo.exe   \"%1\"");

    // Reopening shows the association state that was just applied: every box checked except gif.
    Open();
    const bool expected[] = {true, true, false, true, true};
    const int ids[] = {1012, 1013, 1014, 1016, 1017};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Control(FilePage, ids[i])->isChecked(), expected[i]) << ids[i];
    Click(FilePage, 1011); // clear all
    PressOk();
    EXPECT_FALSE(IsJpgAssociated(reg, desktop));
    // Clearing all leaves the desktop list with its header and no entries.
    EXPECT_EQ(home.ListBytes(), "[Default Applications]\n");
}

// The start-up mode opens on the association page with every box checked. Cancel applies none of
// them; OK applies all of them.
TEST_F(OptionsDialog, OpenedForTheStartUpCheckItShowsTheAssociationPageAllChecked) {
    Open({}, true);
    EXPECT_EQ(dialog->Tabs()->currentIndex(), FilePage);
    EXPECT_TRUE(Page(FilePage)->isVisible());
    EXPECT_FALSE(Page(MainPage)->isVisible());
    for (int id : {1012, 1013, 1014, 1016, 1017})
        EXPECT_TRUE(Control(FilePage, id)->isChecked()) << id;
    CTVMyReg reg(tmp.filePath("registry.reg"));
    QTest::mouseClick(dialog->findChild<QAbstractButton*>("id2"), Qt::LeftButton);
    EXPECT_FALSE(IsJpgAssociated(reg, DesktopDefaults()));
    Open({}, true);
    PressOk();
    EXPECT_TRUE(IsJpgAssociated(reg, DesktopDefaults()));
}

} // namespace
