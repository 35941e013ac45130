#include "document/CCorvanaDoc.h"

#include "document/ThumbnailJobs.h"

#include "platform/PathNames.h"
#include "resources/Texts.h"
#include "settings/Settings.h"

#include <QFileInfo>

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
    return result;
}

CCorvanaDoc::RotationReport CCorvanaDoc::RotateSelection(bool clockwise) {
    RotationReport report;
    FileChanges changes;
    const QString shownPath = placeholderShown ? QString() : currentPath;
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
            changes.changed << record->path;
        } else {
            report.failed << record->path;
        }
    }
    // The backup folder made now joins the list; the turned pictures' cells are made again and
    // the shown one is read again, wherever the selection is.
    if (report.backupFolderMade) {
        const QString backups = JoinPath(folderPath, texts::BackupFolderName.toString());
        changes.added << backups;
        changes.folders << backups;
    }
    Announce(changes);
    // The picture let go for the turns comes back when it was not turned itself.
    if (!shownPath.isEmpty() && picture.isNull() && !animation && !PictureLoading())
        ReloadCurrent();
    return report;
}

BackupResult CCorvanaDoc::BackUpFile(const QString& path) {
    return BackUpImageFile(folderPath, path);
}

bool CCorvanaDoc::OnSaveDocument(const QString& target) {
    // The picture on screen, wherever it came from (a file opened outside the listed folder too).
    if (placeholderShown || currentPath.isEmpty())
        return false;
    const bool existed = QFileInfo::exists(target);
    if (!SaveImageAs(currentPath, target))
        return false;
    FileChanges saved;
    (existed ? saved.changed : saved.added) << QFileInfo(target).absoluteFilePath();
    Announce(saved);
    return true;
}
