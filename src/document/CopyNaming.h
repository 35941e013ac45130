#pragma once

#include <QString>

#include <functional>

// Names of pasted copies. A copy pasted into the folder its source lies in is named
// "사본 - NAME"; when that exists, "사본 - BASE(n).EXT" with n = 1, 2, … (BASE and EXT split at
// the last "."; a name without "." gets "사본 - NAME(n)").

// The n-th candidate name for a copy of `name`; n = 0 is the first one, without a number.
QString CopyName(const QString& name, int n);

// Where pasting `source` into `folder` puts it: folder/NAME when the source lies in another
// folder (compared as text), else the first candidate name for which `exists` is false.
QString CopyTargetPath(const QString& folder, const QString& source,
                       const std::function<bool(const QString& path)>& exists);
