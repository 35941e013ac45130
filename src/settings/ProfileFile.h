#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// A profile (INI) file: "[section]" lines and "key=value" lines, UTF-8. Section and key names
// match without regard to letter case or surrounding blanks; values come back without
// surrounding blanks and cut to what a 260-byte buffer held. Only the first section of a name
// counts, and in it the first key of a name.
//
// A write changes exactly one line (or adds one key line, or one section at the end), keeping
// every other byte of the file, lines it cannot read included; it replaces the file atomically
// under a lock, and a file it cannot read is never replaced. Keys are never deleted.
class ProfileFile {
public:
    // Code-page bytes of a value a reader sees (Korean characters count 2).
    static constexpr int maxValueUnits = 259;

    explicit ProfileFile(QString path);
    const QString& Path() const { return path; }

    // The value, or fallback when the file, the section or the key is missing or unreadable.
    QString Read(QStringView section, QStringView key, const QString& fallback) const;
    // Sets the value, creating the file (and its folder), the section and the key as needed.
    // Line breaks in the value become blanks. False when the file was left as it was.
    bool Write(QStringView section, QStringView key, const QString& value);

    // The same on a file's content: the value as stored (trimmed, not cut), or nullopt.
    static std::optional<QString> Find(const QByteArray& content, QStringView section,
                                       QStringView key);
    // The content with the value set.
    static QByteArray WithValue(const QByteArray& content, QStringView section, QStringView key,
                                const QString& value);

private:
    QString path;
};
