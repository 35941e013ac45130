#pragma once

#include "platform/ShellFileOps.h"

#include <QString>

// Why a file operation failed, in the words the file-error message gives the user.
enum class FileErrorReason { NameExists, PermissionDenied, DiskFull, NotFound, Unknown };

FileErrorReason FileErrorReasonOf(int error);
FileErrorReason FileErrorReasonOfResult(ShellFileOps::Result result);
// The short Korean phrase of a reason.
QString FileErrorReasonText(FileErrorReason reason);
// "'NAME' 파일을 처리하지 못했습니다." and the reason on the next line.
QString FileErrorMessage(const QString& name, FileErrorReason reason);
