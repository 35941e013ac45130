/*
 * Tests CommandStatusOf, which turns a CommandContext describing the window's state into an
 * enabled flag and a checked mark for one command id. Each case starts from a default context,
 * changes only the fields it is about through a lambda, and names the command whose answer it
 * expects. Some cases, such as the +90 and -90 tool bar flags, check that a field leaves a
 * neighbouring command alone.
 */
#include "frame/CommandStates.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>

#include <functional>

TEST(CommandStates, EachCommandFollowsItsPartOfTheState) {
    using Change = std::function<void(CommandContext&)>;
    // Leaves the default context as it is, so the cases using it state what the defaults give,
    // such as list mode being on.
    const auto none = [](CommandContext&) {};
    struct Case {
        const char* what;
        // Applied to a fresh context before the question is asked, so each case sees only its own
        // fields set.
        Change change;
        int id;
        // The expected answer; checked is the menu mark, separate from whether the item can be
        // chosen.
        bool enabled, checked;
    } cases[] = {
        // Rename and batch rename by the number of selected items.
        {"rename with one", [](CommandContext& c) { c.selectedCount = 1; }, ids::Rename, true,
         false},
        {"rename with two", [](CommandContext& c) { c.selectedCount = 2; }, ids::Rename, false,
         false},
        {"batch with one", [](CommandContext& c) { c.selectedCount = 1; }, ids::BatchRename, false,
         false},
        {"batch with two", [](CommandContext& c) { c.selectedCount = 2; }, ids::BatchRename, true,
         false},
        // The UTF-8 names command needs a selected name that is not UTF-8, in the list.
        {"utf-8 names without such a name",
         [](CommandContext& c) {
             // Two items are selected but none is flagged as a foreign name, so the selection
             // count alone does not enable the command.
             c.hasList = true;
             c.selectedCount = 2;
         },
         ids::ConvertNamesToUtf8, false, false},
        {"utf-8 names with such a name",
         [](CommandContext& c) {
             // No count is set here, so the foreign-name flag alone is enough to enable it.
             c.hasList = true;
             c.foreignNameSelected = true;
         },
         ids::ConvertNamesToUtf8, true, false},
        {"utf-8 names in the large view",
         [](CommandContext& c) {
             // Same flag, but with listMode cleared the command is disabled, as copy is in the
             // large view case below.
             c.hasList = true;
             c.listMode = false;
             c.foreignNameSelected = true;
         },
         ids::ConvertNamesToUtf8, false, false},
        // The Edit menu's cut, copy and paste work on the list in list mode.
        {"cut with nothing selected", none, ids::EditCut, false, false},
        {"copy with a selection",
         [](CommandContext& c) {
             c.hasList = true;
             c.selectedCount = 1;
         },
         ids::EditCopy, true, false},
        {"copy in large view",
         [](CommandContext& c) {
             // A list and a selection are present, yet leaving list mode disables copy: these Edit
             // commands apply only in list mode.
             c.hasList = true;
             c.selectedCount = 1;
             c.listMode = false;
         },
         ids::EditCopy, false, false},
        {"paste with nothing kept", none, ids::EditPaste, false, false},
        {"paste with paths kept",
         [](CommandContext& c) {
             // Paste depends on kept transfer paths, not on a selection, as no count is set here.
             c.hasList = true;
             c.transferPathsKept = true;
         },
         ids::EditPaste, true, false},
        // Modes and the placeholder.
        {"list mode item in list mode", none, ids::ListMode, false, true},
        {"large view item in list mode", none, ids::LargeViewMode, true, false},
        {"large view item on a folder", [](CommandContext& c) { c.placeholderShown = true; },
         ids::LargeViewMode, false, false},
        {"list mode item in large view", [](CommandContext& c) { c.listMode = false; },
         ids::ListMode, true, false},
        {"full view on a folder", [](CommandContext& c) { c.placeholderShown = true; },
         ids::FullView, false, false},
        {"context rotation on a folder", [](CommandContext& c) { c.placeholderShown = true; },
         ids::CtxRotatePlus90, false, false},
        {"context rotation on a picture", none, ids::CtxRotateMinus90, true, false},
        {"context cut on a folder", [](CommandContext& c) { c.placeholderShown = true; },
         ids::CtxCut, true, false},
        // The tool bar's flags, one per button.
        {"list full view flag", [](CommandContext& c) { c.imageCommands[0] = false; },
         ids::ListFullView, false, false},
        {"list +90 flag", [](CommandContext& c) { c.imageCommands[3] = false; },
         ids::ListRotatePlus90, false, false},
        {"list -90 untouched by the +90 flag",
         [](CommandContext& c) { c.imageCommands[3] = false; }, ids::ListRotateMinus90, true,
         false},
        // Fit modes: the menu item of the current mode is disabled and marked.
        {"fit width current", [](CommandContext& c) { c.fitMode = 3; }, ids::FitWidth, false, true},
        // Zoomed, the current mode's command leads back to it.
        {"fit width current while zoomed",
         [](CommandContext& c) {
             // Compared with the case above, only zoomed differs, and only enabled flips; the mark
             // stays.
             c.fitMode = 3;
             c.zoomed = true;
         },
         ids::FitWidth, true, true},
        {"image information on a picture", [](CommandContext&) {}, ids::ImageInfo, true, false},
        {"image information on a folder", [](CommandContext& c) { c.placeholderShown = true; },
         ids::ImageInfo, false, false},
        {"fit height not current", [](CommandContext& c) { c.fitMode = 3; }, ids::FitHeight, true,
         false},
        {"drop fit width current", [](CommandContext& c) { c.fitMode = 3; }, ids::DropFitWidth,
         true, true},
        // Style, order and direction marks in the menus and the context menu.
        {"details marked",
         [](CommandContext& c) {
             // Style marks need hasList; the case without a list at the end of this group expects
             // the style item enabled but unmarked.
             c.hasList = true;
             c.listStyle = 3;
         },
         ids::StyleDetails, true, true},
        {"context details marked",
         [](CommandContext& c) {
             // The context menu's style command follows the same listStyle as the menu bar's.
             c.hasList = true;
             c.listStyle = 3;
         },
         ids::CtxStyleDetails, true, true},
        {"context thumbnails not marked",
         [](CommandContext& c) {
             // Same state as above, so only the item matching listStyle is marked, not its
             // siblings.
             c.hasList = true;
             c.listStyle = 3;
         },
         ids::CtxStyleThumbnails, true, false},
        {"sort by date in the context menu",
         [](CommandContext& c) {
             c.hasList = true;
             c.sortKey = 3;
         },
         ids::CtxSortDate, true, true},
        {"ascending",
         [](CommandContext& c) {
             // With sortAscending set, the ascending item is marked and, in the next case, the
             // descending one is not, though both stay enabled.
             c.hasList = true;
             c.sortAscending = true;
         },
         ids::CtxSortAscending, true, true},
        {"descending while ascending",
         [](CommandContext& c) {
             c.hasList = true;
             c.sortAscending = true;
         },
         ids::SortDescending, true, false},
        {"no marks without a list", none, ids::StyleThumbnails, true, false},
        // Settings and the navigator.
        {"hidden files", [](CommandContext& c) { c.hideFile = true; }, ids::ToggleHideFile, true,
         true},
        {"navigator off", [](CommandContext& c) { c.navigatorEnabled = false; },
         ids::NavigatorWindow, true, false},
        // Framework commands without a handler.
        {"print", none, ids::FilePrint, false, false},
        {"recent placeholder", none, ids::FileMru1, false, false},
        {"options always", [](CommandContext& c) { c.placeholderShown = true; }, ids::Options, true,
         false},
    };
    for (const Case& c : cases) {
        // A fresh default context per case, so one case's changes never carry into the next.
        CommandContext context;
        c.change(context);
        // Copied before the first query, so the second query below runs on the context exactly as
        // the case left it.
        const CommandContext before = context;
        const CommandStatus status = CommandStatusOf(c.id, context);
        EXPECT_EQ(status.enabled, c.enabled) << c.what;
        EXPECT_EQ(status.checked, c.checked) << c.what;
        // Asking twice gives the same answer: computing a state has no effect.
        EXPECT_EQ(CommandStatusOf(c.id, before), status) << c.what;
    }
}
