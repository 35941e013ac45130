/*
 * Maps a command id and a snapshot of the window's state to that command's enabled and checked
 * flags. It reads only CommandContext fields, so the caller fills the context once and can then
 * query every id in turn; ids without a case come out enabled and unchecked.
 */
#include "frame/CommandStates.h"

#include "resources/CommandIds.h"
#include "viewer/ViewGeometry.h"

namespace {

// A command of a group of four (style, sort key) is marked on the current one.
CommandStatus MarkedIn(int id, int first, int current, bool hasList) {
    // Enabled in every case; checked when the id's distance from the group's first id equals the
    // current index, so with current 2 the id first + 2 is checked. Without a list pane nothing in
    // the group is checked.
    return {true, hasList && id - first == current};
}

} // namespace

CommandStatus CommandStatusOf(int id, const CommandContext& c) {
    // A picture is shown whenever the placeholder is not; the mode, full-view, slideshow, rotate
    // and image-info commands below need one.
    const bool picture = !c.placeholderShown;
    const int fit = c.fitMode;
    switch (id) {
    // Framework commands without a handler here.
    case ids::FilePrint:
    case ids::FilePrintPreview:
    case ids::FilePrintSetup:
    case ids::FileMru1:
        // These stay disabled and unchecked whatever the context holds.
        return {false, false};
    // The Edit menu's cut, copy and paste act on the list. Their keys stay with the panes, which
    // take them from the left Control only.
    case ids::EditCut:
    case ids::EditCopy:
        return {c.hasList && c.listMode && c.selectedCount > 0, false};
    case ids::EditPaste:
        return {c.hasList && c.listMode && c.transferPathsKept, false};
    case ids::Rename:
        // Rename is also enabled with nothing selected (count 0); BatchRename takes over at two,
        // which is as far as the count needs to go.
        return {c.selectedCount < 2, false};
    case ids::BatchRename:
        return {c.selectedCount >= 2, false};
    case ids::ConvertNamesToUtf8:
        return {c.hasList && c.listMode && c.foreignNameSelected, false};
    case ids::ListMode:
        // The two mode commands exclude each other: in list mode ListMode is checked and disabled
        // while LargeViewMode is enabled, the reverse in the large view; with no picture both are
        // disabled.
        return {picture && !c.listMode, c.listMode};
    case ids::LargeViewMode:
        return {picture && c.listMode, !c.listMode};
    case ids::FullView:
    case ids::Slideshow:
        return {picture, false};
    case ids::CtxLargeView:
    case ids::CtxFullView:
    case ids::CtxSlideshow:
    case ids::CtxRotatePlus90:
    case ids::CtxRotateMinus90:
        return {picture, false};
    case ids::ListFullView:
        // The flags are indexed in the order full view, large view, -90, +90, slideshow, so each
        // index here must match that order.
        return {c.imageCommands[0], false};
    case ids::ListLargeView:
        return {c.imageCommands[1], false};
    case ids::ListRotateMinus90:
        return {c.imageCommands[2], false};
    case ids::ListRotatePlus90:
        return {c.imageCommands[3], false};
    case ids::ListSlideshow:
        return {c.imageCommands[4], false};
    case ids::ToggleHideFile:
        return {true, c.hideFile};
    case ids::ToggleImageFileView:
        return {true, c.imageFileView};
    case ids::NavigatorWindow:
    case ids::CtxImageNavigator:
        return {true, c.navigatorEnabled};
    case ids::FitActual:
        // A fit mode is disabled while it is already the current one, unless the view is zoomed:
        // with FitWindow current and no zoom, FitWindow is checked and disabled while FitActual is
        // enabled.
        return {c.zoomed || fit != FitActualSize, fit == FitActualSize};
    case ids::FitWindow:
        return {c.zoomed || fit != FitWindow, fit == FitWindow};
    case ids::FitWidth:
        return {c.zoomed || fit != FitWidth, fit == FitWidth};
    case ids::FitHeight:
        return {c.zoomed || fit != FitHeight, fit == FitHeight};
    case ids::ImageInfo:
        return {picture, false};
    case ids::DropFitActual:
    case ids::CtxImageActualSize:
        // The drop-down and context-menu fit items stay enabled even on the current mode; they
        // only move the check mark.
        return {true, fit == FitActualSize};
    case ids::DropFitWindow:
        return {true, fit == FitWindow};
    case ids::CtxImageFitWindow:
        // Any mode other than the three named ones shows as fit window.
        return {true, fit != FitActualSize && fit != FitWidth && fit != FitHeight};
    case ids::DropFitHeight:
    case ids::CtxImageFitHeight:
        return {true, fit == FitHeight};
    case ids::DropFitWidth:
    case ids::CtxImageFitWidth:
        return {true, fit == FitWidth};
    case ids::StyleThumbnails:
    case ids::StyleLargeIcons:
    case ids::StyleSimple:
    case ids::StyleDetails:
        return MarkedIn(id, ids::StyleThumbnails, c.listStyle, c.hasList);
    case ids::DropStyleThumbnails:
    case ids::DropStyleIcons:
    case ids::DropStyleList:
    case ids::DropStyleDetails:
        return MarkedIn(id, ids::DropStyleThumbnails, c.listStyle, c.hasList);
    case ids::CtxStyleThumbnails:
    case ids::CtxStyleLargeIcons:
    case ids::CtxStyleSimple:
    case ids::CtxStyleDetails:
        return MarkedIn(id, ids::CtxStyleThumbnails, c.listStyle, c.hasList);
    case ids::SortName:
    case ids::SortSize:
    case ids::SortType:
    case ids::SortDate:
        return MarkedIn(id, ids::SortName, c.sortKey, c.hasList);
    case ids::CtxSortName:
    case ids::CtxSortSize:
    case ids::CtxSortType:
    case ids::CtxSortDate:
        return MarkedIn(id, ids::CtxSortName, c.sortKey, c.hasList);
    case ids::SortAscending:
    case ids::CtxSortAscending:
        // Ascending and descending are always enabled; without a list neither is checked, with one
        // exactly one of them is.
        return {true, c.hasList && c.sortAscending};
    case ids::SortDescending:
    case ids::CtxSortDescending:
        return {true, c.hasList && !c.sortAscending};
    default:
        // Any id not listed above is enabled and unchecked.
        return {true, false};
    }
}
