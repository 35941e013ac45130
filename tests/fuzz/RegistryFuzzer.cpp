// The registry store on any file: every read is safe, and a change keeps what could be read.
#include "FuzzSupport.h"

#include "platform/RegistryStore.h"

#include <map>
#include <utility>

VIMO_FUZZ_INIT

namespace {

using Root = RegistryStore::Root;
using Snapshot = std::map<std::pair<int, QString>, QList<std::pair<QString, QString>>>;

// Every read parses the whole file again: a few keys keep each run short (with 16 a long run
// under ASan managed about 100 runs a second).
constexpr int kMaxKeys = 8;
constexpr int kMaxDepth = 4;

void Walk(const RegistryStore& store, Root root, const QString& path, int depth,
          Snapshot& snapshot) {
    if (depth > kMaxDepth || snapshot.size() >= size_t(kMaxKeys))
        return;
    auto& values = snapshot[{int(root), path.toLower()}];
    for (const RegistryStore::NamedValue& v : store.Values(root, path))
        values.append({v.name.toLower(), v.data});
    for (const QString& child : store.SubKeys(root, path))
        Walk(store, root, path.isEmpty() ? child : path + QLatin1Char('\\') + child, depth + 1,
             snapshot);
}

Snapshot Read(const RegistryStore& store) {
    Snapshot snapshot;
    for (Root root : {Root::ClassesRoot, Root::CurrentUser, Root::LocalMachine})
        Walk(store, root, QString(), 0, snapshot);
    return snapshot;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path =
        fuzz::WriteScratch(QStringLiteral("registry.reg"), fuzz::Bytes(data, size));
    RegistryStore store(path);
    const Snapshot before = Read(store);
    store.KeyExists(Root::ClassesRoot, QStringLiteral(".jpg"));
    store.Value(Root::ClassesRoot, QStringLiteral("Vimo.JPG\\DefaultIcon"), QString());

    // A value under a key of its own, so that the rest of the file must read as before.
    const QString key = QStringLiteral("Software\\Vimo Fuzz \u00ff\\Key");
    const QString text = QStringLiteral("a\\b\"c\nd\re \uD55C");
    if (!store.SetValue(Root::CurrentUser, key, QStringLiteral("V"), text))
        fuzz::Fail("a change on a readable file is made");
    if (store.Value(Root::CurrentUser, key, QStringLiteral("v")) != text)
        fuzz::Fail("the value reads back");
    Snapshot after = Read(store);
    const QString ours = QStringLiteral("software\\vimo fuzz \u00ff");
    if (before.size() + 4 < size_t(kMaxKeys)) {
        for (const auto& [where, values] : before) {
            if (where.first == int(Root::CurrentUser) && where.second.startsWith(ours))
                continue;
            const auto found = after.find(where);
            if (found == after.end() || found->second != values)
                fuzz::Fail("a change keeps every other value");
        }
    }
    if (!store.DeleteTree(Root::CurrentUser, QStringLiteral("Software\\Vimo Fuzz \u00ff")))
        fuzz::Fail("the tree is deleted");
    return 0;
}
