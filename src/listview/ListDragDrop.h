#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QTimer>

class CCorvanaDoc;
class CSarvo_ThumbNailView;
class QMimeData;

// The list as a drag source and a drop target. A drag offers the selected records to this
// program ("FormatFileCopy", "CCorvana_Drag") and their paths to others (text/uri-list); a drag
// from the list may be dropped on one of its folder items (the files move into that folder),
// and files from other programs may be dropped anywhere (they move into the shown folder, or are
// copied when their source offers only a copy).
class ListDragDrop : public QObject {
    Q_OBJECT
public:
    ListDragDrop(CCorvanaDoc* document, CSarvo_ThumbNailView* list);

    // The drag of the selected items; refused while thumbnails are being made.
    void StartDrag();
    // The drag's data of the selected records (".." left out); null when none is left. The
    // records become the document's transferList.
    QMimeData* MakeDragData();
    // After the drag: removes the items whose files are gone and shows the current item.
    void DragEnded(Qt::DropAction effect);

    // Drop-target steps, with the pointer in the viewport of the list's view.
    Qt::DropAction DragEnter(const QMimeData* data);
    Qt::DropAction DragOver(const QMimeData* data, const QPoint& point);
    // `possible` are the actions the drag's source allows.
    bool Drop(const QMimeData* data, const QPoint& point, Qt::DropActions possible);
    // Files of another program into the shown folder; false when a question ended it.
    bool ImportDroppedFiles(const QMimeData* data, bool copyOnly);

    // The last drag-over was above a folder item with a drag of this list.
    bool dropOnFolderItem = false;
    // Cleared by a drop target that refused a move of the dragged items: the list keeps them.
    bool dragMoveAccepted = true;
    int lastHoverItem = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Removes the items of `gone` whose files no longer exist and shows the first item then;
    // true when one went.
    bool RemoveGoneItems(QStringList& gone);
    // The next look at the items a drop target took but had not moved yet.
    void CheckTakenLater();
    // The selected items' files into the folder of item `target`; folders stay.
    void MoveSelectionInto(int target);
    int ItemAt(const QPoint& point) const;

    CCorvanaDoc* document;
    CSarvo_ThumbNailView* list;
    // Items taken by another program that were still there when the drag ended, with the
    // listing they belong to.
    QStringList takenPaths;
    quint64 takenGeneration = 0;
    int takenChecks = 0;
    QTimer takenTimer;
};
