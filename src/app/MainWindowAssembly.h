#pragma once

#include "document/CCorvanaDoc.h"
#include "document/PaneWiring.h"
#include "frame/CMainFrame.h"
#include "listview/CSarvo_ThumbNailView.h"
#include "tree/CSarvo_SystemTreeView.h"

#include <QPointer>
#include <QString>
#include <memory>

class ShellNamespace;
class StartupPathHandler;

// The running program's one assembly: the document, the panes and the main window, connected,
// with the message-box prompter installed. main() and the integration tests build it the same way.
class MainWindowAssembly {
public:
    // Without a namespace the tree shows the environment's desktop.
    explicit MainWindowAssembly(std::shared_ptr<ShellNamespace> shell = nullptr);
    ~MainWindowAssembly();
    MainWindowAssembly(const MainWindowAssembly&) = delete;
    MainWindowAssembly& operator=(const MainWindowAssembly&) = delete;

    // Acts on the start-up path (empty: the folder listed at the last exit, else the desktop),
    // shows the main window as it was left; once it is shown,
    // runs the association check, then enters the full view when the settings ask for it.
    void Start(const QString& startupPath);
    // The start-up association check: while .jpg is not this program's, in the registry and on
    // the desktop, the options dialog opens on its association page with every type checked.
    void CheckJpgAssociation();
    // A path opened later: File > Open, the recent files.
    void Open(const QString& path);

    CCorvanaDoc& Document() { return doc; }
    // Null once the window has been closed (it deletes itself).
    CMainFrame* Frame() const { return frame; }
    CSarvo_ThumbNailView* List() const { return list; }
    CSarvo_SystemTreeView* Tree() const { return tree; }

private:
    // The folder to start in without a path: the one listed at exit, while it exists.
    static QString StartFolder();
    void EnterFullView();

    CCorvanaDoc doc;
    // After the document: its connections go first.
    PaneWiring wiring;
    QPointer<CMainFrame> frame;
    QPointer<CSarvo_ThumbNailView> list;
    QPointer<CSarvo_SystemTreeView> tree;
    std::unique_ptr<StartupPathHandler> startup;
};
