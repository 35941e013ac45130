#include "listview/FileProgressDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

TEST(FileProgressDialog, ComesUpAfterHalfASecondModalWithCountAndCancel) {
    struct Case {
        FileProgressDialog::Work work;
        const char* title;
    } cases[] = {{FileProgressDialog::Work::Copy, "파일 복사"},
                 {FileProgressDialog::Work::Move, "파일 이동"},
                 {FileProgressDialog::Work::Delete, "파일 삭제"}};
    for (const Case& c : cases) {
        QWidget owner;
        owner.show();
        FileProgressDialog dialog(c.work, &owner);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.title));
        dialog.SetItemCount(4);
        dialog.ItemDone();
        // Quick work never shows it.
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.CancelRequested());

        QThread::msleep(FileProgressDialog::ShowDelayMs + 20);
        dialog.ItemDone();
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        auto* label = dialog.findChild<QLabel*>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QString::fromUtf8("2 / 4 항목"));

        auto* cancel = dialog.findChild<QPushButton*>();
        ASSERT_TRUE(cancel);
        EXPECT_EQ(cancel->text(), QString::fromUtf8("취소"));
        EXPECT_FALSE(dialog.CancelRequested());
        cancel->click();
        EXPECT_TRUE(dialog.CancelRequested());
    }
}

TEST(FileProgressDialog, EscapeCancelsAndTheCountNeverPassesTheTotal) {
    FileProgressDialog dialog(FileProgressDialog::Work::Copy, nullptr);
    dialog.SetItemCount(1);
    dialog.ItemDone();
    dialog.ItemDone(); // a move by rename reports every item of its tree at once
    EXPECT_EQ(dialog.CountText(), QString::fromUtf8("1 / 1 항목"));
    dialog.reject();
    EXPECT_TRUE(dialog.CancelRequested());
}
