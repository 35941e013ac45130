#pragma once

#include <QString>
#include <functional>

class CCorvanaDoc;
class CMainFrame;
class CSarvo_SystemTreeView;

// Acts on the path the program was started with, and on every path opened later (File > Open,
// the recent files): lists its folder and shows it, or shows an image, or hands other files to
// the desktop.
class StartupPathHandler {
public:
    StartupPathHandler(CCorvanaDoc* doc, CMainFrame* frame, CSarvo_SystemTreeView* tree);

    // Called before anything is listed, with or without a path: the saved list style and order.
    std::function<void()> applySavedSettings;
    // Set when a start-up picture asks for the full view ("ClkMax" not "TRUE"): the caller enters
    // it once the main window is shown.
    bool fullViewWanted = false;

    // Runs the handling for the document's startupPath.
    void Run();

private:
    void FirstRun();
    // A folder given at start-up: listed itself, in list mode, its first picture previewed.
    void FirstRunOnFolder();
    void LaterRun();

    CCorvanaDoc* doc;
    CMainFrame* frame;
    CSarvo_SystemTreeView* tree;
};
