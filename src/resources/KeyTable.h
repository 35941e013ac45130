#pragma once

#include <QList>
#include <Qt>

// The keys of the window, from one table: which pane has the focus, in which modes, which key
// with which modifiers (and which Control key), under which condition, the command it runs, and
// whether it is taken even when its condition fails. The frame's rows run before a pane's; an
// open label editor gets every key first.

// Whose key handling a row belongs to. Frame rows apply wherever the focus is in the window.
enum class KeyPane { Frame, List, View };

// The modes a row applies in; the full view remembers which frame mode it was entered from.
enum KeyMode : unsigned {
    InListMode = 1,
    InLargeView = 2,
    InFullFromList = 4,
    InFullFromLarge = 8,
    InFullView = InFullFromList | InFullFromLarge,
    InViewerMode = InLargeView | InFullFromLarge, // the frame is not in list mode
    InPictureModes = InLargeView | InFullView,    // a picture fills the window
    InAnyMode = InListMode | InLargeView | InFullView,
};

enum class KeyCondition {
    Always,
    NotFullView,  // the image view is not the full view
    PictureShown, // the current item is a picture, not the placeholder
};

// Which Control key a row with the Control modifier needs.
enum class ControlKey { Either, LeftOnly };

// Commands that only keys start; every other row names a command id of the menus.
namespace keycmds {
enum : int {
    None = 0, // the key is taken and nothing happens
    OpenCurrentItem = 40001,
    SelectNext,
    SelectPrevious,
    SwitchFocus,     // list to tree, anywhere else to the list
    LeaveFullView,   // and a large view lays itself out again
    FullViewToList,  // leave the full view and focus the list
    BackToListMode,  // from the large view, the list focused
    DeleteShownFile, // the large view's file
    OpenParent,      // the list's folder one level up, as its ".." item does
    ZoomIn,          // the view's next zoom step, about its centre
    ZoomOut,
    ZoomToFit, // back to the fit mode
    NextPage,  // of a picture of several pages
    PreviousPage,
};
}

// A modifier set that matches any modifiers.
inline constexpr Qt::KeyboardModifiers kAnyModifiers = Qt::KeyboardModifiers::fromInt(-1);

struct KeyBinding {
    KeyPane pane;
    unsigned modes;
    int key;
    Qt::KeyboardModifiers modifiers; // exactly these of Shift, Control and Alt, or kAnyModifiers
    ControlKey control;
    KeyCondition condition;
    int command;
    bool takenWhenConditionFails;
};

// What the key handling knows when a key arrives.
struct KeyState {
    bool listMode = true;
    bool fullView = false;
    bool pictureShown = true;
    bool leftControlDown = false;
    bool labelEditing = false; // an in-place name editor is open
};

struct KeyDecision {
    int command = keycmds::None;
    bool taken = false; // the key goes no further
    bool operator==(const KeyDecision&) const = default;
};

const QList<KeyBinding>& KeyBindings();

// The first row of `pane` whose mode, key and modifiers match decides; a row whose condition
// fails passes the key on to the next rows unless it takes it anyway.
KeyDecision DecideKey(KeyPane pane, const KeyState& state, int key,
                      Qt::KeyboardModifiers modifiers);
