#pragma once

#include <atomic>

// The flags the document's thumbnail jobs share with the workers, read and written without a lock.
struct WorkerFlags {
    // A worker exists for the current listing; cleared by the worker as it ends.
    std::atomic<bool> workerRunning{false};
    // The jobs ask the workers to end before its next item.
    std::atomic<bool> stopRequested{false};
};
