/*
 * Carries out the list's and the large view's file commands on entries of the document's listed
 * folder: deleting, renaming one item or a batch, converting names to UTF-8, making a folder, and
 * copying or moving one path. Each command does its work through the trash, shell, rename or mkdir
 * helpers. Most commands then build a FileChanges naming what changed and pass it to doc.Announce,
 * from which the list, the tree and the shown picture update. After a successful delete or move,
 * the desktop's cached thumbnails of the old path are dropped.
 */
#include "document/FileCommands.h"

#include "document/CCorvanaDoc.h"
#include "document/CurrentImage.h"
#include "platform/FileProgress.h"

#include "document/EntryRename.h"
#include "platform/NativeFiles.h"
#include "platform/NativeNames.h"
#include "platform/PathNames.h"
#include "platform/Prompter.h"
#include "platform/Trash.h"
#include "resources/Texts.h"
#include "settings/Settings.h"
#include "worker/ThumbnailCache.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

ShellFileOps::Result FileCommands::DeleteEntry(const QString& path, bool toTrash,
                                               FileProgress* progress) {
    // Runs the trash move or the delete once, inside progress->Run when a progress is given, and
    // returns its result.
    auto once = [&] {
        ShellFileOps::Result result = ShellFileOps::Failed;
        const auto work = [&] {
            result = toTrash ? Trash::MoveToTrash(path) : ShellFileOps::Delete(path, progress);
        };
        if (progress)
            progress->Run(work);
        else
            work();
        return result;
    };
    // Asked before deleting, since a gone path can no longer be asked; a link to a folder counts
    // as a file, so the tree is not told that a folder went.
    const bool folder = IsFolderPath(path) && !IsLinkPath(path);
    ShellFileOps::Result result = once();
    // A cancel is not retried: the user asked to stop.
    if (result != ShellFileOps::Ok && result != ShellFileOps::Cancelled) {
        // The second try of the shell's way, with nothing of the document holding the file.
        doc.Image().ReleasePicture();
        result = once();
    }
    if (result == ShellFileOps::Ok)
        ForgetThumbnails(path);
    // What went is announced, also after a cancel that deleted part of a folder.
    if (!PathExists(path)) {
        FileChanges gone;
        gone.removed << path;
        if (folder)
            gone.folders << path;
        doc.Announce(gone);
    }
    return result;
}

FileCommands::ShownDeletion FileCommands::DeleteShownFile() {
    ShownDeletion outcome;
    // Nothing shown, or only the placeholder: the outcome stays NothingShown with row -1.
    if (doc.Image().placeholderShown || doc.Image().currentPath.isEmpty())
        return outcome;
    // The file whose picture is shown: after showing a path outside the listed folder that is
    // not the list's current item.
    const QString path = doc.Image().currentPath;
    // The loop stops at the first record with the shown path; the row stays -1 when that path is
    // not listed.
    for (int row = 0; row < doc.ItemCount() && outcome.row < 0; ++row) {
        const FileRecord* record = doc.RecordAt(row);
        if (record && record->path == path)
            outcome.row = row;
    }
    // A file that is not there (gone since it was shown) cannot be deleted: that is a failure.
    if (!PathExists(path)) {
        // Even as a failure, the missing file is announced, so the list takes its row out.
        Prompter::Tell(texts::Failed.toString());
        outcome.result = ShownDeletion::Failed;
        outcome.gone = true;
        FileChanges gone;
        gone.removed << path;
        doc.Announce(gone);
        return outcome;
    }

    // The setting chooses a permanent delete without a question; otherwise the file goes into the
    // trash when the user agrees.
    if (Settings::DeleteFile()) {
        // For good, without a question; a folder is never deleted from the view.
        if (!IsFolderPath(path) && DeleteEntry(path, false) != ShellFileOps::Ok) {
            Prompter::Tell(texts::Failed.toString());
            outcome.result = ShownDeletion::Failed;
        }
    } else {
        const QString question = texts::TrashOne.toString().arg(ShownName(EntryName(path)));
        const Prompter::Answer answer =
            Prompter::Current().Ask(question, texts::TrashCaption.toString(),
                                    Prompter::Buttons::YesNo, Prompter::Icon::Question);
        // An answer of No leaves the result untouched; the file still exists below, so it ends as
        // Kept.
        if (answer == Prompter::Answer::Yes && DeleteEntry(path, true) != ShellFileOps::Ok) {
            Prompter::Tell(texts::Failed.toString());
            outcome.result = ShownDeletion::Failed;
        }
    }

    // The outcome rests on whether the file is still there, not on DeleteEntry's result. When it
    // is gone, DeleteEntry has already announced the removal.
    if (PathExists(path)) {
        // Not deleted (the question was answered no, or the delete failed): show it again.
        if (outcome.row >= 0)
            doc.Image().ShowItem(outcome.row);
        else
            doc.Image().ShowPath(path);
        // A failed delete stays Failed even though the picture is shown again.
        if (outcome.result != ShownDeletion::Failed)
            outcome.result = ShownDeletion::Kept;
        return outcome;
    }
    outcome.result = ShownDeletion::Deleted;
    outcome.gone = true;
    return outcome;
}

void FileCommands::ForgetThumbnails(const QString& path) {
    ThumbnailCache().Remove(path);
}

int FileCommands::RenameItem(int index, const QString& newName) {
    FileRecord* record = doc.RecordAt(index);
    // No record at that index gives ENOENT, and nothing is announced.
    if (!record)
        return ENOENT;
    const QString from = record->path;
    const int error = RenameEntry(from, newName);
    if (error == 0) {
        FileChanges renamed;
        // The new path is the old folder joined with the new name, e.g. "/a/b.jpg" renamed to
        // "c.jpg" gives "/a/c.jpg".
        renamed.renamed.emplace_back(from, JoinPath(FolderPart(from), newName));
        // Both sides go into folders, so FoldersGone sees the old path and FoldersCome sees the
        // new one.
        if (record->IsFolder())
            renamed.folders << from << renamed.renamed.back().second;
        doc.Announce(renamed);
    }
    return error;
}

FileCommands::NewFolderResult FileCommands::CreateFolder(const QString& name, QString* path) {
    // One entry name of this folder, nothing else.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return NewFolderResult::InvalidName;
    const QString target = JoinPath(doc.folderPath, name);
    // Filled before the existence checks, so the caller has the path on NameExists and Failed too,
    // but not on InvalidName.
    if (path)
        *path = target;
    if (PathExists(target))
        return NewFolderResult::NameExists;
    // EEXIST covers an entry that appeared between the check and mkdir; the 0777 mode is narrowed
    // by the process umask.
    if (::mkdir(EncodeFileName(target).constData(), 0777) != 0)
        return errno == EEXIST ? NewFolderResult::NameExists : NewFolderResult::Failed;
    return NewFolderResult::Made;
}

FileCommands::BatchReport FileCommands::BatchRename(const std::vector<int>& indexes) {
    BatchReport report;
    std::vector<BatchRenameEntry> entries;
    std::vector<FileRecord*> records;
    for (const int index : indexes) {
        FileRecord* record = doc.RecordAt(index);
        if (!record)
            continue;
        records.push_back(record);
        entries.push_back({record->path, record->IsFolder()});
    }
    // One slot per requested index, each left empty unless that entry was renamed.
    report.newNames.resize(indexes.size());
    const BatchRenameResult result = RenameInBatch(doc.folderPath, entries, batchBaseName);
    FileChanges renamed;
    for (size_t i = 0; i < records.size() && i < result.newPaths.size(); ++i) {
        // An empty new path means the entry kept its name.
        if (result.newPaths[i].isEmpty())
            continue;
        renamed.renamed.emplace_back(records[i]->path, result.newPaths[i]);
        if (records[i]->IsFolder())
            renamed.folders << records[i]->path << result.newPaths[i];
        report.newNames[i] = EntryName(result.newPaths[i]);
    }
    // The items take their new names and the shown picture follows its file.
    doc.Announce(renamed);
    // RenameInBatch's failed position is translated back into the list index the caller passed.
    if (result.failedIndex >= 0 && size_t(result.failedIndex) < indexes.size()) {
        report.failedIndex = indexes[size_t(result.failedIndex)];
        report.error = result.error;
    }
    return report;
}

QStringList FileCommands::ConvertNamesToUtf8(const std::vector<int>& indexes) {
    QStringList failed;
    FileChanges renamed;
    for (const int index : indexes) {
        FileRecord* record = doc.RecordAt(index);
        // Names that are already UTF-8 are left alone.
        if (!record || IsUtf8Name(record->name))
            continue;
        const QString shown = ShownName(record->name);
        const QString target = JoinPath(FolderPart(record->path), shown);
        if (RenameEntry(record->path, shown) != 0) {
            // A failure is reported by the entry's shown name.
            failed << shown;
            continue;
        }
        renamed.renamed.emplace_back(record->path, target);
        if (record->IsFolder())
            renamed.folders << record->path << target;
    }
    // Announced only when at least one entry was renamed.
    if (!renamed.renamed.empty())
        doc.Announce(renamed);
    return failed;
}

bool FileCommands::ForeignNameSelected() const {
    for (const int index : doc.SelectedIndexes())
        if (const FileRecord* record = doc.RecordAt(index); record && !IsUtf8Name(record->name))
            return true;
    return false;
}

int FileCommands::TransferFile(const QString& source, const QString& target) {
    // A cut pending in either the list or the tree makes this a move.
    const bool move = doc.cutSelection || doc.TreeCutPending();
    const int result = ShellFileOps::Transfer(source, target, move);
    // Only a completed move drops the source's thumbnails; a copy leaves the source in place.
    if (move && result == 0)
        ForgetThumbnails(source);
    return result;
}
