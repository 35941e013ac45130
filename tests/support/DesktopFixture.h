#pragma once

#include "support/Fixtures.h"

#include "platform/CTVMyReg.h"
#include "settings/DesktopDefaults.h"
#include "settings/FileAssociation.h"

#include <QProcess>
#include <QStandardPaths>
#include <list>

namespace fixtures {

// A desktop of its own in a temporary folder: the user's and the system's configuration and
// data folders, pointed at by the XDG_* variables for the lifetime of the object, so the code
// under test (and xdg-mime) see only it.
class ScopedDesktop {
public:
    explicit ScopedDesktop(const QByteArray& currentDesktop = {}) {
        folders.configHome = dir.filePath("config");
        folders.configDirs = {dir.filePath("etc-xdg")};
        folders.dataHome = dir.filePath("data");
        folders.dataDirs = {dir.filePath("usr-share")};
        if (!currentDesktop.isEmpty())
            folders.desktops = {QString::fromUtf8(currentDesktop).toLower()};
        Set("XDG_CONFIG_HOME", folders.configHome);
        Set("XDG_CONFIG_DIRS", folders.configDirs.first());
        Set("XDG_DATA_HOME", folders.dataHome);
        Set("XDG_DATA_DIRS", folders.dataDirs.first());
        env.emplace_back("XDG_CURRENT_DESKTOP",
                         currentDesktop.isEmpty() ? QByteArray() : currentDesktop);
        for (const QString& d : {folders.configHome, folders.dataHome + "/applications",
                                 folders.dataDirs.first() + "/applications"})
            QDir().mkpath(d);
    }

    // Another program's entry in the system's applications folder, runnable, for the type.
    void InstallApp(const QString& desktopId, const QString& mimeType = "image/jpeg") {
        WriteBytes(folders.dataDirs.first() + "/applications/" + desktopId,
                   "[Desktop Entry]\nType=Application\nName=" + desktopId.toUtf8() +
                       "\nExec=/bin/true %F\nMimeType=" + mimeType.toUtf8() + ";\n");
    }
    QString UserList(const QString& name = "mimeapps.list") const {
        return folders.configHome + "/" + name;
    }
    QByteArray ListBytes(const QString& name = "mimeapps.list") const {
        QFile f(UserList(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void WriteList(const QByteArray& content, const QString& name = "mimeapps.list") {
        WriteBytes(UserList(name), content);
    }

    // What `xdg-mime query default` answers, or "(no xdg-mime)".
    static QString XdgMimeDefault(const QString& mimeType) {
        const QString tool = QStandardPaths::findExecutable("xdg-mime");
        if (tool.isEmpty())
            return "(no xdg-mime)";
        QProcess p;
        p.start(tool, {"query", "default", mimeType});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // Every type ours, in the registry file given and on this desktop, through the real code.
    static void MakeAllTypesOurs(const QString& registryFile) {
        CTVMyReg reg(registryFile);
        DesktopDefaults desktop;
        AssociationState state = LoadAssociationState(reg, desktop);
        SelectAllTypes(state);
        ApplyAssociations(reg, desktop, state);
    }

    QTemporaryDir dir;
    DesktopDefaults::Folders folders;

private:
    void Set(const char* name, const QString& value) {
        env.emplace_back(name, QFile::encodeName(value));
    }
    std::list<ScopedEnv> env;
};

} // namespace fixtures
