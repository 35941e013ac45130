#include "frame/RotationCommand.h"

#include "document/CCorvanaDoc.h"
#include "document/ImageEdits.h"
#include "platform/NativeNames.h"
#include "platform/PathNames.h"
#include "platform/Prompter.h"
#include "resources/Texts.h"

bool RotateListSelection(CCorvanaDoc& doc, bool clockwise) {
    const ImageEdits::RotationReport report = doc.Edits().RotateSelection(clockwise);
    // The silence of a failed turn would read as success: each one is told.
    for (const QString& path : report.failed)
        Prompter::Tell(texts::RotateFailed.toString().arg(ShownName(EntryName(path))),
                       texts::AppTitle.toString(), Prompter::Icon::Warning);
    return report.backupFolderMade;
}
