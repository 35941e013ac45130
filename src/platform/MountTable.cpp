/*
 * Builds the mount list from mountinfo text. Each line's mount point, type and source are
 * unescaped, and the kind is set from the type. For a device source, the label comes from the
 * by-label links and the removable and optical flags from sysfs and the device name. The labels
 * are read once per table, before any line. A later line for the same mount point replaces the
 * earlier one; Shown and Holding only read the finished list.
 */
#include "platform/MountTable.h"

#include "platform/MountRules.h"
#include "platform/NaturalOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace {

// Canonical device path -> volume label.
QHash<QString, QString> ReadLabels(const QString& labelDir) {
    QHash<QString, QString> labels;
    const QDir dir(labelDir);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        // Resolving each by-label link gives the device key that a mount's resolved source is
        // looked up by. Dangling links resolve to an empty path and are skipped. encodeName gives
        // the raw bytes, so the escapes can be undone.
        const QString device = QFileInfo(dir.filePath(name)).canonicalFilePath();
        if (!device.isEmpty())
            labels.insert(device, UnescapeLabelName(QFile::encodeName(name)));
    }
    return labels;
}

QString ReadFirstLine(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // trimmed() drops the newline, so a sysfs "1" followed by a newline equals "1". An unreadable
    // file gives an empty string and so false.
    return QString::fromLatin1(f.readLine()).trimmed();
}

// The removable flag belongs to the whole disk; a partition asks its parent. A disk on a USB
// bus is removable whatever its flag says (USB hard disks report 0).
bool IsRemovableDevice(const QString& blockDir, const QString& deviceName) {
    const QString node = QFileInfo(blockDir + QLatin1Char('/') + deviceName).canonicalFilePath();
    if (node.isEmpty())
        return false;
    QString disk = node;
    // A partition's sysfs folder holds a "partition" file and lies inside its disk's folder, e.g.
    // .../sda/sda1 asks .../sda.
    if (QFileInfo::exists(node + QLatin1String("/partition")))
        disk = QFileInfo(node).absolutePath();
    if (disk.contains(QLatin1String("/usb")))
        return true;
    return ReadFirstLine(disk + QLatin1String("/removable")) == QLatin1String("1");
}

bool IsOpticalDevice(const QString& deviceName) {
    return deviceName.startsWith(QLatin1String("sr")) ||
           deviceName.startsWith(QLatin1String("scd"));
}

} // namespace

MountTable MountTable::FromMountInfo(const QByteArray& text, const QString& labelDir,
                                     const QString& blockDir) {
    MountTable table;
    const QHash<QString, QString> labels = ReadLabels(labelDir);
    for (const QByteArray& line : text.split('\n')) {
        // id parent major:minor root mount-point options [optional...] - type source super
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Optional fields make the line length vary, so the dash is searched from field 6 on.
        // Blank and short lines fail the checks and are skipped.
        const qsizetype dash = fields.indexOf("-", 6);
        if (fields.size() < 7 || dash < 0 || dash + 2 >= fields.size())
            continue;
        MountEntry entry;
        entry.mountPoint = UnescapeMountField(fields[4]);
        entry.fsType = UnescapeMountField(fields[dash + 1]);
        entry.source = UnescapeMountField(fields[dash + 2]);
        if (!entry.mountPoint.startsWith(QLatin1Char('/')))
            continue;

        entry.network = IsRemoteLikeFileSystem(entry.fsType);
        entry.optical = IsOpticalFileSystem(entry.fsType);
        entry.removable = false;
        // Network sources are never looked up as devices. A source that does not resolve keeps no
        // label and removable false.
        if (entry.source.startsWith(QLatin1Char('/')) && !entry.network) {
            const QString device = QFileInfo(entry.source).canonicalFilePath();
            if (!device.isEmpty()) {
                entry.label = labels.value(device);
                const QString name = QFileInfo(device).fileName();
                entry.optical = entry.optical || IsOpticalDevice(name);
                entry.removable = entry.removable || IsRemovableDevice(blockDir, name);
            }
        }

        auto same =
            std::find_if(table.entries.begin(), table.entries.end(),
                         [&](const MountEntry& e) { return e.mountPoint == entry.mountPoint; });
        // Erasing before appending keeps one entry per mount point, in the place of its latest
        // mount.
        if (same != table.entries.end())
            table.entries.erase(same);
        table.entries.push_back(entry);
    }
    return table;
}

MountTable MountTable::ReadSystem() {
    QFile f(QString::fromLatin1(SystemMountInfo));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return FromMountInfo(f.readAll());
}

std::vector<MountEntry> MountTable::Shown() const {
    std::vector<MountEntry> shown;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(shown), IsShownMount);
    std::sort(shown.begin(), shown.end(), [](const MountEntry& a, const MountEntry& b) {
        return NaturalCompare(a.mountPoint, b.mountPoint) < 0;
    });
    return shown;
}

const MountEntry* MountTable::Holding(const QString& path) const {
    return Holding(entries, path);
}

const MountEntry* MountTable::Holding(const std::vector<MountEntry>& mounts, const QString& path) {
    const MountEntry* best = nullptr;
    // Strictly longer wins, so a nested mount beats the one under it, and of equal mount points
    // the first stays. For /media/u/disk/a, "/media/u/disk" (13 characters) beats "/" (1). The
    // result points into mounts.
    for (const MountEntry& m : mounts)
        if (PathIsWithin(path, m.mountPoint) &&
            (!best || m.mountPoint.size() > best->mountPoint.size()))
            best = &m;
    return best;
}
