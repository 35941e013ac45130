#include "platform/RecentFileList.h"

#include "platform/RegistryStore.h"

namespace {
const QString kKey = QStringLiteral("Software\\Vimo\\Vimo\\Recent File List");
QString ValueName(int i) {
    return QStringLiteral("File%1").arg(i + 1);
}
} // namespace

QStringList RecentFileList::Read() {
    RegistryStore store;
    QStringList list;
    for (int i = 0; i < kSize; ++i) {
        const auto value = store.Value(RegistryStore::Root::CurrentUser, kKey, ValueName(i));
        if (value && !value->isEmpty())
            list << *value;
    }
    return list;
}

QStringList RecentFileList::WithAdded(const QStringList& list, const QString& path) {
    QStringList result{path};
    for (const QString& entry : list)
        // Names that differ only by letter case are different files here.
        if (entry != path && result.size() < kSize)
            result << entry;
    return result;
}

void RecentFileList::Add(const QString& path) {
    if (path.isEmpty())
        return;
    const QStringList list = WithAdded(Read(), path);
    RegistryStore store;
    for (int i = 0; i < list.size(); ++i)
        store.SetValue(RegistryStore::Root::CurrentUser, kKey, ValueName(i), list[i]);
}
