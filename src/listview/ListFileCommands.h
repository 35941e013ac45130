#pragma once

#include <QObject>

class CCorvanaDoc;
class CSarvo_ThumbNailView;

// The list's file commands: the questions and messages, and the items afterwards. The files
// themselves are changed by the document.
class ListFileCommands : public QObject {
    Q_OBJECT
public:
    ListFileCommands(CCorvanaDoc* document, CSarvo_ThumbNailView* list);

    // Deletes the selected entries (never ".."): one item into the trash after the trash
    // question, several for good after the question for several; DeleteFile on deletes files
    // without asking. The item before the last removed one is selected and shown.
    void DeleteSelection();
    // Starts the in-place edit of the document's current item's name (never of ".."); its end
    // renames the entry, refusing an existing name with the file-error message.
    void RenameCurrentItem();
    bool IsLabelEditing() const { return labelEditing; }
    // Dialog 139, then the folder in the listed folder, appended to the list and shown; an
    // empty, invalid or taken name is refused with a message and makes nothing.
    void CreateNewFolder();
    // Dialog 229, then the selected entries renamed to the base name and their numbers; an
    // existing name is skipped, a refusal stops the rest with the file-error message.
    void BatchRename();
    // The selected entries whose names are not UTF-8 take the UTF-8 of their shown names; one
    // message lists those that could not.
    void ConvertNamesToUtf8();
    // Select every item / turn every item's selection over; the shown item stays the current.
    void SelectAll();
    void InvertSelection();
    // Cut (`cut`) or copy: the selected entries' paths (never "..") are kept in the document for
    // a paste; nothing goes to the system clipboard.
    void CopySelection(bool cut);
    // Copies or moves the kept paths into the listed folder, with copy names beside their
    // sources and the replace question; the new entries are appended to the list. False when a
    // cut has nothing kept.
    bool PasteFiles();

private:
    void EndLabelEdit(quint64 recordId, const QString& text, bool cancelled);
    // Leaves exactly this item selected and shows it.
    void SelectAndShow(int index);
    bool IsParentEntry(int index) const;

    CCorvanaDoc* document;
    CSarvo_ThumbNailView* list;
    bool labelEditing = false;
};
