#include "document/CCorvanaDoc.h"

#include "document/ThumbnailJobs.h"

#include "platform/PathNames.h"
#include "resources/Texts.h"
#include "settings/Settings.h"

RotationResult CCorvanaDoc::RotateFile(const QString& path, int index, bool clockwise,
                                       bool* backupFolderMade) {
    RotationResult result = RotationResult::Ok;
    bool backupOk = true;
    if (Settings::ImageBackUp()) {
        const BackupResult backup = BackUpFile(path);
        backupOk = backup.ok;
        if (backupFolderMade)
            *backupFolderMade = *backupFolderMade || backup.folderCreated;
    }
    const FileRecord* record = RecordAt(index);
    if (!backupOk)
        result = RotationResult::BackupFailed;
    else if (record && record->IsImage())
        result = RotateImageFile(path, clockwise);
    if (result == RotationResult::Ok)
        ForgetThumbnails(path);
    else
        result = RotationResult::NotAnImage;
    ShowItem(index);
    return result;
}

CCorvanaDoc::RotationReport CCorvanaDoc::RotateSelection(bool clockwise) {
    RotationReport report;
    if (!panes.list)
        return report;
    for (const int index : SelectedIndexes()) {
        const FileRecord* record = RecordAt(index);
        if (!record || !record->IsImage())
            continue;
        // No picture of the document keeps the file open or shows its old state.
        ReleasePicture();
        const RotationResult r =
            RotateFile(record->path, index, clockwise, &report.backupFolderMade);
        if (r == RotationResult::Ok) {
            report.turned.push_back(index);
            thumbnailJobs->Redraw(index);
        } else {
            report.failed << record->path;
        }
    }
    // The backup folder made now joins the list; the turned picture stays the one shown.
    if (report.backupFolderMade)
        AddPathItem(JoinPath(folderPath, texts::BackupFolderName.toString()));
    return report;
}

BackupResult CCorvanaDoc::BackUpFile(const QString& path) {
    return BackUpImageFile(folderPath, path);
}

bool CCorvanaDoc::OnSaveDocument(const QString& target) {
    return SaveImageAs(JoinPath(folderPath, currentName), target);
}
