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
    // Shows the view full-screen (when ClkMax is not "TRUE"); without it the large view is used.
    std::function<void()> enterFullView;

    // Runs the handling for the document's startupPath.
    void Run();

private:
    void FirstRun();
    void LaterRun();

    CCorvanaDoc* doc;
    CMainFrame* frame;
    CSarvo_SystemTreeView* tree;
};
