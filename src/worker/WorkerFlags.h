#pragma once

#include <atomic>

// The flags the list shares with its thumbnail worker, read and written without a lock.
struct WorkerFlags {
    // A worker exists for the current listing; cleared by the worker as it ends.
    std::atomic<bool> workerRunning{false};
    // The list asks the worker to end before its next item.
    std::atomic<bool> stopRequested{false};
};
