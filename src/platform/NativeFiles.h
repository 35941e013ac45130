#pragma once

#include <QFile>
#include <QString>
#include <QUrl>

// Questions about paths made by DecodeFileName, asked with the file system's own bytes:
// QFileInfo and QFile(path) would ask about another file when a name is not UTF-8.

// Something is there, a dangling link too.
bool PathExists(const QString& path);
bool IsFolderPath(const QString& path);  // following links
bool IsRegularFile(const QString& path); // following links
bool IsLinkPath(const QString& path);
// The size of what the path names after links, -1 when nothing is there.
qint64 PathSize(const QString& path);
// The absolute path with every link resolved; empty when the path does not exist.
QString CanonicalPath(const QString& path);
// The path made absolute against the working folder and cleaned; links are kept.
QString AbsolutePath(const QString& path);

// The file: URL of a path, its bytes percent-encoded.
QUrl LocalFileUrl(const QString& path);

// Opens `file` on `path` (the file keeps `path` as its name). Reading never waits on a named pipe.
bool OpenPath(QFile& file, const QString& path, QIODevice::OpenMode mode);

// Writes `data` as the whole content of `path`: a temporary file in the same folder, renamed into
// place. 0 or an errno value.
int WriteWholeFile(const QString& path, const QByteArray& data);

// Qt's file dialogs show a name that is not UTF-8 with U+FFFD in it and give that back: true when
// a path from them may stand for such a file beside it rather than for the one it names.
bool MayStandForAnotherName(const QString& path);
