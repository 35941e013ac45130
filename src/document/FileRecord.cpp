#include "document/FileRecord.h"

#include "resources/Texts.h"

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
    const int keep = record.listIndex;
    record = FileRecord{};
    record.listIndex = keep;
}
