#pragma once

// Menu 140 of the folder tree and its commands.
namespace ids {
enum TreeMenu : int {
    MenuTree = 140,
    TreeNewFolder = 32804,
    TreeCut = 32805,
    TreeCopy = 32806,
    TreePaste = 32807,
    TreeDelete = 32808,
    TreeRename = 32809,
    TreeRefresh = 32811,
};
} // namespace ids
