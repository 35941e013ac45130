#include "frame/SaveAsCommand.h"

#include "document/CCorvanaDoc.h"
#include "document/CurrentImage.h"
#include "document/FileCommands.h"
#include "document/ImageEdits.h"
#include "platform/PathNames.h"
#include "platform/Prompter.h"
#include "resources/Texts.h"

#include <QFileDialog>

void SaveCurrentImageAs(CCorvanaDoc& doc, QWidget* parent) {
    if (doc.Image().placeholderShown || doc.Image().currentPath.isEmpty())
        return;
    // Qt's own dialog: the same in every desktop, and it asks before replacing a file. It opens
    // where the shown picture is.
    QFileDialog dialog(parent, QString(), doc.Image().currentPath);
    dialog.setObjectName(QStringLiteral("saveAsDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    if (!doc.Edits().OnSaveDocument(dialog.selectedFiles().first()))
        Prompter::Tell(texts::SaveFailed.toString(), texts::AppTitle.toString(),
                       Prompter::Icon::Warning);
}
