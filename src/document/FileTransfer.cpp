/*
 * Copies or moves a list of sources into one target folder. TransferFiles builds a Transfer that
 * first enters each source in the report as NotReached. It then checks that the target folder
 * exists, removes stale temporaries, sets the progress count and handles the sources in order
 * until they are done or cancelled. A folder is refused when the target lies inside it or when its
 * target path is taken. A file that meets an existing target asks the user whether to replace it.
 * Each item's target, outcome and folder flag end up in the TransferReport.
 */
#include "document/FileTransfer.h"

#include "document/CopyNaming.h"
#include "platform/FileErrorReason.h"
#include "platform/FileProgress.h"
#include "platform/FolderIdentity.h"
#include "platform/NativeFiles.h"
#include "platform/NativeNames.h"
#include "platform/PathNames.h"
#include "platform/Prompter.h"
#include "platform/ShellFileOps.h"
#include "resources/Texts.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

// Anything at the path, a dangling link included.
bool Occupied(const QString& path) {
    struct stat st;
    // lstat, not stat, so a dangling link counts as occupied.
    return ::lstat(EncodeFileName(path).constData(), &st) == 0;
}

bool IsFolder(const QString& path, bool& exists) {
    struct stat st;
    // lstat makes a link to a folder count as not a folder.
    exists = ::lstat(EncodeFileName(path).constData(), &st) == 0;
    return exists && S_ISDIR(st.st_mode);
}

// True when `folder` is `source` or lies inside it, whatever links lead there.
bool InsideItself(const QString& folder, const QString& source) {
    const QString inner = CanonicalPath(folder);
    const QString outer = CanonicalPath(source);
    // A path that cannot be resolved gives false here.
    if (inner.isEmpty() || outer.isEmpty())
        return false;
    // The trailing slash keeps "/a/bc" from counting as inside "/a/b"; "/a/b/c" inside "/a/b"
    // matches. A source of "/" contains everything.
    return inner == outer || outer == QLatin1String("/") ||
           inner.startsWith(outer + QLatin1Char('/'));
}

void Warn(const QString& text) {
    Prompter::Tell(text, texts::AppTitle.toString(), Prompter::Icon::Warning);
}

class Transfer {
public:
    Transfer(const TransferRequest& request, FileProgress* progress)
        : request(request), progress(progress), folder(QDir::cleanPath(request.targetFolder)) {}

    TransferReport Run() {
        for (const QString& source : request.sources)
            report.items.push_back({source, {}, TransferOutcome::NotReached, false});
        if (request.targetFolder.isEmpty() || !IsFolderPath(folder)) {
            // Never made again: the user chose a folder that is gone.
            report.targetMissing = true;
            Warn(FileErrorMessage(request.targetFolder.isEmpty() ? folder : EntryName(folder),
                                  FileErrorReason::NotFound));
            return report;
        }
        // Kept for TargetOf, which compares folder identities instead of path strings.
        folderId = FolderIdentity::Of(folder);
        ShellFileOps::RemoveStaleTemporaries(folder);
        if (progress)
            progress->SetItemCount(ShellFileOps::CountItems(request.sources));
        for (TransferItem& item : report.items) {
            // Checked before each item; an item that ends Cancelled also sets report.cancelled in
            // One, which stops the loop.
            if (progress && progress->CancelRequested())
                report.cancelled = true;
            if (report.cancelled)
                break;
            One(item);
        }
        return report;
    }

private:
    // Where a source goes: its own name, or a copy name when it is pasted beside itself.
    QString TargetOf(const QString& source) const {
        const QString name = EntryName(source);
        const std::optional<FolderIdentity> from = FolderIdentity::Of(FolderPart(source));
        // Copy names are used only when asked for and when the source's folder is the target
        // folder; otherwise the entry keeps its name, and a clash is handled when it is copied.
        if (!request.copyNaming || !from || !folderId || *from != *folderId)
            return JoinPath(folder, name);
        // Takes the first free copy name, trying n = 0, 1, 2 and so on.
        for (int n = 0;; ++n) {
            const QString target = JoinPath(folder, CopyName(name, n));
            if (!Occupied(target))
                return target;
        }
    }

    // The entries of a source that will not be handled still count as done.
    void Skip(const QString& source) const {
        if (!progress)
            return;
        // Counts each entry the source holds, so the progress still reaches its total.
        for (int i = ShellFileOps::CountItems({source}); i > 0; --i)
            progress->ItemDone();
    }

    ShellFileOps::Result Run(const TransferItem& item, bool move, bool replace) {
        // Files and folders have separate move flags in the request.
        return move ? ShellFileOps::Move(item.source, item.target, replace, progress)
                    : ShellFileOps::Copy(item.source, item.target, replace, progress);
    }

    void One(TransferItem& item) {
        const QString name = EntryName(item.source);
        bool exists = false;
        item.folder = IsFolder(item.source, exists);
        // A missing source fails without Skip, so its entries are not counted as done.
        if (!exists) {
            item.outcome = TransferOutcome::Failed;
            Warn(FileErrorMessage(name, FileErrorReason::NotFound));
            return;
        }
        item.target = TargetOf(item.source);
        if (item.folder)
            OneFolder(item, name);
        else
            OneFile(item, name);
        if (item.outcome == TransferOutcome::Cancelled)
            report.cancelled = true;
    }

    void OneFolder(TransferItem& item, const QString& name) {
        if (InsideItself(folder, item.source)) {
            item.outcome = TransferOutcome::Refused;
            Warn(texts::FolderIntoItself.toString());
            Skip(item.source);
            return;
        }
        // Folders are never merged into or put over an existing entry.
        if (Occupied(item.target)) {
            item.outcome = TransferOutcome::Refused;
            Warn(texts::FolderExistsOnPaste.toString());
            Skip(item.source);
            return;
        }
        const ShellFileOps::Result result = Run(item, request.moveFolders, false);
        switch (result) {
        case ShellFileOps::Ok:
            item.outcome = TransferOutcome::Done;
            return;
        case ShellFileOps::Cancelled:
            item.outcome = TransferOutcome::Cancelled;
            return;
        // The shell operation's own refusals get the same warnings, without Skip.
        case ShellFileOps::IntoItself:
            item.outcome = TransferOutcome::Refused;
            Warn(texts::FolderIntoItself.toString());
            return;
        case ShellFileOps::TargetExists:
            item.outcome = TransferOutcome::Refused;
            Warn(texts::FolderExistsOnPaste.toString());
            return;
        case ShellFileOps::SourceNotRemoved:
            // The copy is whole; only some of the source stays behind.
            item.outcome = TransferOutcome::Done;
            Warn(FileErrorMessage(name, FileErrorReason::PermissionDenied));
            return;
        default:
            item.outcome = TransferOutcome::Failed;
            Warn(FileErrorMessage(name, FileErrorReasonOfResult(result)));
            return;
        }
    }

    void OneFile(TransferItem& item, const QString& name) {
        // The first try never replaces; an existing target or the source itself leads to the
        // question.
        ShellFileOps::Result result = Run(item, request.moveFiles, false);
        if (result == ShellFileOps::TargetExists || result == ShellFileOps::SameFile) {
            const QString question = request.replaceQuestion.isEmpty()
                                         ? texts::ReplaceOnPaste.toString()
                                         : request.replaceQuestion;
            const Prompter::Answer answer =
                Prompter::Current().Ask(question.arg(name), texts::ReplaceCaption.toString(),
                                        Prompter::Buttons::YesNo, Prompter::Icon::Question);
            // Any answer but Yes declines the item and counts its entries as done.
            if (answer != Prompter::Answer::Yes) {
                item.outcome = TransferOutcome::Declined;
                Skip(item.source);
                return;
            }
            // A file never replaces itself (that would empty it) nor a folder.
            result = result == ShellFileOps::SameFile ? result : Run(item, request.moveFiles, true);
            if (result == ShellFileOps::Ok) {
                item.outcome = TransferOutcome::Replaced;
            } else if (result == ShellFileOps::Cancelled) {
                item.outcome = TransferOutcome::Cancelled;
            } else {
                item.outcome = TransferOutcome::Failed;
                Prompter::Tell(texts::CopyFailed.toString().arg(name),
                               texts::CopyCaption.toString(), Prompter::Icon::Error);
            }
            return;
        }
        switch (result) {
        case ShellFileOps::Ok:
            item.outcome = TransferOutcome::Done;
            return;
        case ShellFileOps::Cancelled:
            item.outcome = TransferOutcome::Cancelled;
            return;
        default:
            item.outcome = TransferOutcome::Failed;
            Warn(FileErrorMessage(name, FileErrorReasonOfResult(result)));
            return;
        }
    }

    const TransferRequest& request;
    FileProgress* progress;
    const QString folder;
    std::optional<FolderIdentity> folderId;
    TransferReport report;
};

} // namespace

bool TransferReport::FolderChanged() const {
    // True when a folder item was transferred, or cancelled, which may have moved part of it.
    for (const TransferItem& item : items)
        if (item.folder &&
            (item.outcome == TransferOutcome::Done || item.outcome == TransferOutcome::Cancelled))
            return true;
    return false;
}

TransferReport TransferFiles(const TransferRequest& request, FileProgress* progress) {
    return Transfer(request, progress).Run();
}
