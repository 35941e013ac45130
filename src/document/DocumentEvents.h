#pragma once

#include "document/FileChanges.h"
#include "document/FileRecord.h"

#include <QObject>

// What the document tells whoever shows it. The assembly connects the panes to these; the
// document never calls a pane.
class DocumentEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Which pane lays the picture out: the preview in list mode, else the image view.
    enum class ImageArea { Preview, View };
    Q_ENUM(ImageArea)

Q_SIGNALS:
    // The document has applied a change of the file system to its own items and its shown
    // picture; the tree and the counts follow.
    void filesChanged(const FileChanges& changes);
    // The file of the shown picture was deleted or moved away by another program, and its item
    // has gone from the list: the view steps on as after its own delete, from the item that was
    // before it (`beforeRow`; -1 when it was the first).
    void shownFileGone(int beforeRow);
    // The clipboard of the program changed (a cut or copy in the list or the tree).
    void clipboardChanged();

    // A new listing fills the model: the list puts the rows in its order (connected directly,
    // before the listing's first item is chosen).
    void listingFilled();
    // The listing is shown: sorted, its cells on their way, its first item selected and shown.
    void listingShown();
    // A folder is being read: `examined` of `total` entries so far; equal counts end it.
    void listingProgress(int examined, int total);
    // The list takes the keyboard focus (a selection made by the program).
    void listFocusRequested();

    // The five image commands are enabled or disabled together.
    void imageCommandsEnabled(bool enabled);
    // The status panes of a record (null: the picture's size only, the name stays).
    void imageStatusChanged(const FileRecord* record);
    // A picture is being decoded: the wait cursor shows meanwhile.
    void pictureLoadingChanged(bool loading);
    // An animation runs: its frames step every `periodMs` until animationStopped.
    void animationStarted(int periodMs);
    void animationStopped();
    // Lay the shown picture out again and repaint (queued by the area).
    void layoutRequested(DocumentEvents::ImageArea area);
    // A new picture: the view forgets the per-image layout and skips one redraw.
    void layoutMemoryCleared();
};
