#include "document/IconClasses.h"

#include "document/FileTypeNames.h"

int IconClasses::KeyFor(const QString& name, RecordKind kind) {
    Type type;
    QString suffix;
    if (name == QLatin1String("..")) {
        type = Type::Parent;
    } else if (kind == RecordKind::Folder) {
        type = Type::Folder;
    } else {
        type = kind == RecordKind::Image ? Type::Image : Type::Other;
        suffix = FileTypeNames::Suffix(name).toLower();
    }
    const QString id = QString::number(int(type)) + QLatin1Char(':') + suffix;
    if (const auto found = ids.constFind(id); found != ids.constEnd())
        return *found;
    const int key = int(classes.size());
    classes.push_back({type, suffix});
    ids.insert(id, key);
    return key;
}
