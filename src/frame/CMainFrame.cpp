/*
 * The main window. It lays out the tree, the preview, the list and the image view in splitters,
 * and holds two sets of menus and tool bars that SwapBars exchanges between list mode and the
 * large view. Every command id goes first to a pane that registered it, then to the rotation
 * table, then to the frame's own switch. The constructor builds the bars and panes, and
 * ConnectPanes must follow once to register the list's and tree's commands. An application-wide
 * event filter sends keys and wheel turns through HandleKey, and command states are recomputed
 * from CurrentCommandContext after commands and before each menu shows.
 */
#include "frame/CMainFrame.h"

#include "document/CCorvanaDoc.h"
#include "document/CurrentImage.h"
#include "document/FileCommands.h"
#include "document/ThumbnailJobs.h"
#include "frame/AboutText.h"
#include "frame/CColorStatusBar.h"
#include "frame/CommandStates.h"
#include "frame/CommandTable.h"
#include "frame/ImageStepping.h"
#include "frame/RecentFileText.h"
#include "frame/RestoredWindowRect.h"
#include "frame/RotationCommand.h"
#include "frame/SaveAsCommand.h"
#include "frame/StatusPanes.h"
#include "imaging/LibraryVersions.h"
#include "listview/CSarvo_ThumbNailView.h"
#include "listview/ListDragDrop.h"
#include "listview/ListFileCommands.h"
#include "options/COptionDialog.h"
#include "platform/NativeFiles.h"
#include "platform/NativeNames.h"
#include "platform/Prompter.h"
#include "platform/RecentFileList.h"
#include "platform/UpdaterLauncher.h"
#include "resources/CommandIds.h"
#include "resources/DialogFlags.h"
#include "resources/KeyTable.h"
#include "resources/Texts.h"
#include "resources/TreeMenuIds.h"
#include "settings/Settings.h"
#include "tree/CSarvo_SystemTreeView.h"
#include "tree/TreeFileCommands.h"
#include "viewer/CSarvo_FullPreView.h"
#include "viewer/CSarvo_PreView.h"
#include "viewer/ViewGeometry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace {

// The rotations, turning clockwise or not. The large view's tool-bar pair turns the other way
// round from the list's.
const QHash<int, bool> kRotations = {
    {ids::RotateClockwise, true},      {ids::RotateCounterClockwise, false},
    {ids::ListRotatePlus90, true},     {ids::ListRotateMinus90, false},
    {ids::CtxRotatePlus90, true},      {ids::CtxRotateMinus90, false},
    {ids::CtxImageRotatePlus90, true}, {ids::CtxImageRotateMinus90, false},
    {ids::ViewRotatePlus90, false},    {ids::ViewRotateMinus90, true}};

// The widest a recent file's path is shown in the File menu, in pixels.
constexpr int kRecentFileWidth = 480;

} // namespace

// doc must not be null, since StatusPanes is built from *doc and the destructor uses it unchecked.
// The list pane may be null: list commands then return early.
CMainFrame::CMainFrame(CCorvanaDoc* doc, QWidget* treePane, IListPane* listPane,
                       QWidget* listWidget, QWidget* parent)
    : QMainWindow(parent), doc(doc), list(listPane), listWidget(listWidget), treeWidget(treePane) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(texts::AppTitle.toString());
    setMinimumSize(820, 525);
    // A first size like a desktop's default window: most of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Example: an available 1920×1040 gives 1440×780. On 1000×600, three quarters would be
        // 750×450, so the minimum 820×525 wins.
        const QSize avail = screen->availableSize();
        resize(std::max(820, avail.width() * 3 / 4), std::max(525, avail.height() * 3 / 4));
    }

    slideshowTimer.setObjectName(QStringLiteral("timer%1").arg(ids::TimerSlideshow));
    animationTimer.setObjectName(QStringLiteral("timer%1").arg(ids::TimerAnimation));
    // The slideshow steps through StepImage, the same path as the next-image command, so it shares
    // its re-entry guard. The animation timer advances the current image's frames.
    connect(&slideshowTimer, &QTimer::timeout, this, [this] { StepImage(true); });
    connect(&animationTimer, &QTimer::timeout, this, [this] {
        if (this->doc)
            this->doc->Image().StepAnimation();
    });

    statusBarWidget = new CColorStatusBar(this);
    setStatusBar(statusBarWidget);
    // StatusPanes takes the bar by reference, so the bar is made and set first.
    statusPanes = std::make_unique<StatusPanes>(*statusBarWidget, *doc);
    commands = new CommandTable(this);
    connect(commands, &CommandTable::triggered, this, &CMainFrame::RunCommand);
    CreateBars();
    CreatePanes(treePane, listWidget);

    // The filter sees events of every object in the application; eventFilter keeps only those of
    // this window and of the full view.
    qApp->installEventFilter(this);
    // Sets enabled and checked states once before any menu or key can use them.
    UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
    // Removed first, so no key or wheel event reaches the frame while it is being torn down.
    qApp->removeEventFilter(this);
    // The panes go after this destructor: what they tell the frame meanwhile reaches no one.
    imageView->disconnect(this);
    if (imageView->IsFullView())
        imageView->ToggleFullView();
    // Without its document the view cannot leave the full view: as a window of its own it would
    // outlive the frame.
    if (imageView->isWindow())
        delete imageView;
    // Qt stacks override cursors, so each one this frame set is restored exactly once, as its flag
    // records.
    if (listingCursorShown)
        QApplication::restoreOverrideCursor();
    if (pictureCursorShown)
        QApplication::restoreOverrideCursor();
    slideshowTimer.stop();
    animationTimer.stop();
    // Thumbnail work is stopped before the frame goes.
    doc->Thumbnails().Stop();
}

void CMainFrame::CreatePanes(QWidget* treePane, QWidget* listPane) {
    // The outer splitter holds the list side and the image view, and only one of the two is shown
    // at a time. The list side holds the left column (tree above preview) and the list.
    outerSplitter = new QSplitter(Qt::Horizontal, this);
    listSplitter = new QSplitter(Qt::Horizontal, outerSplitter);
    leftSplitter = new QSplitter(Qt::Vertical, listSplitter);
    for (QSplitter* s : {outerSplitter, listSplitter, leftSplitter}) {
        s->setHandleWidth(5);
        s->setChildrenCollapsible(false);
    }
    outerSplitter->setObjectName(QStringLiteral("outerSplitter"));
    listSplitter->setObjectName(QStringLiteral("listSplitter"));
    leftSplitter->setObjectName(QStringLiteral("leftSplitter"));

    previewView = new CSarvo_PreView(doc, leftSplitter);
    imageView = new CSarvo_FullPreView(doc, outerSplitter);
    // The image view's declared commands are routed to it. A second pane declaring one of the same
    // ids trips the assertion in AddCommandTarget.
    AddCommandTarget(imageView);
    treePane->setParent(leftSplitter);
    // Index 0 puts the tree above the preview, which was already added.
    leftSplitter->insertWidget(0, treePane);
    listPane->setParent(listSplitter);
    listSplitter->addWidget(listPane);

    // The pane left of (above) a bar keeps 80 pixels, the one right of it 150 (below it 80).
    leftSplitter->setMinimumWidth(80);
    treePane->setMinimumHeight(80);
    previewView->setMinimumHeight(80);
    listPane->setMinimumWidth(150);
    imageView->setMinimumWidth(150);
    leftSplitter->setSizes({300, 100});
    setCentralWidget(outerSplitter);

    // Example: a 1440-wide frame gives 432 to the left column and 1008 to the list. A frame
    // narrower than 820 is taken as 820, giving 246 and 574.
    const int clientWidth = std::max(width(), 820);
    listSplitter->setSizes({clientWidth * 3 / 10, clientWidth * 7 / 10});
    // SwitchMode shows the image view in place of the list side.
    imageView->hide();

    // Both views ask the frame to step, so stepping always runs through StepImage.
    connect(previewView, &CSarvo_PreView::stepRequested, this, &CMainFrame::StepImage);
    connect(imageView, &CSarvo_FullPreView::stepRequested, this, &CMainFrame::StepImage);

    // The image view's requests to the frame.
    connect(imageView, &CSarvo_FullPreView::listModeRequested, this, [this] {
        // SwitchMode toggles, so the request is ignored when list mode already shows.
        if (!listMode)
            SwitchMode();
    });
    connect(imageView, &CSarvo_FullPreView::slideshowRequested, this, &CMainFrame::StartSlideshow);
    connect(imageView, &CSarvo_FullPreView::slideshowStopRequested, &slideshowTimer, &QTimer::stop);
    connect(imageView, &CSarvo_FullPreView::contextMenuRequested, this,
            &CMainFrame::ShowImageContextMenu);
    connect(imageView, &CSarvo_FullPreView::fullViewChanged, this, [this] {
        // The scale figure belongs to the full view even in list mode, so it is shown again when
        // the full view opens or closes.
        RefreshPanes();
        ShowScale(imageView->Scale());
        UpdateCommandStates();
    });
    connect(imageView, &CSarvo_FullPreView::fitModeChanged, this, &CMainFrame::UpdateCommandStates);
    connect(imageView, &CSarvo_FullPreView::scaleChanged, this, &CMainFrame::ShowScale);
    connect(imageView, &CSarvo_FullPreView::statusText, statusBarWidget,
            &CColorStatusBar::SetPaneText);
    connect(imageView, &CSarvo_FullPreView::colourPicked, statusBarWidget,
            &CColorStatusBar::SetPickedColor);
}

void CMainFrame::CreateBars() {
    // Both menu sets are built once. SwapBars only moves them on and off the menu bar.
    listMenus = commands->BuildMenuBar(ids::MenuListMode, this);
    viewMenus = commands->BuildMenuBar(ids::MenuViewMode, this);
    // Every menu refreshes command states just before it opens.
    for (QMenu* menu : listMenus + viewMenus)
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    for (QMenu* menu : listMenus)
        menuBar()->addMenu(menu);

    // The recent files stand in the File menu itself, numbered, where the placeholder item is.
    QAction* recentAnchor = commands->Action(ids::FileMru1);
    // Whichever menu holds the recent-files placeholder, in either mode's set, refills its entries
    // each time it opens.
    for (QMenu* menu : listMenus + viewMenus)
        if (menu->actions().contains(recentAnchor))
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillRecentFiles(menu); });

    listItemMenu = commands->BuildMenu(ids::MenuListItemContext, this);
    listBackgroundMenu = commands->BuildMenu(ids::MenuListBackgroundContext, this);
    imageMenu = commands->BuildMenu(ids::MenuImageContext, this);
    treeMenu = commands->BuildMenu(ids::MenuTree, this);

    listToolBar = commands->BuildToolBar(ids::MenuListMode, this);
    viewToolBar = commands->BuildToolBar(ids::MenuViewMode, this);
    addToolBar(Qt::TopToolBarArea, listToolBar);
    addToolBar(Qt::TopToolBarArea, viewToolBar);
    // The frame starts with the list mode's tool bar.
    viewToolBar->hide();

    // Accelerator table 128. Ctrl+S saves under another name (a plain save would write the
    // shown picture over the opened file); Ctrl+N makes a new folder, as the File menu says.
    struct Accelerator {
        QKeySequence key;
        int id;
    };
    const Accelerator accelerators[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), ids::NewFolder},
        {QKeySequence(Qt::CTRL | Qt::Key_O), ids::FileOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ids::FileSaveAs},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ids::FilePrint},
    };
    // The extra keys are appended to any the command table gave. The action is added to the frame
    // with a window-wide shortcut, so the key works while the menu holding it is off the menu bar.
    for (const auto& a : accelerators) {
        QAction* action = commands->Action(a.id);
        QList<QKeySequence> keys = action->shortcuts();
        keys << a.key;
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    // F6 and Shift+F6 move the focus through the frame's widgets in tab order.
    auto* nextPane = new QAction(this);
    nextPane->setShortcuts({QKeySequence(Qt::Key_F6)});
    connect(nextPane, &QAction::triggered, this, [this] { focusNextChild(); });
    auto* prevPane = new QAction(this);
    prevPane->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F6)});
    connect(prevPane, &QAction::triggered, this, [this] { focusPreviousChild(); });
    addActions({nextPane, prevPane});
}

void CMainFrame::SwapBars() {
    // clear() takes the menus off the bar. They stay in listMenus and viewMenus and come back on
    // the next swap.
    menuBar()->clear();
    for (QMenu* menu : listMode ? listMenus : viewMenus)
        menuBar()->addMenu(menu);
    listToolBar->setVisible(listMode);
    viewToolBar->setVisible(!listMode);
}

void CMainFrame::StartAnimationTimer(int milliseconds) {
    animationTimer.start(milliseconds);
}

void CMainFrame::StopAnimationTimer() {
    animationTimer.stop();
}

void CMainFrame::SetImageCommandsEnabled(bool enabled) {
    // Every image command is enabled or disabled together.
    imageCommandsEnabled.fill(enabled);
    UpdateCommandStates();
}

void CMainFrame::UpdateImageStatus(const FileRecord* record) {
    statusPanes->ShowPicture(record);
    UpdateCounts();
}

void CMainFrame::SetPictureLoading(bool loading) {
    // The flag keeps set and restore paired, so repeated calls with the same value do nothing.
    if (loading == pictureCursorShown)
        return;
    pictureCursorShown = loading;
    if (loading)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void CMainFrame::SetListingProgress(int examined, int total) {
    // Example: 40 of 120 examined sets the wait cursor, and 120 of 120 restores it. A total of 0
    // is not busy. This cursor is tracked apart from the picture-loading one, so both may be
    // stacked at once.
    const bool busy = examined < total;
    if (busy != listingCursorShown) {
        listingCursorShown = busy;
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    statusPanes->ShowListingProgress(examined, total);
}

void CMainFrame::UpdateCounts() {
    // Without a list pane no counts are shown.
    if (!list)
        return;
    statusPanes->ShowCounts(listMode);
    ShowScale(imageView->Scale());
}

void CMainFrame::ShowScale(double scale) {
    // The figure belongs to the large and full views.
    statusPanes->ShowScale(!listMode || imageView->IsFullView(), scale);
}

void CMainFrame::SwitchMode() {
    // Updates are off while panes are hidden and shown, and turned back on before the repaint
    // below.
    setUpdatesEnabled(false);
    // A multiple selection shrinks to the current row: every item is deselected, then the current
    // row is selected.
    if (doc->multiSelected && list) {
        for (int index : doc->SelectedIndexes())
            doc->SetItemSelected(index, false);
        SelectAndShow(doc->CurrentRow());
    }
    if (listMode) {
        // The large view: bars are swapped, the list side hidden, and the image view shown before
        // it lays out and takes the focus.
        listMode = false;
        doc->SetListMode(false);
        SwapBars();
        listSplitter->hide();
        imageView->show();
        imageView->EnsureNavigator(this);
        imageView->LayOut();
        UpdateCounts();
        imageView->setFocus();
    } else {
        // Leaving the large view ends a running slideshow.
        slideshowTimer.stop();
        listMode = true;
        doc->SetListMode(true);
        imageView->hide();
        listSplitter->show();
        SwapBars();
        UpdateCounts();
        imageView->HideNavigator();
        if (listWidget)
            FocusList();
        // The current picture is read again for the list mode's preview.
        doc->Image().ReloadCurrent();
        previewView->RequestLayout();
    }
    setUpdatesEnabled(true);
    RefreshPanes();
    UpdateCommandStates();
}

void CMainFrame::RefreshPanes() {
    // The panes only: the frame's own area is bars and menus, which a step leaves as they were
    // (repainting them cost more than drawing the picture).
    if (listMode) {
        previewView->update();
        if (treeWidget)
            treeWidget->update();
        if (listWidget) {
            listWidget->update();
            // The focus goes back to the list on every refresh, so stepping leaves the keys with
            // the list.
            FocusList();
        }
    } else {
        imageView->update();
        imageView->setFocus();
    }
}

void CMainFrame::FocusList() {
    // The list pane's own focusing is preferred; the bare widget serves when no list pane is set.
    if (list)
        list->FocusList();
    else if (listWidget)
        listWidget->setFocus();
}

void CMainFrame::SelectAndShow(int index) {
    // A negative index, meaning no target was found, selects nothing.
    if (!list || index < 0)
        return;
    doc->SetItemSelected(index, true);
}

void CMainFrame::MoveSelectionTo(const std::function<int(int current)>& findTarget) {
    if (!list)
        return;
    // current may be -1 when nothing is current. findTarget then decides from -1.
    const int current = doc->CurrentItem();
    // Deselecting before selecting keeps a single selection.
    if (current >= 0)
        doc->SetItemSelected(current, false);
    SelectAndShow(findTarget(current));
    RefreshPanes();
    UpdateCounts();
}

bool CMainFrame::IsImageItem(int index) const {
    const FileRecord* r = doc->RecordAt(index);
    return r && r->IsImage();
}

void CMainFrame::StepImage(bool forward) {
    // A step that leads back into StepImage before it returns is dropped.
    if (stepping)
        return;
    stepping = true;
    MoveSelectionTo([this, forward](int current) {
        // Only items whose records are images count as targets.
        return StepTarget(current, doc->ItemCount(), forward,
                          [this](int i) { return IsImageItem(i); });
    });
    stepping = false;
}

void CMainFrame::FirstImage() {
    MoveSelectionTo([this](int) {
        return FirstTarget(doc->ItemCount(), [this](int i) { return IsImageItem(i); });
    });
}

void CMainFrame::LastImage() {
    MoveSelectionTo([this](int) {
        return LastTarget(doc->ItemCount(), [this](int i) { return IsImageItem(i); });
    });
}

void CMainFrame::StartSlideshow() {
    // The view is prepared first, then put into the full view if it is not there yet.
    imageView->PrepareSlideshow();
    if (!imageView->IsFullView())
        imageView->ToggleFullView();
    // A period of 0 or less would step continuously: it runs at one second.
    const int seconds = std::clamp(Settings::TimeSet(), 1, std::numeric_limits<int>::max() / 1000);
    slideshowTimer.start(seconds * 1000);
}

void CMainFrame::Relist() {
    // With no folder listed yet, nothing is listed.
    if (!doc->folderPath.isEmpty())
        doc->ListFolder(doc->folderPath);
}

void CMainFrame::ToggleSetting(int id) {
    Settings::Toggle(id == ids::ToggleHideFile ? inikeys::HideFile : inikeys::ImageFileView);
    // The list is made again only where it is seen: in list mode outside the full view.
    if (listMode && !imageView->IsFullView())
        Relist();
    UpdateCommandStates();
}

void CMainFrame::OpenOptions(bool associationPageFirst) {
    COptionDialog dialog(this, associationPageFirst);
    // A cancelled dialog changes nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (listMode)
        Relist();
    else
        imageView->LoadFitMode();
    UpdateCommandStates();
}

void CMainFrame::AddCommandTarget(ICommandTarget* target) {
    for (const int id : target->HandledCommands()) {
        // emplace keeps the first target for an id. Without assertions, a second pane's claim to
        // that id is dropped silently.
        const bool added = commandTargets.emplace(id, target).second;
        Q_ASSERT_X(added, "AddCommandTarget", "a command declared by two panes");
        Q_UNUSED(added);
    }
}

void CMainFrame::RunCommand(int id) {
    // Pane targets come first, so an id a pane registered never reaches the rotation table or the
    // switch. Unknown ids fall through to the default and do nothing.
    if (const auto target = commandTargets.find(id); target != commandTargets.end()) {
        target->second->RunCommand(id);
        UpdateCommandStates();
        return;
    }
    if (kRotations.contains(id)) {
        // The menus' commands act on the list, which takes the focus first.
        if (list && (id == ids::RotateClockwise || id == ids::RotateCounterClockwise))
            list->FocusList();
        // The document announces the backup folder to the tree.
        RotateListSelection(*doc, kRotations.value(id));
        return;
    }
    switch (id) {
    case ids::CtxRefresh:
        Relist();
        break;
    case ids::CtxLargeView:
        SwitchMode();
        break;
    case ids::CtxSlideshow:
        StartSlideshow();
        break;
    case ids::FileSaveAs:
        SaveCurrentImageAs(*doc, this);
        break;
    case ids::ListMode:
    case ids::LargeViewMode:
    case ids::ListLargeView:
    case ids::ViewListMode:
        SwitchMode();
        break;
    case ids::Refresh:
        // In the large or full view Refresh reads the picture again; in list mode it lists the
        // folder again.
        if (imageView->IsFullView() || !listMode) {
            // A picture opened by its path has no item: it is read again.
            if (doc->CurrentRow() >= 0)
                doc->Image().ShowItem(doc->CurrentRow());
            else
                doc->Image().ReloadCurrent();
        } else
            Relist();
        break;
    case ids::RelistAndRebuildTree:
        Relist();
        if (treeView)
            treeView->RebuildTree();
        break;
    case ids::ToggleHideFile:
    case ids::ToggleImageFileView:
        ToggleSetting(id);
        break;
    case ids::PreviousImage:
    case ids::ViewBack:
        StepImage(false);
        break;
    case ids::NextImage:
    case ids::ViewForward:
        StepImage(true);
        break;
    case ids::FirstImage:
        FirstImage();
        break;
    case ids::Slideshow:
    case ids::ListSlideshow:
    case ids::ViewSlideshow:
        StartSlideshow();
        break;
    case ids::LastImage:
        LastImage();
        break;
    case ids::Exit:
    case ids::AppExit:
        // Thumbnail work stops before the window closes.
        doc->Thumbnails().Stop();
        close();
        break;
    case ids::AppAbout:
        ShowAbout();
        break;
    case ids::Options:
        OpenOptions(false);
        break;
    case ids::Updater:
        LaunchUpdater();
        break;
    default:
        break;
    }
}

// A snapshot of everything command states depend on. The list's style and sort fields are filled
// only once ConnectPanes has set thumbnailView.
CommandContext CMainFrame::CurrentCommandContext() const {
    CommandContext c;
    c.listMode = listMode;
    c.placeholderShown = doc->Image().placeholderShown;
    c.fitMode = imageView->FitMode();
    c.zoomed = imageView->IsZoomed();
    c.navigatorEnabled = doc->navigatorEnabled;
    c.hideFile = Settings::HideFile();
    c.imageFileView = Settings::ImageFileView();
    c.imageCommands = imageCommandsEnabled;
    c.selectedCount = list ? doc->SelectedCount(2) : 0;
    c.transferPathsKept = !doc->transferPaths.isEmpty();
    c.foreignNameSelected = list && doc->Files().ForeignNameSelected();
    if (thumbnailView) {
        c.hasList = true;
        c.listStyle = thumbnailView->ViewStyle();
        c.sortKey = thumbnailView->CurrentSortKey();
        c.sortAscending = thumbnailView->CurrentSortDirection() == SortAscending;
    }
    return c;
}

void CMainFrame::UpdateCommandStates() {
    const CommandContext context = CurrentCommandContext();
    for (QAction* a : commands->All()) {
        // Each action keeps its command id in data(). Only checkable actions take the checked
        // state.
        const CommandStatus status = CommandStatusOf(a->data().toInt(), context);
        a->setEnabled(status.enabled);
        if (a->isCheckable())
            a->setChecked(status.checked);
    }
}

void CMainFrame::UpdateSelectionCommands() {
    const CommandContext context = CurrentCommandContext();
    // Only the commands that depend on the selection are updated, on every change of the list's
    // counts.
    for (int id : {ids::Rename, ids::BatchRename, ids::ConvertNamesToUtf8, ids::EditCut,
                   ids::EditCopy, ids::EditPaste})
        commands->Action(id)->setEnabled(CommandStatusOf(id, context).enabled);
}

void CMainFrame::ShowListContextMenu(const QPoint& globalPos) {
    if (!list || !thumbnailView)
        return;
    // Whether the click was on an item is read before the current row is selected again.
    const bool onItem = !doc->SelectedIndexes().empty();
    // The current item is selected (again) and shown, as a right click does.
    const int current = doc->CurrentRow();
    if (current >= 0)
        doc->SetItemSelected(current, true);
    // The ".." entry gets no menu.
    if (onItem && doc->ItemText(current) == QLatin1String(".."))
        return;
    UpdateCommandStates();
    QMenu* menu = onItem ? listItemMenu : listBackgroundMenu;
    menu->popup(globalPos);
}

QMenu* CMainFrame::PrepareImageContextMenu() {
    // The full view offers the large view, the large view the full view.
    const bool full = imageView->IsFullView();
    // The full view offers only the large-view item, and the large view only the full-view item.
    commands->Action(ids::CtxImageFullView)->setVisible(!full);
    commands->Action(ids::CtxImageLargeView)->setVisible(full);
    UpdateCommandStates();
    return imageMenu;
}

void CMainFrame::ShowImageContextMenu(const QPoint& globalPos) {
    PrepareImageContextMenu()->popup(globalPos);
}

void CMainFrame::ShowTreeContextMenu(const QPoint& globalPos) {
    UpdateCommandStates();
    // exec() holds the call until the tree's menu closes; the other menus pop up and return at
    // once.
    treeMenu->exec(globalPos);
}

// Call once: a second call would register the same command ids again and trip the assertion in
// AddCommandTarget.
void CMainFrame::ConnectPanes(CSarvo_ThumbNailView* listPane, CSarvo_SystemTreeView* treePane) {
    thumbnailView = listPane;
    treeView = treePane;
    this->treePane = treePane;
    AddCommandTarget(listPane);
    connect(listPane, &CSarvo_ThumbNailView::countsChanged, this, &CMainFrame::UpdateCounts);
    connect(listPane, &CSarvo_ThumbNailView::countsChanged, this,
            &CMainFrame::UpdateSelectionCommands);
    connect(listPane, &CSarvo_ThumbNailView::openCurrentItemRequested, this,
            &CMainFrame::OpenCurrentItem);
    connect(listPane, &CSarvo_ThumbNailView::openParentRequested, this,
            &CMainFrame::OpenParentFolder);
    connect(listPane, &CSarvo_ThumbNailView::slideshowRequested, this, &CMainFrame::StartSlideshow);
    connect(listPane, &CSarvo_ThumbNailView::fullViewRequested, imageView,
            &CSarvo_FullPreView::ToggleFullView);
    connect(listPane, &CSarvo_ThumbNailView::contextMenuRequested, this,
            &CMainFrame::ShowListContextMenu);
    connect(listPane, &CSarvo_ThumbNailView::styleChanged, this, &CMainFrame::UpdateCommandStates);
    connect(listPane, &CSarvo_ThumbNailView::sortChanged, this, &CMainFrame::UpdateCommandStates);
    // Each listing clears the tree's rButtonSeen.
    connect(listPane, &CSarvo_ThumbNailView::listingShown, treePane,
            [treePane] { treePane->tree()->rButtonSeen = false; });
    // The tree's commands reach the list through the frame.
    TreeFileCommands* treeCommands = treePane->tree()->Commands();
    AddCommandTarget(treeCommands);
    connect(treeCommands, &TreeFileCommands::contextMenuRequested, this,
            &CMainFrame::ShowTreeContextMenu);
    // The new folder is announced by the document: the tree shows it.
    connect(treeCommands, &TreeFileCommands::newFolderRequested, listPane->FileCommands(),
            &ListFileCommands::CreateNewFolder);
    // When the tree refuses a drop, the list's drag no longer counts its move as accepted.
    connect(treeCommands, &TreeFileCommands::dropRefused, listPane,
            [listPane] { listPane->DragDrop()->dragMoveAccepted = false; });
    UpdateCommandStates();
}

// Example: ".." while the tree's root is current lists the parent path directly. Another folder is
// selected in the tree, which lists it, or is listed directly if there is no tree or no matching
// node. A file that is not a picture opens in the desktop's default program. A picture opens the
// full view when ThumbDBClk is set, otherwise the large view.
void CMainFrame::OpenCurrentItem() {
    const FileRecord* record = list ? doc->RecordAt(doc->CurrentRow()) : nullptr;
    if (!record)
        return;
    ITreePane* tree = treePane;
    if (record->IsFolder()) {
        const bool up = record->name == QLatin1String("..");
        if (up && tree && tree->IsRootCurrent()) {
            doc->ListFolder(record->path);
            return;
        }
        // Selecting the node makes the tree list its folder.
        if (!tree || !tree->SelectChildOrParent(record->name, up))
            doc->ListFolder(record->path);
    } else if (record->IsOther()) {
        QDesktopServices::openUrl(LocalFileUrl(record->path));
    } else if (Settings::ThumbDBClk()) {
        imageView->ToggleFullView();
    } else {
        SwitchMode();
    }
}

void CMainFrame::OpenParentFolder() {
    if (!list || !doc->hasParentEntry)
        return;
    // The ".." row becomes the only selection and is opened. Without such a row nothing happens.
    for (int row = 0; row < doc->ItemCount(); ++row) {
        if (doc->ItemText(row) != QLatin1String(".."))
            continue;
        for (const int selected : doc->SelectedIndexes())
            doc->SetItemSelected(selected, false);
        doc->SetItemSelected(row, true);
        OpenCurrentItem();
        return;
    }
}

void CMainFrame::OpenFile() {
    // Qt's dialog knows UTF-8 names only (see MayStandForAnotherName).
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), IsUtf8Name(doc->folderPath) ? doc->folderPath : QString());
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // A name MayStandForAnotherName accepts gets only the failure message and is not opened.
    if (MayStandForAnotherName(path))
        Prompter::Tell(texts::Failed.toString());
    else
        Q_EMIT openPathRequested(path);
}

void CMainFrame::FillRecentFiles(QMenu* fileMenu) {
    // Entries are kept per menu, since both modes' File menus may hold the placeholder. Last
    // time's entries are deleted first.
    QList<QAction*>& entries = recentEntries[fileMenu];
    qDeleteAll(entries);
    entries.clear();
    QAction* anchor = commands->Action(ids::FileMru1);
    const QStringList recent = RecentFileList::Read();
    // Without recent files the placeholder item shows, disabled.
    anchor->setVisible(recent.isEmpty());
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // Long paths are shortened in the middle, as the desktop's file dialogs do.
        auto* entry = new QAction(
            RecentFileText(i + 1, ShownName(path), fileMenu->fontMetrics(), kRecentFileWidth),
            fileMenu);
        entry->setToolTip(ShownName(path));
        // Entries are numbered from 1 in the order RecentFileList::Read gives.
        entry->setObjectName(QStringLiteral("recentFile%1").arg(i + 1));
        connect(entry, &QAction::triggered, this, [this, path] { Q_EMIT openPathRequested(path); });
        fileMenu->insertAction(anchor, entry);
        entries << entry;
    }
}

void CMainFrame::ShowAbout() {
    QMessageBox box(
        QMessageBox::Information, texts::AboutTitle.toString(),
        AboutText(QStringLiteral(VIMO_VERSION),
                  QStringList{QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion()))} +
                      LibraryVersions(),
                  QStringLiteral(VIMO_WEBSITE_URL)),
        QMessageBox::Ok, this, kDialogFlags);
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setTextFormat(Qt::RichText);
    // Lets the address link be clicked.
    box.setTextInteractionFlags(Qt::TextBrowserInteraction);
    box.exec();
}

void CMainFrame::RestoreWindowState() {
    // The primary screen's available area comes first, then the others'.
    QList<QRect> screens;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens << screen->availableGeometry();
    const QRect saved(
        Settings::ReadInt(inikeys::WindowLeft, 0), Settings::ReadInt(inikeys::WindowTop, 0),
        Settings::ReadInt(inikeys::WindowWidth, 0), Settings::ReadInt(inikeys::WindowHeight, 0));
    // If the result is not valid, the size set in the constructor stays.
    const QRect placed = RestoredWindowRect(saved, screens, minimumSize());
    if (placed.isValid()) {
        // The position is the frame's, the size the client's, as Qt's move() and resize() take.
        move(placed.topLeft());
        resize(placed.size());
    }
    if (Settings::ReadBool(inikeys::WindowMaximized, false))
        setWindowState(windowState() | Qt::WindowMaximized);

    const QList<int> splitters = Settings::ReadNumbers(inikeys::WindowSplitters);
    auto usable = [](const QList<int>& sizes) {
        return std::all_of(sizes.begin(), sizes.end(), [](int size) { return size > 0; });
    };
    // Only four positive numbers are taken. Example: 300,700,300,100 gives the list side 300/700
    // and the left column 300/100. A zero or any other count keeps the defaults.
    if (splitters.size() == 4 && usable(splitters)) {
        listSplitter->setSizes(splitters.mid(0, 2));
        leftSplitter->setSizes(splitters.mid(2, 2));
    }
    if (thumbnailView)
        thumbnailView->SetColumnWidths(Settings::ReadNumbers(inikeys::WindowColumns));
}

void CMainFrame::SaveWindowState() {
    const bool maximized = isMaximized();
    // Kept as move() and resize() take them back: the frame's position, the client's size.
    QRect normal(pos(), size());
    // normalGeometry is the client's rectangle, so the frame's offset is taken off its corner.
    // Example: frame at (100,100) and client at (108,131) is an offset of (8,31), so a normal
    // client corner of (208,231) is saved as (200,200).
    if (maximized)
        normal = QRect(normalGeometry().topLeft() - (geometry().topLeft() - pos()),
                       normalGeometry().size());
    Settings::WriteInt(inikeys::WindowLeft, normal.left());
    Settings::WriteInt(inikeys::WindowTop, normal.top());
    Settings::WriteInt(inikeys::WindowWidth, normal.width());
    Settings::WriteInt(inikeys::WindowHeight, normal.height());
    Settings::WriteBool(inikeys::WindowMaximized, maximized);
    // The list mode's sizes: the splitters hold them while the large view is shown too.
    Settings::WriteNumbers(inikeys::WindowSplitters, listSplitter->sizes() + leftSplitter->sizes());
    if (thumbnailView)
        Settings::WriteNumbers(inikeys::WindowColumns, thumbnailView->ColumnWidths());
    Settings::WriteText(inikeys::LastFolder, doc->folderPath);
}

void CMainFrame::LaunchUpdater() {
    UpdaterLauncher::Launch();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The full view is a top-level window of its own: left open it would outlive the frame.
    slideshowTimer.stop();
    if (imageView->IsFullView())
        imageView->ToggleFullView();
    SaveWindowState();
    QMainWindow::closeEvent(event);
}

bool CMainFrame::HandleKey(QKeyEvent* event) {
    KeyState state;
    state.listMode = listMode;
    state.fullView = imageView->IsFullView();
    state.pictureShown = !doc->Image().placeholderShown;
    // An in-place name editor of the list or the tree gets every key first.
    const QWidget* focus = QApplication::focusWidget();
    // Qt's item editors sit in the item view's viewport, so a line edit whose grandparent is an
    // item view is an in-place name editor.
    state.labelEditing =
        qobject_cast<const QLineEdit*>(focus) && focus->parentWidget() &&
        qobject_cast<const QAbstractItemView*>(focus->parentWidget()->parentWidget());
    const KeyDecision decision = DecideKey(KeyPane::Frame, state, event->key(), event->modifiers());
    if (decision.taken)
        RunKeyCommand(decision.command);
    return decision.taken;
}

void CMainFrame::RunKeyCommand(int command) {
    // Key commands beyond the cases below are command ids and go to RunCommand.
    switch (command) {
    case keycmds::None:
        break;
    case keycmds::FullViewToList:
        slideshowTimer.stop();
        imageView->ToggleFullView();
        if (listMode && listWidget)
            FocusList();
        break;
    case keycmds::LeaveFullView:
        slideshowTimer.stop();
        imageView->ToggleFullView();
        if (!listMode)
            imageView->LayOut(true);
        break;
    case keycmds::SwitchFocus:
        // From the list the focus goes to the tree; from anywhere else it goes to the list.
        if (listWidget && listWidget->isAncestorOf(QApplication::focusWidget()) && treeWidget)
            treeWidget->setFocus();
        else if (listWidget)
            FocusList();
        break;
    case keycmds::BackToListMode:
        SwitchMode();
        if (listWidget)
            FocusList();
        break;
    case keycmds::NextPage:
    case keycmds::PreviousPage:
        doc->Image().StepPage(command == keycmds::NextPage ? 1 : -1);
        break;
    default:
        RunCommand(command);
        break;
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The full view is a window of its own; its keys are the frame's too.
        auto* w = qobject_cast<QWidget*>(watched);
        const bool ours =
            w && (w->window() == this || (imageView->IsFullView() && w->window() == imageView));
        // Returning true consumes the key, so the focused widget never sees it.
        if (ours && HandleKey(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    }
    case QEvent::Wheel: {
        // In the full view every wheel turn goes to the view: one notch, one step.
        auto* w = qobject_cast<QWidget*>(watched);
        if (imageView->IsFullView() && w && w->window() == this) {
            QCoreApplication::sendEvent(imageView, event);
            return true;
        }
        break;
    }
    case QEvent::Move:
        // When the frame moves, the full view follows it.
        if (watched == this)
            imageView->FollowFrameMove();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}
