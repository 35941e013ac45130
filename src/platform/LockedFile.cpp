#include "platform/LockedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

namespace lockedfile {

namespace {
// Writers hold the lock for milliseconds; a copy that waits longer gives up rather than hang.
constexpr int lockTimeoutMs = 10000;
} // namespace

std::optional<QByteArray> ReadAll(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return content;
}

bool Update(const QString& path, const Change& change) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;

    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(lockTimeoutMs))
        return false;

    const std::optional<QByteArray> current = ReadAll(path);
    if (!current)
        return false;
    const std::optional<QByteArray> next = change(*current);
    if (!next)
        return true;
    if (*next == *current && QFileInfo::exists(path))
        return true;

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(*next) != next->size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace lockedfile
