#pragma once

#include "document/FileRecord.h"

#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QPixmap>
#include <QString>
#include <vector>

// The items' icons: the desktop's icon theme through Qt, our own icons where the theme has
// none. Looked up once per type (the parent entry, folders, images by extension, other files by
// extension), never per file.
class ListIcons {
public:
    ListIcons();

    // The type id of an item with this name and record kind.
    int KeyFor(const QString& name, RecordKind kind);
    QIcon Icon(int key);
    // The icon at 30 x 30 logical pixels for the placeholder cell, made for a screen of device
    // pixel `ratio` (a pixmap of that ratio).
    QPixmap Placeholder(int key, qreal ratio = 1.0);

private:
    enum class Type { Parent, Folder, Image, Other };
    struct Entry {
        Type type;
        QString suffix;
        QIcon icon;
        QPixmap placeholder;
    };
    const Entry& Resolved(int key);

    QMimeDatabase database;
    QHash<QString, int> ids;
    std::vector<Entry> entries;
    QIcon fallbackFolder, fallbackParent, fallbackImage, fallbackFile;
};
