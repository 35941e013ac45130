#include "frame/SaveAsCommand.h"

#include "document/CCorvanaDoc.h"
#include "document/CurrentImage.h"
#include "document/FileCommands.h"
#include "document/ImageEdits.h"
#include "platform/NativeFiles.h"
#include "platform/NativeNames.h"
#include "platform/PathNames.h"
#include "platform/Prompter.h"
#include "resources/Texts.h"

#include <QFileDialog>

void SaveCurrentImageAs(CCorvanaDoc& doc, QWidget* parent) {
    if (doc.Image().placeholderShown || doc.Image().currentPath.isEmpty())
        return;
    // Qt's own dialog: the same in every desktop, and it asks before replacing a file. It opens
    // where the shown picture is.
    // The dialog knows UTF-8 names only: a folder it cannot name is not offered, and the
    // picture's name is suggested as it is shown.
    const QString current = doc.Image().currentPath;
    const QString suggested = ShownName(EntryName(current));
    QFileDialog dialog(parent, QString(),
                       IsUtf8Name(FolderPart(current)) ? JoinPath(FolderPart(current), suggested)
                                                       : suggested);
    dialog.setObjectName(QStringLiteral("saveAsDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString target = dialog.selectedFiles().first();
    if (MayStandForAnotherName(target) || !doc.Edits().OnSaveDocument(target))
        Prompter::Tell(texts::SaveFailed.toString(), texts::AppTitle.toString(),
                       Prompter::Icon::Warning);
}
