/*
 * Tests that CommandTable builds menu bars, drop-down and context menus and tool bars with their
 * items in a set order, by comparing the command id stored in each action's data against expected
 * lists. The helpers flatten a menu or a tool bar into ids. The tests then also check titles and
 * item texts, and that a command appearing in several menus shares one QAction.
 */
#include "frame/CommandTable.h"
#include "resources/CommandIds.h"
#include "resources/TreeMenuIds.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The command ids of a menu in the order shown, submenus opened in place.
QList<int> Ids(const QMenu* menu) {
    QList<int> ids;
    for (QAction* a : menu->actions()) {
        // An action with a submenu but no id in its data is a plain submenu, so its items are
        // listed in its place; one carrying an id counts as that single command.
        if (a->menu() && !a->data().isValid())
            ids += Ids(a->menu());
        else if (!a->isSeparator())
            ids << a->data().toInt();
    }
    return ids;
}

// Separators are recorded as 0, so the expected lists show where each group of buttons breaks.
QList<int> Ids(const QToolBar* bar) {
    QList<int> ids;
    for (QAction* a : bar->actions())
        ids << (a->isSeparator() ? 0 : a->data().toInt());
    return ids;
}

} // namespace

TEST(CommandTable, MenusHoldTheirItemsInOrder) {
    QWidget owner;
    CommandTable table(&owner);
    // Titles include the & mnemonic marker, so a changed access key also fails the test.
    const QStringList titles = {QString::fromUtf8("파일(&F)"), QString::fromUtf8("편집(&E)"),
                                QString::fromUtf8("보기(&V)"), QString::fromUtf8("도구(&T)"),
                                QString::fromUtf8("도움말(&H)")};
    // The expected File and Edit menus are the same in both menu sets, so one list each serves
    // both cases.
    const QList<int> file = {57601, 32826, 57604, 57607, 57609, 57606, 57616, 57665};
    const QList<int> edit = {57635, 57634, 57637, 32865, 32866, ids::ConvertNamesToUtf8,
                             32867, 32868, 32869, 32870};
    struct Case {
        int menuId;
        QList<int> view;
    } cases[] = {
        {ids::MenuListMode,
         {32877, 32874, 32875, 32876, 32852, 32853, 32854, 32855, 32856, 32857, 32858, 32859, 32860,
          32861, 32871, 32872, 32873, ids::ImageInfo}},
        {ids::MenuViewMode,
         {32877, 32874, 32875, 32876, 32873, 32878, 32879, 32880, 32881, 32862, 32863, 32882, 32883,
          32884, ids::ImageInfo}},
    };
    for (const Case& c : cases) {
        // Each case builds a whole menu bar; only the third menu's items differ between the two
        // menu ids.
        const QList<QMenu*> menus = table.BuildMenuBar(c.menuId, &owner);
        ASSERT_EQ(menus.size(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(menus[i]->title(), titles[i]);
        EXPECT_EQ(Ids(menus[0]), file) << c.menuId;
        EXPECT_EQ(Ids(menus[1]), edit) << c.menuId;
        EXPECT_EQ(Ids(menus[2]), c.view) << c.menuId;
        EXPECT_EQ(Ids(menus[3]), QList<int>{32835});
        EXPECT_EQ(Ids(menus[4]), QList<int>{57664});
    }
    // Drop-down menus are built alone with BuildMenu rather than as part of a bar.
    EXPECT_EQ(Ids(table.BuildMenu(ids::MenuListStyleDrop, &owner)),
              (QList<int>{32828, 32829, 32830, 32831}));
    EXPECT_EQ(Ids(table.BuildMenu(ids::MenuFitModeDrop, &owner)),
              (QList<int>{32847, 32848, 32849, 32850}));
}

TEST(CommandTable, ListContextMenusComeFromTheTable) {
    QWidget owner;
    CommandTable table(&owner);
    QMenu* item = table.BuildMenu(ids::MenuListItemContext, &owner);
    EXPECT_EQ(Ids(item), (QList<int>{32780, 32781, 32782, 32783, 32784, 32785, 32786, 32832, 32787,
                                     ids::ConvertNamesToUtf8}));
    QMenu* background = table.BuildMenu(ids::MenuListBackgroundContext, &owner);
    EXPECT_EQ(Ids(background), (QList<int>{32788, 32793, 32794, 32795, 32796, 32797, 32798, 32799,
                                           32800, 32801, 32802, 32791, 32792}));
    // Separators become "-", so the text list also pins their positions; the shortcut text after a
    // tab is part of each action's text.
    QStringList texts;
    for (QAction* a : item->actions())
        texts << (a->isSeparator() ? QString("-") : a->text());
    EXPECT_EQ(texts,
              (QStringList{"크게 보기(&T)", "전체 보기(&F)", "연속 보기(&S)", "-", "+90 회전(&R)",
                           "-90 회전(&L)", "-", "잘라내기(&X)\tCtrl+X", "복사하기(&C)\tCtrl+C",
                           "이름변경(&R)\tF2", "삭  제(&D)\tDelete", "이름을 UTF-8로 바꾸기"}));
    // Only actions that open a submenu are collected, so the background menu's two submenus are
    // checked by title.
    QStringList subTitles;
    for (QAction* a : background->actions())
        if (a->menu())
            subTitles << a->text();
    EXPECT_EQ(subTitles, (QStringList{"화면 스타일(&O)", "리스트 정렬(&S)"}));
    // The same QAction wherever a command appears: one place holds its state.
    EXPECT_TRUE(item->actions().contains(table.Action(ids::CtxCut)));
    EXPECT_TRUE(table.Action(ids::CtxStyleDetails)->isCheckable());
}

TEST(CommandTable, TheTreeMenuComesFromTheTable) {
    QWidget owner;
    CommandTable table(&owner);
    QMenu* menu = table.BuildMenu(ids::MenuTree, &owner);
    EXPECT_EQ(menu->objectName(), "menu140");
    QStringList items;
    // Each item is compared as object name and text together, so a wrong id and a wrong label both
    // fail.
    for (QAction* action : menu->actions())
        items << (action->isSeparator() ? "-" : action->objectName() + " " + action->text());
    EXPECT_EQ(items,
              QStringList({"id32804 새 폴더(&N)", "-", "id32805 잘라내기(&X)", "id32806 복  사(&C)",
                           "id32807 붙여넣기(&V)", "-", "id32808 삭  제(&D)\tDelete",
                           "id32809 이름 바꾸기(&E)\tF2", "id32811 새로 고침(&R)"}));
}

TEST(CommandTable, ToolBarsHoldTheirButtonsInOrder) {
    QWidget owner;
    CommandTable table(&owner);
    // In both tool bars, 0 marks a separator, two per bar.
    EXPECT_EQ(Ids(table.BuildToolBar(ids::MenuListMode, &owner)),
              (QList<int>{32776, 32775, 32779, 0, 32778, 32777, 32824, 0, 32827, 32825}));
    EXPECT_EQ(Ids(table.BuildToolBar(ids::MenuViewMode, &owner)),
              (QList<int>{32839, 32840, 32841, 0, 32842, 32843, 32844, 32845, 0, 32846}));
}
