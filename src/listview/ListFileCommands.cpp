/*
 * Carries out the list's file commands: delete, in-place and batch rename, new folder, selection
 * changes, UTF-8 name conversion, and copy, cut and paste. Each command reads the document's
 * selected rows and leaves out the ".." entry at row 0. It then calls the document's file
 * operations or TransferFiles, announces the resulting FileChanges to the document, and afterwards
 * picks the row to select. In-place renaming runs in two steps: RenameCurrentItem opens the editor
 * and EndLabelEdit applies the result, with labelEditing keeping a second edit from starting in
 * between.
 */
#include "listview/ListFileCommands.h"

#include "document/CCorvanaDoc.h"
#include "document/CurrentImage.h"
#include "document/EntryRename.h"
#include "document/FileChanges.h"
#include "document/FileCommands.h"
#include "document/FileTransfer.h"
#include "document/FolderModel.h"
#include "document/RowSelectionModel.h"
#include "listview/CSarvo_ThumbNailView.h"
#include "listview/FileProgressDialog.h"
#include "listview/InPlaceNameEditor.h"
#include "listview/NameDialog.h"
#include "platform/FileErrorReason.h"
#include "platform/NativeFiles.h"
#include "platform/NativeNames.h"
#include "platform/PathNames.h"
#include "platform/Prompter.h"
#include "resources/Texts.h"
#include "settings/Settings.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <cerrno>

ListFileCommands::ListFileCommands(CCorvanaDoc* document, CSarvo_ThumbNailView* list)
    : QObject(list), document(document), list(list) {}

bool ListFileCommands::IsParentEntry(int index) const {
    // Only row 0 can be the parent entry; the same name further down is an ordinary item.
    return index == 0 && document->ItemText(0) == QLatin1String("..");
}

void ListFileCommands::SelectAndShow(int index) {
    // An out-of-range row, such as -1, clears the selection.
    if (index < 0 || index >= document->ItemCount())
        document->Selection().clearSelection();
    else
        document->SelectOnlyRow(index);
}

void ListFileCommands::DeleteSelection() {
    if (!document)
        return;
    // The path and kind are taken up front, so the loop does not read them from the record once
    // deletions have begun.
    struct Entry {
        const FileRecord* record;
        QString path;
        bool folder;
    };
    std::vector<Entry> entries;
    for (const int index : document->SelectedIndexes()) {
        const FileRecord* record = document->RecordAt(index);
        if (record && !IsParentEntry(index))
            entries.push_back({record, record->path, record->IsFolder()});
    }
    const int count = int(entries.size());
    if (count == 0)
        return;

    // The setting decides whether a single file is deleted without a question. Confirming the
    // question for several items sets the same mode for all of them.
    bool withoutAsking = Settings::DeleteFile();
    if (count > 1) {
        const Prompter::Answer answer = Prompter::Current().Ask(
            texts::DeleteMany.toString().arg(count), texts::DeleteManyCaption.toString(),
            Prompter::Buttons::YesNo, Prompter::Icon::Question);
        if (answer != Prompter::Answer::Yes)
            return;
        withoutAsking = true;
    }

    // Deleting for good can take long: the progress shows when it does.
    std::unique_ptr<FileProgressDialog> progress;
    // A progress dialog is made only when deleting for good can happen. The item count from
    // ShellFileOps gives it the size of the work.
    if (count > 1 || withoutAsking) {
        progress =
            std::make_unique<FileProgressDialog>(FileProgressDialog::Work::Delete, list->window());
        QStringList paths;
        for (const Entry& entry : entries)
            paths << entry.path;
        progress->SetItemCount(ShellFileOps::CountItems(paths));
    }

    int lastRemoved = -1;
    bool lastGone = false;
    for (const Entry& entry : entries) {
        if (progress && progress->CancelRequested())
            break;
        // The document takes the item out when the file is gone.
        const int row = document->Model().RowOf(entry.record);
        ShellFileOps::Result result = ShellFileOps::Ok;
        // With several items withoutAsking is always true here, so this branch then takes only
        // folders, which are deleted for good with the progress. A single folder, or a single file
        // without the setting, goes to the trash after its own question.
        if (entry.folder || !withoutAsking) {
            // A single item goes to the trash after the shell's question; several are gone
            // for good after the question for several.
            const bool toTrash = count < 2;
            if (toTrash) {
                const Prompter::Answer answer = Prompter::Current().Ask(
                    texts::TrashOne.toString().arg(ShownName(EntryName(entry.path))),
                    texts::TrashCaption.toString(), Prompter::Buttons::YesNo,
                    Prompter::Icon::Question);
                if (answer != Prompter::Answer::Yes) {
                    // A declined item counts as not gone, so the final selection is left alone
                    // unless a later item goes.
                    lastGone = false;
                    continue;
                }
            }
            result = document->Files().DeleteEntry(entry.path, toTrash,
                                                   toTrash ? nullptr : progress.get());
            // Any failure other than a cancel closes the progress, tells the user and ends the
            // command without touching the selection.
            if (result != ShellFileOps::Ok && result != ShellFileOps::Cancelled) {
                progress.reset();
                Prompter::Tell(texts::Failed.toString());
                return;
            }
        } else {
            // Whether this worked is judged only by whether the path still exists afterwards.
            result = document->Files().DeleteEntry(entry.path, false, progress.get());
        }
        lastGone = !PathExists(entry.path);
        if (lastGone && row >= 0)
            lastRemoved = row;
    }
    // The selection changes only when the last handled entry went: the row before the last removed
    // one is selected. Removing row 4 selects row 3, and removing row 0 selects row 0.
    if (lastGone && lastRemoved >= 0)
        SelectAndShow(std::max(lastRemoved - 1, 0));
}

void ListFileCommands::RenameCurrentItem() {
    const int index = document ? document->CurrentRow() : -1;
    const FileRecord* record = document->RecordAt(index);
    // labelEditing keeps a second editor from opening while one is active.
    if (!record || labelEditing || IsParentEntry(index))
        return;
    QAbstractItemView* view = list->ActiveView();
    if (!view)
        return;
    labelEditing = true;
    auto* editor = new InPlaceNameEditor(view, index, ShownName(document->ItemText(index)),
                                         record->IsFolder());
    // The edited item is found by its record when the edit ends: rows may have moved meanwhile.
    // Queued, because a removal of the edited row ends the edit while the row is still there.
    const quint64 recordId = record->id;
    connect(
        editor, &InPlaceNameEditor::finished, this,
        [this, recordId](const QString& text, bool cancelled) {
            EndLabelEdit(recordId, text, cancelled);
        },
        Qt::QueuedConnection);
}

void ListFileCommands::EndLabelEdit(quint64 recordId, const QString& text, bool cancelled) {
    // An item that left the list, or a new listing, ends the edit unapplied.
    const FileRecord* record = document->RecordById(recordId);
    const int index = document->Model().RowOf(record);
    if (index < 0) {
        // The flag is cleared on every way out, so the next rename can start.
        labelEditing = false;
        list->FocusList();
        return;
    }
    // A name that is not UTF-8 is edited as shown; the new one is written in UTF-8.
    const QString oldName = ShownName(document->ItemText(index));
    // CheckLabelEdit chooses between renaming and refusing a bad name; any other result changes
    // nothing.
    const LabelEdit check = CheckLabelEdit(oldName, text, cancelled);
    if (check == LabelEdit::Rename) {
        // The document renames the item, the tree and the shown picture.
        const int error = document->Files().RenameItem(index, text);
        // A non-zero error is an errno-style code, turned into a reason for the message.
        if (error != 0) {
            Prompter::Tell(FileErrorMessage(oldName, FileErrorReasonOf(error)),
                           texts::AppTitle.toString(), Prompter::Icon::Warning);
        }
    } else if (check == LabelEdit::BadName) {
        Prompter::Tell(FileErrorMessage(oldName, FileErrorReasonOf(EINVAL)),
                       texts::AppTitle.toString(), Prompter::Icon::Warning);
    }
    labelEditing = false;
    list->FocusList();
}

void ListFileCommands::CreateNewFolder() {
    if (!document || document->folderPath.isEmpty())
        return;
    NameDialog dialog(texts::NewFolderCaption.toString(), texts::NewFolderPrompt.toString(),
                      texts::NewFolderOk.toString(), texts::NewFolderCancel.toString(),
                      list->window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The name is kept on the file commands while the folder is made, and it is cleared after
    // every outcome.
    document->Files().newFolderName = dialog.Name();
    QString path;
    const FileCommands::NewFolderResult result =
        document->Files().CreateFolder(document->Files().newFolderName, &path);
    // errno is read at once, before the message code below can change it.
    const int error = errno;
    const QString caption = texts::AppTitle.toString();
    switch (result) {
    case FileCommands::NewFolderResult::Made: {
        FileChanges made;
        made.added << path;
        made.folders << path;
        made.selectAdded = true;
        document->Announce(made);
        break;
    }
    case FileCommands::NewFolderResult::InvalidName:
        Prompter::Tell(texts::FolderNameInvalid.toString(), caption, Prompter::Icon::Warning);
        break;
    case FileCommands::NewFolderResult::NameExists:
        Prompter::Tell(texts::FolderNameExists.toString(), caption, Prompter::Icon::Warning);
        break;
    case FileCommands::NewFolderResult::Failed:
        Prompter::Tell(FileErrorMessage(document->Files().newFolderName, FileErrorReasonOf(error)),
                       caption, Prompter::Icon::Warning);
        break;
    }
    document->Files().newFolderName.clear();
}

void ListFileCommands::SelectAll() {
    QAbstractItemView* view = list->ActiveView();
    if (!document || !view || document->ItemCount() == 0)
        return;
    // The current row is saved and put back, so selecting everything does not move the current
    // item.
    const int current = document->CurrentRow();
    view->selectAll();
    document->SetCurrentRow(current);
}

void ListFileCommands::InvertSelection() {
    QAbstractItemView* view = list->ActiveView();
    if (!document || !view || document->ItemCount() == 0)
        return;
    const int current = document->CurrentRow();
    QAbstractItemModel* model = view->model();
    // One range covers every row in column 0. Toggle with Rows flips each whole row: with rows 1
    // and 3 of 5 selected, rows 0, 2 and 4 end up selected.
    const QItemSelection all(model->index(0, 0), model->index(document->ItemCount() - 1, 0));
    view->selectionModel()->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    document->SetCurrentRow(current);
}

void ListFileCommands::BatchRename() {
    if (!document)
        return;
    std::vector<int> indexes;
    for (const int index : document->SelectedIndexes()) {
        const FileRecord* record = document->RecordAt(index);
        if (!record || IsParentEntry(index))
            continue;
        indexes.push_back(index);
    }
    if (indexes.empty())
        return;
    NameDialog dialog(texts::BatchRenameCaption.toString(), texts::BatchRenamePrompt.toString(), {},
                      {}, list->window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The entered base name is stored on the file commands before BatchRename runs over the
    // collected rows.
    document->Files().batchBaseName = dialog.Name();
    const FileCommands::BatchReport report = document->Files().BatchRename(indexes);
    // A non-negative failedIndex names the failing item, whose shown name and error are reported.
    if (report.failedIndex >= 0) {
        Prompter::Tell(FileErrorMessage(ShownName(document->ItemText(report.failedIndex)),
                                        FileErrorReasonOf(report.error)),
                       texts::AppTitle.toString(), Prompter::Icon::Warning);
        return;
    }
}

void ListFileCommands::ConvertNamesToUtf8() {
    if (!document)
        return;
    // Every selected row is passed, the parent entry included. The names that could not be
    // converted come back and are listed one per line.
    const QStringList failed = document->Files().ConvertNamesToUtf8(document->SelectedIndexes());
    if (!failed.isEmpty())
        Prompter::Tell(texts::Utf8RenameFailed.toString().arg(failed.join(QLatin1Char('\n'))),
                       texts::AppTitle.toString(), Prompter::Icon::Warning);
}

void ListFileCommands::CopySelection(bool cut) {
    if (!document)
        return;
    QStringList paths;
    for (const int index : document->SelectedIndexes()) {
        const FileRecord* record = document->RecordAt(index);
        if (record && !IsParentEntry(index))
            paths << record->path;
    }
    // The paths are recorded together with whether this is a cut, the list as origin and the shown
    // folder.
    document->SetClipboard(paths, cut, CCorvanaDoc::ClipOrigin::List, document->folderPath);
}

bool ListFileCommands::PasteFiles() {
    if (!document)
        return false;
    const bool treeCut = document->TreeCutPending();
    // A pending cut with no paths left has nothing to move, so the cut flag is dropped and nothing
    // is pasted.
    if ((document->cutSelection || treeCut) && document->transferPaths.isEmpty()) {
        document->cutSelection = false;
        return false;
    }
    TransferRequest request;
    request.sources = document->transferPaths;
    request.targetFolder = document->folderPath;
    // Files move only for a cut made in the list, and folders for a cut from the list or the tree.
    // Anything else is copied.
    request.moveFiles = document->cutSelection;
    request.moveFolders = document->cutSelection || treeCut;
    TransferReport report;
    {
        FileProgressDialog progress(request.moveFolders ? FileProgressDialog::Work::Move
                                                        : FileProgressDialog::Work::Copy,
                                    list->window());
        progress.Run([&] { report = TransferFiles(request, &progress); });
    }

    // Sources moved out of this folder leave the list; the new entries are appended, each
    // selected and shown in turn.
    FileChanges changes = ChangesOfTransfer(report);
    int firstRemoved = -1;
    // The smallest row among the removed paths still listed is found before the removals shift the
    // rows.
    for (const QString& path : std::as_const(changes.removed))
        if (const int row = document->RowOfPath(path); row >= 0)
            firstRemoved = firstRemoved < 0 ? row : std::min(firstRemoved, row);
    // Additions are held back so that the removals are announced first and the selection is
    // settled before new items are appended.
    const QStringList added = changes.added;
    changes.added.clear();
    document->Announce(changes);
    if (firstRemoved >= 0) {
        int shown = -1;
        for (int row = 0; row < document->ItemCount() && shown < 0; ++row)
            if (document->Image().IsShown(row))
                shown = row;
        // The row whose picture is shown keeps the selection. Without one, the row before the
        // first removed is selected: 6 gives 5.
        SelectAndShow(shown >= 0 ? shown : std::max(firstRemoved - 1, 0));
    }
    FileChanges additions;
    additions.added = added;
    additions.folders = changes.folders;
    additions.selectAdded = true;
    document->Announce(additions);

    // A cut is pasted once, wherever it was made.
    if (document->cutSelection || treeCut)
        document->SetClipboard({}, false, document->clipOrigin, {});
    // The cut flag is cleared after every paste, and the paste returns true even when some
    // transfers failed.
    document->cutSelection = false;
    list->FocusList();
    return true;
}
