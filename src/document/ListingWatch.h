#pragma once

#include "document/FileChanges.h"
#include "document/FolderWatch.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

class CCorvanaDoc;

// The document's eye on its listed folder: what other programs do there is announced as the
// program's own commands are (CCorvanaDoc::Announce), so the list, the tree and the shown
// picture follow. A shown picture deleted or moved away is told (DocumentEvents::shownFileGone)
// so the view steps on as after its own delete.
class ListingWatch : public QObject {
    Q_OBJECT
public:
    explicit ListingWatch(CCorvanaDoc& document);

    FolderWatch& Folders() { return watch; }
    // The document lists `folder`: it is followed from now on, and no other.
    void Follow(const QString& folder);
    // Nothing is followed any more.
    void Stop();

private:
    void Take(const FileChanges& seen);
    void Apply(const FileChanges& seen);

    CCorvanaDoc& document;
    FolderWatch watch;
    // Changes seen while a listing was being made wait for it to be shown.
    std::vector<FileChanges> waiting;
    QTimer retry;
};
