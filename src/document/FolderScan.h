#pragma once

#include "platform/FileAttributes.h"

#include <QString>
#include <functional>
#include <vector>

// One directory entry as the listing examined it.
struct ScannedEntry {
    QByteArray rawName; // as the file system gives it
    QString name;
    FileAttributes info;
    bool dotDot = false;
    bool image = false; // probed only for files that are listed
    bool listed = false;
};

struct ScanRules {
    bool hideParent = false; // leave ".." out
    bool listHidden = true;  // hidden files (hidden folders are never listed)
    bool imagesOnly = false; // files that are no picture are left out
};

// Reads `folder` in directory order and examines its entries (attributes, picture probe) on
// every core, in chunks; `between` runs on the calling thread after each chunk, to tell how far
// it got, and stops the scan (with the entries examined so far) when it returns false. Entries
// that are not listed are marked, not removed, so the order stays the directory's.
std::vector<ScannedEntry>
ScanFolder(const QString& folder, const ScanRules& rules,
           const std::function<bool(int examined, int total)>& between = {});

// One entry at `path`, examined as ScanFolder examines the entries of its folder.
ScannedEntry ExamineEntry(const QString& path, const ScanRules& rules);
