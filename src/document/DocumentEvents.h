#pragma once

#include "document/FileChanges.h"

#include <QObject>

// What the document tells whoever shows it. The assembly connects the panes to these.
class DocumentEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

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
};
