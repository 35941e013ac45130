#include "document/PlaceholderLocation.h"

#include <QDir>
#include <QFileInfo>

QString PlaceholderLocation(const QString& executableFolder) {
    const QString name = QStringLiteral("advertisement.jpg");
    // The prefix is found from the executable, so any install prefix works unchanged.
    const QString candidates[] = {
        QDir::cleanPath(executableFolder + QLatin1Char('/') + name),
        QDir::cleanPath(executableFolder + QStringLiteral("/../share/vimo/") + name),
    };
    for (const QString& path : candidates)
        if (QFileInfo(path).isFile())
            return path;
    return kBuiltInPlaceholder.toString();
}
