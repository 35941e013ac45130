#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A registry kept in a REGEDIT4-style text file: string values only, key and value names matched
// without regard to letter case and stored with the case first written. Subkey paths are joined
// with backslashes; an empty path is the root itself.
//
// Nothing is cached: every read reads the file, and every change takes the lock "<file>.lock",
// reads the file again, applies the change and renames a new file into place, so two running
// copies sharing one file lose none of each other's changes. Lines the store cannot understand
// are kept as they are.
class RegistryStore {
public:
    enum class Root { ClassesRoot, CurrentUser, LocalMachine };

    struct NamedValue {
        QString name; // "" for the key's default value
        QString data;
    };

    // VIMO_REGISTRY when set, else $XDG_CONFIG_HOME/vimo/registry.reg.
    static QString DefaultPath();

    explicit RegistryStore(QString file = DefaultPath());
    const QString& File() const { return file; }

    bool KeyExists(Root root, const QString& subkey) const;
    // The value's text; nullopt when the key or the value is missing. "" names the default value.
    std::optional<QString> Value(Root root, const QString& subkey, const QString& name) const;
    // Every value of the key in stored order; empty when the key is missing.
    QList<NamedValue> Values(Root root, const QString& subkey) const;
    QStringList ValueNames(Root root, const QString& subkey) const;
    // Names of the key's direct subkeys in stored order.
    QStringList SubKeys(Root root, const QString& subkey) const;

    // Each change returns false when it could not be made (lock, read or write failure, or the
    // condition named). Keys and missing parents are created as needed.
    bool CreateKey(Root root, const QString& subkey);
    // The text ends at its first NUL character, as a registry string does.
    bool SetValue(Root root, const QString& subkey, const QString& name, const QString& text);
    // Reads the key's values and sets the ones `compute` returns, in one change: no other copy
    // writes in between. Values it does not return stay as they are.
    using ValuesChange = std::function<QList<NamedValue>(const QList<NamedValue>& current)>;
    bool UpdateValues(Root root, const QString& subkey, const ValuesChange& compute);
    // False when the key or the value is missing.
    bool DeleteValue(Root root, const QString& subkey, const QString& name);
    // Deletes a key that has no subkeys; false for a missing key, a key with subkeys or a root.
    bool DeleteKey(Root root, const QString& subkey);
    // Deletes a key with all its subkeys in one change; false for a missing key or a root.
    bool DeleteTree(Root root, const QString& subkey);

    // The root's name as the file writes it, e.g. "HKEY_CLASSES_ROOT".
    static QString RootName(Root root);

private:
    QString file;
};
