#pragma once

#include "document/CCorvanaDoc.h"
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

    // Acts on the start-up path (empty: the desktop), shows the main window, and enters the full
    // view once the window is shown when the settings ask for it.
    void Start(const QString& startupPath);
    // A path opened later: File > Open, the recent files.
    void Open(const QString& path);

    CCorvanaDoc& Document() { return doc; }
    // Null once the window has been closed (it deletes itself).
    CMainFrame* Frame() const { return frame; }
    CSarvo_ThumbNailView* List() const { return list; }
    CSarvo_SystemTreeView* Tree() const { return tree; }

private:
    void EnterFullViewWhenShown();

    CCorvanaDoc doc;
    QPointer<CMainFrame> frame;
    QPointer<CSarvo_ThumbNailView> list;
    QPointer<CSarvo_SystemTreeView> tree;
    std::unique_ptr<StartupPathHandler> startup;
};
