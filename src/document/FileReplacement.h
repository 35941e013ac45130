#pragma once

#include <QString>

#include <functional>
#include <optional>

// One version of a file: another file put in its place, or a change to it, gives another.
struct FileVersion {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modifiedSeconds = 0;
    long long modifiedNanoseconds = 0;
    bool operator==(const FileVersion&) const = default;
};

// The version of an open file; nullopt when it cannot be asked.
std::optional<FileVersion> VersionOfOpenFile(int fd);

// Writes a new content for an existing file without ever leaving it half-written: `write`
// fills a temporary file in the file's own folder, which then takes the file's permissions and
// owner and is renamed over it. A symbolic link is followed (the file it points to changes, the
// link stays a link); a file with several hard links is rewritten in place from the finished
// temporary file, so every link sees the change (and gets the old content back if that write
// fails). With `expected`, a file that is no longer that version when the new content is ready
// (replaced or changed by another program meanwhile) is left alone: ESTALE. Returns 0 or an
// errno value; on failure the file is as it was.
int ReplaceFileContent(const QString& path,
                       const std::function<bool(const QString& tempPath)>& write,
                       const std::optional<FileVersion>& expected = std::nullopt);

// Test seam: called with the file's path once the new content is written, before the file is
// checked against the expected version and replaced. An empty hook removes it.
void SetReplacementHook(std::function<void(const QString& path)> hook);
