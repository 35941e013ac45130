#pragma once

#include "worker/CCorvanaThreadMain.h"
#include "worker/WorkerFlags.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <memory>

class CCorvanaDoc;
class IListPane;

// The making of the listed folder's thumbnail cells: the document hands each listing's image
// items to the thumbnail workers and keeps the finished cells in its cell store, by slot. The
// list tells only its cell geometry and the rows it has on screen (IListPane).
class ThumbnailJobs : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailJobs(CCorvanaDoc& document);
    // Drops the queue and joins the workers after their items in hand.
    ~ThumbnailJobs() override;

    // Starts making the cells of the listing's image items in row order, those on screen first.
    // The work of an earlier listing ends; its cells no longer count.
    void Start();
    // Ends the work without waiting: no worker takes another item, and the cells of the items in
    // hand are dropped when they arrive. IsRunning turns false once those are done.
    void Stop();
    bool IsRunning() const { return flags.workerRunning; }
    // Moves the cells of the rows on screen that are not made yet to the front of the queue,
    // after those asked for and before those of added rows.
    void PrioritiseVisible();
    // Makes a row's cell again from its file, before any other (after a rotation, or for an item
    // picked before the workers reached it), on the workers; the old cell shows meanwhile. A row
    // that is no image drops its cell and shows its icon.
    void Redraw(int row);
    // Makes the cells of rows added after the listing: those on screen first, then the others
    // in row order, before what the listing still has to make.
    void DrawAdded(const std::vector<int>& rows);
    // The item of a slot has gone: its cell is dropped and not made any more.
    void Forget(int slot);
    // The slot of an item added after the listing.
    int NewSlot() { return slotCount++; }
    int SlotCount() const { return slotCount; }
    // The finished cell of a slot; null while the slot is drawn from the item's icon.
    QImage Cell(int slot) const;

    // The list whose cell geometry and rows on screen decide what is made first; none: cells
    // for the thumbnail style on a plain screen, in row order.
    void SetList(const IListPane* list) { this->list = list; }

    // Replaces how cells are made (tests).
    void SetDecoder(CCorvanaThreadMain::Decoder decoder);

Q_SIGNALS:
    // The listing's cells are all made.
    void finished();

private:
    void OnCellReady(quint64 cellGeneration, int slot, const QImage& cell);
    CCorvanaDoc& document;
    const IListPane* list = nullptr;
    // Shared with the workers, which are kept across listings.
    WorkerFlags flags;
    std::unique_ptr<CCorvanaThreadMain> pool;
    // Names the listing a worker's cells belong to; cells of another listing are dropped.
    quint64 generation = 0;
    int slotCount = 0;
    // Cells asked for by Redraw, kept at the front of the queue until they arrive.
    std::vector<CCorvanaThreadMain::Item> urgent;
    // Cells of added rows, made after those on screen.
    std::vector<CCorvanaThreadMain::Item> added;
};
