#pragma once

#include "document/ImageRotation.h"

#include <QString>
#include <QStringList>
#include <vector>

class CCorvanaDoc;

// Edits of picture files: turns with their backups, and save as.
class ImageEdits {
public:
    explicit ImageEdits(CCorvanaDoc& doc) : doc(doc) {}

    struct RotationReport {
        std::vector<int> turned;       // list indexes whose files were turned
        QStringList failed;            // paths that could not be turned (each left as it was)
        bool backupFolderMade = false; // "테살리 원본" was made in the listed folder
    };
    // Turns the file of every selected image item, in list order; other items are skipped. The
    // turned items' cells are drawn again and a backup folder made now gets its item.
    RotationReport RotateSelection(bool clockwise);
    // Backs the file up (when ImageBackUp is on), turns it if list item `index` is an image,
    // and shows that item again. Nothing is turned when the backup fails.
    RotationResult RotateFile(const QString& path, int index, bool clockwise,
                              bool* backupFolderMade = nullptr);
    // Copies the file into "테살리 원본" of the listed folder; an earlier backup stays.
    BackupResult BackUpFile(const QString& path);
    // Save as: writes the image last shown to `target` in the format of its extension.
    bool OnSaveDocument(const QString& target);

private:
    CCorvanaDoc& doc;
};
