#pragma once

#include <QByteArray>
#include <QString>

// Renames that never replace an existing entry (rename() on Linux silently would).
// Results are 0 or an errno value; EEXIST when something is at the target.
int RenameNoReplace(const QByteArray& from, const QByteArray& to);
int RenameNoReplace(const QString& from, const QString& to);

// The way taken where renameat2's RENAME_NOREPLACE is not supported: a file or link gets its
// new name by link() (which refuses an existing target atomically), then loses the old one;
// only folders, and file systems without hard links, are checked first and then renamed.
int RenameNoReplaceWithoutFlag(const QByteArray& from, const QByteArray& to);
