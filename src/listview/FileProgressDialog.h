#pragma once

#include "platform/FileProgress.h"

#include <QDialog>
#include <QElapsedTimer>
#include <atomic>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress of a long copy, move or delete. The work runs on a worker (Run) while the windows
// keep painting; until the dialog is up no input reaches them, and once it is up (after half a
// second) it is application-modal, so no other command can start. Cancel (or closing it) stops
// the work.
class FileProgressDialog : public QDialog, public FileProgress {
    Q_OBJECT
public:
    enum class Work { Copy, Move, Delete };
    static constexpr int ShowDelayMs = 500;

    FileProgressDialog(Work work, QWidget* parent);

    // Runs the work on a worker thread and returns when it is done. Questions it asks go to the
    // prompter on this thread (Prompter::Current).
    void Run(const std::function<void()>& work) override;

    // FileProgress: called by the work, on its thread.
    void SetItemCount(int count) override;
    void ItemDone() override;
    bool CancelRequested() override;

    bool WasShown() const { return shown; }
    // What the bar and the label show.
    QString CountText() const;

public Q_SLOTS:
    void reject() override;

private:
    // Shows the dialog when its time has come and brings the bar up to date.
    void Refresh();

    QLabel* label;
    QProgressBar* bar;
    QPushButton* cancelButton;
    QElapsedTimer clock;
    std::atomic<int> total{0};
    std::atomic<int> done{0};
    std::atomic<bool> cancelled{false};
    bool shown = false;
};
