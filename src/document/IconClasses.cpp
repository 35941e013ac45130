/*
 * Maps an item's name and record kind to its icon class, and gives each distinct class one key, in
 * the order the classes are first asked for.
 */
#include "document/IconClasses.h"

#include "document/FileTypeNames.h"

IconClasses::Class IconClasses::ClassOfName(const QString& name, RecordKind kind) {
    if (name == QLatin1String(".."))
        return {Type::Parent, {}};
    if (kind == RecordKind::Folder)
        return {Type::Folder, {}};
    return {kind == RecordKind::Image ? Type::Image : Type::Other,
            FileTypeNames::Suffix(name).toLower()};
}

int IconClasses::KeyFor(const Class& c) {
    QHash<QString, int>& byType = ids[int(c.type)];
    if (const auto found = byType.constFind(c.suffix); found != byType.constEnd())
        return *found;
    // A new key is the class's position in classes, so ClassOf finds it there; the first class
    // asked for gets 0.
    const int key = int(classes.size());
    classes.push_back(c);
    byType.insert(c.suffix, key);
    return key;
}
