#pragma once

#include <QByteArray>
#include <QString>

// Joining and cutting POSIX paths the way the program shows them.

// folder + "/" + name, without doubling the slash of "/".
QString JoinPath(const QString& folder, const QString& name);
// The part before the last "/" ("/" itself for a path right under the root); a path without
// "/" is returned unchanged.
QString FolderPart(const QString& path);
// The part after the last "/".
QString EntryName(const QString& path);

// The same for paths in the file system's own bytes, which need not be valid text: the file
// operations work on these so that no name is changed by a round trip through QString.
QByteArray JoinNativePath(const QByteArray& folder, const QByteArray& name);
QByteArray NativeFolderPart(const QByteArray& path);
QByteArray NativeEntryName(const QByteArray& path);
// True when path is folder or lies inside it ("/" holds everything).
bool NativePathIsWithin(const QByteArray& path, const QByteArray& folder);
