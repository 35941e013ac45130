#include "settings/IniLocation.h"

QString IniLocation(const QString& overridePath, const QString& executableFolder,
                    bool executableFolderWritable, const QString& configFolder) {
    if (!overridePath.isEmpty())
        return overridePath;
    if (executableFolderWritable)
        return executableFolder + QStringLiteral("/Vimo.ini");
    return configFolder + QStringLiteral("/vimo/Vimo.ini");
}
