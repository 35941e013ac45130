#include "document/FileRecord.h"

#include "resources/Texts.h"

#include <atomic>

quint64 FileRecord::NextId() {
    static std::atomic<quint64> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

bool FileRecord::IsFolder() const {
    return kind == texts::KindFolder;
}
bool FileRecord::IsImage() const {
    return kind == texts::KindImage;
}
bool FileRecord::IsOther() const {
    return kind == texts::KindOther;
}

void ClearRecord(FileRecord& record) {
    const int keepIndex = record.listIndex;
    const quint64 keepId = record.id;
    record = FileRecord{};
    record.listIndex = keepIndex;
    record.id = keepId;
}
