/*
 * Reads and changes the desktop's default applications for MIME types in the freedesktop
 * mimeapps.list files, and maintains a user desktop entry for this program. FoldersFromEnvironment
 * reads the XDG variables and falls back to their standard defaults. ListsInOrder turns those
 * folders into every list path in order of precedence, and DefaultFor walks that order.
 * TakeDefault and PutBack only ever rewrite lists in configHome, each under lockedfile::Update.
 * EnsureEntry and RemoveEntry touch only an entry that carries writtenMark, so an unmarked file of
 * the same name is left alone.
 */
#include "settings/DesktopDefaults.h"

#include "platform/LockedFile.h"
#include "resources/DesktopIds.h"
#include "settings/DesktopEntryTemplate.h"
#include "settings/MimeAppsList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Marks the user entry this program wrote, so it never removes or rewrites one it did not.
const QByteArray writtenMark = "X-Vimo-UserEntry=true";
const QString userList = QStringLiteral("mimeapps.list");

// An unset variable and an empty one are treated alike. For example, XDG_CONFIG_HOME="" gives home
// + "/.config".
QString EnvOr(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// Empty pieces are dropped and each remaining path is cleaned, so "::/usr/share/" gives just
// "/usr/share".
QStringList PathList(const QString& value) {
    QStringList dirs;
    for (const QString& dir : value.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        dirs << QDir::cleanPath(dir);
    return dirs;
}

QString OurId() {
    return desktop::EntryFileName.toString();
}

// True only when our desktop file is the first id on the line. A missing line, an empty list, or
// our id in second place all give false.
bool NamesUsFirst(const std::optional<QString>& value) {
    if (!value)
        return false;
    const QStringList ids = mimeapps::DesktopIds(*value);
    return !ids.isEmpty() && ids.first() == OurId();
}

} // namespace

DesktopDefaults::Folders DesktopDefaults::FoldersFromEnvironment() {
    const QString home = QDir::homePath();
    Folders f;
    f.configHome = QDir::cleanPath(EnvOr("XDG_CONFIG_HOME", home + QStringLiteral("/.config")));
    f.configDirs = PathList(EnvOr("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")));
    f.dataHome = QDir::cleanPath(EnvOr("XDG_DATA_HOME", home + QStringLiteral("/.local/share")));
    f.dataDirs = PathList(EnvOr("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")));
    // Lower-casing makes "KDE" give the list name "kde-mimeapps.list".
    for (const QString& name :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        f.desktops << name.toLower();
    return f;
}

// Without a QCoreApplication, the path is read from the /proc/self/exe link instead.
QString DesktopDefaults::RunningProgram() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

DesktopDefaults::DesktopDefaults(Folders folders, QString program)
    : folders(std::move(folders)), program(std::move(program)) {}

// Within each folder, the desktop-specific names come before the plain list. With desktops
// ["kde"], configHome "/h/.config" and configDirs ["/etc/xdg"], the order starts with
// /h/.config/kde-mimeapps.list, /h/.config/mimeapps.list, /etc/xdg/kde-mimeapps.list. The data
// folders' applications lists come after every config list.
QStringList DesktopDefaults::ListsInOrder() const {
    QStringList names;
    for (const QString& desktop : folders.desktops)
        names << desktop + QLatin1Char('-') + userList;
    names << userList;
    QStringList lists;
    for (const QString& dir : QStringList{folders.configHome} + folders.configDirs)
        for (const QString& name : names)
            lists << dir + QLatin1Char('/') + name;
    for (const QString& dir : QStringList{folders.dataHome} + folders.dataDirs)
        for (const QString& name : names)
            lists << dir + QStringLiteral("/applications/") + name;
    return lists;
}

bool DesktopDefaults::IsInstalled(const QString& desktopId) const {
    for (const QString& dir : QStringList{folders.dataHome} + folders.dataDirs) {
        const QString apps = dir + QStringLiteral("/applications/");
        if (QFileInfo::exists(apps + desktopId))
            return true;
        // "vendor-name.desktop" may live in the folder "vendor" as "name.desktop".
        const qsizetype dash = desktopId.indexOf(QLatin1Char('-'));
        // The id is split only at its first dash, so "a-b-c.desktop" is looked for as
        // "a/b-c.desktop".
        if (dash > 0 && QFileInfo::exists(apps + desktopId.left(dash) + QLatin1Char('/') +
                                          desktopId.mid(dash + 1)))
            return true;
    }
    return false;
}

// dataHome is not searched, so the user entry that EnsureEntry writes does not count here.
bool DesktopDefaults::IsSystemEntryInstalled() const {
    for (const QString& dir : folders.dataDirs)
        if (QFileInfo::exists(dir + QStringLiteral("/applications/") + OurId()))
            return true;
    return false;
}

// Lists that cannot be read or are empty are skipped. A line whose ids are none of them installed
// also falls through to the next list.
QString DesktopDefaults::DefaultFor(const QString& mimeType) const {
    for (const QString& list : ListsInOrder()) {
        const std::optional<QByteArray> content = lockedfile::ReadAll(list);
        if (!content || content->isEmpty())
            continue;
        const std::optional<QString> value = mimeapps::DefaultValue(*content, mimeType);
        if (!value)
            continue;
        for (const QString& id : mimeapps::DesktopIds(*value))
            if (IsInstalled(id))
                return id;
    }
    return QString();
}

bool DesktopDefaults::IsOurs(const QString& mimeType) const {
    return DefaultFor(mimeType) == OurId();
}

QList<DesktopDefaults::Replaced> DesktopDefaults::TakeDefault(const QString& mimeType, bool* ok,
                                                              const Record& record) {
    QList<Replaced> replaced;
    bool allWritten = true;
    QStringList names;
    for (const QString& desktop : folders.desktops)
        names << desktop + QLatin1Char('-') + userList;
    names << userList;
    // Only the user's own lists in configHome are considered; the config and data folders of the
    // system are never written.
    for (const QString& name : names) {
        const QString path = folders.configHome + QLatin1Char('/') + name;
        std::optional<QString> before;
        // Starts true, so a list the callback leaves unchanged (already ours, or no line in a
        // desktop-specific list) still counts as written.
        bool recorded = true;
        const bool written =
            lockedfile::Update(path, [&](const QByteArray& current) -> std::optional<QByteArray> {
                before = mimeapps::DefaultValue(current, mimeType);
                // A desktop-specific list is changed only where it names a default itself.
                if (NamesUsFirst(before) || (!before && name != userList))
                    return std::nullopt;
                // When the list has no line for the type, `record` receives "" as the previous
                // value.
                recorded = !record || record({name, before.value_or(QString())});
                if (!recorded)
                    return std::nullopt;
                return mimeapps::WithDefault(current, mimeType, OurId() + QLatin1Char(';'));
            });
        if (!written || !recorded) {
            allWritten = false;
            continue;
        }
        // Repeats the callback's test, so only lines that really were rewritten are reported.
        if (!NamesUsFirst(before) && (before || name == userList))
            replaced.append({name, before.value_or(QString())});
    }
    if (ok)
        *ok = allWritten;
    return replaced;
}

bool DesktopDefaults::PutBack(const QString& mimeType, const Replaced& replaced) {
    // Rejects any name holding a slash or not ending in mimeapps.list, which keeps the path inside
    // configHome.
    if (replaced.list.contains(QLatin1Char('/')) || !replaced.list.endsWith(userList))
        return false;
    const QString path = folders.configHome + QLatin1Char('/') + replaced.list;
    // A list that is gone holds nothing to restore, which counts as success.
    if (!QFileInfo::exists(path))
        return true;
    return lockedfile::Update(path, [&](const QByteArray& current) -> std::optional<QByteArray> {
        if (!NamesUsFirst(mimeapps::DefaultValue(current, mimeType)))
            return std::nullopt;
        // An empty previous value means the list had no line for the type, so our line is removed
        // rather than replaced.
        if (replaced.previous.isEmpty())
            return mimeapps::WithoutDefault(current, mimeType);
        return mimeapps::WithDefault(current, mimeType, replaced.previous);
    });
}

QString DesktopDefaults::UserEntryPath() const {
    return folders.dataHome + QStringLiteral("/applications/") + OurId();
}

// Gives an empty array when the template cannot be opened, and EnsureEntry then fails.
QByteArray DesktopDefaults::EntryContent() const {
    QFile templateFile(desktop::EntryTemplate.toString());
    if (!templateFile.open(QIODevice::ReadOnly))
        return {};
    QByteArray text =
        FillDesktopEntryTemplate(QString::fromUtf8(templateFile.readAll()), program).toUtf8();
    // Adds a newline if needed, so the mark always sits on a line of its own.
    if (!text.endsWith('\n'))
        text += '\n';
    return text + writtenMark + '\n';
}

bool DesktopDefaults::EnsureEntry() {
    // When a system entry exists, nothing is written and the call succeeds.
    if (IsSystemEntryInstalled())
        return true;
    const QByteArray content = EntryContent();
    if (content.isEmpty())
        return false;
    return lockedfile::Update(UserEntryPath(),
                              [&](const QByteArray& current) -> std::optional<QByteArray> {
                                  // Someone else's entry of that name stays as it is.
                                  if (!current.isEmpty() && !current.contains(writtenMark))
                                      return std::nullopt;
                                  return content;
                              });
}

bool DesktopDefaults::RemoveEntry() {
    const QString path = UserEntryPath();
    const std::optional<QByteArray> current = lockedfile::ReadAll(path);
    // A missing file, an empty file, or a file without the mark counts as success, and nothing is
    // deleted.
    if (!current || current->isEmpty() || !current->contains(writtenMark))
        return true;
    return QFile::remove(path);
}
