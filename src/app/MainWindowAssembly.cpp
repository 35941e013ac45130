#include "app/MainWindowAssembly.h"

#include "app/CCorvanaApp.h"
#include "app/MessageBoxPrompter.h"
#include "app/StartupPathHandler.h"
#include "app/StartupTiming.h"
#include "document/ListingWatch.h"
#include "frame/CMainFrame.h"
#include "listview/CSarvo_ThumbNailView.h"
#include "platform/CTVMyReg.h"
#include "platform/NativeFiles.h"
#include "platform/RecentFileList.h"
#include "settings/DesktopDefaults.h"
#include "settings/FileAssociation.h"
#include "settings/Settings.h"
#include "tree/CSarvo_SystemTreeView.h"
#include "tree/CSystemTreeCtrl.h"
#include "viewer/CSarvo_FullPreView.h"
#include "viewer/CSarvo_PreView.h"

#include <QTimer>

MainWindowAssembly::MainWindowAssembly(std::shared_ptr<ShellNamespace> shell) {
    tree = new CSarvo_SystemTreeView(&doc, std::move(shell));
    // The tree's namespace tells which folders lie on network and FUSE mounts.
    doc.Watch().Folders().SetFileSystemOf(
        [ctrl = QPointer<CSystemTreeCtrl>(tree->tree())](const QString& folder) {
            const MountEntry* mount = ctrl ? ctrl->Shell().Mounts().Holding(folder) : nullptr;
            return mount ? mount->fsType : QString();
        });
    list = new CSarvo_ThumbNailView(&doc);
    frame = new CMainFrame(&doc, tree, list, list);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    wiring.Connect(doc, {list, frame, frame->PreviewPane(), frame->ImageViewPane()});
    frame->ConnectPanes(list, tree);
    // While the tree selects the start-up folder the view stays blank.
    frame->ImageViewPane()->SetBlankWhile([tree = tree.data()] { return tree->startupBusy; });
    Prompter::Install(std::make_shared<MessageBoxPrompter>(frame));

    startup = std::make_unique<StartupPathHandler>(&doc, frame, tree);
    startup->applySavedSettings = [this] { list->ApplySavedSettings(); };
    QObject::connect(frame, &CMainFrame::openPathRequested, frame,
                     [this](const QString& path) { Open(path); });
    // The document outlives the panes: once the window is gone nothing may reach them.
    QObject::connect(frame, &QObject::destroyed, frame, [this] { wiring.Disconnect(); });
}

MainWindowAssembly::~MainWindowAssembly() {
    Prompter::Install(nullptr);
    delete frame.data();
    wiring.Disconnect();
}

void MainWindowAssembly::Start(const QString& startupPath) {
    doc.startupPath = CCorvanaApp::LongPath(startupPath);
    if (!doc.startupPath.isEmpty())
        RecentFileList::Add(doc.startupPath);
    else
        doc.startupPath = StartFolder();
    frame->RestoreWindowState();
    // The window comes first, so a big folder is listed while it shows (wait cursor, progress in
    // the status bar). No event reaches the tree before the start-up path has selected its
    // node: a tree without a selection would select its first item when it gains the focus.
    StartupTiming::WatchFirstPaint(frame);
    frame->show();
    startup->Run();
    list->OnInitialUpdate();
    // Once the main window is mapped: the full view entered before would come up under it on a
    // display without a window manager, and would cover the check's dialog, so it comes last.
    QTimer::singleShot(0, frame, [this, fullView = startup->fullViewWanted] {
        CheckJpgAssociation();
        if (fullView && frame)
            EnterFullView();
    });
}

QString MainWindowAssembly::StartFolder() {
    // Where the person left off, as if that folder had been given; a folder gone since is
    // forgotten and the desktop is shown.
    const QString last = Settings::LastFolder();
    return !last.isEmpty() && IsFolderPath(last) ? CCorvanaApp::LongPath(last) : QString();
}

void MainWindowAssembly::CheckJpgAssociation() {
    CTVMyReg reg;
    DesktopDefaults desktop;
    if (frame && !IsJpgAssociated(reg, desktop))
        frame->OpenOptions(true);
}

void MainWindowAssembly::EnterFullView() {
    CSarvo_FullPreView* view = frame->ImageViewPane();
    if (!view->IsFullView())
        view->ToggleFullView();
    view->raise();
    view->activateWindow();
}

void MainWindowAssembly::Open(const QString& path) {
    if (!frame)
        return;
    doc.startupPath = CCorvanaApp::LongPath(path);
    RecentFileList::Add(doc.startupPath);
    startup->Run();
    // Every view takes its initial update again after an open: the view re-reads its fit mode.
    list->OnInitialUpdate();
    frame->ImageViewPane()->LoadFitMode();
}
