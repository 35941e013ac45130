#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The desktop's default applications for MIME types (the mimeapps.list files of the freedesktop
// folders) and this program's desktop entry. What the desktop opens a file with on a
// double-click is decided here, beside the registry records of the file associations.
class DesktopDefaults {
public:
    // The freedesktop folders, as the XDG_* variables name them.
    struct Folders {
        QString configHome;     // $XDG_CONFIG_HOME
        QStringList configDirs; // $XDG_CONFIG_DIRS
        QString dataHome;       // $XDG_DATA_HOME
        QStringList dataDirs;   // $XDG_DATA_DIRS
        QStringList desktops;   // $XDG_CURRENT_DESKTOP, lower case
    };
    static Folders FoldersFromEnvironment();
    // The running executable.
    static QString RunningProgram();

    // A line of a user list that was replaced: which list, and the value it had ("" when the
    // list had no line for the type).
    struct Replaced {
        QString list; // a file name in configHome, e.g. "mimeapps.list"
        QString previous;
    };

    explicit DesktopDefaults(Folders folders = FoldersFromEnvironment(),
                             QString program = RunningProgram());

    // The desktop file the desktop opens the type with, as the lists decide in their order of
    // precedence (the first list with a line for the type naming an installed entry); "" when
    // no list names one.
    QString DefaultFor(const QString& mimeType) const;
    bool IsOurs(const QString& mimeType) const;

    // Makes this program's entry the type's default: in the user's mimeapps.list, and in each
    // of the user's desktop-specific lists that names a default for the type (they take
    // precedence). Lines that already name our entry first are left alone. `record`, when given,
    // is told each line before its list changes, under the list's lock; a list whose line it
    // fails to record is left as it is. Returns the lines replaced; ok is false when a list could
    // not be written or its line not recorded.
    using Record = std::function<bool(const Replaced& replaced)>;
    QList<Replaced> TakeDefault(const QString& mimeType, bool* ok = nullptr,
                                const Record& record = {});
    // Puts a replaced line back, or removes our line when there was none, provided the list
    // still names our entry first for the type (a choice the user made since is kept).
    bool PutBack(const QString& mimeType, const Replaced& replaced);

    // Writes the user desktop entry from the built-in template for the running program, unless
    // an entry of ours is installed in the system's data folders or the user has an entry of
    // that name that this program did not write.
    bool EnsureEntry();
    // Removes the user desktop entry this program wrote, if any.
    bool RemoveEntry();

    // $XDG_DATA_HOME/applications/kr.tessaly.Vimo.desktop
    QString UserEntryPath() const;
    // The user entry's content for the running program.
    QByteArray EntryContent() const;
    const Folders& FolderSet() const { return folders; }

private:
    // Every mimeapps.list in order of precedence.
    QStringList ListsInOrder() const;
    bool IsInstalled(const QString& desktopId) const;
    bool IsSystemEntryInstalled() const;

    Folders folders;
    QString program;
};
