/*
 * Feeds the listing's image items to the thumbnail workers and stores the cells they return in the
 * document's cell store. Each Start or Stop bumps the generation, and a cell arriving with another
 * generation, or for a slot out of range, is dropped. The worker queue is rebuilt each time in
 * this order: the rows asked for by Redraw, then visible rows still without a cell, then added
 * rows. The urgent and added lists shrink as cells arrive. The picture loader's decodingChanged
 * pauses the workers while the shown picture decodes.
 */
#include "document/ThumbnailJobs.h"

#include "document/CCorvanaDoc.h"
#include "document/CellStore.h"
#include "document/CurrentImage.h"
#include "document/FolderModel.h"
#include "document/PictureLoader.h"
#include "worker/ThumbnailCell.h"

namespace {

// Without a list the cells are made for the thumbnail style on a plain screen.
CellGeometry GeometryOf(const IListPane* list) {
    return list ? list->Geometry() : CellGeometry{};
}

} // namespace

ThumbnailJobs::ThumbnailJobs(CCorvanaDoc& document)
    : document(document), pool(std::make_unique<CCorvanaThreadMain>(flags)) {
    // With queued connections, cells and the done notice reach this object on its own thread.
    connect(pool.get(), &CCorvanaThreadMain::cellReady, this, &ThumbnailJobs::OnCellReady,
            Qt::QueuedConnection);
    connect(
        pool.get(), &CCorvanaThreadMain::workerDone, this,
        [this](quint64 doneGeneration) {
            // A done notice from a stopped or restarted run carries an older generation and emits
            // nothing.
            if (doneGeneration == generation)
                Q_EMIT finished();
        },
        Qt::QueuedConnection);
    // The picture the user asked for is decoded before any further cell. No picture is on its
    // way yet, so the workers start free.
    connect(
        &document.Image().Loader(), &PictureLoader::decodingChanged, pool.get(),
        [workers = pool.get()](bool decoding) { workers->Hold(decoding); }, Qt::DirectConnection);
}

ThumbnailJobs::~ThumbnailJobs() {
    // The workers only post to this thread, so a plain wait cannot hang.
    pool.reset();
}

void ThumbnailJobs::SetDecoder(CCorvanaThreadMain::Decoder decoder) {
    pool->SetDecoder(std::move(decoder));
}

void ThumbnailJobs::Start() {
    Stop();
    // Stop already bumped the generation; this second bump names the new run.
    ++generation;
    urgent.clear();
    added.clear();
    const FolderModel& model = document.Model();
    // Slots from 0 to the file list's size are valid, and NewSlot extends the range for added
    // items.
    slotCount = document.fileList ? int(document.fileList->size()) : 0;
    std::vector<CCorvanaThreadMain::Item> items;
    for (int row = 0; row < model.Count(); ++row) {
        const ListItem& item = model.Item(row);
        if (item.record && item.record->IsImage())
            items.push_back({item.record->path, item.slot});
    }
    const CellGeometry geometry = GeometryOf(list);
    pool->Start(generation, std::move(items), geometry.cell, geometry.ratio);
    PrioritiseVisible();
}

void ThumbnailJobs::Stop() {
    // No wait: the workers hold only paths, and the generation drops whatever they still finish.
    if (flags.workerRunning)
        pool->RequestStop();
    ++generation;
    urgent.clear();
    added.clear();
}

void ThumbnailJobs::PrioritiseVisible() {
    const FolderModel& model = document.Model();
    std::vector<CCorvanaThreadMain::Item> first = urgent;
    // Rows out of the model's range are skipped, and only image rows whose cell is still null are
    // queued.
    for (int row : list ? list->VisibleRows() : std::vector<int>()) {
        if (row < 0 || row >= model.Count())
            continue;
        const ListItem& item = model.Item(row);
        if (item.record && item.record->IsImage() && Cell(item.slot).isNull())
            first.push_back({item.record->path, item.slot});
    }
    first.insert(first.end(), added.begin(), added.end());
    pool->Prioritise(first);
}

void ThumbnailJobs::OnCellReady(quint64 cellGeneration, int slot, const QImage& cell) {
    if (cellGeneration != generation || slot < 0 || slot >= slotCount)
        return;
    const auto ofSlot = [slot](const CCorvanaThreadMain::Item& item) { return item.slot == slot; };
    // A cell that has arrived is removed from both lists, so the next rebuild of the queue does
    // not ask for it again.
    std::erase_if(urgent, ofSlot);
    std::erase_if(added, ofSlot);
    document.Cells().Put(slot, cell);
    document.Model().CellChanged(slot);
}

void ThumbnailJobs::Redraw(int row) {
    FolderModel& model = document.Model();
    if (row < 0 || row >= model.Count())
        return;
    const ListItem& item = model.Item(row);
    if (!item.record || !item.record->IsImage()) {
        // The empty cell makes the view draw the item's icon.
        document.Cells().Put(item.slot, QImage());
        model.CellChanged(item.slot);
        return;
    }
    // Never on this thread: a huge picture would freeze the window while it is decoded.
    std::erase_if(urgent, [&item](const CCorvanaThreadMain::Item& queued) {
        return queued.slot == item.slot;
    });
    // The latest Redraw goes to the very front, after any earlier entry for the same slot is
    // removed.
    urgent.insert(urgent.begin(), {item.record->path, item.slot});
    // Without a list only the urgent items are moved forward; otherwise the visible and added ones
    // are queued behind them.
    if (!list)
        pool->Prioritise(urgent);
    else
        PrioritiseVisible();
}

void ThumbnailJobs::DrawAdded(const std::vector<int>& rows) {
    FolderModel& model = document.Model();
    for (const int row : rows) {
        if (row < 0 || row >= model.Count())
            continue;
        const ListItem& item = model.Item(row);
        if (item.record && item.record->IsImage()) {
            added.push_back({item.record->path, item.slot});
        } else {
            // An added row that is no image gets an empty cell and shows its icon at once.
            document.Cells().Put(item.slot, QImage());
            model.CellChanged(item.slot);
        }
    }
    PrioritiseVisible();
}

void ThumbnailJobs::Forget(int slot) {
    const auto ofSlot = [slot](const CCorvanaThreadMain::Item& item) { return item.slot == slot; };
    std::erase_if(urgent, ofSlot);
    std::erase_if(added, ofSlot);
    // Only the stored cell is cleared here; the model is not notified of this change.
    document.Cells().Put(slot, QImage());
}

QImage ThumbnailJobs::Cell(int slot) const {
    return document.Cells().Get(slot);
}
