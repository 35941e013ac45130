#pragma once

#include "platform/ShellFileOps.h"

#include <QByteArray>
#include <QString>

#include <dirent.h>
#include <sys/types.h>
#include <vector>

// System calls on paths in the file system's own bytes, shared by the copy engine and the trash.
// Every int result is 0 or an errno value.
namespace native {

// Absolute, cleaned path in the file system's encoding; links are not resolved.
QByteArray Absolute(const QString& path);
QString Decode(const QByteArray& path);

// The path with every link resolved; a missing tail is appended to its nearest existing folder.
QByteArray ResolveNearest(const QByteArray& absolute);
// The path itself when it exists, else its nearest existing folder.
QByteArray NearestExisting(const QByteArray& absolute);

// The answer of the test hook for this step (0 when no hook is set).
int InjectedFault(ShellFileOps::Step step, const QByteArray& path);

int WriteAll(int fd, const char* data, size_t size, off_t at);
// The names in a folder, without "." and "..".
int ListNames(const QByteArray& dir, std::vector<QByteArray>& names);
int ListNames(DIR* dir, std::vector<QByteArray>& names);
int ReadLink(const QByteArray& path, QByteArray& text);
// Creates the missing folders of `dir` with `mode`; `made` lists them, outermost first.
int MakeFolders(const QByteArray& dir, mode_t mode, std::vector<QByteArray>& made);

// The result code a failed call's errno stands for.
ShellFileOps::Result ErrorResult(int error, ShellFileOps::Result fallback);

} // namespace native
