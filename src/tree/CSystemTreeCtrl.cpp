/*
 * Shows the shell namespace as a folder tree that is filled lazily and kept in step with the file
 * system. Each node stores its kind, its file-system path and an expand-button mark in item data
 * roles. A node's children are read from the ShellNamespace only when it is expanded or refreshed,
 * and a folder that links back to an ancestor is never entered. Changes arrive from the document's
 * filesChanged signal (FollowChanges) and from a FolderWatch over every expanded node
 * (FollowWatched); both set refreshing, so the selection moves they cause list nothing. A
 * current-item change outside start-up and refresh accepts the node, asks the document to list it
 * and emits folderListed. Persistent model indexes keep track of nodes across deletions, and keys,
 * shortcuts, the context menu and drops are handed to TreeFileCommands.
 */
#include "tree/CSystemTreeCtrl.h"

#include "document/CCorvanaDoc.h"
#include "document/DocumentEvents.h"
#include "document/DragPayload.h"
#include "document/FileChanges.h"
#include "document/FolderWatch.h"
#include "listview/LeftControlFilter.h"
#include "listview/SlowClickRename.h"
#include "platform/MountRules.h"
#include "platform/PathNames.h"
#include "resources/CommandIds.h"
#include "resources/Texts.h"
#include "resources/TreeMenuIds.h"
#include "tree/CSarvo_SystemTreeView.h"
#include "tree/TreeFileCommands.h"
#include "tree/TreeIcons.h"

#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QSet>
#include <QTreeWidgetItemIterator>

#include <algorithm>

CSystemTreeCtrl::CSystemTreeCtrl(CCorvanaDoc* document, std::shared_ptr<ShellNamespace> shell,
                                 QWidget* parent)
    : QTreeWidget(parent), document(document), shell(std::move(shell)) {
    setObjectName(QStringLiteral("id%1").arg(ids::FolderTreeControl));
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setAnimated(false);
    setIconSize(QSize(16, 16));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The single column takes the width of its widest shown label rather than the viewport's
    // width, so long names scroll horizontally instead of being cut.
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);

    commands = new TreeFileCommands(this, document);
    // A slow second click starts a rename only while no editor is open and the current node may be
    // modified, which excludes the root and the special top-level nodes.
    new SlowClickRename(
        this, [this] { commands->BeginRename(); },
        [this] { return state() != EditingState && CanModifyCurrent(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, commands, &TreeFileCommands::ContextMenuAt);
    setAcceptDrops(true);
    // Item views receive drag events on their viewport, so the viewport has to accept drops as
    // well as the tree.
    viewport()->setAcceptDrops(true);
    // Ctrl+C, Ctrl+X and Ctrl+V act with the left Control only.
    auto* controlKeys = new LeftControlFilter(this);
    controlKeys->Watch(this);
    connect(controlKeys, &LeftControlFilter::pressed, this, [this](int key) {
        // While a label is being edited, these keys belong to the editor.
        if (state() == EditingState)
            return;
        // Copy and Cut need a node that may be modified; Paste is always passed on, and
        // TreeFileCommands decides whether it can run.
        if (key == Qt::Key_C && CanModifyCurrent())
            commands->Copy();
        else if (key == Qt::Key_X && CanModifyCurrent())
            commands->Cut();
        else if (key == Qt::Key_V)
            commands->Paste();
    });

    if (document) {
        connect(&document->Events(), &DocumentEvents::filesChanged, this,
                &CSystemTreeCtrl::FollowChanges);
        connect(&document->Events(), &DocumentEvents::clipboardChanged, this,
                &CSystemTreeCtrl::FollowClipboard);
    }
    connect(this, &QTreeWidget::itemExpanded, this, &CSystemTreeCtrl::OnItemExpanded);

    // The watch is given a way to ask for the file system type of the mount that holds a folder;
    // it gets an empty string when no shown mount holds it.
    watch = std::make_unique<FolderWatch>();
    watch->SetFileSystemOf([this](const QString& folder) {
        const MountEntry* mount = this->shell->Mounts().Holding(folder);
        return mount ? mount->fsType : QString();
    });
    connect(watch.get(), &FolderWatch::changed, this, &CSystemTreeCtrl::FollowWatched);
    // The timer is single-shot with the default zero interval, and every expand, collapse or row
    // removal restarts it. A burst of such events therefore leads to a single WatchExpanded pass
    // once control returns to the event loop.
    watchUpdate.setSingleShot(true);
    connect(&watchUpdate, &QTimer::timeout, this, &CSystemTreeCtrl::WatchExpanded);
    connect(this, &QTreeWidget::itemExpanded, &watchUpdate, qOverload<>(&QTimer::start));
    connect(this, &QTreeWidget::itemCollapsed, &watchUpdate, qOverload<>(&QTimer::start));
    // Deleted nodes also trigger a pass, so their paths leave the watched set.
    connect(model(), &QAbstractItemModel::rowsRemoved, &watchUpdate, qOverload<>(&QTimer::start));
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnCurrentItemChanged(current); });
}

CSystemTreeCtrl::~CSystemTreeCtrl() {
    // The base class deletes the nodes after this part is gone: its signals must not reach here.
    disconnect(this, nullptr, this, nullptr);
    // The base class emits rowsRemoved when it deletes the nodes; that connection to the timer is
    // cut here together with the tree's connections to itself.
    disconnect(model(), nullptr, &watchUpdate, nullptr);
    // The watch goes first, so its changed signal cannot reach FollowWatched while the tree is
    // being torn down.
    watch.reset();
}

void CSystemTreeCtrl::WatchExpanded() {
    // Every expanded node that has a file-system path is watched. Nodes outside the file system
    // have an empty path and are skipped, and a folder shown at two places is listed twice.
    QStringList folders;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->isExpanded())
            if (const QString path = NodeFileSystemPath(*it); !path.isEmpty())
                folders << path;
    watch->Watch(folders, ScanRules{}, true);
}

void CSystemTreeCtrl::FollowWatched(const FileChanges& changes) {
    // The tree shows only folders, so changes to files alone are ignored.
    if (!changes.TouchesFolders())
        return;
    // A renamed folder takes its place among its new neighbours; what was below it is read
    // again when it is opened.
    const QStringList gone = changes.FoldersGone();
    const QStringList came = changes.FoldersCome();

    // Deleting the current node moves Qt's current item. With refreshing set, OnCurrentItemChanged
    // does not list that move.
    refreshing = true;
    for (const QString& path : std::as_const(gone)) {
        // All matches are collected as persistent indexes first. Deleting a node also deletes its
        // subtree, which may hold another match of the same path; that match's index becomes
        // invalid, and NodeAt then returns null for it.
        QList<QPersistentModelIndex> refs;
        for (QTreeWidgetItem* node : NodesOfPath(path))
            refs << Ref(node);
        for (const QPersistentModelIndex& ref : std::as_const(refs)) {
            QTreeWidgetItem* node = NodeAt(ref);
            if (!node || node == rootNode())
                continue;
            QTreeWidgetItem* parent = node->parent();
            delete node;
            // A parent that was emptied loses its expand button and collapses; the root keeps its
            // own.
            if (parent && parent != rootNode() && parent->childCount() == 0) {
                SetHasChildren(parent, false);
                parent->setExpanded(false);
            }
        }
    }
    for (const QString& path : std::as_const(came)) {
        // Every node that shows the new folder's parent gets the folder.
        for (QTreeWidgetItem* parent : NodesOfPath(FolderPart(path))) {
            bool shown = false;
            for (int i = 0; i < parent->childCount() && !shown; ++i)
                shown = NodeFileSystemPath(parent->child(i)) == path;
            if (shown)
                continue;
            // A node never opened shows its expand button and is filled when it is opened.
            if (parent->childCount() == 0 && !parent->isExpanded()) {
                SetHasChildren(parent, true);
                continue;
            }
            // The parent is listed again through the shell, so the new node's label, icon and mark
            // come from the shell. A folder that the listing does not include is not inserted.
            ShellItem item;
            item.kind = NodeKind(parent);
            item.path = NodeFileSystemPath(parent);
            const ShellNamespace::Listing listing = shell->Children(item);
            const auto found =
                std::find_if(listing.children.begin(), listing.children.end(),
                             [&path](const ShellItem& child) { return child.path == path; });
            if (found == listing.children.end())
                continue;
            // Its place: after the children the listing shows before it.
            QSet<QString> before;
            for (auto it = listing.children.begin(); it != found; ++it)
                before.insert(it->path);
            // Example: the listing is A, B, C, D, the new folder is C and the tree shows A, B, D.
            // Then before is {A, B}, the scan stops at D (index 2) and C is inserted there. The
            // scan stops at the first child that is not in before.
            int at = 0;
            while (at < parent->childCount() &&
                   before.contains(NodeFileSystemPath(parent->child(at))))
                ++at;
            parent->insertChild(at, MakeNode(*found));
            SetHasChildren(parent, true);
        }
    }
    refreshing = false;
}

QPersistentModelIndex CSystemTreeCtrl::Ref(QTreeWidgetItem* node) const {
    // A null node gives an invalid index, which NodeAt maps back to null.
    return node ? QPersistentModelIndex(indexFromItem(node)) : QPersistentModelIndex();
}

QTreeWidgetItem* CSystemTreeCtrl::NodeAt(const QPersistentModelIndex& ref) const {
    // The index of a deleted node turns invalid, so a stale ref yields null instead of a dangling
    // pointer.
    return ref.isValid() ? itemFromIndex(ref) : nullptr;
}

void CSystemTreeCtrl::SetRedraw(bool on) {
    setUpdatesEnabled(on);
    // Switching updates back on repaints the viewport once for everything that changed while they
    // were off.
    if (on)
        viewport()->update();
}

bool CSystemTreeCtrl::ItemHasChildren(const QTreeWidgetItem* node) {
    // MarkRole is the node's own record of whether it shows an expand button. It is independent of
    // the children actually present: a node that has not been filled has the mark but no children.
    return node && node->data(0, MarkRole).toBool();
}

void CSystemTreeCtrl::SetHasChildren(QTreeWidgetItem* node, bool mark) {
    if (!node)
        return;
    node->setData(0, MarkRole, mark);
    // ShowIndicator draws the button even while the node has no children, which lets an unfilled
    // node be opened.
    node->setChildIndicatorPolicy(mark ? QTreeWidgetItem::ShowIndicator
                                       : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QString CSystemTreeCtrl::NodeFileSystemPath(const QTreeWidgetItem* node) {
    // The path is empty for nodes outside the file system.
    return node ? node->data(0, PathRole).toString() : QString();
}

// A folder's name as the file system has it (its label may be decoded otherwise); the label of a
// node outside the file system.
QString CSystemTreeCtrl::EntryNameOf(const QTreeWidgetItem* node) {
    const QString path = NodeFileSystemPath(node);
    return path.isEmpty() || NodeKind(node) != ShellItem::Kind::Folder ? node->text(0)
                                                                       : EntryName(path);
}

ShellItem::Kind CSystemTreeCtrl::NodeKind(const QTreeWidgetItem* node) {
    // The kind is stored as an int; a null node reads as a Folder.
    return node ? ShellItem::Kind(node->data(0, KindRole).toInt()) : ShellItem::Kind::Folder;
}

QTreeWidgetItem* CSystemTreeCtrl::MakeNode(const ShellItem& item) const {
    auto* node = new QTreeWidgetItem;
    node->setText(0, item.displayName);
    node->setIcon(0, TreeIcons::For(item));
    node->setData(0, KindRole, int(item.kind));
    node->setData(0, PathRole, item.path);
    // Nodes are enabled and selectable but not editable by item-view triggers; renaming goes
    // through TreeFileCommands.
    node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    SetHasChildren(node, item.hasChildren);
    return node;
}

void CSystemTreeCtrl::InitShellTree() {
    SetRootFolder();
    // The root node is the current one until something else is accepted.
    currentRef = rootRef;
}

void CSystemTreeCtrl::SetRootFolder() {
    QTreeWidgetItem* root = MakeNode(shell->Root());
    addTopLevelItem(root);
    rootRef = Ref(root);
    // RefreshNode accepts the root even without the mark, so its children exist before ExpandNode
    // runs. The expansion handler then finds children already present, and FillNode leaves them as
    // they are.
    RefreshNode(root);
    ExpandNode(root);
}

std::vector<FolderIdentity> CSystemTreeCtrl::BranchFolders(const QTreeWidgetItem* node) const {
    // The root is the namespace's top, not a folder one is inside: the desktop folder is
    // reached again through the computer's drives.
    std::vector<FolderIdentity> branch;
    // The walk runs from the node itself up to, but not including, the root. Nodes with no
    // identity are skipped.
    for (; node && node != rootNode(); node = node->parent())
        if (const auto identity = FolderIdentity::Of(NodeFileSystemPath(node)))
            branch.push_back(*identity);
    return branch;
}

bool CSystemTreeCtrl::LoopsBack(const QTreeWidgetItem* node) const {
    // Identities are compared rather than paths, so a link is caught. Example: a link inside /a/b
    // that leads to /a has the same identity as the /a node above it.
    const auto identity = FolderIdentity::Of(NodeFileSystemPath(node));
    if (!identity || !node->parent())
        return false;
    const std::vector<FolderIdentity> above = BranchFolders(node->parent());
    return std::find(above.begin(), above.end(), *identity) != above.end();
}

void CSystemTreeCtrl::FillNode(QTreeWidgetItem* node) {
    // A node that already has child nodes is never enumerated again by expansion.
    QTreeWidgetItem* fillNode = node && node->childCount() == 0 ? node : nullptr;
    if (!fillNode)
        return;
    // A folder the branch is already inside (a link back to an ancestor) is never entered.
    if (LoopsBack(fillNode)) {
        SetHasChildren(fillNode, false);
        fillNode->setExpanded(false);
        return;
    }
    // FillChildren returns whether the shell reported the listing as local.
    const bool local = FillChildren(fillNode);
    // The root's mark is never changed here.
    if (fillNode == rootNode())
        return;
    // A local listing sets the mark by whether any child came. Otherwise the mark is kept and only
    // an empty result collapses the node, so the button stays and the next expansion reads the
    // folder again.
    if (local)
        SetHasChildren(fillNode, fillNode->childCount() > 0);
    else if (fillNode->childCount() == 0)
        fillNode->setExpanded(false);
}

bool CSystemTreeCtrl::FillChildren(QTreeWidgetItem* node) {
    ShellItem parent;
    parent.kind = NodeKind(node);
    parent.path = NodeFileSystemPath(node);
    ShellNamespace::Listing listing = shell->Children(parent);
    // The root's children are never treated as links back, because the branch used for the root is
    // empty.
    const std::vector<FolderIdentity> branch =
        node == rootNode() ? std::vector<FolderIdentity>() : BranchFolders(node);
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(qsizetype(listing.children.size()));
    for (ShellItem& child : listing.children) {
        // A link back up the branch shows no expand button.
        if (child.hasChildren && !branch.empty() && !child.path.isEmpty()) {
            const auto identity = FolderIdentity::Of(child.path);
            if (identity && std::find(branch.begin(), branch.end(), *identity) != branch.end())
                child.hasChildren = false;
        }
        nodes.append(MakeNode(child));
    }
    // All children are inserted in one call.
    node->addChildren(nodes);
    return listing.local;
}

void CSystemTreeCtrl::DeleteChildren(QTreeWidgetItem* node) {
    if (node)
        qDeleteAll(node->takeChildren());
}

void CSystemTreeCtrl::RefreshNode(QTreeWidgetItem* node) {
    // Nothing happens for a null node, for a node other than the root that has no mark, or for a
    // node with an empty label. Otherwise the children are dropped and read again.
    if (!node || (node != rootNode() && !ItemHasChildren(node)) || node->text(0).isEmpty())
        return;
    DeleteChildren(node);
    FillNode(node);
}

QList<QTreeWidgetItem*> CSystemTreeCtrl::NodesOfPath(const QString& path) const {
    QList<QTreeWidgetItem*> found;
    if (path.isEmpty())
        return found;
    // Every node is visited, including nodes inside collapsed branches that were filled earlier.
    // One path may match several nodes, and the empty path matches none, so nodes outside the file
    // system are never returned.
    for (QTreeWidgetItemIterator it(const_cast<CSystemTreeCtrl*>(this)); *it; ++it)
        if (NodeFileSystemPath(*it) == path)
            found << *it;
    return found;
}

void CSystemTreeCtrl::FollowChanges(const FileChanges& changes) {
    if (!changes.TouchesFolders())
        return;
    const QStringList gone = changes.FoldersGone();
    // Parents that gained a folder get an expand button; those of renamed ones already had one.
    QStringList parents, gained;
    // gained holds the parents of newly added folders; parents holds the parents of every folder
    // that came, went or was renamed, each listed once.
    for (const QString& path : changes.added)
        if (changes.IsFolder(path))
            gained << FolderPart(path);
    for (const QString& path : changes.FoldersCome() + gone)
        parents << FolderPart(path);
    parents.removeDuplicates();

    refreshing = true;
    // Redrawing stays off until every deletion and refill is done, and SetRedraw(true) at the end
    // repaints once.
    SetRedraw(false);
    for (const QString& path : std::as_const(gone)) {
        QList<QPersistentModelIndex> refs;
        for (QTreeWidgetItem* node : NodesOfPath(path))
            refs << Ref(node);
        for (const QPersistentModelIndex& ref : std::as_const(refs))
            if (QTreeWidgetItem* node = NodeAt(ref); node && node != rootNode())
                delete node;
    }
    bool expandCurrent = false;
    for (const QString& path : std::as_const(parents)) {
        // A folder may show at several places, one inside another: a node read again drops the
        // nodes below it, so each is looked up again before it is touched.
        QList<QPersistentModelIndex> refs;
        for (QTreeWidgetItem* node : NodesOfPath(path))
            refs << Ref(node);
        for (const QPersistentModelIndex& ref : std::as_const(refs)) {
            QTreeWidgetItem* node = NodeAt(ref);
            if (!node)
                continue;
            // A node counts as shown when it has children or is expanded.
            const bool filled = node->childCount() > 0 || node->isExpanded();
            if (gained.contains(path))
                SetHasChildren(node, true);
            // A node never opened is filled when it is opened; one shown is read again now.
            const bool isCurrent = node == currentNode();
            // The current node is read again even if it was never opened. When it has no
            // subfolders left, it loses its button and collapses.
            if (filled || isCurrent) {
                RefreshNode(node);
                // Read again: the node shows an expand button only when it has subfolders.
                if (node != rootNode() && node->childCount() == 0) {
                    SetHasChildren(node, false);
                    node->setExpanded(false);
                }
            }
            // The current node is expanded at the end only when a folder was added directly inside
            // it.
            expandCurrent = expandCurrent || (isCurrent && gained.contains(path));
        }
    }
    if (QTreeWidgetItem* current = currentNode(); expandCurrent && current) {
        // This still runs with refreshing set, so making the node current again lists nothing.
        SelectAndFocus(current);
        ExpandNode(current);
    }
    SetRedraw(true);
    refreshing = false;
}

void CSystemTreeCtrl::FollowClipboard() {
    if (!document)
        return;
    const bool fromTree = document->clipOrigin == CCorvanaDoc::ClipOrigin::Tree;
    // cutPending is true only for a cut made from the tree. When the clipboard was filled
    // elsewhere, the clip node is set to the current node.
    cutPending = fromTree && document->clipCut;
    if (!fromTree)
        setClipNode(currentNode());
}

void CSystemTreeCtrl::RefreshCurrentNode() {
    refreshing = true;
    SetRedraw(false);
    QTreeWidgetItem* node = currentNode();
    // The children are dropped in every case, so a node without the mark ends up empty, because
    // RefreshNode then does nothing for it.
    DeleteChildren(node);
    RefreshNode(node);
    SetRedraw(true);
    refreshing = false;
}

void CSystemTreeCtrl::RefreshAndExpandCurrent() {
    refreshing = true;
    SetRedraw(false);
    QTreeWidgetItem* node = currentNode();
    if (node) {
        DeleteChildren(node);
        RefreshNode(node);
        // The mark is set after the refresh whatever was read. The node therefore shows a button,
        // and the expansion can reach it.
        SetHasChildren(node, true);
        SelectAndFocus(node);
        ExpandNode(node);
    }
    SetRedraw(true);
    refreshing = false;
}

void CSystemTreeCtrl::RebuildTree() {
    // clear() deletes every node and invalidates every stored ref. SetRootFolder renews rootRef,
    // and selecting the new root goes through OnCurrentItemChanged.
    clear();
    SetRootFolder();
    SelectNode(rootNode());
}

bool CSystemTreeCtrl::SelectRoot() {
    // currentRef is set before the selection, so it points to the root even when start-up or a
    // refresh suppresses the listing.
    currentRef = rootRef;
    SelectNode(rootNode());
    return true;
}

bool CSystemTreeCtrl::SelectAndFocus(QTreeWidgetItem* node) {
    currentRef = Ref(node);
    SelectNode(node);
    setFocus();
    return true;
}

// A null node changes nothing. Making a different node current emits currentItemChanged, which may
// list it.
void CSystemTreeCtrl::SelectNode(QTreeWidgetItem* node) {
    if (node)
        setCurrentItem(node);
}

void CSystemTreeCtrl::AcceptCaretNode() {
    QTreeWidgetItem* caret = currentItem();
    if (!caret)
        return;
    const QString path = NodeFileSystemPath(caret);
    // A node outside the file system is accepted as "/". currentRef and acceptedRef both point to
    // the accepted node.
    nodePath = path.isEmpty() ? QStringLiteral("/") : path;
    currentRef = Ref(caret);
    acceptedRef = currentRef;
}

void CSystemTreeCtrl::ExpandNode(QTreeWidgetItem* node) {
    // A node with neither the mark nor children cannot be opened.
    if (!node || (!ItemHasChildren(node) && node->childCount() == 0))
        return;
    if (node->isExpanded())
        FillNode(node); // left expanded when its children were dropped
    else
        node->setExpanded(true); // the expansion handler fills it
}

void CSystemTreeCtrl::CollapseReset(QTreeWidgetItem* node) {
    if (!node)
        return;
    // The node is collapsed before its children are dropped. Clearing ExpandedOnceRole means the
    // next path selection through it does not reset it again until it has been expanded again.
    node->setExpanded(false);
    DeleteChildren(node);
    node->setData(0, ExpandedOnceRole, false);
}

bool CSystemTreeCtrl::IsCommandKey(const QKeyEvent* event) const {
    // Only Control, Shift and Alt are compared. Example: Ctrl+Shift+N gives Control and Shift,
    // which does not equal Control alone, so it is not a tree key.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_N:
        // With the right Control the frame's own Ctrl+N acts.
        return mods == Qt::ControlModifier && LeftControlFilter::LeftControlDown();
    case Qt::Key_Delete:
    case Qt::Key_F2:
        return mods == Qt::NoModifier;
    default:
        return false;
    }
}

bool CSystemTreeCtrl::RunCommandKey(const QKeyEvent* event) {
    if (!IsCommandKey(event))
        return false;
    // Every one of these keys is taken, whether or not its command may run.
    switch (event->key()) {
    case Qt::Key_N:
        commands->NewFolder();
        break;
    case Qt::Key_Delete:
        commands->Delete();
        break;
    case Qt::Key_F2:
        // F2 is consumed even on a node that may not be modified; no rename starts there.
        if (CanModifyCurrent())
            commands->BeginRename();
        break;
    default:
        break;
    }
    return true;
}

bool CSystemTreeCtrl::event(QEvent* event) {
    // The frame's shortcuts (Ctrl+N) must not take the tree's keys first.
    if (event->type() == QEvent::ShortcutOverride && IsCommandKey(static_cast<QKeyEvent*>(event)) &&
        state() != EditingState) {
        event->accept();
        return true;
    }
    return QTreeWidget::event(event);
}

void CSystemTreeCtrl::keyPressEvent(QKeyEvent* event) {
    // While a label is being edited, Delete, F2 and N go to the editor.
    if (state() != EditingState && RunCommandKey(event)) {
        event->accept();
        return;
    }
    // "*" opens the selected folder one level, as its expand button does; expanding everything
    // below it would walk whole disks.
    if (event->key() == Qt::Key_Asterisk) {
        ExpandNode(currentItem());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CSystemTreeCtrl::OnItemExpanded(QTreeWidgetItem* node) {
    // ExpandedOnceRole tells SelectPath that the node was opened before and may hold an old
    // listing.
    node->setData(0, ExpandedOnceRole, true);
    if (ItemHasChildren(node))
        FillNode(node);
}

bool CSystemTreeCtrl::CanModifyCurrent() const {
    // The check is refused without a current node and on the root. A node whose label equals one
    // of the special names exactly is refused only when it is the root child with that name,
    // compared case-insensitively. A folder with the same name elsewhere may be modified.
    const QTreeWidgetItem* node = currentNode();
    const QTreeWidgetItem* root = rootNode();
    if (!node || node == root)
        return false;
    const QString label = node->text(0);
    for (QStringView special : {texts::MyComputerName, texts::MyDocumentsName, texts::MyNetworkName,
                                texts::RecycleBinName}) {
        if (label != special)
            continue;
        for (int i = 0; root && i < root->childCount(); ++i) {
            if (root->child(i)->text(0).compare(special, Qt::CaseInsensitive) == 0)
                return root->child(i) != node;
        }
    }
    return true;
}

QTreeWidgetItem* CSystemTreeCtrl::FindChildByName(QTreeWidgetItem* parent, const QString& name,
                                                  bool matchDrive) const {
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        QString key = child->text(0);
        // With matchDrive, only the text inside the last pair of parentheses is compared. Example:
        // the label "Data (D:)" is compared as "D:". A label without such a pair is compared
        // whole, and every comparison ignores case.
        if (matchDrive) {
            const qsizetype open = key.lastIndexOf(QLatin1Char('('));
            const qsizetype close = key.lastIndexOf(QLatin1Char(')'));
            if (open >= 0 && close > open)
                key = key.mid(open + 1, close - open - 1);
        }
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

bool CSystemTreeCtrl::SelectPath(const QString& path) {
    // A relative path is resolved against the current working directory, and "." and ".." are
    // removed.
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());

    QTreeWidgetItem* computer = nullptr;
    QTreeWidgetItem* root = rootNode();
    for (int i = 0; root && i < root->childCount() && !computer; ++i)
        if (root->child(i)->text(0).compare(texts::MyComputerName, Qt::CaseInsensitive) == 0)
            computer = root->child(i);
    if (!computer)
        return false;
    // The top-level node labelled with the computer name is filled, so its drive nodes exist.
    ExpandNode(computer);

    // A node expanded before drops its children, so that they are enumerated afresh.
    auto stepInto = [this](QTreeWidgetItem* node) {
        // An earlier expansion may have left an old listing. The node is first opened so it is
        // filled, then collapsed and emptied, and expanding it again reads its children afresh
        // from the shell.
        if (node->data(0, ExpandedOnceRole).toBool()) {
            ExpandNode(node);
            CollapseReset(node);
        }
        // Each step makes the node current, which lists that folder unless the owner pane's
        // startupBusy is set.
        SelectNode(node);
        ExpandNode(node);
    };

    // The drive: the shown mount with the longest mount point holding the path.
    QTreeWidgetItem* node = nullptr;
    QString mountPoint;
    for (int i = 0; i < computer->childCount(); ++i) {
        const QString point = NodeFileSystemPath(computer->child(i));
        // Example: the mounts "/" and "/home" both hold "/home/u/x". The longer one, "/home",
        // wins, and the rest splits into the components "u" and "x".
        if (!point.isEmpty() && PathIsWithin(target, point) && point.size() > mountPoint.size()) {
            node = computer->child(i);
            mountPoint = point;
        }
    }
    if (!node)
        return false;
    stepInto(node);

    const QStringList components =
        target.mid(mountPoint.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& component : components) {
        QTreeWidgetItem* next = nullptr;
        // A component first matches a child's file-system entry name exactly; failing that, it
        // matches a label ignoring case.
        for (int i = 0; i < node->childCount() && !next; ++i)
            if (EntryNameOf(node->child(i)) == component)
                next = node->child(i);
        if (!next)
            next = FindChildByName(node, component, false);
        // On a failed component the last node reached stays selected.
        if (!next)
            return false;
        node = next;
        stepInto(node);
    }
    SelectNode(node);
    // The final node is scrolled to the top of the view.
    scrollToItem(node, QAbstractItemView::PositionAtTop);
    return true;
}

bool CSystemTreeCtrl::SelectChildOrParent(const QString& name, bool up) {
    QTreeWidgetItem* node = currentNode();
    if (!node)
        return false;
    if (up) {
        // Going up fails only at a top-level node.
        if (!node->parent())
            return false;
        SetRedraw(false);
        SelectNode(node->parent());
        SetRedraw(true);
        return true;
    }
    SetRedraw(false);
    // Expanding first fills the node, so its children can be searched.
    ExpandNode(node);
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < node->childCount() && !found; ++i)
        if (EntryNameOf(node->child(i)) == name)
            found = node->child(i);
    // When no child has that entry name, the selection stays where it was.
    SelectNode(found);
    SetRedraw(true);
    return found != nullptr;
}

QString CSystemTreeCtrl::GetNodeDisplayPath(const QTreeWidgetItem* node) const {
    QString display;
    // Labels from the root down, each followed by a backslash. Example: a root labelled R with a
    // child T gives "R\T\".
    for (; node; node = node->parent())
        display.prepend(node->text(0) + QLatin1Char('\\'));
    return display;
}

QStringList CSystemTreeCtrl::ParentlessFolders() const {
    QStringList folders;
    // The root's path (possibly empty) comes first, then every shown mount point. The document
    // receives this list before each listing.
    if (const QTreeWidgetItem* root = rootNode())
        folders << NodeFileSystemPath(root);
    for (const MountEntry& mount : shell->ShownMounts())
        folders << mount.mountPoint;
    return folders;
}

void CSystemTreeCtrl::ListCurrent() {
    if (!document)
        return;
    document->SetParentlessFolders(ParentlessFolders());
    // nodePath was set by AcceptCaretNode.
    document->ListFolder(nodePath);
    Q_EMIT folderListed(nodePath);
}

void CSystemTreeCtrl::SetDropHighlight(QTreeWidgetItem* node) {
    // The old highlight is reset to the item defaults by removing its colour data. dropRef holds
    // the single highlighted node, and a null node only clears it.
    if (QTreeWidgetItem* old = dropHighlight()) {
        old->setData(0, Qt::BackgroundRole, QVariant());
        old->setData(0, Qt::ForegroundRole, QVariant());
    }
    dropRef = Ref(node);
    if (node) {
        node->setBackground(0, palette().highlight());
        node->setForeground(0, palette().highlightedText());
    }
}

Qt::DropAction CSystemTreeCtrl::DragOverNode(const QMimeData* data, const QPoint& point) {
    // Only drags that carry the file-copy format are accepted.
    if (!data || !data->hasFormat(dragformats::FileCopy.toString()))
        return Qt::IgnoreAction;
    QTreeWidgetItem* node = itemAt(point);
    QTreeWidgetItem* old = dropHighlight();
    // currentRef is refreshed from Qt's current item, so the drag can restore that selection when
    // it leaves or drops.
    if (currentItem())
        currentRef = Ref(currentItem());
    prevDropRef = Ref(old);
    if (node)
        dropPath = NodeFileSystemPath(node);
    // Nowhere, or a node that is no folder one can put files in.
    if (!node || (dropPath.isEmpty() && NodeKind(node) != ShellItem::Kind::Trash)) {
        SetDropHighlight(nullptr);
        SelectNode(currentNode());
        return Qt::IgnoreAction;
    }
    // Near the top or bottom the nodes around the highlight come into view: the tree scrolls.
    if (old) {
        if (QTreeWidgetItem* above = itemAbove(old))
            scrollToItem(above, QAbstractItemView::EnsureVisible);
        if (QTreeWidgetItem* below = itemBelow(old))
            scrollToItem(below, QAbstractItemView::EnsureVisible);
    }
    SetDropHighlight(node);
    return Qt::CopyAction;
}

void CSystemTreeCtrl::DragLeaveTree() {
    SetDropHighlight(nullptr);
    SelectNode(currentItem());
}

// The highlighted node is preferred over the node under the drop point.
bool CSystemTreeCtrl::DropOnNode(const QMimeData* data, Qt::DropAction effect,
                                 const QPoint& point) {
    if (!document || !data)
        return false;
    QTreeWidgetItem* node = dropHighlight();
    if (!node)
        node = itemAt(point);
    if (!node)
        return false;
    // The trash node: its display path names it, and it is the trash, not a folder of that name.
    const bool toTrash =
        NodeKind(node) == ShellItem::Kind::Trash &&
        GetNodeDisplayPath(node).contains(texts::DesktopName.toString() + QLatin1Char('\\') +
                                          texts::RecycleBinName.toString());
    const QString target = toTrash ? QString() : NodeFileSystemPath(node);
    bool accepted = false;
    // Records are moved only when the document accepts the payload; the highlight is cleared and
    // the selection restored in every case.
    if (effect == Qt::CopyAction && document->TakeFileCopyPayload(data->data(
                                        dragformats::FileCopy.toString())) == PayloadCheck::Ok) {
        commands->MoveDroppedRecords(target, toTrash, node);
        accepted = true;
    }
    SetDropHighlight(nullptr);
    SelectNode(currentItem());
    return accepted;
}

void CSystemTreeCtrl::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(dragformats::FileCopy.toString())) {
        // A drag carrying the format is always taken as a copy.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CSystemTreeCtrl::dragMoveEvent(QDragMoveEvent* event) {
    // Each move checks the node under the cursor again.
    if (DragOverNode(event->mimeData(), event->position().toPoint()) == Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CSystemTreeCtrl::dragLeaveEvent(QDragLeaveEvent* event) {
    DragLeaveTree();
    event->accept();
}

void CSystemTreeCtrl::dropEvent(QDropEvent* event) {
    // The drop action is forced to copy, whatever the source proposed.
    event->setDropAction(Qt::CopyAction);
    if (DropOnNode(event->mimeData(), Qt::CopyAction, event->position().toPoint()))
        event->accept();
    else
        event->ignore();
}

void CSystemTreeCtrl::OnCurrentItemChanged(QTreeWidgetItem* current) {
    // Nothing is accepted without a document, during start-up path handling, during a refresh, or
    // when no node is current, as happens while the tree is cleared.
    if (!document)
        return;
    if (ownerPane && ownerPane->startupBusy)
        return;
    if (refreshing || !current)
        return;
    AcceptCaretNode();
    ListCurrent();
}
