/*
 * Builds one QAction per entry of the command text table and assembles the drop-down menus,
 * context menus, tool bars and the two menu bars from constant id lists. Each list holds command
 * ids, 0 for a separator and negative values for four submenus; AddItems walks a list into a
 * QMenu, recursing into submenus. Every built widget shares the one action per id, so setting that
 * action's enabled or checked state shows in every menu and button holding it, and a click on any
 * of them emits triggered(id). The builders look up actions the constructor has already made.
 */
#include "frame/CommandTable.h"

#include "frame/ToolbarIcons.h"
#include "resources/CommandTexts.h"
#include "resources/TreeMenuIds.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {
// Id 0 marks a separator in every list, so a command with id 0 could never be listed.
constexpr int kSeparator = 0;

// Menu contents by id; kSeparator between groups; negative ids name submenus.
constexpr int kSubStyle = -1;
// AddItems matches the negative values to a title and an item list; any negative value other than
// the first three falls to the last choice, the context sort submenu.
constexpr int kSubSort = -2;
constexpr int kSubContextStyle = -3;
constexpr int kSubContextSort = -4;

// FilePrint, FilePrintPreview, FilePrintSetup and FileMru1 appear here, yet CommandStatusOf always
// disables them.
const QList<int> kFileMenu = {ids::FileOpen,       ids::NewFolder, ids::FileSaveAs,
                              kSeparator,          ids::FilePrint, ids::FilePrintPreview,
                              ids::FilePrintSetup, kSeparator,     ids::FileMru1,
                              kSeparator,          ids::AppExit};
const QList<int> kEditMenu = {ids::EditCut,
                              ids::EditCopy,
                              ids::EditPaste,
                              kSeparator,
                              ids::Rename,
                              ids::BatchRename,
                              ids::ConvertNamesToUtf8,
                              kSeparator,
                              ids::RotateClockwise,
                              ids::RotateCounterClockwise,
                              kSeparator,
                              ids::SelectAll,
                              ids::InvertSelection};
// The list mode's View menu carries the style and sort submenus and the two settings toggles; the
// large view's carries the fit modes and image stepping instead.
const QList<int> kListViewMenu = {
    ids::ListMode, ids::LargeViewMode, ids::FullView, ids::Slideshow,      kSeparator,
    kSubStyle,     kSubSort,           kSeparator,    ids::ToggleHideFile, ids::ToggleImageFileView,
    kSeparator,    ids::Refresh,       ids::ImageInfo};
const QList<int> kLargeViewMenu = {
    ids::ListMode,  ids::LargeViewMode, ids::FullView,        ids::Slideshow, kSeparator,
    ids::Refresh,   kSeparator,         ids::FitActual,       ids::FitWindow, ids::FitWidth,
    ids::FitHeight, kSeparator,         ids::PreviousImage,   ids::NextImage, ids::FirstImage,
    ids::LastImage, kSeparator,         ids::NavigatorWindow, ids::ImageInfo};
const QList<int> kStyleMenu = {ids::StyleThumbnails, ids::StyleLargeIcons, ids::StyleSimple,
                               ids::StyleDetails};
// CommandStatusOf checks the key whose id is SortName plus sortKey, so sortKey 0 checks SortName;
// the style lists work the same way from their first id.
const QList<int> kSortMenu = {ids::SortName, ids::SortSize,      ids::SortType,      ids::SortDate,
                              kSeparator,    ids::SortAscending, ids::SortDescending};
// The list's context menus: 136 on an item, 137 on the background.
const QList<int> kListItemMenu = {ids::CtxLargeView, ids::CtxFullView,     ids::CtxSlideshow,
                                  kSeparator,        ids::CtxRotatePlus90, ids::CtxRotateMinus90,
                                  kSeparator,        ids::CtxCut,          ids::CtxCopy,
                                  ids::CtxRename,    ids::CtxDelete,       ids::ConvertNamesToUtf8};
// Both negative entries here open submenus built from kContextStyleMenu and kContextSortMenu.
const QList<int> kListBackgroundMenu = {ids::CtxNewFolder, kSeparator,     kSubContextStyle,
                                        kSubContextSort,   kSeparator,     ids::CtxPaste,
                                        kSeparator,        ids::CtxRefresh};
const QList<int> kContextStyleMenu = {ids::CtxStyleThumbnails, ids::CtxStyleLargeIcons,
                                      ids::CtxStyleSimple, ids::CtxStyleDetails};
const QList<int> kContextSortMenu = {ids::CtxSortName,      ids::CtxSortSize, ids::CtxSortType,
                                     ids::CtxSortDate,      kSeparator,       ids::CtxSortAscending,
                                     ids::CtxSortDescending};
// The image view's context menu 141; the frame hides the mode item that does not apply.
const QList<int> kTreeMenu = {ids::TreeNewFolder, kSeparator,      ids::TreeCut,
                              ids::TreeCopy,      ids::TreePaste,  kSeparator,
                              ids::TreeDelete,    ids::TreeRename, ids::TreeRefresh};
const QList<int> kImageContextMenu = {ids::CtxImageListView,
                                      ids::CtxImageLargeView,
                                      ids::CtxImageFullView,
                                      ids::CtxImageSlideshow,
                                      kSeparator,
                                      ids::CtxImageActualSize,
                                      ids::CtxImageFitWindow,
                                      ids::CtxImageFitWidth,
                                      ids::CtxImageFitHeight,
                                      kSeparator,
                                      ids::CtxImageRotatePlus90,
                                      ids::CtxImageRotateMinus90,
                                      kSeparator,
                                      ids::CtxImageNavigator,
                                      ids::CtxImageNavigatorHome,
                                      kSeparator,
                                      ids::ImageInfo};
// The drop lists hang on tool-bar buttons: the style list under ListViewSettings, the fit list
// under ViewNextFitMode.
const QList<int> kStyleDropMenu = {ids::DropStyleThumbnails, ids::DropStyleIcons,
                                   ids::DropStyleList, ids::DropStyleDetails};
const QList<int> kFitDropMenu = {ids::DropFitActual, ids::DropFitWindow, ids::DropFitHeight,
                                 ids::DropFitWidth};
// Every non-separator id in the two tool-bar lists must also have an entry in kCommandTexts: the
// constructor gives it an icon and BuildToolBar adds its action.
const QList<int> kListToolBar = {ids::ListLargeView,    ids::ListFullView,
                                 ids::ListSlideshow,    kSeparator,
                                 ids::ListRotatePlus90, ids::ListRotateMinus90,
                                 ids::ListViewSettings, kSeparator,
                                 ids::Updater,          ids::Exit};
const QList<int> kViewToolBar = {
    ids::ViewListMode, ids::ViewFullView,   ids::ViewSlideshow,    kSeparator,
    ids::ViewBack,     ids::ViewForward,    ids::ViewRotatePlus90, ids::ViewRotateMinus90,
    kSeparator,        ids::ViewNextFitMode};

// Commands that show a check mark.
const QList<int> kCheckable = {ids::ListMode,           ids::LargeViewMode,
                               ids::StyleThumbnails,    ids::StyleLargeIcons,
                               ids::StyleSimple,        ids::StyleDetails,
                               ids::SortName,           ids::SortSize,
                               ids::SortType,           ids::SortDate,
                               ids::SortAscending,      ids::SortDescending,
                               ids::ToggleHideFile,     ids::ToggleImageFileView,
                               ids::FitActual,          ids::FitWindow,
                               ids::FitWidth,           ids::FitHeight,
                               ids::NavigatorWindow,    ids::DropStyleThumbnails,
                               ids::DropStyleIcons,     ids::DropStyleList,
                               ids::DropStyleDetails,   ids::DropFitActual,
                               ids::DropFitWindow,      ids::DropFitHeight,
                               ids::DropFitWidth,       ids::CtxStyleThumbnails,
                               ids::CtxStyleLargeIcons, ids::CtxStyleSimple,
                               ids::CtxStyleDetails,    ids::CtxSortName,
                               ids::CtxSortSize,        ids::CtxSortType,
                               ids::CtxSortDate,        ids::CtxSortAscending,
                               ids::CtxSortDescending,  ids::CtxImageActualSize,
                               ids::CtxImageFitWindow,  ids::CtxImageFitWidth,
                               ids::CtxImageFitHeight,  ids::CtxImageNavigator};

// Appends the ids of items to menu in order: a separator for 0, a titled submenu filled by a
// recursive call for a negative id, otherwise the table's shared action for that id.
void AddItems(QMenu* menu, const QList<int>& items, const CommandTable& table, QWidget* parent) {
    for (int id : items) {
        if (id == kSeparator)
            menu->addSeparator();
        else if (id < 0) {
            struct Sub {
                QStringView title;
                const QList<int>& items;
            };
            const Sub sub = id == kSubStyle  ? Sub{menutexts::ListStyle, kStyleMenu}
                            : id == kSubSort ? Sub{menutexts::ListSort, kSortMenu}
                            : id == kSubContextStyle
                                ? Sub{menutexts::ContextListStyle, kContextStyleMenu}
                                : Sub{menutexts::ListSort, kContextSortMenu};
            // addMenu creates the submenu as a child of menu, so it is destroyed with it; the
            // submenu lists hold no negative ids, so the recursion stops one level down.
            AddItems(menu->addMenu(sub.title.toString()), sub.items, table, parent);
        } else {
            // The same action can sit in several menus and tool bars at once; adding it here does
            // not give the menu ownership of it.
            menu->addAction(table.Action(id));
        }
    }
}
} // namespace

// Actions are parented to owner, not to the table, and each carries its id in its object name
// ("id<n>") and its data, so code holding only the QAction can find its command.
CommandTable::CommandTable(QWidget* owner) : QObject(owner) {
    for (const CommandText& entry : kCommandTexts) {
        auto* action = new QAction(entry.text.toString(), owner);
        action->setObjectName(QStringLiteral("id%1").arg(entry.id));
        action->setData(entry.id);
        // Only ids in kCheckable can show a check mark; setting checked on any other action does
        // nothing in Qt.
        action->setCheckable(kCheckable.contains(entry.id));
        action->setIconVisibleInMenu(false);
        const int id = entry.id;
        // Each click is re-emitted as the table's triggered signal with the command id, so one
        // connection serves every menu and tool bar built from this table.
        connect(action, &QAction::triggered, this, [this, id] { Q_EMIT triggered(id); });
        actions.insert(id, action);
    }
    // Runs after every action exists; the concatenated list includes separators, which are skipped
    // because 0 has no action.
    for (int id : kListToolBar + kViewToolBar)
        if (id != kSeparator)
            actions[id]->setIcon(ToolbarIcon(id));
}

// Returns the one shared action of an id; changing it changes it in every menu and tool bar that
// shows it.
QAction* CommandTable::Action(int id) const {
    return actions.value(id);
}

// The caller owns the result through parent; an unknown menuId yields an empty menu rather than
// none.
QMenu* CommandTable::BuildMenu(int menuId, QWidget* parent) const {
    auto* menu = new QMenu(parent);
    // The object name "menu<id>" lets a built menu be found by its id with findChild.
    menu->setObjectName(QStringLiteral("menu%1").arg(menuId));
    switch (menuId) {
    case ids::MenuListStyleDrop:
        AddItems(menu, kStyleDropMenu, *this, parent);
        break;
    case ids::MenuFitModeDrop:
        AddItems(menu, kFitDropMenu, *this, parent);
        break;
    case ids::MenuListItemContext:
        AddItems(menu, kListItemMenu, *this, parent);
        break;
    case ids::MenuListBackgroundContext:
        AddItems(menu, kListBackgroundMenu, *this, parent);
        break;
    case ids::MenuImageContext:
        AddItems(menu, kImageContextMenu, *this, parent);
        break;
    case ids::MenuTree:
        AddItems(menu, kTreeMenu, *this, parent);
        break;
    default:
        break;
    }
    return menu;
}

QToolBar* CommandTable::BuildToolBar(int toolBarId, QWidget* parent) const {
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("toolbar%1").arg(toolBarId));
    bar->setIconSize(QSize(32, 32));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setMovable(false);
    // Only MenuListMode selects the list tool bar; any other id, not only the view mode's, builds
    // the view tool bar.
    const bool list = toolBarId == ids::MenuListMode;
    for (int id : list ? kListToolBar : kViewToolBar) {
        if (id == kSeparator) {
            bar->addSeparator();
            continue;
        }
        // widgetForAction returns the button only once the action has been added, so the drop-down
        // menu is attached after addAction.
        bar->addAction(actions[id]);
        if (id == ids::ListViewSettings || id == ids::ViewNextFitMode) {
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(actions[id]));
            // The drop-down menu is parented to the bar and lives as long as it; with
            // MenuButtonPopup the button's main part triggers the command and its arrow opens the
            // menu.
            button->setMenu(BuildMenu(list ? ids::MenuListStyleDrop : ids::MenuFitModeDrop, bar));
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    return bar;
}

// The two menu bars differ only in their View menu.
QList<QMenu*> CommandTable::BuildMenuBar(int menuId, QWidget* parent) const {
    // Returns the five top-level menus in order File, Edit, View, Tools, Help, each parented to
    // parent; the caller puts them into a menu bar.
    QList<QMenu*> menus;
    auto add = [&](QStringView title, const QList<int>& items) {
        auto* menu = new QMenu(title.toString(), parent);
        AddItems(menu, items, *this, parent);
        menus << menu;
    };
    add(menutexts::File, kFileMenu);
    add(menutexts::Edit, kEditMenu);
    // Only MenuListMode gives the list View menu; any other id gives the large view's.
    add(menutexts::View, menuId == ids::MenuListMode ? kListViewMenu : kLargeViewMenu);
    add(menutexts::Tools, {ids::Options});
    add(menutexts::Help, {ids::AppAbout});
    return menus;
}
