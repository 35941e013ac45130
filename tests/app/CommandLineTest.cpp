/*
 * Checks the app class's static command-line helpers: spotting the uninstall switch, joining the
 * tail, choosing the startup path and cleaning paths.
 */
#include "app/CCorvanaApp.h"

#include <gtest/gtest.h>

TEST(CommandLine, UninstallSwitchIsAQuotedPrefixInAnyCase) {
    // The switch must start at the first character and be quoted, in any case; text may follow,
    // but a leading blank, missing quotes or a misspelling fail.
    struct Case {
        const char* tail;
        bool matches;
    } cases[] = {
        {"\"/UNINSTALL\"", true},
        {"\"/uninstall\"", true},
        {"\"/UnInstall\" anything after", true},
        {"/UNINSTALL", false},
        {"\"/UNINSTAL\"", false},
        {" \"/UNINSTALL\"", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCorvanaApp::IsUninstallSwitch(QString::fromUtf8(c.tail)), c.matches) << c.tail;
}

TEST(CommandLine, TailJoinsArgumentsWithSingleBlanks) {
    // The first argument, the program itself, is dropped.
    EXPECT_EQ(CCorvanaApp::CommandTail({"Vimo", "\"/UNINSTALL\"", "x"}), "\"/UNINSTALL\" x");
    EXPECT_EQ(CCorvanaApp::CommandTail({"Vimo"}), "");
}

TEST(CommandLine, StartupArgumentSkipsSwitchesAndOptions) {
    struct Case {
        QStringList arguments;
        QString expected;
    } cases[] = {
        {{"Vimo"}, ""},
        {{"Vimo", "/home/u/a.jpg"}, "/home/u/a.jpg"},
        {{"Vimo", "/UNINSTALL", "/home/u/missing.jpg"}, "/home/u/missing.jpg"},
        {{"Vimo", "--verbose", "relative.jpg"}, "relative.jpg"},
        {{"Vimo", "/tmp"}, "/tmp"}, // exists: a path, not a switch
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCorvanaApp::StartupArgument(c.arguments), c.expected)
            << c.arguments.join(' ').toStdString();
}

TEST(CommandLine, LongPathIsAbsoluteAndCleanedWithoutResolvingLinks) {
    // Dot segments are removed and a relative name gets an absolute path; empty stays empty.
    EXPECT_EQ(CCorvanaApp::LongPath("/a/b/../c/./d.jpg"), "/a/c/d.jpg");
    EXPECT_EQ(CCorvanaApp::LongPath(""), "");
    EXPECT_TRUE(CCorvanaApp::LongPath("x.jpg").startsWith('/'));
}
