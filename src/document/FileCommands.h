#pragma once

#include "platform/ShellFileOps.h"

#include <QString>
#include <QStringList>
#include <vector>

class CCorvanaDoc;
class FileProgress;

// The list's and the views' file commands on the listed folder's entries: each announces what
// it changed through the document.
class FileCommands {
public:
    explicit FileCommands(CCorvanaDoc& doc) : doc(doc) {}

    // Deletes a listed entry into the trash or for good; a failure is tried once more.
    ShellFileOps::Result DeleteEntry(const QString& path, bool toTrash,
                                     FileProgress* progress = nullptr);
    // The large view's delete: the file of the shown picture goes for good (DeleteFile) or, when
    // the user agrees, into the trash. What became of it, and the list row that showed it (-1:
    // none), which the document has taken out when the file is gone. A file kept is shown again;
    // a file that was gone already is a failure.
    struct ShownDeletion {
        enum Result { NothingShown, Kept, Failed, Deleted } result = NothingShown;
        int row = -1;
        bool gone = false; // the file is not there any more: the view steps on
    };
    ShownDeletion DeleteShownFile();
    // Renames the entry of list item `index` in the listed folder, never replacing another;
    // the record takes the new name and path (the list shows it, then ShowItem shows the
    // picture under it). 0 or the errno of the refusal.
    int RenameItem(int index, const QString& newName);
    // Batch rename of list items with `batchBaseName` (see RenameInBatch): records take their
    // new names and paths. Per index its new name (empty when unchanged), and the failed index
    // with its errno.
    struct BatchReport {
        std::vector<QString> newNames;
        int failedIndex = -1;
        int error = 0;
    };
    BatchReport BatchRename(const std::vector<int>& indexes);
    // Renames the entries of the list items whose names are not UTF-8 to the UTF-8 of their shown
    // names, never replacing another entry. The shown names of those left as they were.
    QStringList ConvertNamesToUtf8(const std::vector<int>& indexes);
    // True when a selected item's name is not UTF-8.
    bool ForeignNameSelected() const;
    // Drops the desktop's cached thumbnails of a file the program deleted, renamed, moved or
    // turned, so no viewer shows the old picture under its name.
    static void ForgetThumbnails(const QString& path);
    enum class NewFolderResult { Made, InvalidName, NameExists, Failed };
    // Makes the folder `name` (taken as typed) in the listed folder; `path` gets its path.
    NewFolderResult CreateFolder(const QString& name, QString* path = nullptr);
    // Copies or moves (when a cut is pending in the list or the tree) one path to another,
    // silently; 0 on success.
    int TransferFile(const QString& source, const QString& target);

    QString newFolderName;
    QString batchBaseName;

private:
    CCorvanaDoc& doc;
};
