#pragma once

#include <QString>

#include <vector>

// Names given by a batch rename: BASE_N for folders, BASE_N.EXT for files, with folders and
// files numbered apart (1, 2, 3 … each) and N zero-padded to as many digits as the number of
// renamed items has. The parent entry ".." takes no part: it is neither counted nor renamed.

struct BatchItem {
    QString name; // the entry's own name
    bool folder = false;
};

// The number of items renamed: the parent entry is not counted.
int BatchRenameCount(const std::vector<BatchItem>& items);
// "_7", "_07", "_007" …: the number padded to the digits of `count`.
QString BatchSuffix(int number, int count);
// The new name of each item, in order; an empty name for the parent entry. A file keeps the
// text after the last "." of its own name as its extension; a name without "." gets none.
std::vector<QString> BatchRenameNames(const std::vector<BatchItem>& items, const QString& base);
