#include "tree/TreeIcons.h"

#include <QApplication>
#include <QHash>
#include <QStyle>

namespace {

// The pixel sizes a tree icon is kept at: the logical sizes and twice them, so a high-density
// screen gets a pixmap of its own density.
constexpr int kPixelSizes[] = {16, 22, 24, 32, 44, 48, 64};

// The icon's picture at `side` pixels; one the icon has only smaller is scaled up smoothly, not
// left to the painter's blocky scaling.
QPixmap AtPixels(const QIcon& icon, int side, QIcon::Mode mode = QIcon::Normal) {
    QPixmap pixmap = icon.pixmap(QSize(side, side), 1.0, mode);
    if (!pixmap.isNull() && pixmap.width() < side && pixmap.height() < side)
        pixmap = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(1.0);
    return pixmap;
}

QIcon Themed(const char* name, QStyle::StandardPixmap fallback) {
    QIcon themed = QIcon::fromTheme(QString::fromLatin1(name));
    if (themed.isNull())
        themed = QApplication::style()->standardIcon(fallback);
    QIcon icon;
    for (int side : kPixelSizes)
        icon.addPixmap(AtPixels(themed, side));
    return icon;
}

// One icon whose selected mode shows another picture.
QIcon WithSelected(const QIcon& normal, const QIcon& selected) {
    QIcon icon;
    for (int side : kPixelSizes) {
        icon.addPixmap(AtPixels(normal, side), QIcon::Normal);
        icon.addPixmap(AtPixels(selected, side), QIcon::Selected);
    }
    return icon;
}

enum class IconKind {
    Desktop,
    Documents,
    Computer,
    Network,
    Trash,
    Disk,
    Removable,
    Optical,
    Remote,
    Folder
};

IconKind KindOf(const ShellItem& item) {
    switch (item.kind) {
    case ShellItem::Kind::Desktop:
        return IconKind::Desktop;
    case ShellItem::Kind::Documents:
        return IconKind::Documents;
    case ShellItem::Kind::Computer:
        return IconKind::Computer;
    case ShellItem::Kind::Network:
        return IconKind::Network;
    case ShellItem::Kind::Trash:
        return IconKind::Trash;
    case ShellItem::Kind::Drive:
        if (item.mount.network)
            return IconKind::Remote;
        if (item.mount.optical)
            return IconKind::Optical;
        return item.mount.removable ? IconKind::Removable : IconKind::Disk;
    case ShellItem::Kind::Folder:
        return IconKind::Folder;
    }
    return IconKind::Folder;
}

QIcon Make(IconKind kind) {
    switch (kind) {
    case IconKind::Desktop:
        return Themed("user-desktop", QStyle::SP_DesktopIcon);
    case IconKind::Documents:
        return WithSelected(Themed("folder-documents", QStyle::SP_DirIcon),
                            Themed("folder-open", QStyle::SP_DirOpenIcon));
    case IconKind::Computer:
        return Themed("computer", QStyle::SP_ComputerIcon);
    case IconKind::Network:
        return Themed("network-workgroup", QStyle::SP_DriveNetIcon);
    case IconKind::Trash:
        return Themed("user-trash", QStyle::SP_TrashIcon);
    case IconKind::Disk:
        return Themed("drive-harddisk", QStyle::SP_DriveHDIcon);
    case IconKind::Removable:
        return Themed("drive-removable-media", QStyle::SP_DriveFDIcon);
    case IconKind::Optical:
        return Themed("drive-optical", QStyle::SP_DriveCDIcon);
    case IconKind::Remote:
        return Themed("folder-remote", QStyle::SP_DriveNetIcon);
    case IconKind::Folder:
        return WithSelected(Themed("folder", QStyle::SP_DirIcon),
                            Themed("folder-open", QStyle::SP_DirOpenIcon));
    }
    return {};
}

} // namespace

QIcon TreeIcons::For(const ShellItem& item) {
    // Built once per kind: a large folder shares one icon among all its nodes.
    static QHash<int, QIcon> cache;
    const int key = int(KindOf(item));
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, Make(KindOf(item)));
    return *it;
}
