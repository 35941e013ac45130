/*
 * Tests CCorvanaThreadMain, a pool of threads that turns a listing of path and slot items into
 * cells for one generation number. Start passes the generation, the items, a cell size and
 * optionally a pixel ratio. Each cell comes through cellReady from the thread that made it, and
 * workerDone, carrying the generation, follows the listing's end. The shared WorkerFlags report
 * whether work is running and whether a stop is asked; both are false again once a listing ends.
 * Prioritise moves items forward, Hold stops threads taking items, and SetDecoder swaps the
 * decoding so tests can hold items in hand.
 */
#include "support/Fixtures.h"

#include "worker/CCorvanaThreadMain.h"

#include <QSignalSpy>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <set>

namespace {

using namespace std::chrono_literals;

// Writes twelve 40x30 PNG files in different blues and lists them with slots 100 to 111.
class WorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 12; ++i) {
            const QString path = dir.filePath(QStringLiteral("p%1.png").arg(i));
            ASSERT_TRUE(fixtures::WriteImage(path, 40, 30, "PNG", QColor(0, 0, 10 * i)));
            items.push_back({path, 100 + i});
        }
    }

    // Runs the workers to the end of one listing, recording the slots in the order they came.
    std::vector<int> Run(CCorvanaThreadMain& worker, std::function<void(int)> onCell = {}) {
        std::vector<int> slots;
        // Cells come from every worker thread at once.
        std::mutex slotsMutex;
        // A direct connection runs the lambda on the worker thread, so the slot list is guarded by
        // the mutex. onCell receives the number of cells so far.
        const QMetaObject::Connection connection = QObject::connect(
            &worker, &CCorvanaThreadMain::cellReady, &worker,
            [&](quint64 generation, int slot, const QImage& cell) {
                EXPECT_EQ(generation, 7u);
                EXPECT_EQ(cell.size(), QSize(100, 100));
                std::lock_guard lock(slotsMutex);
                slots.push_back(slot);
                if (onCell)
                    onCell(int(slots.size()));
            },
            Qt::DirectConnection);
        QSignalSpy done(&worker, &CCorvanaThreadMain::workerDone);
        worker.Start(7, items, QSize(100, 100));
        EXPECT_TRUE(worker.WaitForDone(10000));
        EXPECT_EQ(done.count(), 1);
        // Once WaitForDone succeeds, both flags are already cleared.
        EXPECT_FALSE(flags.workerRunning);
        EXPECT_FALSE(flags.stopRequested);
        // The lambda captures this call's locals by reference. Without the disconnect, a later Run
        // would write into destroyed variables.
        QObject::disconnect(connection);
        return slots;
    }

    QTemporaryDir dir;
    std::vector<CCorvanaThreadMain::Item> items;
    WorkerFlags flags;
};

} // namespace

TEST_F(WorkerTest, RendersEveryItemInOrderAndClearsTheFlags) {
    items.insert(items.begin() + 3, {dir.filePath("broken.png"), 5}); // a white cell, no stop
    // With one thread, cells follow list order. The unreadable file keeps its place with slot 5
    // and does not end the listing.
    CCorvanaThreadMain worker(flags, 1);
    std::vector<int> expected;
    for (const auto& item : items)
        expected.push_back(item.slot);
    EXPECT_EQ(Run(worker), expected);
}

TEST_F(WorkerTest, AStopTakesEffectBeforeTheNextItem) {
    CCorvanaThreadMain worker(flags, 1);
    // The stop is set inside the third cell's callback, on the worker thread, so no fourth item is
    // taken.
    const std::vector<int> slots = Run(worker, [&](int cells) {
        if (cells == 3)
            flags.stopRequested = true;
    });
    EXPECT_EQ(slots, (std::vector<int>{100, 101, 102}));
}

TEST_F(WorkerTest, NothingToDrawEndsAtOnce) {
    CCorvanaThreadMain worker(flags, 1);
    items.clear();
    EXPECT_TRUE(Run(worker).empty());
}

// With two threads the order varies, so both runs are sorted before they are compared. The threads
// are reused for the second Start.
TEST_F(WorkerTest, TheThreadsStayForTheNextListing) {
    CCorvanaThreadMain worker(flags, 2);
    EXPECT_EQ(worker.ThreadCount(), 2);
    std::vector<int> first = Run(worker);
    std::vector<int> second = Run(worker);
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first.size(), items.size());
    EXPECT_EQ(first, second);
}

namespace {

// A decoder that records what it is asked for and holds chosen items until they are let go.
class LatchedDecoder {
public:
    explicit LatchedDecoder(std::set<QString> heldPaths = {}) : heldPaths(std::move(heldPaths)) {}

    CCorvanaThreadMain::Decoder Function() {
        // Records the path and wakes any waiter. It then blocks while the path is held, and
        // returns a white cell of the requested size. The LatchedDecoder must outlive every thread
        // that calls it.
        return [this](const QString& path, QSize cell, qreal) {
            std::unique_lock lock(mutex);
            calls.push_back(path);
            changed.notify_all();
            // wait releases the mutex while blocked, so Release, ReleaseAll, Calls and
            // WaitForCalls can run meanwhile.
            changed.wait(lock, [&] { return !heldPaths.contains(path); });
            QImage image(cell, QImage::Format_RGB888);
            image.fill(Qt::white);
            return image;
        };
    }
    // Waits until `count` calls have been made; false after 10 s.
    bool WaitForCalls(size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return calls.size() >= count; });
    }
    void Release(const QString& path) {
        std::lock_guard lock(mutex);
        heldPaths.erase(path);
        changed.notify_all();
    }
    void ReleaseAll() {
        std::lock_guard lock(mutex);
        heldPaths.clear();
        changed.notify_all();
    }
    std::vector<QString> Calls() {
        std::lock_guard lock(mutex);
        return calls;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::set<QString> heldPaths;
    std::vector<QString> calls;
};

// Collects the cells as they are made, on the worker threads.
struct CellLog {
    // A direct connection logs each cell on the thread that made it, with its generation.
    explicit CellLog(CCorvanaThreadMain& worker) {
        QObject::connect(
            &worker, &CCorvanaThreadMain::cellReady, &worker,
            [this](quint64 generation, int slot, const QImage&) {
                std::lock_guard lock(mutex);
                cells.push_back({generation, slot});
                changed.notify_all();
            },
            Qt::DirectConnection);
    }
    bool WaitFor(size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return cells.size() >= count; });
    }
    std::vector<std::pair<quint64, int>> Cells() {
        std::lock_guard lock(mutex);
        return cells;
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<quint64, int>> cells;
};

// Paths such as "f0" are not files; they only reach decoders set by the tests. The slot equals the
// index.
std::vector<CCorvanaThreadMain::Item> Items(int count) {
    std::vector<CCorvanaThreadMain::Item> items;
    for (int i = 0; i < count; ++i)
        items.push_back({QStringLiteral("f%1").arg(i), i});
    return items;
}

std::vector<QString> Paths(std::initializer_list<int> numbers) {
    std::vector<QString> paths;
    for (int n : numbers)
        paths.push_back(QStringLiteral("f%1").arg(n));
    return paths;
}

} // namespace

TEST(WorkerPoolTest, CellsAreMadeAtTheListingsSizeAndRatio) {
    WorkerFlags flags;
    CCorvanaThreadMain worker(flags, 2);
    std::mutex mutex;
    std::vector<std::pair<QSize, qreal>> asked;
    worker.SetDecoder([&](const QString&, QSize cell, qreal ratio) {
        std::lock_guard lock(mutex);
        asked.emplace_back(cell, ratio);
        return QImage(cell * ratio, QImage::Format_RGB888);
    });
    // The list asks for the items on screen before the first listing's work starts.
    worker.Prioritise(Items(2));
    // The two items prioritised before the start are decoded once each, so there are three calls
    // for three items, each with the listing's size and ratio.
    worker.Start(1, Items(3), QSize(100, 80), 2.0);
    ASSERT_TRUE(worker.WaitForDone(10000));

    std::lock_guard lock(mutex);
    EXPECT_EQ(asked.size(), 3u);
    for (const auto& [cell, ratio] : asked) {
        EXPECT_EQ(cell, QSize(100, 80));
        EXPECT_EQ(ratio, 2.0);
    }
}

TEST(WorkerPoolTest, AStopTakesEffectBeforeTheNextItemOfEveryThread) {
    WorkerFlags flags;
    CCorvanaThreadMain worker(flags, 2);
    LatchedDecoder decoder({"f0", "f1"});
    worker.SetDecoder(decoder.Function());
    CellLog log(worker);
    QSignalSpy done(&worker, &CCorvanaThreadMain::workerDone);

    worker.Start(3, Items(10), QSize(100, 100));
    // Both threads hold an item at once: the work is spread over the cores.
    ASSERT_TRUE(decoder.WaitForCalls(2));
    worker.RequestStop();
    // The stop is asked while both threads are blocked in the decoder, so the listing still counts
    // as running.
    EXPECT_TRUE(flags.workerRunning) << "the items in hand are not over yet";
    decoder.ReleaseAll();
    ASSERT_TRUE(worker.WaitForDone(10000));

    std::vector<QString> calls = decoder.Calls();
    std::sort(calls.begin(), calls.end());
    // Only the two items in hand were decoded, and their cells arrive before workerDone.
    EXPECT_EQ(calls, Paths({0, 1}));
    // The items in hand are finished and handed over before the end is announced.
    EXPECT_EQ(log.Cells().size(), 2u);
    QCoreApplication::processEvents();
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toULongLong(), 3u);
    EXPECT_FALSE(flags.workerRunning);
    EXPECT_FALSE(flags.stopRequested);
}

TEST(WorkerPoolTest, ItemsMovedToTheFrontComeFirstThenListOrder) {
    struct Case {
        const char* name;
        std::vector<int> first; // slots moved to the front while f0 is in hand
        std::vector<QString> expected;
    };
    const Case cases[] = {
        {"list order", {}, Paths({0, 1, 2, 3, 4, 5})},
        {"screen first", {4, 2}, Paths({0, 4, 2, 1, 3, 5})},
        {"the item in hand is not made twice", {0, 5}, Paths({0, 5, 1, 2, 3, 4})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkerFlags flags;
        CCorvanaThreadMain worker(flags, 1);
        LatchedDecoder decoder({"f0"});
        worker.SetDecoder(decoder.Function());
        std::vector<CCorvanaThreadMain::Item> items = Items(6);
        worker.Start(1, items, QSize(100, 100));
        ASSERT_TRUE(decoder.WaitForCalls(1));
        std::vector<CCorvanaThreadMain::Item> first;
        for (int slot : c.first)
            first.push_back(items[size_t(slot)]);
        // Prioritised slots are taken in the order given, ahead of the rest, while the rest keep
        // list order. An item already in hand, f0, is not decoded again.
        worker.Prioritise(first);
        decoder.ReleaseAll();
        EXPECT_TRUE(worker.WaitForDone(10000));
        EXPECT_EQ(decoder.Calls(), c.expected);
    }
}

TEST(WorkerPoolTest, ACellLetGoIsMadeAgainWhenItIsWanted) {
    WorkerFlags flags;
    CCorvanaThreadMain worker(flags, 1);
    LatchedDecoder decoder;
    worker.SetDecoder(decoder.Function());
    CellLog log(worker);
    const std::vector<CCorvanaThreadMain::Item> items = Items(3);
    worker.Start(4, items, QSize(100, 100));
    ASSERT_TRUE(worker.WaitForDone(10000));

    // After the listing has ended, prioritising one of its items makes its cell again with
    // generation 4 and slot 1. No new listing starts, so workerRunning stays false.
    worker.Prioritise({items[1]});
    ASSERT_TRUE(log.WaitFor(4));
    EXPECT_EQ(log.Cells().back(), std::make_pair(quint64(4), 1));
    EXPECT_FALSE(flags.workerRunning) << "re-made cells are no listing of their own";
}

TEST(WorkerPoolTest, NoItemIsTakenWhileTheShownPictureIsOnItsWay) {
    WorkerFlags flags;
    CCorvanaThreadMain worker(flags, 2);
    LatchedDecoder decoder({"f0", "f1"});
    worker.SetDecoder(decoder.Function());
    CellLog log(worker);

    worker.Start(5, Items(10), QSize(100, 100));
    ASSERT_TRUE(decoder.WaitForCalls(2));
    // Held, the two threads finish their items but take no more. The stop ends the listing after
    // two decodes, and releasing the hold lets the next listing make its three.
    worker.Hold(true);
    decoder.ReleaseAll();
    ASSERT_TRUE(log.WaitFor(2));
    worker.RequestStop();
    ASSERT_TRUE(worker.WaitForDone(10000));
    EXPECT_EQ(decoder.Calls().size(), 2u);

    // Let go, the next listing goes on.
    worker.Hold(false);
    worker.Start(6, Items(3), QSize(100, 100));
    ASSERT_TRUE(worker.WaitForDone(10000));
    EXPECT_EQ(decoder.Calls().size(), 5u);
}

TEST(WorkerPoolTest, AnItemOfAnEarlierListingKeepsItsGeneration) {
    WorkerFlags flags;
    CCorvanaThreadMain worker(flags, 1);
    LatchedDecoder decoder({"f0"});
    worker.SetDecoder(decoder.Function());
    CellLog log(worker);
    QSignalSpy done(&worker, &CCorvanaThreadMain::workerDone);

    worker.Start(1, Items(4), QSize(100, 100));
    ASSERT_TRUE(decoder.WaitForCalls(1));
    std::vector<CCorvanaThreadMain::Item> next = {{"g0", 0}, {"g1", 1}};
    // A new Start while f0 of generation 1 is in hand does not relabel it. f0's cell reports
    // generation 1, the rest of listing 1 is dropped, and only one workerDone is sent, for
    // generation 2.
    worker.Start(2, next, QSize(100, 100));
    decoder.ReleaseAll();
    ASSERT_TRUE(worker.WaitForDone(10000));
    ASSERT_TRUE(log.WaitFor(3));

    const auto cells = log.Cells();
    EXPECT_EQ(cells[0], std::make_pair(quint64(1), 0));
    EXPECT_EQ(cells[1], std::make_pair(quint64(2), 0));
    EXPECT_EQ(cells[2], std::make_pair(quint64(2), 1));
    QCoreApplication::processEvents();
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toULongLong(), 2u);
}
