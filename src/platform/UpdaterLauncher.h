#pragma once

#include <QByteArray>
#include <QString>

// Hands over to the maker's updater: a running updater gets a message, otherwise it is started.
class UpdaterLauncher {
public:
    static constexpr const char* kServerName = "TS TOOLS UPDATER";

    // True when a running updater took the message; otherwise starts the program detached.
    static bool Launch();
    // The record a running updater receives: number 2 and the four bytes "1.00".
    static QByteArray Message();
    // The updater program: from its install folder in the registry store, else the parent of
    // the executable's folder + "/Common".
    static QString ProgramPath(const QString& installDir, const QString& executableDir);
};
