#include "app/StartupPathHandler.h"

#include "document/CCorvanaDoc.h"
#include "frame/CMainFrame.h"
#include "platform/PathNames.h"
#include "settings/Settings.h"
#include "tree/CSarvo_SystemTreeView.h"

#include <QDesktopServices>
#include <QUrl>

StartupPathHandler::StartupPathHandler(CCorvanaDoc* doc, CMainFrame* frame,
                                       CSarvo_SystemTreeView* tree)
    : doc(doc), frame(frame), tree(tree) {}

void StartupPathHandler::Run() {
    // The saved style and order apply at every start; applying them only without a path would
    // let the defaults be saved over them when a file is opened from a file manager.
    if (!tree->initialUpdateDone && applySavedSettings)
        applySavedSettings();
    if (doc->startupPath.size() < 4) {
        if (!tree->initialUpdateDone)
            tree->SelectRoot();
    } else {
        if (doc->listingInProgress)
            return;
        if (!tree->initialUpdateDone)
            FirstRun();
        else
            LaterRun();
    }
    tree->initialUpdateDone = true;
}

void StartupPathHandler::FirstRun() {
    const QString folder = FolderPart(doc->startupPath);
    const QString entry = EntryName(doc->startupPath);

    tree->startupBusy = true;
    tree->setUpdatesEnabled(false);
    const bool found = tree->SelectPath(folder);
    doc->currentName = entry;
    doc->ListFolder(folder);
    // Make the selected node the current one, so later tree commands act on this folder.
    if (found)
        tree->AcceptCaretNode();
    const bool largeView = Settings::ClkMax();
    tree->startupBusy = false;

    doc->SelectByName(entry);
    if (largeView || !enterFullView)
        frame->SwitchMode();
    else
        enterFullView();
    tree->setUpdatesEnabled(true);
    tree->update();
}

void StartupPathHandler::LaterRun() {
    const QString path = doc->startupPath;
    if (!CCorvanaDoc::ProbeImage(path)) {
        // Not a picture: the desktop's default program opens it.
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return;
    }
    // The listed folder decides: the placeholder's own path must not count as a folder.
    if (FolderPart(path).toUpper() == doc->folderPath.toUpper())
        doc->SelectByName(EntryName(path));
    else
        doc->ShowPath(path);
    if (frame->IsListMode())
        frame->SwitchMode();
}
