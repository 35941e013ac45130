#pragma once

#include <QFile>
#include <QTemporaryDir>

// No test may touch the user's settings, associations, trash or thumbnails, nor the settings
// file beside the build's executable: everything points into a folder of this run.
inline void IsolateTestEnvironment(const QTemporaryDir& home) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VIMO_INI", QFile::encodeName(home.filePath("Vimo.ini")));
    qputenv("VIMO_REGISTRY", QFile::encodeName(home.filePath("registry.reg")));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QFile::encodeName(home.filePath(QString::fromLatin1(name).toLower())));
}
