/*
 * Tests the finder for help and version requests and the help text. It then starts the built
 * executable with no display variables, using a temporary registry, settings file and config
 * folder, to check what it prints and its exit code.
 */
#include "app/InfoSwitches.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Request = InfoSwitches::Request;

TEST(InfoSwitches, FindsTheFirstRequestBeforeTheEndOfOptions) {
    // Only exact "--help", "-h" and "--version" count, from the second argument on; the first
    // match wins and "--" ends the search.
    struct Case {
        QStringList arguments;
        Request expected;
    } cases[] = {
        {{"Vimo"}, Request::None},
        {{"Vimo", "--help"}, Request::Help},
        {{"Vimo", "-h"}, Request::Help},
        {{"Vimo", "--version"}, Request::Version},
        {{"Vimo", "a.jpg", "--version", "--help"}, Request::Version},
        {{"Vimo", "--", "--help"}, Request::None},
        // The program name itself and look-alikes are no request.
        {{"--help"}, Request::None},
        {{"Vimo", "--HELP"}, Request::None},
        {{"Vimo", "-help"}, Request::None},
        {{"Vimo", "/help"}, Request::None},
        {{"Vimo", "-v"}, Request::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InfoSwitches::Find(c.arguments), c.expected)
            << c.arguments.join(' ').toStdString();
}

TEST(InfoSwitches, HelpNamesTheProgramAndItsSwitches) {
    // The usage line names the program by its file name, not its full path.
    const QString help = InfoSwitches::HelpText("/usr/bin/Vimo");
    EXPECT_TRUE(help.startsWith("사용법: Vimo ")) << help.toStdString();
    for (const char* word : {"--help", "--version", "\"/UNINSTALL\""})
        EXPECT_TRUE(help.contains(word)) << word;
}

namespace {

struct Outcome {
    // Stays -1 when the run timed out or crashed, so every exit-code check then fails.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The real executable on a machine without a display.
Outcome RunVimo(const QStringList& arguments) {
    // The folder and the settings written into it are removed with it when the function returns.
    QTemporaryDir dir;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these unset, the program has no display and must answer without one.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(name);
    env.insert("VIMO_REGISTRY", dir.filePath("registry.reg"));
    env.insert("VIMO_INI", dir.filePath("Vimo.ini"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    process.setProcessEnvironment(env);
    process.start(VIMO_EXE, arguments);
    Outcome run;
    // Waits at most 30 seconds; output is read only after a normal exit.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

TEST(InfoSwitches, TheProgramAnswersWithoutADisplay) {
    const Outcome version = RunVimo({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Exactly one line: the name, a space, a dotted version of at least two numbers, and a
    // newline.
    EXPECT_TRUE(QRegularExpression("^Vimo \\d+\\.\\d+(\\.\\d+)*\n$")
                    .match(QString::fromUtf8(version.out))
                    .hasMatch())
        << version.out.toStdString();
    EXPECT_EQ(version.err, "");

    // The request is found even after a file argument.
    const Outcome help = RunVimo({"photo.jpg", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(help.out).startsWith("사용법: Vimo ")) << help.out.toStdString();
    EXPECT_EQ(help.err, "");
}

TEST(InfoSwitches, TheUninstallSwitchComesFirst) {
    // With the uninstall switch first, the version request goes unanswered: exit code 1 and
    // nothing on standard output.
    const Outcome run = RunVimo({"\"/UNINSTALL\"", "--version"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
}
