/*
 * Checks and performs renames of entries within their own folder: CheckLabelEdit decides what an
 * in-place edit does, RenameEntry and RenameInBatch rename through RenameNoReplace, and
 * NameStemLength gives how much of a name the edit selects at first.
 */
#include "document/EntryRename.h"

#include "document/BatchNaming.h"
#include "platform/CodePageLength.h"
#include "platform/NativeNames.h"
#include "platform/NoReplaceRename.h"
#include "platform/PathNames.h"

#include <cerrno>

namespace {

// A name that stays one entry of the folder: no path separator, no NUL, not "." or "..".
bool IsEntryName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

LabelEdit CheckLabelEdit(const QString& oldName, const QString& text, bool cancelled) {
    if (cancelled || oldName == QLatin1String("..") || text == oldName)
        return LabelEdit::KeepName;
    // A text under 5 by CodePageLength keeps the old name quietly instead of being refused as
    // BadName.
    if (CodePageLength(text) < 5)
        return LabelEdit::KeepName;
    return IsEntryName(text) ? LabelEdit::Rename : LabelEdit::BadName;
}

int RenameEntry(const QString& oldPath, const QString& newName) {
    // A bad name is refused before the file system is touched.
    if (!IsEntryName(newName))
        return EINVAL;
    return RenameNoReplace(oldPath, JoinPath(FolderPart(oldPath), newName));
}

BatchRenameResult RenameInBatch(const QString& folder, const std::vector<BatchRenameEntry>& entries,
                                const QString& base) {
    std::vector<BatchItem> items;
    items.reserve(entries.size());
    for (const BatchRenameEntry& entry : entries)
        items.push_back({ShownName(EntryName(entry.path)), entry.folder}); // new names in UTF-8
    // One name per entry, in the same order; an empty name marks the parent entry.
    const std::vector<QString> names = BatchRenameNames(items, base);

    BatchRenameResult result;
    result.newPaths.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (names[i].isEmpty())
            continue; // the parent entry
        // A bad name stops the batch, and the renames already done stay done.
        if (!IsEntryName(names[i])) {
            result.failedIndex = int(i);
            result.error = EINVAL;
            break;
        }
        const QString target = JoinPath(folder, names[i]);
        const int e = RenameNoReplace(entries[i].path, target);
        // A taken name leaves this entry's new path empty, and the batch goes on.
        if (e == EEXIST)
            continue; // a taken name is skipped
        if (e != 0) {
            result.failedIndex = int(i);
            result.error = e;
            break;
        }
        result.newPaths[i] = target;
    }
    return result;
}

int NameStemLength(const QString& name, bool folder) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "photo.jpg" gives 5, "archive.tar.gz" gives 11, and ".profile" (dot at 0) gives 8, the whole
    // name.
    if (folder || dot <= 0)
        return int(name.size());
    return int(dot);
}
