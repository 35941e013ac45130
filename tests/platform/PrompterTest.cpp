/*
 * Checks that Prompter::Install replaces the process-wide prompter that both Tell and
 * Current().Ask reach, and that installing null restores a default that, with nobody answering,
 * returns the button that does not affirm.
 */
#include "platform/Prompter.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

class Recorder final : public Prompter {
public:
    Answer Ask(const QString& text, const QString& caption, Buttons, Icon) override {
        // Caption and text are joined with "|" so the test sees both the order of the calls and
        // which argument went where; every question gets No.
        asked << caption + "|" + text;
        return Answer::No;
    }
    QStringList asked;
};

} // namespace

TEST(Prompter, InstalledPrompterAnswersAndNullRestoresTheDefault) {
    auto recorder = std::make_shared<Recorder>();
    Prompter::Install(recorder);
    Prompter::Tell("text", "caption");
    EXPECT_EQ(Prompter::Current().Ask("q", "c", Prompter::Buttons::YesNo, Prompter::Icon::Question),
              Prompter::Answer::No);
    EXPECT_EQ(recorder->asked, (QStringList{"caption|text", "c|q"}));

    Prompter::Install(nullptr);
    // The default writes to standard error; nobody answers there, so no question is affirmed.
    struct Case {
        Prompter::Buttons buttons;
        Prompter::Answer answer;
    } cases[] = {{Prompter::Buttons::Ok, Prompter::Answer::Ok},
                 {Prompter::Buttons::OkCancel, Prompter::Answer::Cancel},
                 {Prompter::Buttons::YesNo, Prompter::Answer::No},
                 {Prompter::Buttons::YesNoCancel, Prompter::Answer::Cancel}};
    for (const Case& c : cases)
        EXPECT_EQ(Prompter::Current().Ask("q", "c", c.buttons, Prompter::Icon::None), c.answer);
    // Still two entries: after Install(nullptr) the recorder is no longer reached, although the
    // shared_ptr held here keeps it alive.
    EXPECT_EQ(recorder->asked.size(), 2);
}
