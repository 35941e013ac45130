#include "platform/CTVMyReg.h"

#include "platform/CodePageLength.h"
#include "platform/Prompter.h"
#include "resources/Texts.h"

namespace {
// The buffers the values were read and written through, in code-page bytes with the final zero.
constexpr int nameBufferUnits = 256;
constexpr int dataBufferUnits = 65535;
constexpr int writeBufferUnits = 260;
} // namespace

CTVMyReg::CTVMyReg(QString registryFile) : registryFile(std::move(registryFile)) {}

RegistryStore CTVMyReg::Store() const {
    return RegistryStore(registryFile.isEmpty() ? RegistryStore::DefaultPath() : registryFile);
}

QString CTVMyReg::ReadValue(RegistryStore::Root root, const QString& subkey, const QString& name) {
    RegistryStore store = Store();
    // Opening creates a missing key, so a read leaves the key behind, empty.
    if (!store.KeyExists(root, subkey) && !store.CreateKey(root, subkey))
        return QString();
    const QString wanted = name.toUpper();
    for (const RegistryStore::NamedValue& value : store.Values(root, subkey)) {
        // A name or text too long for the buffers fails to enumerate and is skipped.
        if (CodePageLength(value.name) >= nameBufferUnits ||
            CodePageLength(value.data) >= dataBufferUnits)
            continue;
        if (value.name.toUpper() == wanted)
            return value.data;
    }
    return QString();
}

void CTVMyReg::WriteValue(RegistryStore::Root root, const QString& subkey, const QString& name,
                          int /*type*/, const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    const QString whole = nul < 0 ? text : text.left(nul);
    // The store reports a change it could not make (a lock held too long); the user is not told,
    // but one more try keeps a busy moment from losing the value.
    RegistryStore store = Store();
    const QString kept = CodePageLeft(whole, writeBufferUnits - 1);
    if (!store.SetValue(root, subkey, name, kept))
        store.SetValue(root, subkey, name, kept);
}

bool CTVMyReg::DeleteValue(RegistryStore::Root root, const QString& subkey, const QString& name) {
    RegistryStore store = Store();
    if (!store.KeyExists(root, subkey)) {
        Prompter::Tell(texts::RegisterOpenError.toString(), texts::AppTitle.toString(),
                       Prompter::Icon::Warning);
        return true;
    }
    if (store.DeleteValue(root, subkey, name))
        return false;
    // A failed change is tried once more when the value is still there.
    return !(store.Value(root, subkey, name) && store.DeleteValue(root, subkey, name));
}

void CTVMyReg::DeleteKeyTree(RegistryStore::Root root, const QString& subkey) {
    // An empty path would name the root: never wipe a whole root.
    if (subkey.split(QLatin1Char('\\'), Qt::SkipEmptyParts).isEmpty())
        return;
    RegistryStore store = Store();
    if (!store.DeleteTree(root, subkey) && store.KeyExists(root, subkey))
        store.DeleteTree(root, subkey);
}

QStringList CTVMyReg::ValueNames(RegistryStore::Root root, const QString& subkey) {
    return Store().ValueNames(root, subkey);
}
