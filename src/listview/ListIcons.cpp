/*
 * Resolves and caches one icon per icon-class key of the document. The first lookup of a key picks
 * a theme icon from the class's type or file suffix, falls back to the built-in icons, and stores
 * the result in entries; later lookups return the stored icon. Placeholder uses the same cache and
 * adds a pixmap kept for the last device pixel ratio it was asked for. Icon and Placeholder both
 * go through Resolved, so either may be called first for a key.
 */
#include "listview/ListIcons.h"

#include "listview/FallbackIcons.h"
#include "resources/Texts.h"

#include <algorithm>

namespace {

constexpr int PlaceholderSide = 30;

// Returns the theme's icon for the first non-empty name the theme has, or a null icon when it has
// none, which the caller takes as the cue to use a fallback.
QIcon ThemeIcon(const QStringList& names) {
    for (const QString& name : names)
        if (!name.isEmpty() && QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    return {};
}

} // namespace

ListIcons::ListIcons(const IconClasses& classes)
    : classes(classes), fallbackFolder(FallbackIcons::Folder()),
      fallbackParent(FallbackIcons::Parent()), fallbackImage(FallbackIcons::Image()),
      fallbackFile(FallbackIcons::File()) {}

ListIcons::Entry& ListIcons::Resolved(int key) {
    // Grows to at least the class count, so most keys cause one resize; a key beyond the count
    // grows the vector to key + 1.
    if (key >= int(entries.size()))
        entries.resize(size_t(std::max(key + 1, classes.Count())));
    Entry& entry = entries[size_t(key)];
    // A non-null icon marks the entry as resolved, so the lookups below run once per key.
    if (!entry.icon.isNull())
        return entry;
    using Type = IconClasses::Type;
    const IconClasses::Class& iconClass = classes.ClassOf(key);
    switch (iconClass.type) {
    case Type::Parent:
        entry.icon = fallbackParent;
        break;
    case Type::Folder:
        entry.icon = ThemeIcon({QStringLiteral("folder")});
        if (entry.icon.isNull())
            entry.icon = fallbackFolder;
        break;
    case Type::Image:
    case Type::Other: {
        QMimeType mime;
        // The suffix is matched through a made-up name matched by extension only, so no file is
        // opened; the suffix "png" looks up "x.png".
        if (!iconClass.suffix.isEmpty())
            mime = database.mimeTypeForFile(QStringLiteral("x.") + iconClass.suffix,
                                            QMimeDatabase::MatchExtension);
        // The default type yields no usable theme icon, so it is skipped and the fallback below
        // decides.
        if (mime.isValid() && !mime.isDefault())
            entry.icon = ThemeIcon({mime.iconName(), mime.genericIconName()});
        if (entry.icon.isNull()) {
            const bool looksLikeImage =
                iconClass.type == Type::Image || mime.name().startsWith(QLatin1String("image/"));
            entry.icon = looksLikeImage ? fallbackImage : fallbackFile;
        }
        break;
    }
    }
    return entry;
}

QIcon ListIcons::Icon(int key) {
    return Resolved(key).icon;
}

QPixmap ListIcons::Placeholder(int key, qreal ratio) {
    // A ratio of zero or less is treated as 1.
    if (ratio <= 0)
        ratio = 1.0;
    Entry& entry = Resolved(key);
    // Only one ratio is cached per key, so asking for another ratio rebuilds the pixmap.
    if (entry.placeholder.isNull() || entry.placeholder.devicePixelRatio() != ratio) {
        const QSize side(PlaceholderSide, PlaceholderSide);
        // At ratio 1.5 this is 45 x 45 device pixels.
        const QSize pixels(qRound(PlaceholderSide * ratio), qRound(PlaceholderSide * ratio));
        QPixmap pixmap = entry.icon.pixmap(side, ratio);
        // The theme may hand back a pixmap of another size; scaling keeps the aspect ratio, so a
        // non-square icon stays smaller on one side.
        if (pixmap.size() != pixels)
            pixmap = pixmap.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(ratio);
        entry.placeholder = pixmap;
    }
    return entry.placeholder;
}
