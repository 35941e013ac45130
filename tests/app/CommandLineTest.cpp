#include "app/CCorvanaApp.h"

#include <gtest/gtest.h>

TEST(CommandLine, UninstallSwitchIsAQuotedPrefixInAnyCase) {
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
    EXPECT_EQ(CCorvanaApp::CommandTail({"Vimo", "\"/UNINSTALL\"", "x"}), "\"/UNINSTALL\" x");
    EXPECT_EQ(CCorvanaApp::CommandTail({"Vimo"}), "");
}
