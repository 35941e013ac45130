#include "frame/RotationCommand.h"

#include "document/CCorvanaDoc.h"
#include "listview/CSarvo_ThumbNailView.h"
#include "platform/PathNames.h"
#include "platform/Prompter.h"
#include "resources/Texts.h"

#include <QFileInfo>

bool RotateListSelection(CCorvanaDoc& doc, CSarvo_ThumbNailView* list, bool clockwise) {
    const CCorvanaDoc::RotationReport report = doc.RotateSelection(clockwise);
    if (list) {
        for (const int index : report.turned)
            list->RedrawThumbnail(index);
        // The backup folder made now joins the list; the turned picture stays the one shown.
        if (report.backupFolderMade)
            list->AddPathItem(JoinPath(doc.folderPath, texts::BackupFolderName.toString()), false);
    }
    // The silence of a failed turn would read as success: each one is told.
    for (const QString& path : report.failed)
        Prompter::Tell(texts::RotateFailed.toString().arg(QFileInfo(path).fileName()),
                       texts::AppTitle.toString(), Prompter::Icon::Warning);
    return report.backupFolderMade;
}
