/*
 * Gives each record an id that is unique for the run and builds records from file attributes.
 */
#include "document/FileRecord.h"

#include "platform/FileAttributes.h"

#include <atomic>

quint64 FileRecord::NextId() {
    // Relaxed order is enough because the ids only need to be distinct across threads. Starting at
    // 1 means 0 is never handed out as an id.
    static std::atomic<quint64> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::unique_ptr<FileRecord> MakeRecord(const QString& path, const QString& name,
                                       const FileAttributes& info, RecordKind kind) {
    auto record = std::make_unique<FileRecord>();
    record->name = name;
    record->path = path;
    record->kind = kind;
    // Folders keep size 0.
    if (kind != RecordKind::Folder)
        record->size = qint64(info.size);
    record->created = info.created;
    record->accessed = info.accessed;
    record->modified = info.modified;
    record->hidden = info.hidden;
    record->readOnly = info.readOnly;
    record->version = info.version;
    return record;
}
