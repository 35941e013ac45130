#pragma once

#include "document/IconClasses.h"

#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QPixmap>
#include <QString>
#include <vector>

// The items' icons: the desktop's icon theme through Qt, our own icons where the theme has
// none. Looked up once per icon class of the document, never per file.
class ListIcons {
public:
    // `classes` must outlive the icons.
    explicit ListIcons(const IconClasses& classes);

    QIcon Icon(int key);
    // The icon at 30 x 30 logical pixels for the placeholder cell, made for a screen of device
    // pixel `ratio` (a pixmap of that ratio).
    QPixmap Placeholder(int key, qreal ratio = 1.0);

private:
    struct Entry {
        QIcon icon;
        QPixmap placeholder;
    };
    Entry& Resolved(int key);

    const IconClasses& classes;
    QMimeDatabase database;
    std::vector<Entry> entries;
    QIcon fallbackFolder, fallbackParent, fallbackImage, fallbackFile;
};
