/*
 * Identifies a folder by the device and inode that stat reports, with links followed; an empty or
 * unreadable path gives nothing.
 */
#include "platform/FolderIdentity.h"
#include "platform/NativeNames.h"

#include <QFile>

#include <sys/stat.h>

std::optional<FolderIdentity> FolderIdentity::Of(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(EncodeFileName(path).constData(), &st) != 0)
        return std::nullopt;
    return FolderIdentity{static_cast<unsigned long long>(st.st_dev),
                          static_cast<unsigned long long>(st.st_ino)};
}
