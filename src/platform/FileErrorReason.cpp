/*
 * Maps errno values and ShellFileOps results onto the few reasons the user is told, and turns a
 * reason into its text for the file-error message.
 */
#include "platform/FileErrorReason.h"

#include "platform/NativeNames.h"
#include "resources/Texts.h"

#include <cerrno>

// ENOTEMPTY counts as an existing name, as when a folder is renamed onto one that still has
// entries; ETXTBSY joins the permission cases.
FileErrorReason FileErrorReasonOf(int error) {
    switch (error) {
    case EEXIST:
    case ENOTEMPTY:
        return FileErrorReason::NameExists;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return FileErrorReason::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileErrorReason::DiskFull;
    case ENOENT:
    case ENOTDIR:
        return FileErrorReason::NotFound;
    // Any errno not listed, 0 included, gives Unknown.
    default:
        return FileErrorReason::Unknown;
    }
}

FileErrorReason FileErrorReasonOfResult(ShellFileOps::Result result) {
    switch (result) {
    case ShellFileOps::TargetExists:
        return FileErrorReason::NameExists;
    case ShellFileOps::PermissionDenied:
        return FileErrorReason::PermissionDenied;
    case ShellFileOps::NoSpace:
        return FileErrorReason::DiskFull;
    case ShellFileOps::SourceMissing:
        return FileErrorReason::NotFound;
    default:
        // Every other result gives Unknown.
        return FileErrorReason::Unknown;
    }
}

QString FileErrorReasonText(FileErrorReason reason) {
    switch (reason) {
    case FileErrorReason::NameExists:
        return texts::FileErrorNameExists.toString();
    case FileErrorReason::PermissionDenied:
        return texts::FileErrorPermission.toString();
    case FileErrorReason::DiskFull:
        return texts::FileErrorDiskFull.toString();
    case FileErrorReason::NotFound:
        return texts::FileErrorNotFound.toString();
    case FileErrorReason::Unknown:
        // Unknown leaves the switch for the fallback text below, which also covers any value
        // outside the enum.
        break;
    }
    return texts::FileErrorUnknown.toString();
}

QString FileErrorMessage(const QString& name, FileErrorReason reason) {
    // The name passes through ShownName and fills the first placeholder; the reason text fills the
    // second.
    return texts::FileError.toString().arg(ShownName(name), FileErrorReasonText(reason));
}
