/*
 * Gives the application its desktop file name and window icon. The icon is looked up in the icon
 * theme by the application id. It falls back to one built from every PNG under the icon resource
 * folder and its subfolders.
 */
#include "app/DesktopIdentity.h"

#include "resources/DesktopIds.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>

void ApplyDesktopIdentity() {
    QGuiApplication::setDesktopFileName(desktop::AppId.toString());
    QIcon builtIn;
    QDirIterator sizes(QStringLiteral(":/vimo/icons"), {QStringLiteral("*.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (sizes.hasNext())
        builtIn.addFile(sizes.next());
    QApplication::setWindowIcon(QIcon::fromTheme(desktop::AppId.toString(), builtIn));
}
