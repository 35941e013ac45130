/*
 * Exercises FileProgressDialog, whose Run executes work on another thread while the calling thread
 * keeps processing events. The dialog appears only when the work lasts, modal, with a done/total
 * count and a Cancel button that sets CancelRequested. The item count set in one Run carries into
 * the next. Questions a worker asks through Prompter are answered on the calling thread, and
 * Escape (reject) cancels.
 */
#include "listview/FileProgressDialog.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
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
        // Quick work never shows it.
        dialog.Run([&] {
            dialog.SetItemCount(4);
            dialog.ItemDone();
        });
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.CancelRequested());

        // Long work: while it runs the dialog comes up, modal, with the count; Cancel stops it.
        auto* label = dialog.findChild<QLabel*>();
        auto* cancel = dialog.findChild<QPushButton*>();
        ASSERT_TRUE(label && cancel);
        EXPECT_EQ(cancel->text(), QString::fromUtf8("취소"));
        bool seen = false;
        bool modal = false;
        QWidget* activeModal = nullptr;
        QString text;
        // The timer can fire only because events keep being processed during Run. It inspects the
        // dialog once it is visible, then presses Cancel.
        QTimer look;
        look.setInterval(10);
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (seen || !dialog.isVisible())
                return;
            seen = true;
            modal = dialog.isModal();
            activeModal = QApplication::activeModalWidget();
            text = label->text();
            cancel->click();
        });
        look.start();
        QElapsedTimer waited;
        waited.start();
        std::atomic<bool> stopped{false};
        dialog.Run([&] {
            dialog.ItemDone();
            // Polls until cancelled, with a 10-second limit, so a dialog that never appears cannot
            // hang the test.
            while (!dialog.CancelRequested() && waited.elapsed() < 10000)
                QThread::msleep(5);
            stopped = dialog.CancelRequested();
        });
        look.stop();
        ASSERT_TRUE(seen);
        EXPECT_TRUE(modal);
        EXPECT_EQ(activeModal, &dialog);
        // One item from the first Run plus one from this Run gives "2 / 4 항목" (items).
        EXPECT_EQ(text, QString::fromUtf8("2 / 4 항목"));
        EXPECT_TRUE(stopped);
    }
}

TEST(FileProgressDialog, QuestionsOfTheWorkAreAskedOnTheWindowsThread) {
    // A copy asks "replace?" from its worker: the question must come up where windows live.
    struct Recorder : Prompter {
        QThread* askedOn = nullptr;
        // Records which thread the question reaches and always answers Yes.
        Answer Ask(const QString&, const QString&, Buttons, Icon) override {
            askedOn = QThread::currentThread();
            return Answer::Yes;
        }
    };
    auto recorder = std::make_shared<Recorder>();
    // Installed globally, so it is removed again after Run, to leave later tests with the default
    // prompter.
    Prompter::Install(recorder);
    FileProgressDialog dialog(FileProgressDialog::Work::Copy, nullptr);
    Prompter::Answer answer = Prompter::Answer::Cancel;
    QThread* workedOn = nullptr;
    dialog.Run([&] {
        workedOn = QThread::currentThread();
        answer = Prompter::Current().Ask("replace?", {}, Prompter::Buttons::YesNo,
                                         Prompter::Icon::Question);
    });
    Prompter::Install(nullptr);
    EXPECT_NE(workedOn, QThread::currentThread());
    // The worker ran off the test thread, yet the question was asked on it, and the answer made
    // its way back to the worker.
    EXPECT_EQ(recorder->askedOn, QThread::currentThread());
    EXPECT_EQ(answer, Prompter::Answer::Yes);
}

TEST(FileProgressDialog, EscapeCancelsAndTheCountNeverPassesTheTotal) {
    FileProgressDialog dialog(FileProgressDialog::Work::Copy, nullptr);
    dialog.SetItemCount(1);
    dialog.ItemDone();
    dialog.ItemDone(); // a move by rename reports every item of its tree at once
    // The second ItemDone is clamped, so the count stops at the total.
    EXPECT_EQ(dialog.CountText(), QString::fromUtf8("1 / 1 항목"));
    // reject is where Escape leads in a dialog, and it sets the cancel request.
    dialog.reject();
    EXPECT_TRUE(dialog.CancelRequested());
}
