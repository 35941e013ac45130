#pragma once

#include <QString>

#include <functional>

// Writes a new content for an existing file without ever leaving it half-written: `write`
// fills a temporary file in the file's own folder, which then takes the file's permissions and
// owner and is renamed over it. A symbolic link is followed (the file it points to changes, the
// link stays a link); a file with several hard links is rewritten in place from the finished
// temporary file, so every link sees the change (and gets the old content back if that write
// fails). Returns 0 or an errno value; on failure the file is as it was.
int ReplaceFileContent(const QString& path,
                       const std::function<bool(const QString& tempPath)>& write);
