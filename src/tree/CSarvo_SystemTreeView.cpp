/*
 * Builds the folder tree pane. It places the tree control over the whole pane, forwards the
 * control's folderListed signal, and makes the control create and fill its root before the
 * constructor returns; OnInitialUpdate only emits initialUpdate for the frame.
 */
#include "tree/CSarvo_SystemTreeView.h"

#include "platform/ShellNamespace.h"

#include <QVBoxLayout>

CSarvo_SystemTreeView::CSarvo_SystemTreeView(CCorvanaDoc* document,
                                             std::shared_ptr<ShellNamespace> shell, QWidget* parent)
    : QWidget(parent) {
    if (!shell)
        shell = std::make_shared<ShellNamespace>(ShellNamespace::FromEnvironment());
    treeCtrl = new CSystemTreeCtrl(document, std::move(shell), this);
    // The tree reads startupBusy through this pointer, so it does not list folders while the
    // start-up path handling selects one.
    treeCtrl->ownerPane = this;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(treeCtrl);
    setFocusProxy(treeCtrl);

    connect(treeCtrl, &CSystemTreeCtrl::folderListed, this, &CSarvo_SystemTreeView::folderListed);
    treeCtrl->InitShellTree();
}

void CSarvo_SystemTreeView::OnInitialUpdate() {
    Q_EMIT initialUpdate();
}
