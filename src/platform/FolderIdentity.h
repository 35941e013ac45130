#pragma once

#include <QString>
#include <optional>

// What makes a folder the same folder whatever path reaches it: its device and inode (symbolic
// links followed).
struct FolderIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;

    bool operator==(const FolderIdentity&) const = default;

    // Nothing when the path cannot be read.
    static std::optional<FolderIdentity> Of(const QString& path);
};
