#include "document/ThumbnailJobs.h"

#include "document/CCorvanaDoc.h"
#include "document/CellStore.h"
#include "document/FolderModel.h"
#include "document/PictureLoader.h"
#include "worker/ThumbnailCell.h"

#include <QCoreApplication>

namespace {

// Without a list the cells are made for the thumbnail style on a plain screen.
CellGeometry GeometryOf(const IListPane* list) {
    return list ? list->Geometry() : CellGeometry{};
}

} // namespace

ThumbnailJobs::ThumbnailJobs(CCorvanaDoc& document)
    : document(document), pool(std::make_unique<CCorvanaThreadMain>(flags)) {
    connect(pool.get(), &CCorvanaThreadMain::cellReady, this, &ThumbnailJobs::OnCellReady,
            Qt::QueuedConnection);
    connect(
        pool.get(), &CCorvanaThreadMain::workerDone, this,
        [this](quint64 doneGeneration) {
            if (doneGeneration == generation)
                Q_EMIT finished();
        },
        Qt::QueuedConnection);
    // The picture the user asked for is decoded before any further cell. No picture is on its
    // way yet, so the workers start free.
    connect(
        &document.Loader(), &PictureLoader::decodingChanged, pool.get(),
        [workers = pool.get()](bool decoding) { workers->Hold(decoding); }, Qt::DirectConnection);
}

ThumbnailJobs::~ThumbnailJobs() {
    // The workers only post to this thread, so a plain wait cannot hang.
    pool.reset();
}

void ThumbnailJobs::SetDecoder(CCorvanaThreadMain::Decoder decoder) {
    pool->SetDecoder(std::move(decoder));
}

bool ThumbnailJobs::RecordsUsable() const {
    return !document.listingInProgress || document.fillingList;
}

void ThumbnailJobs::Start() {
    Stop();
    ++generation;
    const FolderModel& model = document.Model();
    slotCount = document.fileList ? int(document.fileList->size()) : 0;
    std::vector<CCorvanaThreadMain::Item> items;
    for (int row = 0; row < model.Count(); ++row) {
        const ListItem& item = model.Item(row);
        if (item.record && item.record->IsImage())
            items.push_back({item.record->path, item.slot});
    }
    const CellGeometry geometry = GeometryOf(document.Panes().list);
    pool->Start(generation, std::move(items), geometry.cell, geometry.ratio);
    PrioritiseVisible();
}

void ThumbnailJobs::Stop() {
    if (!flags.workerRunning)
        return;
    pool->RequestStop();
    // The workers post a last event after clearing the flag, so this wait always wakes.
    while (flags.workerRunning)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void ThumbnailJobs::PrioritiseVisible() {
    const IListPane* list = document.Panes().list;
    if (!list || !RecordsUsable())
        return;
    const FolderModel& model = document.Model();
    std::vector<CCorvanaThreadMain::Item> first;
    for (int row : list->VisibleRows()) {
        if (row < 0 || row >= model.Count())
            continue;
        const ListItem& item = model.Item(row);
        if (item.record && item.record->IsImage() && Cell(item.slot).isNull())
            first.push_back({item.record->path, item.slot});
    }
    pool->Prioritise(first);
}

void ThumbnailJobs::OnCellReady(quint64 cellGeneration, int slot, const QImage& cell) {
    if (cellGeneration != generation || slot < 0 || slot >= slotCount)
        return;
    document.Cells().Put(slot, cell);
    document.Model().CellChanged(slot);
}

void ThumbnailJobs::Redraw(int row) {
    FolderModel& model = document.Model();
    if (row < 0 || row >= model.Count() || !RecordsUsable())
        return;
    const ListItem& item = model.Item(row);
    const CellGeometry geometry = GeometryOf(document.Panes().list);
    document.Cells().Put(item.slot, item.record && item.record->IsImage()
                                        ? MakeThumbnailCell(item.record->path, geometry.cell,
                                                            nullptr, geometry.ratio)
                                        : QImage());
    model.CellChanged(item.slot);
}

QImage ThumbnailJobs::Cell(int slot) const {
    return document.Cells().Get(slot);
}
