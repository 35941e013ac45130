#pragma once

#include "platform/RegistryStore.h"

#include <QString>

// Reads and writes registry values as text, over the registry store.
class CTVMyReg {
public:
    // The store's default file, looked up at each call (VIMO_REGISTRY may change between calls).
    CTVMyReg() = default;
    // A given registry file (tests).
    explicit CTVMyReg(QString registryFile);

    // Text of a value ("" for the key's default value); empty when not found. Creates a missing
    // key.
    QString ReadValue(RegistryStore::Root root, const QString& subkey, const QString& name);
    // Writes a string value (at most 259 characters kept); the type is ignored.
    void WriteValue(RegistryStore::Root root, const QString& subkey, const QString& name, int type,
                    const QString& text);
    // Deletes a value; true when nothing was deleted. A key that cannot be opened is reported.
    bool DeleteValue(RegistryStore::Root root, const QString& subkey, const QString& name);
    // Deletes a key with all its subkeys; a missing key does nothing.
    void DeleteKeyTree(RegistryStore::Root root, const QString& subkey);
    // Names of the key's values in stored order; empty when the key is missing.
    QStringList ValueNames(RegistryStore::Root root, const QString& subkey);

    // The store itself, for records of this program's own that are not registry values (no
    // buffer limits apply to them).
    RegistryStore Store() const;

private:
    QString registryFile;
};
