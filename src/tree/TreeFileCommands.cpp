#include "tree/TreeFileCommands.h"

#include "document/CCorvanaDoc.h"
#include "document/EntryRename.h"
#include "document/FileChanges.h"
#include "document/FileCommands.h"
#include "document/FileTransfer.h"
#include "listview/FileProgressDialog.h"
#include "platform/FileErrorReason.h"
#include "platform/NativeFiles.h"
#include "platform/NativeNames.h"
#include "platform/PathNames.h"
#include "platform/Prompter.h"
#include "platform/ShellFileOps.h"
#include "resources/DragTexts.h"
#include "resources/Texts.h"
#include "resources/TreeMenuIds.h"
#include "tree/CSystemTreeCtrl.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <cerrno>

namespace {

const std::vector<int> kTreeCommands = {ids::TreeNewFolder, ids::TreeCut,    ids::TreeCopy,
                                        ids::TreePaste,     ids::TreeDelete, ids::TreeRename,
                                        ids::TreeRefresh};

bool Exists(const QString& path) {
    return PathExists(path);
}

bool IsRealFolder(const QString& path) {
    return IsFolderPath(path) && !IsLinkPath(path);
}

bool SameEntry(const QString& a, const QString& b) {
    if (a == b)
        return true;
    const QString ca = CanonicalPath(a);
    return !ca.isEmpty() && ca == CanonicalPath(b);
}

void Warn(const QString& text) {
    Prompter::Tell(text, texts::AppTitle.toString(), Prompter::Icon::Warning);
}

} // namespace

TreeFileCommands::TreeFileCommands(CSystemTreeCtrl* tree, CCorvanaDoc* document)
    : QObject(tree), tree(tree), document(document) {}

const std::vector<int>& TreeFileCommands::HandledCommands() const {
    return kTreeCommands;
}

void TreeFileCommands::RunCommand(int id) {
    switch (id) {
    case ids::TreeNewFolder:
        NewFolder();
        break;
    case ids::TreeCut:
        Cut();
        break;
    case ids::TreeCopy:
        Copy();
        break;
    case ids::TreePaste:
        Paste();
        break;
    case ids::TreeDelete:
        Delete();
        break;
    case ids::TreeRename:
        BeginRename();
        break;
    case ids::TreeRefresh:
        Refresh();
        break;
    default:
        break;
    }
}

void TreeFileCommands::ContextMenuAt(const QPoint& point) {
    tree->setFocus();
    if (!document)
        return;
    QTreeWidgetItem* node = tree->itemAt(point);
    if (!node)
        return;
    tree->SelectNode(node);
    if (!tree->CanModifyCurrent())
        return;
    Q_EMIT contextMenuRequested(tree->viewport()->mapToGlobal(point));
}

void TreeFileCommands::NewFolder() {
    Q_EMIT newFolderRequested();
}

void TreeFileCommands::Cut() {
    tree->cutPending = true;
    if (!document)
        return;
    // The last cut or copy decides: a cut in the list pending before is a cut no more.
    document->SetClipboard({tree->nodePath}, true, CCorvanaDoc::ClipOrigin::Tree, tree->nodePath);
    tree->setClipNode(tree->acceptedNode());
}

void TreeFileCommands::Copy() {
    tree->cutPending = false;
    if (!document)
        return;
    document->SetClipboard({tree->nodePath}, false, CCorvanaDoc::ClipOrigin::Tree, tree->nodePath);
    tree->setClipNode(tree->acceptedNode());
}

void TreeFileCommands::AfterFolderPaste() {
    QTreeWidgetItem* current = tree->currentNode();
    if (!current)
        return;
    tree->refreshing = true;
    CSystemTreeCtrl::SetHasChildren(current, true);
    tree->SelectAndFocus(current);
    tree->ExpandNode(current);
    tree->refreshing = false;
}

void TreeFileCommands::Paste() {
    if (!document)
        return;
    const bool listCut = document->cutSelection;
    if ((tree->cutPending || listCut) && document->transferPaths.isEmpty()) {
        tree->cutPending = false;
        return;
    }
    const QString destination = tree->nodePath;
    // The entries came from this very folder: nothing is pasted and they stay on the clipboard.
    const QTreeWidgetItem* clip = tree->clipNode();
    for (const QString& source : std::as_const(document->transferPaths)) {
        if ((clip && clip == tree->currentNode()) ||
            SameEntry(source, JoinPath(destination, EntryName(source)))) {
            Prompter::Tell(texts::PasteSameFolder.toString(), texts::AppTitle.toString());
            return;
        }
    }
    TransferRequest request;
    request.sources = document->transferPaths;
    request.targetFolder = destination;
    // Files move only after a cut in the tree; folders also after one in the list.
    request.moveFiles = tree->cutPending;
    request.moveFolders = tree->cutPending || listCut;
    request.copyNaming = false;
    TransferReport report;
    {
        FileProgressDialog progress(request.moveFolders ? FileProgressDialog::Work::Move
                                                        : FileProgressDialog::Work::Copy,
                                    tree->window());
        progress.Run([&] { report = TransferFiles(request, &progress); });
    }
    if (report.targetMissing)
        return;
    // The list shows the new entries when it shows this folder (each selected in turn); the
    // moved folder's old node goes and this node shows its new children, expanded.
    FileChanges changes = ChangesOfTransfer(report);
    changes.selectAdded = true;
    document->Announce(changes);
    if (report.FolderChanged())
        AfterFolderPaste();
    // A cut is pasted once, wherever it was made.
    if (tree->cutPending || listCut)
        document->SetClipboard({}, false, CCorvanaDoc::ClipOrigin::Tree, {});
    tree->cutPending = false;
}

void TreeFileCommands::Delete() {
    if (!document || !tree->CanModifyCurrent())
        return;
    QTreeWidgetItem* node = tree->currentNode();
    const QString path = tree->nodePath;
    if (!node || path.isEmpty() || !Exists(path))
        return;
    const Prompter::Answer answer = Prompter::Current().Ask(
        texts::TrashOne.toString().arg(ShownName(EntryName(path))), texts::TrashCaption.toString(),
        Prompter::Buttons::YesNo, Prompter::Icon::Question);
    if (answer != Prompter::Answer::Yes)
        return;
    // The document announces the folder gone: its node goes with it.
    const ShellFileOps::Result result = document->Files().DeleteEntry(path, true);
    if (result != ShellFileOps::Ok)
        Prompter::Tell(texts::Failed.toString(), texts::AppTitle.toString());
}

void TreeFileCommands::BeginRename() {
    QTreeWidgetItem* node = tree->currentNode();
    if (!node)
        return;
    const QString oldName = node->text(0);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    QAbstractItemDelegate* delegate = tree->itemDelegate();
    auto typed = std::make_shared<QString>();
    auto committed = std::make_shared<bool>(false);
    auto commit = std::make_shared<QMetaObject::Connection>();
    auto close = std::make_shared<QMetaObject::Connection>();
    *commit = connect(delegate, &QAbstractItemDelegate::commitData, this,
                      [typed, committed](QWidget* editor) {
                          if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
                              *typed = edit->text();
                              *committed = true;
                          }
                      });
    QPersistentModelIndex index = tree->indexFromItem(node);
    *close = connect(delegate, &QAbstractItemDelegate::closeEditor, this,
                     [this, typed, committed, commit, close, index, oldName](QWidget*) {
                         disconnect(*commit);
                         disconnect(*close);
                         // The node may be deleted by the rename's refresh: after the editor.
                         QMetaObject::invokeMethod(
                             this,
                             [this, typed, committed, index, oldName] {
                                 QTreeWidgetItem* node = tree->itemFromIndex(index);
                                 if (!node)
                                     return;
                                 node->setFlags(node->flags() & ~Qt::ItemIsEditable);
                                 EndRename(node, oldName, *typed, !*committed);
                             },
                             Qt::QueuedConnection);
                     });
    tree->editItem(node, 0);
}

void TreeFileCommands::EndRename(QTreeWidgetItem* node, const QString& oldName, const QString& text,
                                 bool cancelled) {
    // The label shows the folder's name as the file system has it, never the typed text.
    auto revert = [&] {
        if (node)
            node->setText(0, oldName);
    };
    if (!node || node != tree->currentNode() || !tree->CanModifyCurrent() || cancelled ||
        text.isEmpty() || text == oldName) {
        revert();
        return;
    }
    const QString from = tree->nodePath;
    const int error = RenameEntry(from, text);
    if (error != 0) {
        revert();
        Warn(FileErrorMessage(oldName, FileErrorReasonOf(error)));
        return;
    }
    // The list shows the folder's new name when it shows its parent; the tree reads the parent's
    // folders again, which drops the renamed node.
    const QPersistentModelIndex index = tree->indexFromItem(node);
    FileChanges renamed;
    renamed.renamed.emplace_back(from, JoinPath(FolderPart(from), text));
    renamed.folders << from << renamed.renamed.back().second;
    if (document)
        document->Announce(renamed);
    node = index.isValid() ? tree->itemFromIndex(index) : nullptr;
    if (!node)
        return;
    tree->refreshing = true;
    tree->setUpdatesEnabled(false);
    QTreeWidgetItem* parent = node->parent();
    if (parent)
        tree->RefreshNode(parent);
    else
        tree->RebuildTree();
    tree->setUpdatesEnabled(true);
    tree->viewport()->update();
    tree->refreshing = false;
}

void TreeFileCommands::Refresh() {
    tree->RebuildTree();
}

void TreeFileCommands::MoveDroppedRecords(const QString& target, bool toTrash,
                                          QTreeWidgetItem* dropNode) {
    if (!document)
        return;
    // Copies: the records may go with a listing started below.
    std::vector<std::pair<QString, QString>> records; // name, path
    for (const FileRecord* record : document->transferList)
        records.emplace_back(record->name, record->path);

    if (toTrash) {
        // One operation per record, each with the trash question.
        for (const auto& [name, path] : records) {
            const Prompter::Answer answer = Prompter::Current().Ask(
                texts::TrashOne.toString().arg(name), texts::TrashCaption.toString(),
                Prompter::Buttons::YesNo, Prompter::Icon::Question);
            if (answer != Prompter::Answer::Yes)
                continue;
            if (document->Files().DeleteEntry(path, true) != ShellFileOps::Ok)
                Prompter::Tell(texts::Failed.toString(), texts::AppTitle.toString());
        }
        return;
    }

    TransferRequest request;
    for (const auto& [name, path] : records) {
        // A folder dropped on its own node ends the drop; the list keeps its items.
        if (IsRealFolder(path) && SameEntry(path, target)) {
            Prompter::Tell(texts::DropOnOwnFolder.toString(), texts::AppTitle.toString());
            Q_EMIT dropRefused();
            return;
        }
        // A file dropped on its own folder stays where it is.
        if (!SameEntry(path, JoinPath(target, name)))
            request.sources << path;
    }
    request.targetFolder = target;
    request.moveFiles = true;
    request.moveFolders = true;
    request.copyNaming = false;
    TransferReport report;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FileProgressDialog progress(FileProgressDialog::Work::Move, tree->window());
        progress.Run([&] { report = TransferFiles(request, &progress); });
        QApplication::restoreOverrideCursor();
    }
    bool refused = report.targetMissing;
    for (const TransferItem& item : report.items)
        refused = refused || (item.folder && item.outcome == TransferOutcome::Refused);
    if (refused)
        Q_EMIT dropRefused();
    const QPersistentModelIndex dropRef = tree->indexFromItem(dropNode);
    // The moved entries leave the list; the nodes of both folders show their folders again.
    document->Announce(ChangesOfTransfer(report));
    if (!report.FolderChanged())
        return;

    tree->refreshing = true;
    tree->setUpdatesEnabled(false);
    QTreeWidgetItem* current = tree->currentNode();
    tree->RefreshNode(current);
    // The node dropped on went with its parent's refresh when it lies in the listed folder: it
    // is found again by its folder.
    QTreeWidgetItem* drop = dropRef.isValid() ? tree->itemFromIndex(dropRef) : nullptr;
    if (!drop) {
        const QList<QTreeWidgetItem*> nodes = tree->NodesOfPath(QDir::cleanPath(target));
        for (QTreeWidgetItem* node : nodes)
            if (!drop || (current && node->parent() == current))
                drop = node;
    }
    bool list = false;
    if (current && current == tree->rootNode()) {
        tree->ExpandNode(current);
    } else if (drop) {
        tree->RefreshNode(drop);
        tree->SelectNode(drop);
        tree->AcceptCaretNode();
        list = true;
    }
    tree->setUpdatesEnabled(true);
    tree->viewport()->update();
    tree->refreshing = false;
    if (list)
        tree->ListCurrent();
}
