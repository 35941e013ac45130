#pragma once

#include <array>

// What the enabled and checked states of the commands depend on.
struct CommandContext {
    bool listMode = true;
    bool placeholderShown = false; // the current item is no picture
    int fitMode = 1;               // of the image view
    bool zoomed = false;           // the image view is zoomed: every fit mode leads back
    bool navigatorEnabled = true;
    bool hideFile = false;      // the setting
    bool imageFileView = false; // the setting
    bool hasList = false;       // the list pane is there
    int listStyle = 0;
    int sortKey = 0;
    bool sortAscending = false;
    // The tool bars' image-command flags: full view, large view, -90, +90, slideshow.
    std::array<bool, 5> imageCommands{true, true, true, true, true};
    int selectedCount = 0;            // list items selected (counting stops at 2 are enough)
    bool transferPathsKept = false;   // a cut or copy waits for its paste
    bool foreignNameSelected = false; // a selected item's name is not UTF-8
};

struct CommandStatus {
    bool enabled = true;
    bool checked = false;
    bool operator==(const CommandStatus&) const = default;
};

// The state of one command. Computing it changes nothing.
CommandStatus CommandStatusOf(int id, const CommandContext& context);
