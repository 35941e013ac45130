#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class FileProgress;

// Copy, move and delete of single files and whole folder trees. Every operation either
// completes or leaves its source as it was; a failed copy removes the partial target it made.
// The trash is the class Trash.
class ShellFileOps {
public:
    // Result codes; 0 is success.
    enum Result : int {
        Ok = 0,
        SourceMissing = 1,    // the source path does not exist
        TargetExists = 2,     // the target exists and may not be replaced
        IntoItself = 3,       // the target is the source folder or lies inside it
        SameFile = 4,         // source and target are the same file
        Unsupported = 5,      // an entry of a type this process cannot recreate
        CopyFailed = 6,       // reading or writing an entry failed; the partial target is removed
        VerifyFailed = 7,     // the copy of a move does not match its source; nothing deleted
        SourceNotRemoved = 8, // a move copied everything but could not remove all of the source
        PermissionDenied = 9, // the source or its folder may not be changed
        DeleteFailed = 10,    // some entries could not be deleted
        TrashFailed = 11, // no usable trash for the path's file system, or the move into it failed
        Failed = 12,      // any other system error
        NoSpace = 13,     // the target's file system is full; the partial target is removed
        Cancelled = 14,   // stopped through FileProgress (see each operation for what stays)
    };

    // Every operation below reports each finished item to `progress` and stops when it asks.

    // Copies a file, symlink (as a link) or folder tree to the full new path `target`, keeping
    // modification times and permissions. An existing target is replaced only when `overwrite`
    // is set and both are non-folders, through a temporary file. Cancelled: the file being
    // copied leaves nothing behind; the entries finished before stay.
    static Result Copy(const QString& source, const QString& target, bool overwrite = false,
                       FileProgress* progress = nullptr);
    // Moves by rename; across file systems copies, verifies sizes, syncs, then deletes the source.
    // Cancelled: the source stays whole and the partial target is removed.
    static Result Move(const QString& source, const QString& target, bool overwrite = false,
                       FileProgress* progress = nullptr);
    // Deletes a file, symlink (not what it points to) or folder tree permanently. Cancelled:
    // what was deleted stays deleted.
    static Result Delete(const QString& path, FileProgress* progress = nullptr);
    // One silent copy (or move when `move`) of source to target, creating missing parent folders
    // of the target; never replaces an existing target.
    static Result Transfer(const QString& source, const QString& target, bool move,
                           FileProgress* progress = nullptr);

    // The items (files, links and folders, links not followed) the operations on these paths
    // go through: the count to announce to a FileProgress.
    static int CountItems(const QStringList& paths);

    // True when both paths (or their nearest existing folders) are on the same device.
    static bool SameDevice(const QString& a, const QString& b);

    // Removes what interrupted copies and turns of ours left in the folder: hidden temporary
    // files of our two name forms, owned by this user and unchanged for a day. Run when the
    // folder is pasted into; where unnamed files are possible a copy leaves none.
    static void RemoveStaleTemporaries(const QString& folder);

    // Test seam: called before each rename, before each file's data is copied and before an
    // unnamed file is made for a copy (a file system without them is then played: the copy
    // takes a temporary name); returning a non-zero errno makes that step fail with it. An
    // empty hook removes it.
    enum class Step { Rename, CopyData, UnnamedFile };
    using FaultHook = std::function<int(Step step, const QString& path)>;
    static void SetFaultHook(FaultHook hook);
};
