#include "support/Fixtures.h"

#include "worker/CCorvanaThreadMain.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class WorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 12; ++i) {
            const QString path = dir.filePath(QStringLiteral("p%1.png").arg(i));
            ASSERT_TRUE(fixtures::WriteImage(path, 40, 30, "PNG", QColor(0, 0, 10 * i)));
            items.push_back({path, 100 + i});
        }
    }

    // Runs the worker to its end, recording the slots in the order they came.
    std::vector<int> Run(CCorvanaThreadMain& worker, std::function<void(int)> onCell = {}) {
        std::vector<int> slots;
        QObject::connect(
            &worker, &CCorvanaThreadMain::cellReady, &worker,
            [&](quint64 generation, int slot, const QImage& cell) {
                EXPECT_EQ(generation, 7u);
                EXPECT_EQ(cell.size(), QSize(100, 100));
                slots.push_back(slot);
                if (onCell)
                    onCell(int(slots.size()));
            },
            Qt::DirectConnection);
        QSignalSpy done(&worker, &CCorvanaThreadMain::workerDone);
        flags.workerRunning = true;
        flags.filling = true;
        worker.start();
        EXPECT_TRUE(worker.wait(10000));
        EXPECT_EQ(done.count(), 1);
        EXPECT_FALSE(flags.workerRunning);
        EXPECT_FALSE(flags.stopRequested);
        EXPECT_FALSE(flags.filling);
        return slots;
    }

    QTemporaryDir dir;
    std::vector<CCorvanaThreadMain::Item> items;
    WorkerFlags flags;
};

} // namespace

TEST_F(WorkerTest, RendersEveryItemInOrderAndClearsTheFlags) {
    items.insert(items.begin() + 3, {dir.filePath("broken.png"), 5}); // a white cell, no stop
    CCorvanaThreadMain worker(items, QSize(100, 100), flags, 7);
    std::vector<int> expected;
    for (const auto& item : items)
        expected.push_back(item.slot);
    EXPECT_EQ(Run(worker), expected);
}

TEST_F(WorkerTest, AStopTakesEffectBeforeTheNextItem) {
    CCorvanaThreadMain worker(items, QSize(100, 100), flags, 7);
    const std::vector<int> slots = Run(worker, [&](int cells) {
        if (cells == 3)
            flags.stopRequested = true;
    });
    EXPECT_EQ(slots, (std::vector<int>{100, 101, 102}));
}

TEST_F(WorkerTest, NothingToDrawEndsAtOnce) {
    CCorvanaThreadMain worker({}, QSize(100, 100), flags, 7);
    EXPECT_TRUE(Run(worker).empty());
}
