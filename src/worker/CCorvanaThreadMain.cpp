#include "worker/CCorvanaThreadMain.h"

#include "worker/ThumbnailCache.h"
#include "worker/ThumbnailCell.h"

#include <QThread>
#include <chrono>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// How much nicer than the rest of the program the workers are: the UI and the shown picture's
// decode win any core they compete for.
constexpr int NiceIncrement = 5;

void LowerThisThreadsPriority() {
    const auto thread = id_t(::syscall(SYS_gettid));
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, thread, std::min(now + NiceIncrement, 19));
}

CCorvanaThreadMain::Decoder CellMaker(std::shared_ptr<const ThumbnailCache> cache) {
    return [cache = std::move(cache)](const QString& path, QSize cell, qreal ratio) {
        return MakeThumbnailCell(path, cell, cache.get(), ratio);
    };
}

} // namespace

CCorvanaThreadMain::CCorvanaThreadMain(WorkerFlags& flags, int threadCount, QObject* parent)
    : QObject(parent), flags(flags), decoder(CellMaker(std::make_shared<ThumbnailCache>())) {
    if (threadCount < 1)
        threadCount = std::max(1, QThread::idealThreadCount());
    for (int i = 0; i < threadCount; ++i)
        threads.emplace_back([this] { Run(); });
}

CCorvanaThreadMain::~CCorvanaThreadMain() {
    {
        std::lock_guard lock(mutex);
        quitting = true;
        DropQueue();
    }
    wake.notify_all();
    for (std::thread& thread : threads)
        thread.join();
    std::lock_guard lock(mutex);
    // A listing cut short here leaves no flag set for the next one.
    if (open) {
        open = false;
        flags.stopRequested = false;
        flags.workerRunning = false;
    }
}

void CCorvanaThreadMain::SetThumbnailCache(std::shared_ptr<const ThumbnailCache> cache) {
    SetDecoder(CellMaker(std::move(cache)));
}

void CCorvanaThreadMain::SetDecoder(Decoder newDecoder) {
    std::lock_guard lock(mutex);
    decoder = std::move(newDecoder);
}

void CCorvanaThreadMain::Start(quint64 newGeneration, std::vector<Item> items, QSize newCell,
                               qreal newRatio) {
    bool ended = false;
    quint64 startedEpoch = 0;
    {
        std::lock_guard lock(mutex);
        DropQueue();
        // Items of the last listing still in hand no longer count, and a stop asked of it (which
        // no one waited for) does not stop this one.
        ++epoch;
        flags.stopRequested = false;
        busy = 0;
        inHand.clear();
        settled = false;
        generation = newGeneration;
        cell = newCell;
        ratio = newRatio;
        entries.reserve(items.size());
        for (Item& item : items) {
            entryOfSlot.insert(item.slot, entries.size());
            entries.push_back({std::move(item), false});
        }
        // Set before any thread can take an item, so work that ends at once still clears it.
        flags.workerRunning = true;
        open = true;
        startedEpoch = epoch;
        ended = Finish();
    }
    wake.notify_all();
    if (ended)
        Announce(newGeneration, startedEpoch);
}

void CCorvanaThreadMain::RequestStop() {
    bool ended = false;
    quint64 endedGeneration = 0;
    quint64 endedEpoch = 0;
    {
        std::lock_guard lock(mutex);
        if (!open)
            return;
        flags.stopRequested = true;
        DropQueue();
        endedGeneration = generation;
        endedEpoch = epoch;
        ended = Finish();
    }
    if (ended)
        Announce(endedGeneration, endedEpoch);
}

void CCorvanaThreadMain::Prioritise(const std::vector<Item>& first) {
    {
        std::lock_guard lock(mutex);
        // Before the first listing there is no cell size to make them at.
        if (flags.stopRequested || cell.isEmpty())
            return;
        front.clear();
        for (const Item& item : first) {
            if (inHand.contains(item.slot))
                continue;
            const auto found = entryOfSlot.constFind(item.slot);
            if (found != entryOfSlot.cend() && !entries[*found].taken) {
                front.push_back(*found);
                continue;
            }
            // Made before and let go since: make it again.
            entryOfSlot.insert(item.slot, entries.size());
            front.push_back(entries.size());
            entries.push_back({item, false});
        }
    }
    wake.notify_all();
}

void CCorvanaThreadMain::Hold(bool on) {
    {
        std::lock_guard lock(mutex);
        held = on;
    }
    wake.notify_all();
}

bool CCorvanaThreadMain::WaitForDone(int milliseconds) {
    std::unique_lock lock(mutex);
    return idle.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return settled; });
}

bool CCorvanaThreadMain::HasWork() const {
    return !front.empty() || cursor < entries.size();
}

qsizetype CCorvanaThreadMain::Next() {
    while (!front.empty()) {
        const size_t index = front.front();
        front.pop_front();
        if (!entries[index].taken)
            return qsizetype(index);
    }
    while (cursor < entries.size()) {
        const size_t index = cursor++;
        if (!entries[index].taken)
            return qsizetype(index);
    }
    return -1;
}

void CCorvanaThreadMain::DropQueue() {
    entries.clear();
    front.clear();
    entryOfSlot.clear();
    cursor = 0;
}

bool CCorvanaThreadMain::Finish() {
    if (!open || busy > 0 || (HasWork() && !flags.stopRequested))
        return false;
    open = false;
    DropQueue();
    flags.stopRequested = false;
    // Last: whoever waits polls this flag and wakes on the signal that follows.
    flags.workerRunning = false;
    return true;
}

void CCorvanaThreadMain::Announce(quint64 endedGeneration, quint64 endedEpoch) {
    Q_EMIT workerDone(endedGeneration);
    std::lock_guard lock(mutex);
    if (endedEpoch == epoch) {
        settled = true;
        idle.notify_all();
    }
}

void CCorvanaThreadMain::FinishListing(std::unique_lock<std::mutex>& lock) {
    const quint64 ended = generation;
    const quint64 endedEpoch = epoch;
    if (Finish()) {
        lock.unlock();
        Announce(ended, endedEpoch);
        lock.lock();
    }
}

void CCorvanaThreadMain::Run() {
    LowerThisThreadsPriority();
    std::unique_lock lock(mutex);
    for (;;) {
        // A stop set straight on the flags is seen here too, before the next item.
        wake.wait(lock,
                  [this] { return quitting || (HasWork() && (!held || flags.stopRequested)); });
        if (quitting)
            return;
        if (flags.stopRequested) {
            DropQueue();
            FinishListing(lock);
            continue;
        }
        const qsizetype index = Next();
        if (index < 0) {
            // What was left had been taken already (moved to the front before).
            FinishListing(lock);
            continue;
        }
        Entry& entry = entries[size_t(index)];
        entry.taken = true;
        const Item item = entry.item;
        const quint64 itemGeneration = generation;
        const quint64 itemEpoch = epoch;
        const QSize itemCell = cell;
        const qreal itemRatio = ratio;
        const Decoder make = decoder;
        ++busy;
        ++inHand[item.slot];
        lock.unlock();

        const QImage made = make(item.path, itemCell, itemRatio);
        Q_EMIT cellReady(itemGeneration, item.slot, made);

        lock.lock();
        if (itemEpoch != epoch)
            continue; // a later Start reset the count
        --busy;
        if (--inHand[item.slot] == 0)
            inHand.remove(item.slot);
        if (Finish()) {
            lock.unlock();
            Announce(itemGeneration, itemEpoch);
            lock.lock();
        }
    }
}
