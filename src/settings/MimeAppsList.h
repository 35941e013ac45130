#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The "[Default Applications]" group of a mimeapps.list file, read and changed on the file's
// bytes: a change touches only the one line of the MIME type (or adds one line, or the group at
// the end), every other byte of the file stays as it was.
namespace mimeapps {

// The value of the type's line in "[Default Applications]" (the first such line counts), or
// nullopt when there is none.
std::optional<QString> DefaultValue(const QByteArray& content, QStringView mimeType);
// The content with the type's line set to value; the line is added at the end of the group, and
// the group at the end of the file, when missing.
QByteArray WithDefault(const QByteArray& content, QStringView mimeType, const QString& value);
// The content without the type's line.
QByteArray WithoutDefault(const QByteArray& content, QStringView mimeType);
// The desktop file names of a value ("a.desktop;b.desktop;"), in order, blanks removed.
QStringList DesktopIds(QStringView value);

} // namespace mimeapps
