#pragma once

#include <QString>

#include <vector>

// Renames of list entries within their folder. Every rename goes through RenameNoReplace, so
// an existing entry is never replaced.

// What the end of an in-place name edit does.
enum class LabelEdit {
    Rename,   // rename the entry to the text
    KeepName, // nothing changes: cancelled, unchanged, under 5 code-page bytes, or the parent
    BadName,  // the text names no entry of this folder ("/" or NUL in it): refused with an error
};
LabelEdit CheckLabelEdit(const QString& oldName, const QString& text, bool cancelled = false);

// Renames `oldPath` to `newName` in its own folder; 0 or the errno (EEXIST for a taken name,
// EINVAL for a name that is no single entry name).
int RenameEntry(const QString& oldPath, const QString& newName);

// How much of a name an in-place rename selects at first: a file's name without its extension
// (the part after the last dot), so that typing keeps the type; a folder's, a name without a dot
// and a name whose only dot leads (".profile") whole.
int NameStemLength(const QString& name, bool folder);

struct BatchRenameEntry {
    QString path;
    bool folder = false;
};

struct BatchRenameResult {
    // Per entry: its new path, or empty when it kept its name (the parent entry, a taken name,
    // or an entry after a refusal).
    std::vector<QString> newPaths;
    int failedIndex = -1; // the entry whose rename was refused; later ones were not tried
    int error = 0;        // the errno of that refusal
};

// Renames the entries of `folder` with the names of BatchRenameNames, in order. A name that
// is taken is skipped (its number stays used); any other refusal stops the batch there.
BatchRenameResult RenameInBatch(const QString& folder, const std::vector<BatchRenameEntry>& entries,
                                const QString& base);
