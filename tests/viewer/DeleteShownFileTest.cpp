/*
 * Tests deleting the picture the preview shows. The fixture writes a.png, b.png and c.png into a
 * scratch folder, lists it, and makes b.png both the list's current item and the shown picture. It
 * points XDG_DATA_HOME into the scratch folder so the trash lands there, and installs a prompter
 * that answers Yes unless told otherwise. Each test calls DeleteShownFile on the view or the
 * document's file commands, then checks the disk, the list, the questions asked and the
 * stepRequested signal. One test injects rename errors through the fault hook.
 */
#include "ViewerFixture.h"

#include "document/CurrentImage.h"
#include "document/FileCommands.h"
#include "platform/ShellFileOps.h"
#include "settings/Settings.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>

using namespace viewertest;

namespace {

// The listed folder a.png, b.png, c.png, with b.png shown; the trash in the scratch folder.
class DeleteShownFile : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        ASSERT_TRUE(scratch.isValid());
        // Both the old value and whether the variable was set are saved, because an empty value
        // and an unset variable differ; TearDown restores whichever it was.
        oldDataHome = qgetenv("XDG_DATA_HOME");
        hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.filePath("data")));
        for (const char* name : {"a.png", "b.png", "c.png"})
            ASSERT_TRUE(fixtures::WriteImage(Pics() + "/" + name, 4, 4, "PNG"));
        world.doc.ListFolder(Pics());
        world.doc.WaitForListing();
        shown = IndexOf("b.png");
        ASSERT_GE(shown, 0);
        world.doc.SetCurrentRow(shown);
        // The shown picture's state is set directly, so the view believes b.png is on screen
        // without loading it.
        world.doc.Image().currentPath = Pics() + "/b.png";
        world.doc.Image().placeholderShown = false;
        Prompter::Install(prompter);
    }
    void TearDown() override {
        // The hook is cleared first, so a failing hook never outlives its test.
        ShellFileOps::SetFaultHook({});
        if (hadDataHome)
            qputenv("XDG_DATA_HOME", oldDataHome);
        else
            qunsetenv("XDG_DATA_HOME");
        ViewerTest::TearDown();
    }
    QString Pics() const { return scratch.filePath("pics"); }
    int IndexOf(const QString& name) const {
        for (int i = 0; i < world.list.ItemCount(); ++i)
            if (world.list.RecordAt(i)->name == name)
                return i;
        return -1;
    }
    void Answer(Prompter::Answer answer) { prompter->answer = answer; }

    QTemporaryDir scratch;
    QByteArray oldDataHome;
    bool hadDataHome = false;
    int shown = -1;
    std::shared_ptr<ScriptedPrompter> prompter =
        std::make_shared<ScriptedPrompter>(Prompter::Answer::Yes);
};

} // namespace

TEST_F(DeleteShownFile, ToTheTrashAfterTheQuestion) {
    QSignalSpy steps(view, &CSarvo_FullPreView::stepRequested);
    view->DeleteShownFile();
    EXPECT_EQ(prompter->asked, QStringList{"'b.png'을(를) 휴지통으로 보내시겠습니까?"});
    EXPECT_FALSE(QFileInfo::exists(Pics() + "/b.png"));
    EXPECT_TRUE(QFileInfo::exists(scratch.filePath("data/Trash/files/b.png")));
    EXPECT_TRUE(QFileInfo::exists(Pics() + "/a.png"));
    EXPECT_EQ(IndexOf("b.png"), -1) << "the item of the deleted file left the list";
    ASSERT_EQ(steps.size(), 1);
    EXPECT_TRUE(steps[0][0].toBool());
    // The step starts from the item before, so the one that takes the removed item's place is
    // next.
    EXPECT_EQ(world.list.CurrentItem(), shown > 0 ? shown - 1 : world.list.ItemCount() - 1);
}

TEST_F(DeleteShownFile, AnsweredNoKeepsTheFileAndShowsItAgain) {
    Answer(Prompter::Answer::No);
    QSignalSpy steps(view, &CSarvo_FullPreView::stepRequested);
    view->DeleteShownFile();
    EXPECT_EQ(prompter->asked.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(Pics() + "/b.png"));
    EXPECT_EQ(IndexOf("b.png"), shown);
    EXPECT_EQ(steps.size(), 0);
}

TEST_F(DeleteShownFile, PermanentWithoutAQuestionWhenSetSo) {
    Settings::WriteText(inikeys::DeleteFile, "TRUE");
    view->DeleteShownFile();
    EXPECT_TRUE(prompter->asked.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Pics() + "/b.png"));
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath("data/Trash/files/b.png")));
    EXPECT_EQ(IndexOf("b.png"), -1);
}

TEST_F(DeleteShownFile, FailedRetryTellsFailed) {
    int attempts = 0;
    // The hook leaves other steps alone by returning 0, and fails each rename with EACCES;
    // attempts reaching 2 shows one retry after the first failure.
    ShellFileOps::SetFaultHook([&](ShellFileOps::Step step, const QString&) {
        if (step != ShellFileOps::Step::Rename)
            return 0;
        ++attempts;
        return EACCES;
    });
    view->DeleteShownFile();
    EXPECT_EQ(attempts, 2);
    // One question, then the failure message; no second question for the retry.
    ASSERT_EQ(prompter->asked.size(), 2);
    EXPECT_EQ(prompter->asked[1], "실패");
    EXPECT_TRUE(QFileInfo::exists(Pics() + "/b.png"));
    EXPECT_EQ(IndexOf("b.png"), shown);
    // The retry let go of the picture; the kept file is shown again.
    world.doc.Image().WaitForPicture();
    EXPECT_TRUE(world.doc.Image().currentPath.endsWith("/b.png"));
    EXPECT_FALSE(world.doc.Image().DisplayImage().isNull());
}

TEST_F(DeleteShownFile, AFileGoneAlreadyIsAFailureAndItsItemGoes) {
    ASSERT_TRUE(QFile::remove(Pics() + "/b.png"));
    // The document-level call is used so the result can be read: Failed, yet gone because the item
    // was removed.
    const FileCommands::ShownDeletion deletion = world.doc.Files().DeleteShownFile();
    EXPECT_EQ(deletion.result, FileCommands::ShownDeletion::Failed);
    EXPECT_EQ(prompter->asked, QStringList{"실패"}) << "no question about a file that is not there";
    EXPECT_EQ(IndexOf("b.png"), -1);
    EXPECT_TRUE(deletion.gone);
}

TEST_F(DeleteShownFile, DeletesTheShownPictureNotTheListsCurrentItem) {
    // A picture shown by path from another folder, while the list's current item is b.png.
    const QString elsewhere = scratch.filePath("other/x.png");
    ASSERT_TRUE(fixtures::WriteImage(elsewhere, 4, 4, "PNG"));
    // Only the shown path changes; the list still has b.png as its current item, so the deletion
    // must follow the shown path.
    world.doc.Image().currentPath = elsewhere;
    view->DeleteShownFile();
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    EXPECT_TRUE(QFileInfo::exists(Pics() + "/b.png"));
    EXPECT_EQ(IndexOf("b.png"), shown);
}

TEST_F(DeleteShownFile, NothingForThePlaceholderOrInTheFullView) {
    // With the setting on, no question is asked, so only the file's presence tells whether
    // anything was deleted.
    Settings::WriteText(inikeys::DeleteFile, "TRUE");
    world.doc.Image().placeholderShown = true;
    view->DeleteShownFile();
    EXPECT_TRUE(QFileInfo::exists(Pics() + "/b.png"));
    world.doc.Image().placeholderShown = false;

    // The Delete key works in the large view only.
    view->ToggleFullView();
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_TRUE(QFileInfo::exists(Pics() + "/b.png"));
    view->ToggleFullView();
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_FALSE(QFileInfo::exists(Pics() + "/b.png"));
}
