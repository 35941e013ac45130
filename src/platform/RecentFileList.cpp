/*
 * Keeps the recent-file list as values File1 to File4 of one key under HKEY_CURRENT_USER in the
 * RegistryStore. Read turns those values into a list. Add runs WithAdded on the values read inside
 * one UpdateValues change and writes the result back as File1 onward.
 */
#include "platform/RecentFileList.h"

#include "platform/RegistryStore.h"

namespace {
const QString kKey = QStringLiteral("Software\\Vimo\\Vimo\\Recent File List");
QString ValueName(int i) {
    // i counts from 0, so ValueName(0) is File1.
    return QStringLiteral("File%1").arg(i + 1);
}

QStringList ListOf(const QList<RegistryStore::NamedValue>& values) {
    QStringList list;
    for (int i = 0; i < RecentFileList::kSize; ++i) {
        for (const RegistryStore::NamedValue& value : values) {
            // Values are taken in File1 to File4 order, with names matched without regard to case.
            // A missing or empty one is skipped, so the list may be shorter.
            if (value.name.compare(ValueName(i), Qt::CaseInsensitive) == 0) {
                if (!value.data.isEmpty())
                    list << value.data;
                break;
            }
        }
    }
    return list;
}
} // namespace

QStringList RecentFileList::Read() {
    return ListOf(RegistryStore().Values(RegistryStore::Root::CurrentUser, kKey));
}

QStringList RecentFileList::WithAdded(const QStringList& list, const QString& path) {
    // Example: list a, b, c, d with path c gives c, a, b, d; with path e it gives e, a, b, c.
    QStringList result{path};
    for (const QString& entry : list)
        // Names that differ only by letter case are different files here.
        if (entry != path && result.size() < kSize)
            result << entry;
    return result;
}

bool RecentFileList::Add(const QString& path) {
    if (path.isEmpty())
        return false;
    RegistryStore store;
    // One change from reading to writing, so two running copies adding at once lose nothing.
    const auto add = [&] {
        return store.UpdateValues(RegistryStore::Root::CurrentUser, kKey,
                                  [&](const QList<RegistryStore::NamedValue>& current) {
                                      const QStringList list = WithAdded(ListOf(current), path);
                                      QList<RegistryStore::NamedValue> values;
                                      for (int i = 0; i < list.size(); ++i)
                                          values.append({ValueName(i), list[i]});
                                      return values;
                                  });
    };
    // The second attempt runs only when the first returns false.
    return add() || add();
}
