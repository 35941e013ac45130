#pragma once

#include <QHash>
#include <QMimeDatabase>
#include <QString>

// The type name an item shows ("JPEG 그림", "파일 폴더"), decided by the name's extension alone
// and looked up once per extension: reading every file's content would make large folders slow.
class FileTypeNames {
public:
    QString TypeName(const QString& fileName, bool isFolder);

    // The text after the last "." of a name; empty without one (a leading dot counts).
    static QString Suffix(const QString& fileName);

private:
    QMimeDatabase database;
    QHash<QString, QString> bySuffix;
};
