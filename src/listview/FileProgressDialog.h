#pragma once

#include "platform/FileProgress.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress of a long copy, move or delete. It comes up only when the work has taken half a
// second; from then on it is application-modal, so no other command can start, and the windows
// keep repainting between items. Cancel (or closing it) stops the work.
class FileProgressDialog : public QDialog, public FileProgress {
    Q_OBJECT
public:
    enum class Work { Copy, Move, Delete };
    static constexpr int ShowDelayMs = 500;

    FileProgressDialog(Work work, QWidget* parent);

    // FileProgress
    void SetItemCount(int count) override;
    void ItemDone() override;
    bool CancelRequested() override;

    bool WasShown() const { return shown; }
    QString CountText() const;

public Q_SLOTS:
    void reject() override;

private:
    // Shows the dialog when its time has come, and lets the windows repaint.
    void Pump();

    QLabel* label;
    QProgressBar* bar;
    QPushButton* cancelButton;
    QElapsedTimer clock;
    QElapsedTimer sincePump;
    int total = 0;
    int done = 0;
    bool cancelled = false;
    bool shown = false;
};
