#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// Small text files that several running copies of the program read and rewrite.
namespace lockedfile {

// The whole file: empty when it does not exist, nullopt when it exists but cannot be read.
std::optional<QByteArray> ReadAll(const QString& path);

// The new content for the current one; nullopt leaves the file as it is.
using Change = std::function<std::optional<QByteArray>(const QByteArray& current)>;

// Rewrites the file under an exclusive lock on "<path>.lock" (removed again by its holder, so
// nothing is left beside the file): re-reads it, asks change for the new content, writes that to
// a temporary file in the same folder and renames it into place (the folder is created when
// missing). False when the lock, the read or the write failed; the file is then as it was. A file
// that exists but cannot be read is never replaced.
//
// Waiting for the lock queues in the kernel (an open-file-description lock), so a writer is not
// overtaken again and again by others; the wait ends after WaitLimit(), so a stuck lock never
// hangs the caller, which then gets false.
bool Update(const QString& path, const Change& change);

// 30 seconds; tests shorten it.
std::chrono::milliseconds WaitLimit();
void SetWaitLimit(std::chrono::milliseconds limit);

} // namespace lockedfile
