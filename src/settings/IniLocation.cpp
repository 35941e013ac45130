/*
 * Picks the INI path from the override first, then the executable folder's name and writability,
 * then the configuration folder.
 */
#include "settings/IniLocation.h"

#include <QDir>
#include <QFileInfo>

QString IniLocation(const QString& overridePath, const QString& executableFolder,
                    bool executableFolderWritable, const QString& configFolder) {
    if (!overridePath.isEmpty())
        return overridePath;
    // A writable ~/.local/bin must not collect settings files beside other programs.
    const bool installed =
        QFileInfo(QDir::cleanPath(executableFolder)).fileName() == QLatin1String("bin");
    if (executableFolderWritable && !installed)
        return executableFolder + QStringLiteral("/Vimo.ini");
    return configFolder + QStringLiteral("/vimo/Vimo.ini");
}
