#pragma once

#include <QString>

// Turning image files by 90 degrees in place, backing them up first, and saving a picture
// under another name and format.

enum class RotationResult {
    Ok,
    NotAnImage,   // the file could not be read as a picture; nothing was written
    BackupFailed, // the backup could not be made; the file was not turned
    WriteFailed,  // the turned picture could not be written; the file is as it was
};

// Turns the picture of `path` clockwise or counter-clockwise and writes it back in its own
// format through ReplaceFileContent (links followed, hard links kept, permissions kept).
// JPEGs turn through TurnJpeg; GIFs keep every frame, delay and disposal.
// Pictures of formats this program reads but does not write (HEIF, AVIF, JPEG XL, camera RAW)
// are refused before anything is read or written.
RotationResult RotateImageFile(const QString& path, bool clockwise);

// Whether the picture's format, told by its content, is one a turn can write back.
bool CanTurnInPlace(const QString& path);

struct BackupResult {
    bool ok = false;            // the backup exists: made now, or kept from an earlier turn
    bool folderCreated = false; // the backup folder was made by this call
};

// Copies the file at `path` (the file a link points to) into the folder "테살리 원본" inside
// `folder` under its own name. An earlier backup of that name is kept, never replaced.
BackupResult BackUpImageFile(const QString& folder, const QString& path);
QString BackupFolderPath(const QString& folder);

// Writes the picture of `source` to `target` in the format of the target's extension, through
// a temporary file. False, with nothing written, when the source cannot be read, the extension
// names no format this program writes, or the write fails.
bool SaveImageAs(const QString& source, const QString& target);
