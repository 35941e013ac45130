#pragma once

#include "document/FileRecord.h"

#include <QHash>
#include <QString>
#include <vector>

// What an item's icon depends on: the parent entry, a folder, or an image or other file by the
// extension of its name. Items of one class share one icon, so the icon is looked up once per
// class, never per file. The keys live as long as the document, whichever list shows them.
class IconClasses {
public:
    enum class Type { Parent, Folder, Image, Other };
    struct Class {
        Type type;
        QString suffix; // lower case; empty for the parent entry and folders
    };

    // The key of the class of an item with this name and record kind.
    int KeyFor(const QString& name, RecordKind kind) { return KeyFor(ClassOfName(name, kind)); }
    // The class of an item with this name and record kind; any thread may ask.
    static Class ClassOfName(const QString& name, RecordKind kind);
    int KeyFor(const Class& c);
    // The class of a key KeyFor gave.
    const Class& ClassOf(int key) const { return classes.at(size_t(key)); }
    int Count() const { return int(classes.size()); }

private:
    QHash<QString, int> ids[4]; // by type, then suffix
    std::vector<Class> classes;
};
