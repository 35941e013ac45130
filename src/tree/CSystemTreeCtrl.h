#pragma once

#include "platform/FolderIdentity.h"
#include "platform/ShellItem.h"
#include "platform/ShellNamespace.h"

#include <QPersistentModelIndex>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

class CCorvanaDoc;
struct FileChanges;
class CSarvo_SystemTreeView;
class FolderWatch;
class QMimeData;
class TreeFileCommands;

// The folder tree: the desktop namespace from "바탕 화면" down, folders only, each node filled
// the first time it is expanded. Selecting a node makes the document list its folder.
//
// Node handles are QTreeWidgetItem pointers; the handles the tree keeps (rootNode, currentNode,
// acceptedNode, clipNode) read as nullptr once their node has been deleted.
class CSystemTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    // Data of a node's column 0.
    enum Role {
        KindRole = Qt::UserRole, // ShellItem::Kind
        PathRole,                // file-system path; empty outside the file system
        MarkRole,                // the has-children mark: an expand button before enumeration
        ExpandedOnceRole,        // expanded at least once since its children were dropped
    };

    CCorvanaDoc* document = nullptr;
    // Reads the pane's startupBusy; may be missing.
    const CSarvo_SystemTreeView* ownerPane = nullptr;

    CSystemTreeCtrl(CCorvanaDoc* document, std::shared_ptr<ShellNamespace> shell,
                    QWidget* parent = nullptr);
    ~CSystemTreeCtrl() override;

    ShellNamespace& Shell() { return *shell; }

    // Builds and expands the root; currentNode is the root afterwards.
    void InitShellTree();
    void SetRootFolder();
    // Enumerates a node that has no child nodes yet, then corrects its has-children mark.
    void FillNode(QTreeWidgetItem* node);
    // Inserts a node's children; false when nothing was inserted or the folder is not local.
    bool FillChildren(QTreeWidgetItem* node);
    void DeleteChildren(QTreeWidgetItem* node);
    // Drops a node's children and enumerates them again (the root, or a node with a mark).
    void RefreshNode(QTreeWidgetItem* node);
    // After something changed inside the current folder.
    void RefreshCurrentNode();
    // After a folder was made or pasted inside the current folder.
    void RefreshAndExpandCurrent();
    // Drops every node, builds the root again and selects it (which lists the desktop).
    void RebuildTree();
    bool SelectRoot();
    bool SelectAndFocus(QTreeWidgetItem* node);
    // False for the root and for the four special folders directly under it.
    bool CanModifyCurrent() const;
    // Selects a file-system path, walking from "내 컴퓨터" through the shown mount that holds
    // it; false when a component is not found (the last node found stays selected).
    bool SelectPath(const QString& path);
    // Up: selects the current node's parent. Otherwise expands the current node and selects
    // the child labelled exactly name.
    bool SelectChildOrParent(const QString& name, bool up);
    // The first child whose label (with matchDrive: the text inside its last parentheses)
    // equals name, ignoring case.
    QTreeWidgetItem* FindChildByName(QTreeWidgetItem* parent, const QString& name,
                                     bool matchDrive) const;
    // The labels from the root down to the node, each followed by a backslash.
    QString GetNodeDisplayPath(const QTreeWidgetItem* node) const;

    // The commands of menu 140 and the pane's keys.
    TreeFileCommands* Commands() const { return commands; }
    // Lists nodePath, as an accepted selection change does.
    void ListCurrent();

    // Drops onto the tree: only drags of this program's list are taken. The pointer is in
    // viewport coordinates.
    Qt::DropAction DragOverNode(const QMimeData* data, const QPoint& point);
    void DragLeaveTree();
    bool DropOnNode(const QMimeData* data, Qt::DropAction effect, const QPoint& point);
    // The node shown as the drop target, or none.
    QTreeWidgetItem* dropHighlight() const { return NodeAt(dropRef); }
    // The folder under the pointer during a drag.
    QString dropPath;

    // The folder listed must show no parent entry: the root is selected, or the folder is a
    // mount point shown as a drive.
    // Folders listed without "..": the tree's top and the mounts shown as drives.
    QStringList ParentlessFolders() const;

    // The nodes whose folder is `path` (a folder may show at more than one place).
    QList<QTreeWidgetItem*> NodesOfPath(const QString& path) const;
    // A command changed the file system: nodes of folders that went are dropped, and the nodes
    // of the folders that gained, lost or renamed a subfolder show them (the current node is
    // expanded when a folder came into it).
    void FollowChanges(const FileChanges& changes);
    // Another program changed followed folders (those of the expanded nodes): nodes of folders
    // that went are dropped, new folders get their nodes in their places, and nothing else is
    // read again. Changes seen before are no-ops.
    void FollowWatched(const FileChanges& changes);
    // What follows the expanded nodes' folders.
    FolderWatch& Watch() const { return *watch; }
    // The program's clipboard changed: a cut in the tree is pending only when it was the last
    // cut or copy; a cut or copy in the list marks the listed folder.
    void FollowClipboard();

    // The has-children mark, and what it shows.
    static bool ItemHasChildren(const QTreeWidgetItem* node);
    static void SetHasChildren(QTreeWidgetItem* node, bool mark);
    static QString NodeFileSystemPath(const QTreeWidgetItem* node);
    static QString EntryNameOf(const QTreeWidgetItem* node);
    static ShellItem::Kind NodeKind(const QTreeWidgetItem* node);
    // Expands a node the way a user's click does (a node with a mark is filled first).
    void ExpandNode(QTreeWidgetItem* node);
    // Collapses a node and drops its children, so that the next expansion enumerates afresh.
    void CollapseReset(QTreeWidgetItem* node);
    // Makes a node the selected (caret) node; the selection handler follows.
    void SelectNode(QTreeWidgetItem* node);
    // Makes the selected node current, as an accepted selection change does, without listing:
    // for a caller that selected with the handler held off and listed the folder itself.
    void AcceptCaretNode();

    QTreeWidgetItem* rootNode() const { return NodeAt(rootRef); }
    QTreeWidgetItem* currentNode() const { return NodeAt(currentRef); }
    QTreeWidgetItem* acceptedNode() const { return NodeAt(acceptedRef); }
    QTreeWidgetItem* clipNode() const { return NodeAt(clipRef); }
    void setCurrentNode(QTreeWidgetItem* node) { currentRef = Ref(node); }
    void setAcceptedNode(QTreeWidgetItem* node) { acceptedRef = Ref(node); }
    void setClipNode(QTreeWidgetItem* node) { clipRef = Ref(node); }

    // The current folder, "/" for a node outside the file system.
    QString nodePath;
    bool cutPending = false;
    // While set, selection changes are ignored.
    bool refreshing = false;
    bool rButtonSeen = false;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

Q_SIGNALS:
    // A selection change was accepted and the document has listed the folder.
    void folderListed(const QString& path);

private:
    void OnItemExpanded(QTreeWidgetItem* node);
    void OnCurrentItemChanged(QTreeWidgetItem* current);
    QTreeWidgetItem* MakeNode(const ShellItem& item) const;
    // The folders from a node up to (not including) the root.
    std::vector<FolderIdentity> BranchFolders(const QTreeWidgetItem* node) const;
    // True when the node's folder is one of its ancestors' folders.
    bool LoopsBack(const QTreeWidgetItem* node) const;
    QPersistentModelIndex Ref(QTreeWidgetItem* node) const;
    QTreeWidgetItem* NodeAt(const QPersistentModelIndex& ref) const;
    void SetRedraw(bool on);
    void SetDropHighlight(QTreeWidgetItem* node);
    // The pane's keys of the tree's commands; false for other keys.
    bool IsCommandKey(const QKeyEvent* event) const;
    bool RunCommandKey(const QKeyEvent* event);

    std::shared_ptr<ShellNamespace> shell;
    QPersistentModelIndex rootRef;
    QPersistentModelIndex currentRef;
    QPersistentModelIndex acceptedRef;
    QPersistentModelIndex clipRef;
    QPersistentModelIndex dropRef;
    QPersistentModelIndex prevDropRef;
    TreeFileCommands* commands = nullptr;
    // Follows the folders of the expanded nodes, gathered again after nodes open, close or go.
    std::unique_ptr<FolderWatch> watch;
    QTimer watchUpdate;
    void WatchExpanded();
};
