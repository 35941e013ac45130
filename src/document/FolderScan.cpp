/*
 * Lists a folder's entries with readdir, then examines them in parallel chunks through
 * QtConcurrent, calling `between` after each chunk so the caller can report progress or cut the
 * scan short. Examine does the per-entry work: decoding the name, reading attributes relative to
 * the folder's descriptor, and probing files for pictures. ExamineEntry applies the same work to a
 * single path, opening its folder itself.
 */
#include "document/FolderScan.h"

#include "imaging/FormatSignature.h"
#include "imaging/ImageDecoder.h"
#include "platform/NativeNames.h"
#include "platform/PathNames.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentMap>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Small enough to keep the window responsive, large enough that starting the threads costs
// little against the probes.
constexpr size_t kChunk = 512;

// Folders are listed unless hidden, whatever listHidden says; a hidden file that is not wanted
// stops here, with listed left false and no picture probe.
void Examine(int folderFd, const QString& folder, const ScanRules& rules, ScannedEntry& entry) {
    entry.name = DecodeFileName(entry.rawName);
    entry.info = FileAttributes::ReadAt(folderFd, entry.rawName);
    if (entry.info.isFolder) {
        entry.listed = !entry.info.hidden;
        return;
    }
    if (entry.info.hidden && !rules.listHidden)
        return;
    // Most files of a big folder are refused by their first bytes alone.
    entry.image = MayBePictureFile(folderFd, entry.rawName.constData()) &&
                  ImageDecoder::Probe(JoinPath(folder, entry.name));
    entry.listed = entry.image || !rules.imagesOnly;
}

} // namespace

std::vector<ScannedEntry> ScanFolder(const QString& folder, const ScanRules& rules,
                                     const std::function<bool(int examined, int total)>& between) {
    std::vector<ScannedEntry> entries;
    const QByteArray encoded = EncodeFileName(folder);
    DIR* dir = opendir(encoded.constData());
    if (!dir)
        return entries;
    while (const dirent* d = readdir(dir)) {
        const char* raw = d->d_name;
        // "." is always skipped; ".." is kept unless hideParent is set, and is flagged dotDot.
        if (raw[0] == '.' && raw[1] == '\0')
            continue;
        const bool dotDot = raw[0] == '.' && raw[1] == '.' && raw[2] == '\0';
        if (dotDot && rules.hideParent)
            continue;
        ScannedEntry entry;
        entry.rawName = QByteArray(raw);
        entry.dotDot = dotDot;
        entries.push_back(std::move(entry));
    }

    for (size_t start = 0; start < entries.size(); start += kChunk) {
        const auto first = entries.begin() + qsizetype(start);
        const auto last = entries.begin() + qsizetype(std::min(entries.size(), start + kChunk));
        QtConcurrent::blockingMap(
            first, last, [&](ScannedEntry& entry) { Examine(dirfd(dir), folder, rules, entry); });
        if (between && !between(int(last - entries.begin()), int(entries.size()))) {
            // On cancel the unexamined tail is dropped, so every returned entry has been examined.
            entries.resize(size_t(last - entries.begin()));
            break;
        }
    }
    closedir(dir);
    return entries;
}

ScannedEntry ExamineEntry(const QString& path, const ScanRules& rules) {
    ScannedEntry entry;
    const QString folder = FolderPart(path);
    const int folderFd =
        ::open(EncodeFileName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // An unopenable folder gives an entry with default info and listed false.
    if (folderFd < 0)
        return entry;
    entry.rawName = EncodeFileName(EntryName(path));
    Examine(folderFd, folder, rules, entry);
    ::close(folderFd);
    return entry;
}
