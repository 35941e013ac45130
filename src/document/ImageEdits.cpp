#include "document/ImageEdits.h"

#include "document/CCorvanaDoc.h"
#include "document/CurrentImage.h"
#include "document/FileCommands.h"

#include "document/ThumbnailJobs.h"

#include "platform/NativeFiles.h"
#include "platform/PathNames.h"
#include "resources/Texts.h"
#include "settings/Settings.h"

#include <QFileInfo>

RotationResult ImageEdits::RotateFile(const QString& path, int index, bool clockwise,
                                      bool* backupFolderMade) {
    // Refused before a backup is made: nothing is written for a picture that cannot be turned.
    if (!CanTurnInPlace(path))
        return RotationResult::NotAnImage;
    RotationResult result = RotationResult::Ok;
    bool backupOk = true;
    if (Settings::ImageBackUp()) {
        const BackupResult backup = BackUpFile(path);
        backupOk = backup.ok;
        if (backupFolderMade)
            *backupFolderMade = *backupFolderMade || backup.folderCreated;
    }
    const FileRecord* record = doc.RecordAt(index);
    if (!backupOk)
        result = RotationResult::BackupFailed;
    else if (record && record->IsImage())
        result = RotateImageFile(path, clockwise);
    if (result == RotationResult::Ok)
        FileCommands::ForgetThumbnails(path);
    else
        result = RotationResult::NotAnImage;
    return result;
}

ImageEdits::RotationReport ImageEdits::RotateSelection(bool clockwise) {
    RotationReport report;
    FileChanges changes;
    const QString shownPath = doc.Image().placeholderShown ? QString() : doc.Image().currentPath;
    for (const int index : doc.SelectedIndexes()) {
        const FileRecord* record = doc.RecordAt(index);
        if (!record || !record->IsImage())
            continue;
        // No picture of the document keeps the file open or shows its old state.
        doc.Image().ReleasePicture();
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
        const QString backups = JoinPath(doc.folderPath, texts::BackupFolderName.toString());
        changes.added << backups;
        changes.folders << backups;
    }
    doc.Announce(changes);
    // The picture let go for the turns comes back when it was not turned itself.
    if (!shownPath.isEmpty() && doc.Image().picture.isNull() && !doc.Image().animation &&
        !doc.Image().PictureLoading())
        doc.Image().ReloadCurrent();
    return report;
}

BackupResult ImageEdits::BackUpFile(const QString& path) {
    return BackUpImageFile(doc.folderPath, path);
}

bool ImageEdits::OnSaveDocument(const QString& target) {
    // The picture on screen, wherever it came from (a file opened outside the listed folder too).
    if (doc.Image().placeholderShown || doc.Image().currentPath.isEmpty())
        return false;
    const bool existed = PathExists(target);
    if (!SaveImageAs(doc.Image().currentPath, target))
        return false;
    FileChanges saved;
    (existed ? saved.changed : saved.added) << QFileInfo(target).absoluteFilePath();
    doc.Announce(saved);
    return true;
}
