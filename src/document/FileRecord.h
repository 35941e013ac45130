#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

struct FileAttributes;

// What a listed entry is: a folder, a file whose content is a picture, or any other file.
enum class RecordKind { Folder, Image, Other };

// One listed directory entry. Owned by the document's file list; list items refer to it.
struct FileRecord {
    QString name;    // entry name, no path
    QString path;    // folder path, "/", name
    qint64 size = 0; // bytes; 0 for folders
    RecordKind kind = RecordKind::Other;
    qint64 created = 0; // seconds since 1970; 0 when the file system gives none
    qint64 accessed = 0;
    qint64 modified = 0;
    bool hidden = false;
    bool readOnly = false;
    bool archive = false;
    bool system = false;
    // The content the record was read from (FileAttributes::version): a change seen again is
    // known as applied already.
    quint64 version = 0;
    int listIndex = 0; // item index and thumbnail slot in the list; set by the list
    // Unique within the run: what the document shows is known by this, never by a row that
    // moves when items are removed or sorted, nor by a name.
    quint64 id = NextId();

    bool IsFolder() const { return kind == RecordKind::Folder; }
    bool IsImage() const { return kind == RecordKind::Image; }
    bool IsOther() const { return kind == RecordKind::Other; }

    static quint64 NextId();
};

// The record of the entry `name` at `path` as `info` describes it; folders have no size.
std::unique_ptr<FileRecord> MakeRecord(const QString& path, const QString& name,
                                       const FileAttributes& info, RecordKind kind);
