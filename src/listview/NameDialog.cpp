/*
 * Builds a modal prompt with a label, one line edit and OK and Cancel buttons; Name returns the
 * edit's text exactly as typed, so callers check it themselves.
 */
#include "listview/NameDialog.h"

#include "resources/DialogFlags.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NameDialog::NameDialog(const QString& caption, const QString& prompt, const QString& okText,
                       const QString& cancelText, QWidget* parent)
    : QDialog(parent, kDialogFlags) {
    setObjectName(QStringLiteral("nameDialog"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(prompt, this));
    edit = new QLineEdit(this);
    edit->setMinimumWidth(240);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    // An empty caption keeps the button's standard text.
    if (!okText.isEmpty())
        ok->setText(okText);
    if (!cancelText.isEmpty())
        cancel->setText(cancelText);
    // OK is the default button, so Enter in the edit accepts the dialog.
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The edit gets the focus so typing goes there as soon as the dialog shows.
    edit->setFocus();
}

QString NameDialog::Name() const {
    return edit->text();
}
