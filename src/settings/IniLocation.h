#pragma once

#include <QString>

// Where the INI file lives: the file named by VIMO_INI (overridePath) when set; else
// "vimo/Vimo.ini" in the user's configuration folder for an installed program (its executable
// sits in a folder named "bin", which is shared by every user and every program) or when the
// executable's folder is not writable; else "Vimo.ini" beside the executable (a build folder or
// a folder of its own).
QString IniLocation(const QString& overridePath, const QString& executableFolder,
                    bool executableFolderWritable, const QString& configFolder);
