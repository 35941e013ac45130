#pragma once

#include <QString>

// Where the INI file lives: the file named by VIMO_INI (overridePath) when set; else "Vimo.ini"
// beside the executable when that folder is writable; else "vimo/Vimo.ini" in the user's
// configuration folder.
QString IniLocation(const QString& overridePath, const QString& executableFolder,
                    bool executableFolderWritable, const QString& configFolder);
