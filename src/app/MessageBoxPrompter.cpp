/*
 * Shows each question as a modal QMessageBox over the window the user is dealing with, and turns
 * the button clicked back into an answer. Ask picks the owner, maps the buttons and icon through
 * the helpers below, and falls back to Escaped when exec returns a code that no button maps to.
 */
#include "app/MessageBoxPrompter.h"

#include "resources/DialogFlags.h"
#include "resources/Texts.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Each button set becomes a combination of standard buttons. The return after the switch covers a
// value outside the enum.
QMessageBox::StandardButtons StandardButtons(Prompter::Buttons buttons) {
    switch (buttons) {
    case Prompter::Buttons::Ok:
        return QMessageBox::Ok;
    case Prompter::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Prompter::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Prompter::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The error icon is shown as the critical icon.
QMessageBox::Icon BoxIcon(Prompter::Icon icon) {
    switch (icon) {
    case Prompter::Icon::None:
        return QMessageBox::NoIcon;
    case Prompter::Icon::Information:
        return QMessageBox::Information;
    case Prompter::Icon::Question:
        return QMessageBox::Question;
    case Prompter::Icon::Warning:
        return QMessageBox::Warning;
    case Prompter::Icon::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Closing the box with Esc or its close button gives the answer that changes nothing.
Prompter::Answer Escaped(Prompter::Buttons buttons) {
    switch (buttons) {
    case Prompter::Buttons::Ok:
        return Prompter::Answer::Ok;
    // YesNo has no Cancel button, so dismissing the box means No. Both sets that have Cancel fall
    // through to Cancel.
    case Prompter::Buttons::YesNo:
        return Prompter::Answer::No;
    case Prompter::Buttons::OkCancel:
    case Prompter::Buttons::YesNoCancel:
        break;
    }
    return Prompter::Answer::Cancel;
}

} // namespace

MessageBoxPrompter::MessageBoxPrompter(QWidget* mainWindow) : mainWindow(mainWindow) {}

Prompter::Answer MessageBoxPrompter::Ask(const QString& text, const QString& caption,
                                         Buttons buttons, Icon icon) {
    // An open modal dialog comes first, so a question asked from inside it stacks above it. Next
    // comes the active window, then the main window. That last one is a QPointer and is null once
    // the window is deleted, and the box then has no parent.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    if (!owner)
        owner = mainWindow;
    // An empty caption gives the program's title.
    const QString title = caption.isEmpty() ? texts::AppTitle.toString() : caption;
    QMessageBox box(BoxIcon(icon), title, text, StandardButtons(buttons), owner, kDialogFlags);
    box.setObjectName(QStringLiteral("messageBox"));
    // With three buttons, Esc is tied to Cancel, so dismissing the box never answers Yes or No.
    if (buttons == Buttons::YesNoCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    // A full view stays on top of every other window: the question must not open beneath it.
    if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // exec returns the standard button that was clicked. Any other value goes through Escaped, so
    // closing the box gives the answer that changes nothing.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return Escaped(buttons);
    }
}
