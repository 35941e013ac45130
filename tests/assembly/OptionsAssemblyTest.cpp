#include "assembly/AssemblyFixture.h"

#include "frame/CommandTable.h"
#include "options/CFileTypePage.h"
#include "options/COptionDialog.h"
#include "resources/CommandIds.h"
#include "settings/Settings.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QTabWidget>

using namespace assembly;

namespace {

// What a person does with the next options dialog that comes up: looks at it (what is
// recorded) and acts on it, e.g. clicks OK. Later dialogs are someone else's.
class OptionsAnswerer : public QObject {
public:
    explicit OptionsAnswerer(std::function<void(COptionDialog*)> act) : act(std::move(act)) {
        connect(&poll, &QTimer::timeout, this, &OptionsAnswerer::Look);
        poll.start(5);
    }
    int seen = 0;
    int tab = -1;
    QStringList checkedTypes;
    bool fullViewUnder = false;

private:
    void Look() {
        auto* dialog = qobject_cast<COptionDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        ++seen;
        tab = dialog->Tabs()->currentIndex();
        for (QCheckBox* box : dialog->FileTypePage()->findChildren<QCheckBox*>())
            if (box->isChecked())
                checkedTypes << box->text();
        for (QWidget* w : QApplication::topLevelWidgets())
            fullViewUnder |= w->isVisible() && w->windowTitle() == "Vimo";
        act(dialog);
    }

    std::function<void(COptionDialog*)> act;
    QTimer poll;
};

void ClickButton(QWidget* parent, const char* name) {
    auto* button = parent->findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void PressOk(COptionDialog* dialog) {
    ClickButton(dialog, "id1");
}

void PressCancel(COptionDialog* dialog) {
    ClickButton(dialog, "id2");
}

bool JpgOurs(const QString& registryFile) {
    CTVMyReg reg(registryFile);
    return IsJpgAssociated(reg, DesktopDefaults());
}

} // namespace

TEST_F(AssemblyTest, TheStartUpCheckAsksUntilJpgIsOursOnTheDesktopToo) {
    typesOurs = false;
    OptionsAnswerer person(PressOk);
    Start(photos + "/b.jpg");
    ASSERT_TRUE(WaitFor([&] { return person.seen == 1; }));
    EXPECT_EQ(person.tab, 1);
    EXPECT_EQ(person.checkedTypes, (QStringList{"jpg", "bmp", "gif", "png", "tif"}));
    EXPECT_TRUE(JpgOurs(tmp.filePath("registry.reg")));
    EXPECT_EQ(DesktopDefaults().DefaultFor("image/png"), "kr.tessaly.Vimo.desktop");

    // The answer ends the question.
    {
        OptionsAnswerer nobody(PressCancel);
        Restart(photos + "/b.jpg");
        QTest::qWait(100);
        EXPECT_EQ(nobody.seen, 0);
    }

    // The person chose another viewer in the desktop since: the question comes back, with jpg
    // shown unchecked until the dialog checks every type.
    desktopHome->InstallApp("eog.desktop");
    QFile list(desktopHome->UserList());
    ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write("[Default Applications]\nimage/jpeg=eog.desktop;\n");
    list.close();
    OptionsAnswerer again(PressCancel);
    Restart(photos + "/b.jpg");
    ASSERT_TRUE(WaitFor([&] { return again.seen == 1; }));
    EXPECT_FALSE(JpgOurs(tmp.filePath("registry.reg")));
}

TEST_F(AssemblyTest, CancellingTheStartUpCheckChangesNoAssociationAndItAsksAgain) {
    typesOurs = false;
    OptionsAnswerer person(PressCancel);
    Start(photos + "/b.jpg");
    ASSERT_TRUE(WaitFor([&] { return person.seen == 1; }));
    EXPECT_FALSE(JpgOurs(tmp.filePath("registry.reg")));
    EXPECT_FALSE(QFile::exists(desktopHome->UserList()));
    EXPECT_EQ(Frame()->IsListMode(), false); // the start-up picture is shown all the same

    OptionsAnswerer again(PressOk);
    Restart(photos + "/b.jpg");
    ASSERT_TRUE(WaitFor([&] { return again.seen == 1; }));
    EXPECT_TRUE(JpgOurs(tmp.filePath("registry.reg")));
}

// The full view asked for by the settings comes after the question, never over it.
TEST_F(AssemblyTest, TheFullViewWaitsForTheStartUpCheck) {
    typesOurs = false;
    OptionsAnswerer person(PressOk);
    Start(photos + "/b.jpg", "[MainOption]\nClkMax=FALSE\n");
    ASSERT_TRUE(WaitFor([&] { return person.seen == 1; }));
    EXPECT_FALSE(person.fullViewUnder);
    EXPECT_TRUE(WaitFor([&] { return View()->IsFullView(); }));
}

TEST_F(AssemblyTest, ToolsOptionsOpensOnTheFirstPageAndItsSettingsTakeEffectAtOnce) {
    ASSERT_TRUE(fixtures::WriteBytes(photos + "/notes.txt", "text"));
    Start(photos);
    ASSERT_TRUE(Frame()->IsListMode());
    QAction* options = Frame()->Commands()->Action(ids::Options);
    ASSERT_TRUE(options->isEnabled());
    auto rows = [&] {
        for (auto* view : assembly->List()->findChildren<QAbstractItemView*>())
            if (view->isVisible())
                return view->model()->rowCount();
        return -1;
    };
    const int imagesOnly = rows();

    // List mode: the folder is listed again with the new listing settings.
    OptionsAnswerer person([](COptionDialog* dialog) {
        ClickButton(dialog->Tabs()->widget(0), "id1010"); // 이미지 파일만 표시 off
        PressOk(dialog);
    });
    options->trigger();
    Settle();
    EXPECT_EQ(person.seen, 1);
    EXPECT_EQ(person.tab, 0);
    EXPECT_FALSE(Settings::ImageFileView());
    EXPECT_EQ(rows(), imagesOnly + 1);
    EXPECT_FALSE(Frame()->Commands()->Action(ids::ToggleImageFileView)->isChecked());

    // Large view: the view takes the new default fit mode.
    Frame()->RunCommand(ids::LargeViewMode);
    ASSERT_FALSE(Frame()->IsListMode());
    Settings::WriteText(inikeys::SizeSave, "FALSE");
    Settings::WriteText(inikeys::SizeState, "1");
    View()->LoadFitMode();
    ASSERT_EQ(View()->FitMode(), 1);
    OptionsAnswerer viewer([](COptionDialog* dialog) {
        dialog->Tabs()->setCurrentIndex(2);
        ClickButton(dialog->Tabs()->widget(2), "id1029"); // 넓이에 맞추기
        PressOk(dialog);
    });
    Frame()->RunCommand(ids::Options);
    EXPECT_EQ(viewer.seen, 1);
    EXPECT_EQ(Settings::SizeState(), 3);
    EXPECT_EQ(View()->FitMode(), 3);
}

// A new user's first start: the association question is the options dialog, and its OK must
// not change how pictures open.
TEST_F(AssemblyTest, OkOnTheStartUpQuestionKeepsPicturesOpeningFitted) {
    typesOurs = false;
    OptionsAnswerer person(PressOk);
    Start(photos + "/a.jpg");
    ASSERT_TRUE(WaitFor([&] { return person.seen == 1; }));
    Settle();
    auto fitted = [&] {
        const QSize shown = View()->DisplaySize();
        return shown.width() == View()->width() || shown.height() == View()->height();
    };
    Press(Qt::Key_Right);
    EXPECT_EQ(ShownWidth(), 50);
    EXPECT_EQ(View()->FitMode(), 1);
    EXPECT_TRUE(fitted()) << View()->DisplaySize().width() << "x" << View()->DisplaySize().height();

    Restart(photos + "/c.jpg");
    EXPECT_EQ(ShownWidth(), 60);
    EXPECT_TRUE(fitted()) << View()->DisplaySize().width() << "x" << View()->DisplaySize().height();
}

// The view page's newer choices: small pictures at their own size in the fit modes, and the full
// view's background. Until chosen, pictures fill the view and the background is white.
TEST_F(AssemblyTest, TheViewPageKeepsSmallPicturesSmallAndColoursTheFullView) {
    Start(photos + "/b.jpg");
    ASSERT_FALSE(Frame()->IsListMode());
    ASSERT_EQ(View()->FitMode(), 1);
    auto corner = [&] { return View()->grab().toImage().pixelColor(2, 2); };
    auto fullViewCorner = [&] {
        View()->ToggleFullView();
        Settle();
        const QColor colour = corner();
        View()->ToggleFullView();
        Settle();
        return colour;
    };
    EXPECT_GT(View()->DisplaySize().width(), 50);
    EXPECT_EQ(fullViewCorner(), QColor(Qt::white));

    OptionsAnswerer person([](COptionDialog* dialog) {
        dialog->Tabs()->setCurrentIndex(2);
        QWidget* page = dialog->Tabs()->widget(2);
        EXPECT_FALSE(page->findChild<QAbstractButton*>("id1031")->isChecked());
        EXPECT_TRUE(page->findChild<QAbstractButton*>("id1033")->isChecked());
        ClickButton(page, "id1031"); // 작은 이미지 확대하지 않기
        ClickButton(page, "id1035"); // 검은색
        PressOk(dialog);
    });
    Frame()->RunCommand(ids::Options);
    ASSERT_EQ(person.seen, 1);
    EXPECT_EQ(View()->DisplaySize(), QSize(50, 30));
    EXPECT_EQ(fullViewCorner(), QColor(Qt::black));
    EXPECT_EQ(corner(), QColor(Qt::white)) << "the large view stays white";
    // The next picture too, and a picture larger than the view is still fitted.
    Press(Qt::Key_Right);
    EXPECT_EQ(View()->DisplaySize(), QSize(60, 30));
    ASSERT_TRUE(fixtures::WriteImage(photos + "/d.jpg", 3000, 2000));
    assembly->Open(photos + "/d.jpg");
    Settle();
    EXPECT_LE(View()->DisplaySize().width(), View()->width());
    EXPECT_GT(View()->DisplaySize().width(), 0);
}
