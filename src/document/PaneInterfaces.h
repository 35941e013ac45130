#pragma once

#include <QSize>
#include <QString>
#include <vector>

struct FileRecord;

// What the panes do for the document. The widgets implement these; tests use fakes. The
// document itself never calls them: PaneWiring connects its events to them.

// The cells of the thumbnail style: their size in logical pixels, made at the density of the
// screen the list is on (device pixels per logical pixel).
struct CellGeometry {
    QSize cell{100, 100};
    qreal ratio = 1.0;
};

// The thumbnail list.
class IListPane {
public:
    virtual ~IListPane() = default;
    // The document has filled its model with a new listing: the list puts the rows in its order
    // and lays its columns out for the names. The rows, their records, the selection and the
    // cells are the document's own (Model, RecordAt, SelectedIndexes, Thumbnails ...).
    virtual void ArrangeRecords() = 0;
    // The listing is shown: sorted, its cells on their way, its first item selected and shown.
    virtual void RecordsShown() = 0;
    virtual CellGeometry Geometry() const = 0;
    // The rows on screen, top to bottom, whose cells are made first; none when the style shows
    // no cells.
    virtual std::vector<int> VisibleRows() const = 0;
    virtual void FocusList() = 0;
};

// The folder tree, as the frame steps through it.
class ITreePane {
public:
    virtual ~ITreePane() = default;
    // True when the current node is the tree's root.
    virtual bool IsRootCurrent() const = 0;
    // Selects the child of the current node with that name (or, with `up`, its parent);
    // false when there is none.
    virtual bool SelectChildOrParent(const QString& name, bool up) = 0;
};

// The preview pane, the image view or the navigation window: anything that lays out the
// document's picture.
class IImageArea {
public:
    virtual ~IImageArea() = default;
    // Queued: lay the current picture out again and repaint.
    virtual void RequestLayout() = 0;
};

// The large/full image view.
class IImageView : public IImageArea {
public:
    // Forgets the per-image layout (actual/fit-width/fit-height laid out) and skips one redraw.
    virtual void ClearLayoutMemory() = 0;
};

// The main frame.
class IFramePane {
public:
    virtual ~IFramePane() = default;
    virtual void StartAnimationTimer(int milliseconds) = 0;
    virtual void StopAnimationTimer() = 0;
    // The five image-command flags, always set together.
    virtual void SetImageCommandsEnabled(bool enabled) = 0;
    // The status panes of a record (null: the picture's size only, the name stays).
    virtual void UpdateImageStatus(const FileRecord* record) = 0;
    // A picture is being decoded: the wait cursor shows meanwhile.
    virtual void SetPictureLoading(bool loading) = 0;
    // A folder is being read: `examined` of `total` entries so far; equal counts end it.
    virtual void SetListingProgress(int examined, int total) {
        Q_UNUSED(examined);
        Q_UNUSED(total);
    }
};

// A pane that runs commands of the menus, tool bars and context menus itself: the frame passes it
// every id it declares, and each id is declared by one pane at most.
class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    virtual const std::vector<int>& HandledCommands() const = 0;
    virtual void RunCommand(int id) = 0;
};

// The panes that follow the document's events; any of them may be missing.
struct DocumentPanes {
    IListPane* list = nullptr;
    IFramePane* frame = nullptr;
    IImageArea* preview = nullptr;
    IImageView* view = nullptr;
};
