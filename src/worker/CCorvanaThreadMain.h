#pragma once

#include "worker/WorkerFlags.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class ThumbnailCache;

// The thumbnail workers: one thread per core, kept for the life of the document and handed the
// image items of each listing. They run below the UI's priority and take no new item while the
// shown picture is on its way (Hold), so the picture the user asked for comes first. Items go in
// list order, except those moved to the front (Prioritise: the items on screen). A finished cell
// goes to the UI thread with the generation of its listing; cells of any other are dropped there.
class CCorvanaThreadMain : public QObject {
    Q_OBJECT
public:
    struct Item {
        QString path;
        int slot = 0; // the record's listIndex
    };
    // Makes the cell of one file, `cell` in logical pixels on a screen of device pixel `ratio`;
    // called on the worker threads, several at once.
    using Decoder = std::function<QImage(const QString& path, QSize cell, qreal ratio)>;

    // `flags` must outlive the workers. `threads` < 1 means one per core.
    explicit CCorvanaThreadMain(WorkerFlags& flags, int threads = 0, QObject* parent = nullptr);
    // Drops the queue and joins the threads after their items in hand.
    ~CCorvanaThreadMain() override;

    int ThreadCount() const { return int(threads.size()); }

    // The shared thumbnail folders to read cells from and fill; the user's unless set. Null:
    // every cell is decoded and nothing is stored.
    void SetThumbnailCache(std::shared_ptr<const ThumbnailCache> cache);
    // Replaces how cells are made (tests).
    void SetDecoder(Decoder decoder);

    // Starts the work of a listing: sets flags.workerRunning, queues `items` in list order and
    // forgets what was queued before. When the items are done (or stopped), the flags are
    // cleared and workerDone is emitted; with no items that happens at once. Cells are made
    // with `ratio` device pixels per logical pixel.
    void Start(quint64 generation, std::vector<Item> items, QSize cell, qreal ratio = 1.0);
    // Asks the listing's work to end: no thread takes another item; the items in hand finish.
    void RequestStop();
    // Moves these items to the front of the queue, in this order, and drops the previous front.
    // An item already made is queued again (its cell was let go); one in hand is left alone.
    void Prioritise(const std::vector<Item>& first);
    // While held, no thread takes a new item.
    void Hold(bool on);
    // Blocks until the current listing's work is over (tests and benchmarks); false on timeout.
    bool WaitForDone(int milliseconds);

Q_SIGNALS:
    // One finished cell; `generation` names the listing it belongs to.
    void cellReady(quint64 generation, int slot, const QImage& cell);
    // The listing's work is over and the shared flags have been cleared.
    void workerDone(quint64 generation);

private:
    struct Entry {
        Item item;
        bool taken = false;
    };

    void Run();
    // Under the lock: the next entry to make, or -1.
    qsizetype Next();
    bool HasWork() const;
    void DropQueue();
    // Under the lock: ends the listing's work when nothing is left; true when it did.
    bool Finish();
    // Emits workerDone, then lets WaitForDone return (unless another listing has started).
    void Announce(quint64 endedGeneration, quint64 endedEpoch);
    // Under `lock`: Finish for the current listing, announced with the lock released.
    void FinishListing(std::unique_lock<std::mutex>& lock);

    WorkerFlags& flags;
    std::vector<std::thread> threads;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    bool quitting = false;
    bool held = false;
    bool open = false;   // the current listing's work has not ended
    bool settled = true; // ... and its end has been announced
    quint64 generation = 0;
    quint64 epoch = 0; // counts Starts
    QSize cell;
    qreal ratio = 1.0;
    Decoder decoder;
    std::vector<Entry> entries;     // list order; re-made items are appended
    size_t cursor = 0;              // first entry in list order not yet looked at
    std::deque<size_t> front;       // entries to make before the list order
    QHash<int, size_t> entryOfSlot; // the latest entry of each slot
    QHash<int, int> inHand;         // slots being made for the current listing, with their count
    int busy = 0;                   // items of the current listing in hand
};
