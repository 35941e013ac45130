#include "platform/PathNames.h"

QString JoinPath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString FolderPart(const QString& path) {
    const int cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return path;
    return cut == 0 ? QStringLiteral("/") : path.left(cut);
}

QString EntryName(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
