#include "worker/CCorvanaThreadMain.h"

#include "worker/ThumbnailCache.h"
#include "worker/ThumbnailCell.h"

CCorvanaThreadMain::CCorvanaThreadMain(std::vector<Item> items, QSize cell, WorkerFlags& flags,
                                       quint64 generation, QObject* parent)
    : QThread(parent), items(std::move(items)), cell(cell), flags(flags), generation(generation),
      cache(std::make_shared<ThumbnailCache>()) {}

void CCorvanaThreadMain::SetThumbnailCache(std::shared_ptr<const ThumbnailCache> cache) {
    this->cache = std::move(cache);
}

CCorvanaThreadMain::~CCorvanaThreadMain() {
    // Never leave a running thread behind an object that is going away.
    if (isRunning()) {
        flags.stopRequested = true;
        wait();
        // The request may have come after the worker's own clearing; no later listing inherits it.
        flags.stopRequested = false;
    }
    wait();
}

void CCorvanaThreadMain::run() {
    for (const Item& item : items) {
        // A stop takes effect before the next item; the item in hand is finished first.
        if (flags.stopRequested)
            break;
        Q_EMIT cellReady(generation, item.slot, MakeThumbnailCell(item.path, cell, cache.get()));
    }
    flags.filling = false;
    flags.stopRequested = false;
    // Last: whoever waits polls this flag and wakes on the signal below.
    flags.workerRunning = false;
    Q_EMIT workerDone(generation);
}
