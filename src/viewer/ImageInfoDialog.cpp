/*
 * Builds a dialog with a read-only text view that is filled once, at construction, from
 * InformationText(PictureInformation(path)). Copy puts the whole text on the clipboard, and Close
 * or Esc rejects the dialog.
 */
#include "viewer/ImageInfoDialog.h"

#include "imaging/PictureInformation.h"
#include "resources/DialogFlags.h"
#include "resources/InfoTexts.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ImageInfoDialog::ImageInfoDialog(const QString& path, QWidget* parent)
    : QDialog(parent, kDialogFlags), text(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("imageInfoDialog"));
    setWindowTitle(infotexts::Title.toString());
    text->setReadOnly(true);
    // Without wrapping, long lines scroll sideways and keep their layout when copied.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setPlainText(InformationText(PictureInformation(path)));
    text->setMinimumSize(420, 360);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* copy =
        buttons->addButton(infotexts::Copy.toString(), QDialogButtonBox::ActionRole);
    QPushButton* close =
        buttons->addButton(infotexts::Close.toString(), QDialogButtonBox::RejectRole);
    // As the default button, Close answers Enter.
    close->setDefault(true);
    connect(copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(Text()); });
    // Copy has the action role, so it leaves the dialog open; only the reject role closes it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
}

QString ImageInfoDialog::Text() const {
    return text->toPlainText();
}
