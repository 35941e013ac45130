#pragma once

#include "platform/Prompter.h"

#include <QFile>
#include <QStringList>

namespace fixtures {

// Answers the questions in turn (No once the script is used up) and records every box as
// "caption|text".
class ScriptedPrompter final : public Prompter {
public:
    ScriptedPrompter() = default;
    explicit ScriptedPrompter(QList<Answer> answers) : answers(std::move(answers)) {}
    Answer Ask(const QString& text, const QString& caption, Buttons buttons, Icon) override {
        seen << caption + "|" + text;
        if (buttons == Buttons::Ok)
            return Answer::Ok;
        return answers.isEmpty() ? Answer::No : answers.takeFirst();
    }
    QList<Answer> answers;
    QStringList seen;
};

// A file's bytes, or "<missing>".
inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace fixtures
