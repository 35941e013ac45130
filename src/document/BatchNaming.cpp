/*
 * Works out batch-rename names. The parent entry ".." is left out of both the count and the
 * numbering, and gets an empty name.
 */
#include "document/BatchNaming.h"

namespace {

bool IsParentEntry(const BatchItem& item) {
    return item.name == QLatin1String("..");
}

} // namespace

int BatchRenameCount(const std::vector<BatchItem>& items) {
    int count = 0;
    for (const BatchItem& item : items)
        if (!IsParentEntry(item))
            ++count;
    return count;
}

QString BatchSuffix(int number, int count) {
    // The width comes from the digits of count, at least one: a count of 12 gives width 2, so
    // number 3 becomes "_03".
    const int width = int(QString::number(std::max(count, 1)).size());
    return QLatin1Char('_') + QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

std::vector<QString> BatchRenameNames(const std::vector<BatchItem>& items, const QString& base) {
    const int count = BatchRenameCount(items);
    int folders = 0;
    int files = 0;
    std::vector<QString> names;
    names.reserve(items.size());
    for (const BatchItem& item : items) {
        if (IsParentEntry(item)) {
            names.emplace_back();
            continue;
        }
        if (item.folder) {
            // Folders and files are numbered apart but share the width. With 3 folders and 9 files
            // (count 12), the folders get base_01 to base_03 and the files base_01 to base_09 plus
            // their extensions.
            names.push_back(base + BatchSuffix(++folders, count));
            continue;
        }
        QString name = base + BatchSuffix(++files, count);
        // Only the text from the last dot is kept: "a.tar.gz" gives ".gz", and ".hidden" keeps
        // ".hidden" whole, because a dot at index 0 also counts.
        const qsizetype dot = item.name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name += item.name.mid(dot);
        names.push_back(name);
    }
    return names;
}
