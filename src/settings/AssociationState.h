#pragma once

#include "settings/FileType.h"

#include <QString>

#include <array>

// What the association page holds while the options dialog is open, one entry per file type in
// the order of filetypes::table.
struct AssociationState {
    struct Type {
        QString currentValue; // the extension's default value when the page opened
        QString otherValue;   // what the default value becomes when the type is changed
        bool checked = false; // the check box
        bool changed = false; // set exactly when the box differs from its loaded state
    };
    std::array<Type, filetypes::Count> types;
};
