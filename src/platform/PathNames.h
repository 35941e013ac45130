#pragma once

#include <QString>

// Joining and cutting POSIX paths the way the program shows them.

// folder + "/" + name, without doubling the slash of "/".
QString JoinPath(const QString& folder, const QString& name);
// The part before the last "/" ("/" itself for a path right under the root); a path without
// "/" is returned unchanged.
QString FolderPart(const QString& path);
// The part after the last "/".
QString EntryName(const QString& path);
