#include "listview/ListIcons.h"

#include "document/FileTypeNames.h"
#include "listview/FallbackIcons.h"
#include "resources/Texts.h"

namespace {

constexpr int PlaceholderSide = 30;

QIcon ThemeIcon(const QStringList& names) {
    for (const QString& name : names)
        if (!name.isEmpty() && QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    return {};
}

} // namespace

ListIcons::ListIcons()
    : fallbackFolder(FallbackIcons::Folder()), fallbackParent(FallbackIcons::Parent()),
      fallbackImage(FallbackIcons::Image()), fallbackFile(FallbackIcons::File()) {}

int ListIcons::KeyFor(const QString& name, RecordKind kind) {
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
    auto found = ids.constFind(id);
    if (found != ids.constEnd())
        return *found;
    const int key = int(entries.size());
    entries.push_back({type, suffix, {}, {}});
    ids.insert(id, key);
    return key;
}

const ListIcons::Entry& ListIcons::Resolved(int key) {
    Entry& entry = entries.at(size_t(key));
    if (!entry.icon.isNull())
        return entry;
    switch (entry.type) {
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
        if (!entry.suffix.isEmpty())
            mime = database.mimeTypeForFile(QStringLiteral("x.") + entry.suffix,
                                            QMimeDatabase::MatchExtension);
        if (mime.isValid() && !mime.isDefault())
            entry.icon = ThemeIcon({mime.iconName(), mime.genericIconName()});
        if (entry.icon.isNull()) {
            const bool looksLikeImage =
                entry.type == Type::Image || mime.name().startsWith(QLatin1String("image/"));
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
    if (ratio <= 0)
        ratio = 1.0;
    Entry& entry = entries.at(size_t(key));
    if (entry.placeholder.isNull() || entry.placeholder.devicePixelRatio() != ratio) {
        const QSize side(PlaceholderSide, PlaceholderSide);
        const QSize pixels(qRound(PlaceholderSide * ratio), qRound(PlaceholderSide * ratio));
        QPixmap pixmap = Resolved(key).icon.pixmap(side, ratio);
        if (pixmap.size() != pixels)
            pixmap = pixmap.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(ratio);
        entry.placeholder = pixmap;
    }
    return entry.placeholder;
}
