#pragma once

#include <functional>

// What a long copy, move or delete tells about its progress, and how it is stopped. The calls
// come on the thread that runs the operation, between items and between blocks of a file's
// data.
class FileProgress {
public:
    virtual ~FileProgress() = default;
    // Runs the operation and returns when it is done: here by default, or where the
    // implementation decides (a dialog runs it on a worker, so its windows keep painting).
    virtual void Run(const std::function<void()>& work) { work(); }
    // The number of items (files, links and folders) the whole work will go through; the
    // caller of the operations announces it, counted with ShellFileOps::CountItems.
    virtual void SetItemCount(int count) = 0;
    // One more item is done.
    virtual void ItemDone() = 0;
    // True stops the work: the file being copied is abandoned and its partial target removed.
    virtual bool CancelRequested() = 0;
};
