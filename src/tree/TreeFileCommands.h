#pragma once

#include "document/PaneInterfaces.h"

#include <QObject>
#include <QPoint>
#include <QString>

class CCorvanaDoc;
class CSystemTreeCtrl;
class QTreeWidgetItem;
struct TransferReport;

// The folder tree's commands (menu 140 and the pane's keys) and what a drop onto a folder node
// does. Files and folders are only ever moved or copied without replacing, unless the user
// answers Yes to the replace question; a folder never goes into itself.
class TreeFileCommands : public QObject, public ICommandTarget {
    Q_OBJECT
public:
    TreeFileCommands(CSystemTreeCtrl* tree, CCorvanaDoc* document);

    // ICommandTarget: the commands of menu 140.
    const std::vector<int>& HandledCommands() const override;
    void RunCommand(int id) override;
    // A right click at a point of the tree's viewport: selects the node there (which lists
    // it) and asks for menu 140 unless the node is protected.
    void ContextMenuAt(const QPoint& point);

    void NewFolder();
    void Cut();
    void Copy();
    // The program's clipboard into the current folder.
    void Paste();
    // The current folder into the trash, after the trash question.
    void Delete();
    // Starts editing the current node's label; its end renames the folder.
    void BeginRename();
    void Refresh();

    // The end of a label edit of `node`, whose label was `oldName`.
    void EndRename(QTreeWidgetItem* node, const QString& oldName, const QString& text,
                   bool cancelled);

    // A drop of the document's transferList onto the folder `target`, or into the trash.
    // `dropNode` is the node dropped on.
    void MoveDroppedRecords(const QString& target, bool toTrash, QTreeWidgetItem* dropNode);

Q_SIGNALS:
    // Menu 140 is to open at a global position (the frame holds the menus), and close before
    // this returns.
    void contextMenuRequested(const QPoint& globalPos);
    // The document's new-folder operation (dialog, folder in the listed folder, list item).
    void newFolderRequested();
    // A drop was refused: the list keeps the dragged items.
    void dropRefused();

private:
    // After a folder came into the current folder: the moved folder's old node goes, the current
    // node shows its new child and is expanded.
    void AfterFolderPaste();

    CSystemTreeCtrl* tree;
    CCorvanaDoc* document;
};
