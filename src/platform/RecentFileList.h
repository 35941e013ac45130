#pragma once

#include <QStringList>

// The most recently opened paths, newest first, kept in the registry store under the
// application key "Vimo".
class RecentFileList {
public:
    static constexpr int kSize = 4;

    static QStringList Read();
    // Puts a path first (once; compared without regard to case) and keeps kSize entries, in one
    // locked change of the store, tried a second time when the first fails. False when neither
    // was written.
    static bool Add(const QString& path);
    static QStringList WithAdded(const QStringList& list, const QString& path);
};
