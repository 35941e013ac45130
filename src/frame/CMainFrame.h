#pragma once

#include "document/PaneInterfaces.h"
#include "frame/CommandStates.h"

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>

class CCorvanaDoc;
class CColorStatusBar;
class CommandTable;
class CSarvo_FullPreView;
class CSarvo_PreView;
class CSarvo_SystemTreeView;
class CSarvo_ThumbNailView;
class QSplitter;
class StatusPanes;
class QToolBar;
class QMenu;

// The main window: the panes in their splitters, the two modes, menus, tool bars, status bar.
class CMainFrame : public QMainWindow, public IFramePane {
    Q_OBJECT
public:
    // The list and tree panes are given by the caller; the frame owns them from then on.
    CMainFrame(CCorvanaDoc* doc, QWidget* treePane, IListPane* listPane, QWidget* listWidget,
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    bool IsListMode() const { return listMode; }
    // The tree the frame steps through when a folder item is opened (ConnectPanes sets it).
    void SetTreePane(ITreePane* tree) { treePane = tree; }

    // IFramePane
    void StartAnimationTimer(int milliseconds) override;
    void StopAnimationTimer() override;
    void SetImageCommandsEnabled(bool enabled) override;
    void UpdateImageStatus(const FileRecord* record) override;
    void SetPictureLoading(bool loading) override;
    void SetListingProgress(int examined, int total) override;

    // Connects the real list and tree panes with each other and with the frame.
    void ConnectPanes(CSarvo_ThumbNailView* thumbnailView, CSarvo_SystemTreeView* treeView);
    // Opens the document's current item: a folder in the tree, an image in the large (or full)
    // view, any other file with the desktop's program.
    void OpenCurrentItem();
    // Opens the listing's parent entry, when it has one.
    void OpenParentFolder();

    void SwitchMode();
    void UpdateCounts();
    // The large and full views' scale in its status pane ("100%"); blank in list mode.
    void ShowScale(double scale);
    void StepImage(bool forward);
    void FirstImage();
    void LastImage();
    // Fit window, full view, then one step every TimeSet seconds until stopped.
    void StartSlideshow();
    bool IsSlideshowRunning() const { return slideshowTimer.isActive(); }
    int SlideshowInterval() const { return slideshowTimer.interval(); }
    // Runs a command as its menu item, tool-bar button or accelerator would: a pane that declares
    // it runs it, the frame runs the rest.
    void RunCommand(int id);
    // The pane that runs the commands it declares; none of them is claimed already.
    void AddCommandTarget(ICommandTarget* target);
    // Recomputes every command's enabled and checked state.
    void UpdateCommandStates();
    // The commands enabled by the selection and the program's clipboard.
    void UpdateSelectionCommands();
    // The list's context menu at a point: 136 on an item, 137 on the background, none on "..".
    void ShowListContextMenu(const QPoint& globalPos);
    // The image view's context menu 141 for the view's state (prepared, for tests: not shown).
    QMenu* PrepareImageContextMenu();
    void ShowImageContextMenu(const QPoint& globalPos);
    // Menu 140 of the folder tree, until it closes.
    void ShowTreeContextMenu(const QPoint& globalPos);
    // The options dialog, modal; after OK the list is listed again in list mode and the large
    // view re-reads its fit mode. associationPageFirst: the start-up association check's way.
    void OpenOptions(bool associationPageFirst);

    // The window as it was at the last exit: place, size, maximised state, the splitters and
    // the detail table's columns. Before the window is shown.
    void RestoreWindowState();
    // Stores them, and the folder listed, for the next start.
    void SaveWindowState();

    CColorStatusBar* StatusBar() const { return statusBarWidget; }
    CSarvo_PreView* PreviewPane() const { return previewView; }
    CSarvo_FullPreView* ImageViewPane() const { return imageView; }
    CommandTable* Commands() const { return commands; }
    QSplitter* OuterSplitter() const { return outerSplitter; }
    QSplitter* ListSplitter() const { return listSplitter; }
    QSplitter* LeftSplitter() const { return leftSplitter; }
    QToolBar* ListToolBar() const { return listToolBar; }
    QToolBar* ViewToolBar() const { return viewToolBar; }

Q_SIGNALS:
    // A path chosen with File > Open or from the recent files.
    void openPathRequested(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreatePanes(QWidget* treePane, QWidget* listWidget);
    void CreateBars();
    void SwapBars();
    void RefreshPanes();
    void Relist();
    void ToggleSetting(int id);
    void LaunchUpdater();
    void ShowAbout();
    void OpenFile();
    // Puts the numbered recent files into a File menu, before the placeholder item.
    void FillRecentFiles(QMenu* fileMenu);
    // The frame's rows of the key table, before any pane sees the key.
    bool HandleKey(QKeyEvent* event);
    void RunKeyCommand(int command);
    void SelectAndShow(int index);
    // Deselects the current item, then selects and shows the item findTarget(current) names.
    void MoveSelectionTo(const std::function<int(int current)>& findTarget);
    bool IsImageItem(int index) const;
    void FocusList();
    CommandContext CurrentCommandContext() const;

    CCorvanaDoc* doc;
    std::unordered_map<int, ICommandTarget*> commandTargets;
    IListPane* list;
    CSarvo_ThumbNailView* thumbnailView = nullptr;
    CSarvo_SystemTreeView* treeView = nullptr;
    QWidget* listWidget;
    QWidget* treeWidget;
    CSarvo_PreView* previewView = nullptr;
    CSarvo_FullPreView* imageView = nullptr;
    QSplitter* outerSplitter = nullptr;
    QSplitter* listSplitter = nullptr;
    QSplitter* leftSplitter = nullptr;
    CColorStatusBar* statusBarWidget = nullptr;
    std::unique_ptr<StatusPanes> statusPanes;
    CommandTable* commands = nullptr;
    QToolBar* listToolBar = nullptr;
    QToolBar* viewToolBar = nullptr;
    QMenu* listItemMenu = nullptr;
    QMenu* listBackgroundMenu = nullptr;
    QMenu* imageMenu = nullptr;
    QMenu* treeMenu = nullptr;
    QList<QMenu*> listMenus;
    QList<QMenu*> viewMenus;
    QHash<QMenu*, QList<QAction*>> recentEntries;

    bool listMode = true;
    ITreePane* treePane = nullptr;
    std::array<bool, 5> imageCommandsEnabled{true, true, true, true, true};
    bool stepping = false;
    bool pictureCursorShown = false;
    bool listingCursorShown = false;
    QTimer slideshowTimer; // 3000
    QTimer animationTimer; // 3001
};
