#pragma once

#include "platform/Prompter.h"

#include <QPointer>
#include <QWidget>

// The prompter of the running program: every question and message is a modal message box owned
// by the active window (or by the main window when none is active).
class MessageBoxPrompter final : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* mainWindow);

    Answer Ask(const QString& text, const QString& caption, Buttons buttons, Icon icon) override;

private:
    QPointer<QWidget> mainWindow;
};
