#include "listview/FileProgressDialog.h"

#include "resources/DialogFlags.h"
#include "resources/Texts.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <thread>

namespace {

// Between two looks at the work's progress.
constexpr int RefreshIntervalMs = 30;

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
}

QString FileProgressDialog::CountText() const {
    const int all = total;
    return texts::ProgressCount.toString().arg(std::min(int(done), all)).arg(all);
}

void FileProgressDialog::Run(const std::function<void()>& work) {
    QEventLoop loop;
    std::atomic<bool> finished{false};
    QTimer tick;
    tick.setInterval(RefreshIntervalMs);
    connect(&tick, &QTimer::timeout, this, [&] {
        const bool wasShown = shown;
        Refresh();
        // Once the dialog is up, its Cancel button takes clicks.
        if (shown != wasShown)
            loop.quit();
    });
    tick.start();
    std::thread worker([&] {
        work();
        finished = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Until the dialog is up nobody may start anything: only painting, timers and the work's
    // questions run. Once it is up it is modal and keeps the other windows' input away itself.
    while (!finished)
        loop.exec(shown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    worker.join();
    tick.stop();
    Refresh();
}

void FileProgressDialog::SetItemCount(int count) {
    done = 0;
    total = std::max(count, 0);
}

void FileProgressDialog::ItemDone() {
    ++done;
}

bool FileProgressDialog::CancelRequested() {
    return cancelled;
}

void FileProgressDialog::reject() {
    // The work stops at its next look; the dialog goes with it.
    cancelled = true;
    cancelButton->setEnabled(false);
}

void FileProgressDialog::Refresh() {
    if (!shown && clock.elapsed() >= ShowDelayMs) {
        shown = true;
        show();
        raise();
    }
    bar->setRange(0, std::max(int(total), 1));
    bar->setValue(std::min(int(done), int(total)));
    label->setText(CountText());
}
