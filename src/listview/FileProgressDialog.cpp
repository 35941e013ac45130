#include "listview/FileProgressDialog.h"

#include "resources/DialogFlags.h"
#include "resources/Texts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Between two looks at the event queue while the work runs.
constexpr int PumpIntervalMs = 30;

QString TitleOf(FileProgressDialog::Work work) {
    switch (work) {
    case FileProgressDialog::Work::Copy:
        return texts::ProgressCopy.toString();
    case FileProgressDialog::Work::Move:
        return texts::ProgressMove.toString();
    case FileProgressDialog::Work::Delete:
        break;
    }
    return texts::ProgressDelete.toString();
}

} // namespace

FileProgressDialog::FileProgressDialog(Work work, QWidget* parent) : QDialog(parent, kDialogFlags) {
    setObjectName(QStringLiteral("fileProgressDialog"));
    setWindowTitle(TitleOf(work));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    label = new QLabel(this);
    label->setMinimumWidth(280);
    layout->addWidget(label);
    bar = new QProgressBar(this);
    bar->setTextVisible(false);
    layout->addWidget(bar);
    auto* row = new QHBoxLayout;
    row->addStretch();
    cancelButton = new QPushButton(texts::ProgressCancel.toString(), this);
    row->addWidget(cancelButton);
    layout->addLayout(row);
    connect(cancelButton, &QPushButton::clicked, this, &FileProgressDialog::reject);
    clock.start();
    sincePump.start();
}

QString FileProgressDialog::CountText() const {
    return texts::ProgressCount.toString().arg(std::min(done, total)).arg(total);
}

void FileProgressDialog::SetItemCount(int count) {
    total = std::max(count, 0);
    done = 0;
    bar->setRange(0, std::max(total, 1));
    bar->setValue(0);
    label->setText(CountText());
    Pump();
}

void FileProgressDialog::ItemDone() {
    ++done;
    bar->setValue(std::min(done, total));
    label->setText(CountText());
    Pump();
}

bool FileProgressDialog::CancelRequested() {
    Pump();
    return cancelled;
}

void FileProgressDialog::reject() {
    // The work stops at its next look; the dialog goes with it.
    cancelled = true;
    cancelButton->setEnabled(false);
}

void FileProgressDialog::Pump() {
    if (!shown && clock.elapsed() >= ShowDelayMs) {
        shown = true;
        show();
        raise();
    }
    if (sincePump.elapsed() < PumpIntervalMs)
        return;
    sincePump.restart();
    // Until the dialog is up nobody may start anything: only painting and timers run. Once it
    // is up it is modal and keeps the other windows' input away itself.
    QApplication::processEvents(shown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}
