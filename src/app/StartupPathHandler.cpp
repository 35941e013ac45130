#include "app/StartupPathHandler.h"

#include "document/CCorvanaDoc.h"
#include "document/CurrentImage.h"
#include "frame/CMainFrame.h"
#include "platform/NativeFiles.h"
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
        if (!tree->initialUpdateDone)
            IsFolderPath(doc->startupPath) ? FirstRunOnFolder() : FirstRun();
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
    doc->Image().currentName = entry;
    doc->SetParentlessFolders(tree->tree()->ParentlessFolders());
    doc->ListFolder(folder, {CCorvanaDoc::ListingTarget::Name, entry});
    // Make the selected node the current one, so later tree commands act on this folder.
    if (found)
        tree->AcceptCaretNode();
    tree->startupBusy = false;
    if (Settings::ClkMax())
        frame->SwitchMode();
    else
        fullViewWanted = true;
    tree->setUpdatesEnabled(true);
    tree->update();
}

void StartupPathHandler::FirstRunOnFolder() {
    const QString folder = doc->startupPath;
    tree->startupBusy = true;
    const bool found = tree->SelectPath(folder);
    doc->SetParentlessFolders(tree->tree()->ParentlessFolders());
    doc->ListFolder(folder, {CCorvanaDoc::ListingTarget::FirstImage, {}});
    if (found)
        tree->AcceptCaretNode();
    tree->startupBusy = false;
}

void StartupPathHandler::LaterRun() {
    const QString path = doc->startupPath;
    if (IsFolderPath(path)) {
        // A folder from the recent files: list it as at start-up.
        if (!frame->IsListMode())
            frame->SwitchMode();
        // The tree lists the folder it selects; this listing, asked for later, decides.
        tree->SelectPath(path);
        doc->ListFolder(path, {CCorvanaDoc::ListingTarget::FirstImage, {}});
        return;
    }
    if (!CCorvanaDoc::ProbeImage(path)) {
        // Not a picture: the desktop's default program opens it.
        QDesktopServices::openUrl(LocalFileUrl(path));
        return;
    }
    // The listed folder decides: the placeholder's own path must not count as a folder. File
    // names differ by letter case here, so the folders are compared exactly.
    if (FolderPart(path) == doc->ListingFolder()) {
        if (doc->ListingPending())
            doc->ListFolder(FolderPart(path), {CCorvanaDoc::ListingTarget::Name, EntryName(path)});
        else
            doc->SelectByName(EntryName(path));
    } else
        doc->Image().ShowPath(path);
    if (frame->IsListMode())
        frame->SwitchMode();
}
