/*
 * Tests DecideKey, which for a pane, a KeyState, a key and its modifiers returns a KeyDecision: a
 * command to run, a key swallowed with no command, or the key passed on. The helper functions
 * build the states the cases need, starting from the default list mode and layering on the large
 * view, the full view, the Control side, a shown picture and name editing. A second test walks
 * every KeyBindings row and requires its command to appear in kCommandTexts.
 */
#include "resources/KeyTable.h"
#include "resources/CommandIds.h"
#include "resources/CommandTexts.h"

#include <gtest/gtest.h>

namespace {

// The default KeyState, which the cases treat as list mode without the full view.
KeyState InList() {
    return {};
}
// The large view: list mode off and no full view.
KeyState InLarge() {
    KeyState s;
    s.listMode = false;
    return s;
}
// listMode stays set, so the cases can tell a full view entered from the list from one entered
// from the large view.
KeyState FullFromList() {
    KeyState s;
    s.fullView = true;
    return s;
}
// Full view entered from the large view, so both listMode and fullView differ from the default.
KeyState FullFromLarge() {
    KeyState s = InLarge();
    s.fullView = true;
    return s;
}
// Overrides the three flags that decide Control shortcuts, folder-only conditions and name
// editing; picture defaults to true, the state most cases need.
KeyState With(KeyState s, bool leftControl, bool picture = true, bool editing = false) {
    s.leftControlDown = leftControl;
    s.pictureShown = picture;
    s.labelEditing = editing;
    return s;
}

// Short names for the exact modifier sets the cases pass; DecideKey gets the combined flags, so
// Ctrl | Shift is a different key from Ctrl alone.
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

} // namespace

// Cases are grouped by pane; within each group they pair a key with the mode or condition that
// changes its answer, for example F5 refreshes in list mode but is swallowed in the large and full
// views.
TEST(KeyTable, DecidesEachPanesKeysByModeConditionAndControlSide) {
    // A default KeyDecision: the key is not taken here.
    const KeyDecision passed{};
    // Taken with no command, so the key has no effect at all, as with the right Control shortcuts.
    const KeyDecision swallowed{keycmds::None, true};
    // Taken and mapped to a command; the cases use it for both ids and keycmds values.
    auto runs = [](int command) { return KeyDecision{command, true}; };
    // One key press together with the answer DecideKey must give for it.
    struct Case {
        const char* what;
        KeyPane pane;
        // Built from the helpers above; the pane decides which set of keys applies.
        KeyState state;
        int key;
        // The keypad modifier is passed where a key comes from the keypad; Enter and the keypad
        // operators still resolve with it set.
        Qt::KeyboardModifiers mods;
        // Compared as a whole, so the command and the taken flag must both match.
        KeyDecision expected;
    } cases[] = {
        // The list's Control shortcuts: the left Control acts, the right one is swallowed.
        {"left ctrl+c", KeyPane::List, With(InList(), true), Qt::Key_C, Ctrl, runs(ids::CtxCopy)},
        {"left ctrl+x", KeyPane::List, With(InList(), true), Qt::Key_X, Ctrl, runs(ids::CtxCut)},
        {"left ctrl+v", KeyPane::List, With(InList(), true), Qt::Key_V, Ctrl, runs(ids::CtxPaste)},
        {"left ctrl+a", KeyPane::List, With(InList(), true), Qt::Key_A, Ctrl, runs(ids::SelectAll)},
        {"right ctrl+c", KeyPane::List, With(InList(), false), Qt::Key_C, Ctrl, swallowed},
        {"right ctrl+v", KeyPane::List, With(InList(), false), Qt::Key_V, Ctrl, swallowed},
        {"right ctrl+a", KeyPane::List, With(InList(), false), Qt::Key_A, Ctrl, swallowed},
        {"ctrl+shift+a is not ctrl+a", KeyPane::List, With(InList(), true), Qt::Key_A, Ctrl | Shift,
         passed},
        {"ctrl+insert never copies text", KeyPane::List, InList(), Qt::Key_Insert, Ctrl, swallowed},
        // Keys the list takes even when their condition fails.
        {"enter opens", KeyPane::List, InList(), Qt::Key_Return, None,
         runs(keycmds::OpenCurrentItem)},
        {"keypad enter opens", KeyPane::List, InList(), Qt::Key_Enter, Qt::KeypadModifier,
         runs(keycmds::OpenCurrentItem)},
        {"enter under the full view", KeyPane::List, FullFromList(), Qt::Key_Return, None,
         swallowed},
        {"right steps", KeyPane::List, InList(), Qt::Key_Right, None, runs(keycmds::SelectNext)},
        {"left under the full view", KeyPane::List, FullFromList(), Qt::Key_Left, None, swallowed},
        {"alt+a on a picture", KeyPane::List, InList(), Qt::Key_A, Alt, runs(ids::CtxSlideshow)},
        {"alt+a on a folder", KeyPane::List, With(InList(), false, false), Qt::Key_A, Alt,
         swallowed},
        {"alt+enter on a folder", KeyPane::List, With(InList(), false, false), Qt::Key_Return, Alt,
         swallowed},
        {"alt+enter on a picture", KeyPane::List, InList(), Qt::Key_Return, Alt,
         runs(ids::CtxFullView)},
        {"delete", KeyPane::List, InList(), Qt::Key_Delete, None, runs(ids::CtxDelete)},
        {"shift+delete is the accelerator's", KeyPane::List, InList(), Qt::Key_Delete, Shift,
         passed},
        {"f2", KeyPane::List, InList(), Qt::Key_F2, None, runs(ids::CtxRename)},
        {"other keys pass", KeyPane::List, InList(), Qt::Key_Home, None, passed},
        // An open name editor gets every key.
        {"editing: f2", KeyPane::List, With(InList(), true, true, true), Qt::Key_F2, None, passed},
        {"editing: ctrl+a", KeyPane::List, With(InList(), true, true, true), Qt::Key_A, Ctrl,
         passed},
        {"editing: f5", KeyPane::Frame, With(InList(), false, true, true), Qt::Key_F5, None,
         passed},
        // The frame's keys, by mode.
        {"alt+f4 anywhere", KeyPane::Frame, FullFromLarge(), Qt::Key_F4, Alt, swallowed},
        {"f5 lists again", KeyPane::Frame, InList(), Qt::Key_F5, None, runs(ids::CtxRefresh)},
        {"f5 in the large view", KeyPane::Frame, InLarge(), Qt::Key_F5, None, swallowed},
        {"f5 in the full view", KeyPane::Frame, FullFromList(), Qt::Key_F5, None, swallowed},
        {"tab in list mode", KeyPane::Frame, InList(), Qt::Key_Tab, None,
         runs(keycmds::SwitchFocus)},
        {"tab in the large view", KeyPane::Frame, InLarge(), Qt::Key_Tab, None, passed},
        {"esc in the large view", KeyPane::Frame, InLarge(), Qt::Key_Escape, None,
         runs(keycmds::BackToListMode)},
        {"esc in list mode", KeyPane::Frame, InList(), Qt::Key_Escape, None, passed},
        {"esc in the full view", KeyPane::Frame, FullFromLarge(), Qt::Key_Escape, None,
         runs(keycmds::LeaveFullView)},
        {"enter in the full view", KeyPane::Frame, FullFromList(), Qt::Key_Return, None,
         runs(keycmds::FullViewToList)},
        {"down in the full view", KeyPane::Frame, FullFromList(), Qt::Key_Down, None,
         runs(ids::PreviousImage)},
        {"up in the large view", KeyPane::Frame, InLarge(), Qt::Key_Up, None, runs(ids::NextImage)},
        {"space in the large view", KeyPane::Frame, InLarge(), Qt::Key_Space, None,
         runs(ids::NextImage)},
        {"space in the full view from the list", KeyPane::Frame, FullFromList(), Qt::Key_Space,
         None, runs(ids::NextImage)},
        {"space in list mode is the list's", KeyPane::Frame, InList(), Qt::Key_Space, None, passed},
        // The keys of every picture viewer, where a picture fills the window.
        {"home in the large view", KeyPane::Frame, InLarge(), Qt::Key_Home, None,
         runs(ids::FirstImage)},
        {"end in the full view", KeyPane::Frame, FullFromList(), Qt::Key_End, None,
         runs(ids::LastImage)},
        {"page down in the full view", KeyPane::Frame, FullFromLarge(), Qt::Key_PageDown, None,
         runs(ids::NextImage)},
        {"page up in the large view", KeyPane::Frame, InLarge(), Qt::Key_PageUp, None,
         runs(ids::PreviousImage)},
        {"backspace in the large view", KeyPane::Frame, InLarge(), Qt::Key_Backspace, None,
         runs(ids::PreviousImage)},
        // Control with them steps through the pages of the picture.
        {"ctrl+page down in the large view", KeyPane::Frame, InLarge(), Qt::Key_PageDown, Ctrl,
         runs(keycmds::NextPage)},
        {"ctrl+page up in the full view", KeyPane::Frame, FullFromList(), Qt::Key_PageUp, Ctrl,
         runs(keycmds::PreviousPage)},
        {"ctrl+page down in list mode is the list's", KeyPane::Frame, InList(), Qt::Key_PageDown,
         Ctrl, passed},
        {"home in list mode is the list's", KeyPane::Frame, InList(), Qt::Key_Home, None, passed},
        {"backspace in list mode is the list's", KeyPane::Frame, InList(), Qt::Key_Backspace, None,
         passed},
        {"alt+backspace stays the accelerator's", KeyPane::Frame, InLarge(), Qt::Key_Backspace, Alt,
         passed},
        {"alt+enter in the large view", KeyPane::Frame, InLarge(), Qt::Key_Return, Alt,
         runs(ids::FullView)},
        {"alt+enter in the full view", KeyPane::Frame, FullFromLarge(), Qt::Key_Return, Alt,
         runs(ids::FullView)},
        {"alt+enter on a folder in the large view", KeyPane::Frame, With(InLarge(), false, false),
         Qt::Key_Return, Alt, swallowed},
        {"right in list mode is the list's", KeyPane::Frame, InList(), Qt::Key_Right, None, passed},
        {"alt+left in the full view", KeyPane::Frame, FullFromList(), Qt::Key_Left, Alt,
         runs(ids::FirstImage)},
        {"alt+right in the large view", KeyPane::Frame, InLarge(), Qt::Key_Right, Alt,
         runs(ids::LastImage)},
        {"alt+right in list mode", KeyPane::Frame, InList(), Qt::Key_Right, Alt, passed},
        // The image view's own keys.
        {"view: enter in the large view", KeyPane::View, InLarge(), Qt::Key_Return, None,
         runs(keycmds::BackToListMode)},
        {"view: delete in the large view", KeyPane::View, InLarge(), Qt::Key_Delete, None,
         runs(keycmds::DeleteShownFile)},
        {"view: delete in the full view", KeyPane::View, FullFromLarge(), Qt::Key_Delete, None,
         passed},
        {"view: alt+tab", KeyPane::View, FullFromList(), Qt::Key_Tab, Alt, swallowed},
        {"view: + zooms in", KeyPane::View, InLarge(), Qt::Key_Plus, Shift, runs(keycmds::ZoomIn)},
        {"view: ctrl+= zooms in", KeyPane::View, FullFromList(), Qt::Key_Equal, Ctrl,
         runs(keycmds::ZoomIn)},
        {"view: keypad - zooms out", KeyPane::View, FullFromLarge(), Qt::Key_Minus,
         Qt::KeypadModifier, runs(keycmds::ZoomOut)},
        {"view: keypad * back to the fit mode", KeyPane::View, InLarge(), Qt::Key_Asterisk,
         Qt::KeypadModifier, runs(keycmds::ZoomToFit)},
        {"view: / back to the fit mode", KeyPane::View, InLarge(), Qt::Key_Slash, None,
         runs(keycmds::ZoomToFit)},
    };
    // The pane and the state together choose the answer: Return opens an item in the list, goes
    // back to list mode from the view, and goes from the full view to the list in the frame.
    for (const Case& c : cases)
        EXPECT_EQ(DecideKey(c.pane, c.state, c.key, c.mods), c.expected) << c.what;
}

// A row naming a command that does not exist would take its key and do nothing.
TEST(KeyTable, EveryRowNamesAKnownCommand) {
    // Each binding row is checked on its own, so a failure names the exact unknown id.
    for (const KeyBinding& row : KeyBindings()) {
        if (row.command == keycmds::None || row.command > 40000)
            continue;
        bool known = false;
        // kCommandTexts is searched in full for each row; known stays true once any entry matches.
        for (const CommandText& entry : kCommandTexts)
            known = known || entry.id == row.command;
        EXPECT_TRUE(known) << row.command;
    }
}
