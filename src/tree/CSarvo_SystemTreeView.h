#pragma once

#include "document/PaneInterfaces.h"
#include "tree/CSystemTreeCtrl.h"

#include <QWidget>
#include <memory>

class CCorvanaDoc;
class ShellNamespace;

// The folder tree pane of the frame's left column: hosts the folder tree over its whole area
// and holds the start-up marks the frame's start-up path handling uses.
class CSarvo_SystemTreeView : public QWidget, public ITreePane {
    Q_OBJECT
public:
    // Without a namespace the desktop of the environment is shown.
    explicit CSarvo_SystemTreeView(CCorvanaDoc* document,
                                   std::shared_ptr<ShellNamespace> shell = nullptr,
                                   QWidget* parent = nullptr);

    CSystemTreeCtrl* tree() const { return treeCtrl; }

    // Set while the start-up path handling selects and lists a folder: selection changes in the
    // tree are ignored meanwhile.
    bool startupBusy = false;
    // The pane has completed an initial update at least once.
    bool initialUpdateDone = false;

    // Runs the start-up path handling (through initialUpdate): at start-up and after each
    // document open.
    void OnInitialUpdate();

    // The tree's operations, for the frame and the other panes.
    bool SelectPath(const QString& path) { return treeCtrl->SelectPath(path); }
    bool SelectRoot() { return treeCtrl->SelectRoot(); }
    void AcceptCaretNode() { treeCtrl->AcceptCaretNode(); }
    void RebuildTree() { treeCtrl->RebuildTree(); }
    void RefreshCurrentNode() { treeCtrl->RefreshCurrentNode(); }
    void RefreshAndExpandCurrent() { treeCtrl->RefreshAndExpandCurrent(); }
    bool SelectChildOrParent(const QString& name, bool up) override {
        return treeCtrl->SelectChildOrParent(name, up);
    }
    bool CanModifyCurrent() const { return treeCtrl->CanModifyCurrent(); }
    QString NodePath() const { return treeCtrl->nodePath; }
    bool IsRootCurrent() const override { return treeCtrl->currentNode() == treeCtrl->rootNode(); }

Q_SIGNALS:
    // The frame runs its start-up path handling on it.
    void initialUpdate();
    // The tree accepted a selection and the document listed the folder.
    void folderListed(const QString& path);

private:
    CSystemTreeCtrl* treeCtrl;
};
