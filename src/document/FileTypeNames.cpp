/*
 * Names a file's type from its extension, asking the MIME database at most once per suffix and
 * caching every answer in bySuffix, unknown ones included; folders skip the lookup.
 */
#include "document/FileTypeNames.h"

#include "resources/Texts.h"

QString FileTypeNames::Suffix(const QString& fileName) {
    // The last dot counts: "a.tar.gz" gives "gz".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

QString FileTypeNames::TypeName(const QString& fileName, bool isFolder) {
    if (isFolder)
        return texts::FolderTypeName.toString();
    const QString suffix = Suffix(fileName);
    auto found = bySuffix.constFind(suffix);
    if (found != bySuffix.constEnd())
        return *found;
    QString name;
    if (!suffix.isEmpty()) {
        // The dummy name "x." plus the suffix lets the database match by extension alone, without
        // reading any file.
        const QMimeType type =
            database.mimeTypeForFile(QStringLiteral("x.") + suffix, QMimeDatabase::MatchExtension);
        if (!type.isDefault())
            name = type.comment();
    }
    if (name.isEmpty())
        name = suffix.isEmpty() ? texts::UnknownType.toString()
                                : texts::UnknownTypeOfSuffix.arg(suffix.toUpper());
    bySuffix.insert(suffix, name);
    return name;
}
