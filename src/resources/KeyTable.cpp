/*
 * Decides what a key press does in the frame, the list or the image view by scanning one ordered
 * table of bindings. The first row that matches pane, mode, key and modifiers decides the result.
 * If that row's condition fails, the row either swallows the key (takenWhenConditionFails) or lets
 * the scan go on to later rows. keycmds::None paired with taken set to true blocks a key without
 * running any command, as for Alt+F4 or Ctrl+Insert.
 */
#include "resources/KeyTable.h"

#include "resources/CommandIds.h"

namespace {

// Short aliases keep each row of the table on one line. Any is the wildcard that DecideKey
// compares against kAnyModifiers.
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Any = kAnyModifiers;
constexpr ControlKey Either = ControlKey::Either;
constexpr ControlKey Left = ControlKey::LeftOnly;
constexpr KeyCondition Always = KeyCondition::Always;
constexpr KeyCondition NotFull = KeyCondition::NotFullView;
constexpr KeyCondition Picture = KeyCondition::PictureShown;
constexpr KeyPane Frame = KeyPane::Frame;
constexpr KeyPane List = KeyPane::List;
constexpr KeyPane View = KeyPane::View;

// Return and the keypad's Enter act alike; each has its own row.
const QList<KeyBinding> kBindings = {
    // The frame's, before any pane sees the key.
    {Frame, InAnyMode, Qt::Key_F4, Alt, Either, Always, keycmds::None, true},
    {Frame, InAnyMode, Qt::Key_I, Ctrl, Either, Picture, ids::ImageInfo, false},
    {Frame, InFullView, Qt::Key_Return, None, Either, Always, keycmds::FullViewToList, true},
    {Frame, InFullView, Qt::Key_Enter, None, Either, Always, keycmds::FullViewToList, true},
    {Frame, InFullView, Qt::Key_Escape, None, Either, Always, keycmds::LeaveFullView, true},
    {Frame, InFullView, Qt::Key_Left, None, Either, Always, ids::PreviousImage, true},
    {Frame, InFullView, Qt::Key_Down, None, Either, Always, ids::PreviousImage, true},
    {Frame, InFullView, Qt::Key_Right, None, Either, Always, ids::NextImage, true},
    {Frame, InFullView, Qt::Key_Up, None, Either, Always, ids::NextImage, true},
    {Frame, InFullView, Qt::Key_Left, Alt, Either, Always, ids::FirstImage, true},
    {Frame, InFullView, Qt::Key_Right, Alt, Either, Always, ids::LastImage, true},
    {Frame, InListMode, Qt::Key_Tab, None, Either, Always, keycmds::SwitchFocus, true},
    {Frame, InLargeView, Qt::Key_Escape, Any, Either, Always, keycmds::BackToListMode, true},
    {Frame, InListMode, Qt::Key_F5, Any, Either, Always, ids::CtxRefresh, true},
    {Frame, InAnyMode, Qt::Key_F5, Any, Either, Always, keycmds::None, true},
    {Frame, InViewerMode, Qt::Key_Right, None, Either, Always, ids::NextImage, true},
    {Frame, InViewerMode, Qt::Key_Up, None, Either, Always, ids::NextImage, true},
    {Frame, InViewerMode, Qt::Key_Space, None, Either, Always, ids::NextImage, true},
    {Frame, InViewerMode, Qt::Key_Left, None, Either, Always, ids::PreviousImage, true},
    {Frame, InViewerMode, Qt::Key_Down, None, Either, Always, ids::PreviousImage, true},
    {Frame, InViewerMode, Qt::Key_Left, Alt, Either, Always, ids::FirstImage, true},
    {Frame, InViewerMode, Qt::Key_Right, Alt, Either, Always, ids::LastImage, true},
    // The keys every picture viewer steps with, wherever a picture fills the window.
    {Frame, InPictureModes, Qt::Key_Home, None, Either, Always, ids::FirstImage, true},
    {Frame, InPictureModes, Qt::Key_End, None, Either, Always, ids::LastImage, true},
    {Frame, InPictureModes, Qt::Key_PageDown, None, Either, Always, ids::NextImage, true},
    {Frame, InPictureModes, Qt::Key_PageUp, None, Either, Always, ids::PreviousImage, true},
    {Frame, InFullFromList, Qt::Key_Space, None, Either, Always, ids::NextImage, true},
    {Frame, InPictureModes, Qt::Key_Backspace, None, Either, Always, ids::PreviousImage, true},
    // The pages of a multi-page TIFF.
    {Frame, InPictureModes, Qt::Key_PageDown, Ctrl, Either, Picture, keycmds::NextPage, true},
    {Frame, InPictureModes, Qt::Key_PageUp, Ctrl, Either, Picture, keycmds::PreviousPage, true},
    // As the View menu labels it: the full view in and out.
    {Frame, InPictureModes, Qt::Key_Return, Alt, Either, Picture, ids::FullView, true},
    {Frame, InPictureModes, Qt::Key_Enter, Alt, Either, Picture, ids::FullView, true},

    // The list. Its Control shortcuts act with the left Control only; the right one does
    // nothing, and the views' own select-all and copy to the system clipboard never act.
    {List, InAnyMode, Qt::Key_A, Ctrl, Left, Always, ids::SelectAll, true},
    {List, InAnyMode, Qt::Key_C, Ctrl, Left, Always, ids::CtxCopy, true},
    {List, InAnyMode, Qt::Key_X, Ctrl, Left, Always, ids::CtxCut, true},
    {List, InAnyMode, Qt::Key_V, Ctrl, Left, Always, ids::CtxPaste, true},
    {List, InAnyMode, Qt::Key_Insert, Ctrl, Either, Always, keycmds::None, true},
    {List, InAnyMode, Qt::Key_Copy, Any, Either, Always, keycmds::None, true},
    {List, InAnyMode, Qt::Key_F16, Any, Either, Always, keycmds::None, true},
    {List, InAnyMode, Qt::Key_F4, Alt, Either, Always, keycmds::None, true},
    {List, InAnyMode, Qt::Key_A, Alt, Either, Picture, ids::CtxSlideshow, true},
    {List, InAnyMode, Qt::Key_Return, Alt, Either, Picture, ids::CtxFullView, true},
    {List, InAnyMode, Qt::Key_Enter, Alt, Either, Picture, ids::CtxFullView, true},
    {List, InAnyMode, Qt::Key_Return, Any, Either, NotFull, keycmds::OpenCurrentItem, true},
    {List, InAnyMode, Qt::Key_Enter, Any, Either, NotFull, keycmds::OpenCurrentItem, true},
    {List, InAnyMode, Qt::Key_Delete, None, Either, Always, ids::CtxDelete, true},
    {List, InAnyMode, Qt::Key_Backspace, None, Either, NotFull, keycmds::OpenParent, true},
    {List, InAnyMode, Qt::Key_F2, Any, Either, Always, ids::CtxRename, true},
    {List, InAnyMode, Qt::Key_Left, Any, Either, NotFull, keycmds::SelectPrevious, true},
    {List, InAnyMode, Qt::Key_Right, Any, Either, NotFull, keycmds::SelectNext, true},

    // The image view.
    {View, InAnyMode, Qt::Key_F4, Alt, Either, Always, keycmds::None, true},
    {View, InAnyMode, Qt::Key_Tab, Alt, Either, Always, keycmds::None, true}, // the WM's
    {View, InLargeView, Qt::Key_Return, None, Either, Always, keycmds::BackToListMode, true},
    {View, InLargeView, Qt::Key_Enter, None, Either, Always, keycmds::BackToListMode, true},
    {View, InLargeView, Qt::Key_Delete, None, Either, Always, keycmds::DeleteShownFile, true},
    // Zoom, from the main keys and the keypad alike, with or without Control ("=" is the "+"
    // key unshifted); "*" and "/" go back to the fit mode.
    {View, InPictureModes, Qt::Key_Plus, Any, Either, Always, keycmds::ZoomIn, true},
    {View, InPictureModes, Qt::Key_Equal, Any, Either, Always, keycmds::ZoomIn, true},
    {View, InPictureModes, Qt::Key_Minus, Any, Either, Always, keycmds::ZoomOut, true},
    {View, InPictureModes, Qt::Key_Asterisk, Any, Either, Always, keycmds::ZoomToFit, true},
    {View, InPictureModes, Qt::Key_Slash, Any, Either, Always, keycmds::ZoomToFit, true},
};

// Maps the state onto one mode bit. Full view is split by whether listMode is set, so a row can
// target InFullFromList alone, as the frame's Space row does. A row's modes field is a bit set
// tested with "&".
unsigned ModeOf(const KeyState& state) {
    if (state.fullView)
        return state.listMode ? InFullFromList : InFullFromLarge;
    return state.listMode ? InListMode : InLargeView;
}

// Always falls out of the switch to the final "return true". Each of the other two cases reads
// exactly one flag.
bool Holds(KeyCondition condition, const KeyState& state) {
    switch (condition) {
    case KeyCondition::NotFullView:
        return !state.fullView;
    case KeyCondition::PictureShown:
        return state.pictureShown;
    case KeyCondition::Always:
        break;
    }
    return true;
}

} // namespace

// The same table, in the same order, that DecideKey scans.
const QList<KeyBinding>& KeyBindings() {
    return kBindings;
}

KeyDecision DecideKey(KeyPane pane, const KeyState& state, int key,
                      Qt::KeyboardModifiers modifiers) {
    // While a label is being edited, the default decision comes back for every key, including
    // Delete and F2.
    if (state.labelEditing)
        return {};
    const unsigned mode = ModeOf(state);
    // Only Shift, Control and Alt count. Keypad and Meta are masked out, so the keypad Enter
    // pressed alone gives NoModifier and matches the same rows as Return.
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    for (const KeyBinding& row : kBindings) {
        // For example, F5 in list mode meets the CtxRefresh row before the InAnyMode row, so the
        // list refreshes. In large view only the later row matches, and F5 is swallowed.
        if (row.pane != pane || !(row.modes & mode) || row.key != key)
            continue;
        // Rows with Any ignore modifiers entirely. Every other row needs an exact match, so
        // Ctrl+Shift+A in the list matches no row at all.
        if (row.modifiers != kAnyModifiers && row.modifiers != mods)
            continue;
        // A LeftOnly row also needs leftControlDown. With only the right Control held, Ctrl+C
        // fails here, and because the row is taken, the key is swallowed.
        const bool controlSideHolds = row.control != ControlKey::LeftOnly || state.leftControlDown;
        if (controlSideHolds && Holds(row.condition, state))
            return {row.command, true};
        if (row.takenWhenConditionFails)
            return {keycmds::None, true};
    }
    // No row matched, so the default-constructed decision is returned.
    return {};
}
