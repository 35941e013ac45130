#pragma once

#include <QString>
#include <memory>

// Every message box and question of the program goes through one prompter, so tests can see and
// answer them, and code that runs before any window exists writes to standard error instead.
class Prompter {
public:
    enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };
    enum class Icon { None, Information, Question, Warning, Error };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~Prompter() = default;
    virtual Answer Ask(const QString& text, const QString& caption, Buttons buttons, Icon icon) = 0;

    // The prompter in use; by default one that writes to standard error and answers No or
    // Cancel to every question. Asked on another thread than the application's, it asks there
    // and waits for the answer.
    static Prompter& Current();
    // Installs a prompter (the GUI's message boxes, or a test's); nullptr restores the default.
    static void Install(std::shared_ptr<Prompter> prompter);

    // Shorthand: an OK message box.
    static void Tell(const QString& text, const QString& caption = QString(),
                     Icon icon = Icon::None);
};
