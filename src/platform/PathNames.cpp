/*
 * Joins and splits slash-separated paths, once for QString text and once for raw QByteArray bytes,
 * with both kinds sharing the two templates below.
 */
#include "platform/PathNames.h"

namespace {

template <typename Text, typename Char>
Text Join(const Text& folder, const Text& name, Char slash) {
    // Example: "/" and "a" give "/a", while "/x" and "a" give "/x/a".
    return folder.endsWith(slash) ? folder + name : folder + slash + name;
}

template <typename Text, typename Char>
Text Folder(const Text& path, Char slash, const Text& root) {
    const auto cut = path.lastIndexOf(slash);
    if (cut < 0)
        return path;
    // Examples: "/a" gives "/", "a/b" gives "a", and "abc" has no slash and comes back as it is.
    return cut == 0 ? root : path.left(cut);
}

} // namespace

QString JoinPath(const QString& folder, const QString& name) {
    return Join(folder, name, QLatin1Char('/'));
}

QString FolderPart(const QString& path) {
    return Folder(path, QLatin1Char('/'), QStringLiteral("/"));
}

QString EntryName(const QString& path) {
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole path.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QByteArray JoinNativePath(const QByteArray& folder, const QByteArray& name) {
    return Join(folder, name, '/');
}

QByteArray NativeFolderPart(const QByteArray& path) {
    return Folder(path, '/', QByteArray("/"));
}

QByteArray NativeEntryName(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

bool NativePathIsWithin(const QByteArray& path, const QByteArray& folder) {
    if (folder == "/")
        return path.startsWith('/');
    // The byte after the prefix must be a slash, so "/ab" is not within "/a" but "/a/b" is.
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == '/');
}
