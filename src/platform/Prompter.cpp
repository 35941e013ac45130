#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <cstdio>

namespace {

// Before any window exists (the uninstall switch) messages go to standard error. Nobody can
// answer there, so a question takes its negative answer: nothing destructive proceeds unasked.
class StderrPrompter final : public Prompter {
public:
    Answer Ask(const QString& text, const QString& caption, Buttons buttons, Icon) override {
        const QString line = caption.isEmpty() ? text : caption + QStringLiteral(": ") + text;
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
        std::fflush(stderr);
        switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
            return Answer::No;
        case Buttons::YesNoCancel:
        case Buttons::OkCancel:
            break;
        }
        return Answer::Cancel;
    }
};

QMutex& PrompterMutex() {
    static QMutex mutex;
    return mutex;
}

std::shared_ptr<Prompter>& InstalledPrompter() {
    static std::shared_ptr<Prompter> installed;
    return installed;
}

std::shared_ptr<Prompter> InstalledOrFallback() {
    static const std::shared_ptr<Prompter> fallback = std::make_shared<StderrPrompter>();
    QMutexLocker locker(&PrompterMutex());
    const std::shared_ptr<Prompter>& installed = InstalledPrompter();
    return installed ? installed : fallback;
}

// A question asked on a worker (a copy's "replace?") is asked on the application's thread, where
// windows live; the worker waits for the answer.
class ApplicationThreadPrompter final : public Prompter {
public:
    Answer Ask(const QString& text, const QString& caption, Buttons buttons, Icon icon) override {
        Answer answer = Answer::Cancel;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] { answer = InstalledOrFallback()->Ask(text, caption, buttons, icon); },
            Qt::BlockingQueuedConnection);
        return answer;
    }
};

std::shared_ptr<Prompter> CurrentShared() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        static const std::shared_ptr<Prompter> hop = std::make_shared<ApplicationThreadPrompter>();
        return hop;
    }
    return InstalledOrFallback();
}

} // namespace

Prompter& Prompter::Current() {
    return *CurrentShared();
}

void Prompter::Install(std::shared_ptr<Prompter> prompter) {
    QMutexLocker locker(&PrompterMutex());
    InstalledPrompter() = std::move(prompter);
}

void Prompter::Tell(const QString& text, const QString& caption, Icon icon) {
    // Hold our own reference: an Install() during the message must not destroy the prompter.
    const std::shared_ptr<Prompter> prompter = CurrentShared();
    prompter->Ask(text, caption, Buttons::Ok, icon);
}
