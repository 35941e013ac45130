#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class FileProgress;

// Pasting and dropping entries into a folder: the one way the list's paste, the tree's paste and
// drops copy or move files and folders. Questions and messages go through the Prompter; the
// files are changed by ShellFileOps, so a move deletes its source only after its copy is complete
// and a replaced file is replaced through a temporary file.
struct TransferRequest {
    QStringList sources;  // full paths, in the order they are handled
    QString targetFolder; // where they go; it must exist (it is never made)
    bool moveFiles = false;
    bool moveFolders = false;
    // An entry pasted into the folder it lies in gets a copy name ("사본 - NAME"); without it
    // the entry meets itself, and the replace question is asked and then fails harmlessly.
    bool copyNaming = true;
    // The replace question, with %1 for the name; empty: the paste's.
    QString replaceQuestion;
};

enum class TransferOutcome {
    Done,       // copied or moved to `target`
    Replaced,   // put in place of an existing file at `target` after the question
    Declined,   // the replace question was answered No
    Refused,    // a folder of that name is there, or a folder into itself: nothing done
    Failed,     // the copy failed and nothing of it stays (a message was shown)
    Cancelled,  // stopped through the progress; a folder may have kept what was finished
    NotReached, // the work stopped before this entry
};

struct TransferItem {
    QString source;
    QString target;
    TransferOutcome outcome = TransferOutcome::NotReached;
    bool folder = false;
};

struct TransferReport {
    std::vector<TransferItem> items; // one per source, in order
    bool targetMissing = false;      // the target folder was gone: nothing was done
    bool cancelled = false;
    // True when any folder was copied or moved (the folder tree shows it then).
    bool FolderChanged() const;
};

// Copies or moves every source into the request's folder. Progress, when given, gets the item
// count of all sources first and one step per item done; skipped entries count as done.
TransferReport TransferFiles(const TransferRequest& request, FileProgress* progress = nullptr);
