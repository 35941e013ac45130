/*
 * Builds the names of pasted copies. CopyName forms the n-th candidate name. CopyTargetPath keeps
 * the source's own name when the source lies in another folder. Otherwise it tries candidates from
 * n = 0 upward.
 */
#include "document/CopyNaming.h"

#include "platform/PathNames.h"
#include "resources/Texts.h"

QString CopyName(const QString& name, int n) {
    const QString prefix = texts::CopyNamePrefix.toString();
    if (n <= 0)
        return prefix + name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString number = QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
    if (dot < 0)
        return prefix + name + number;
    // For example, "photo.jpg" with n = 2 gives prefix + "photo(2).jpg". A leading dot, as in
    // ".cfg", gives prefix + "(2).cfg".
    return prefix + name.left(dot) + number + name.mid(dot);
}

QString CopyTargetPath(const QString& folder, const QString& source,
                       const std::function<bool(const QString& path)>& exists) {
    const QString name = EntryName(source);
    if (FolderPart(source) != folder)
        return JoinPath(folder, name);
    // The loop has no bound: it ends only when `exists` returns false for a candidate.
    for (int n = 0;; ++n) {
        const QString target = JoinPath(folder, CopyName(name, n));
        if (!exists(target))
            return target;
    }
}
