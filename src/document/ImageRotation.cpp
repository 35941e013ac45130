#include "document/ImageRotation.h"

#include "document/FileReplacement.h"
#include "imaging/CxImage.h"
#include "imaging/FormatSignature.h"
#include "imaging/JpegHeader.h"
#include "imaging/JpegTurn.h"
#include "platform/NativeFiles.h"
#include "platform/NativeNames.h"
#include "platform/PathNames.h"
#include "platform/ShellFileOps.h"
#include "resources/Texts.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>
#include <new>
#include <optional>
#include <sys/stat.h>

namespace {

// A JPEG file larger than this is not turned (no photo comes near it).
constexpr qint64 kMaxJpegBytes = 1024LL * 1024 * 1024;

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f;
    return OpenPath(f, path, QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(bytes) == bytes.size() && f.flush();
}

// The type a picture is written back in: its own format, whatever its name says.
int ContentType(const QString& path) {
    QFile file;
    const int byContent =
        OpenPath(file, path, QIODevice::ReadOnly)
            ? CxImage::GetTypeIdFromName(QString::fromLatin1(QImageReader::imageFormat(&file)))
            : int(CxImage::Unknown);
    if (byContent != CxImage::Unknown)
        return byContent;
    return CxImage::GetTypeIdFromName(QFileInfo(path).suffix());
}

RotationResult Replaced(int error) {
    return error == 0 ? RotationResult::Ok : RotationResult::WriteFailed;
}

RotationResult Rotate(const QString& path, bool clockwise) {
    if (!CanTurnInPlace(path))
        return RotationResult::NotAnImage;
    const QString real = CanonicalPath(path);
    QFile file;
    if (real.isEmpty() || !IsRegularFile(real) || !OpenPath(file, real, QIODevice::ReadOnly))
        return RotationResult::NotAnImage;
    // The file read; the turned picture never replaces another one put there meanwhile.
    const std::optional<FileVersion> read = VersionOfOpenFile(file.handle());
    if (!read)
        return RotationResult::NotAnImage;

    if (JpegHeader::HasSignature(file.peek(3))) {
        if (file.size() > kMaxJpegBytes)
            return RotationResult::NotAnImage;
        const JpegTurn turn = TurnJpeg(file.readAll(), clockwise);
        if (turn.jpeg.isEmpty())
            return RotationResult::NotAnImage;
        file.close();
        return Replaced(ReplaceFileContent(
            real, [&](const QString& temp) { return WriteBytes(temp, turn.jpeg); }, read));
    }
    file.close();

    CxImage image;
    image.SetRetreiveAllFrames(true);
    const int type = ContentType(real);
    if (type == CxImage::Unknown || !image.Load(real, type))
        return RotationResult::NotAnImage;
    if (!(clockwise ? image.RotateRight() : image.RotateLeft()))
        return RotationResult::NotAnImage;
    return Replaced(ReplaceFileContent(
        real, [&](const QString& temp) { return image.Save(temp, type); }, read));
}

} // namespace

RotationResult RotateImageFile(const QString& path, bool clockwise) {
    // A picture too large for the memory left is not turned; the file stays as it was.
    try {
        return Rotate(path, clockwise);
    } catch (const std::bad_alloc&) {
        return RotationResult::NotAnImage;
    }
}

bool CanTurnInPlace(const QString& path) {
    QFile file;
    if (!OpenPath(file, path, QIODevice::ReadOnly))
        return true; // the turn itself tells what is wrong
    const QByteArray format = FormatBySignature(file.peek(SignatureBytes));
    // Written back as another format, whatever its name says, the original would be lost.
    return format != "heif" && format != "avif" && format != "jxl" && format != "raw" &&
           !(format == "tiff" && IsCameraRawTiff(file));
}

QString BackupFolderPath(const QString& folder) {
    return JoinPath(folder, texts::BackupFolderName.toString());
}

BackupResult BackUpImageFile(const QString& folder, const QString& path) {
    BackupResult result;
    const QString backupFolder = BackupFolderPath(folder);
    if (mkdir(EncodeFileName(backupFolder).constData(), 0777) == 0)
        result.folderCreated = true;
    else if (errno != EEXIST || !IsFolderPath(backupFolder))
        return result;

    const QString source = CanonicalPath(path);
    const QString target = JoinPath(backupFolder, EntryName(path));
    const ShellFileOps::Result copied = ShellFileOps::Copy(source, target, false);
    if (copied == ShellFileOps::TargetExists) {
        // The first backup stays: later turns never replace it.
        result.ok = IsRegularFile(target);
        return result;
    }
    result.ok = copied == ShellFileOps::Ok && PathSize(target) == PathSize(source);
    return result;
}

bool SaveImageAs(const QString& source, const QString& target) {
    const int type = CxImage::GetTypeIdFromName(QFileInfo(target).suffix());
    if (type == CxImage::Unknown)
        return false;
    try {
        CxImage image;
        image.SetRetreiveAllFrames(true);
        if (!image.Load(source, CxImage::GetTypeIdFromName(QFileInfo(source).suffix())))
            return false;
        return image.Save(target, type); // an unfinished save leaves nothing behind
    } catch (const std::bad_alloc&) {
        return false;
    }
}
