#include "platform/CodePageLength.h"

#include <gtest/gtest.h>

TEST(CodePageLength, AsciiOneByteEverythingElseTwo) {
    struct Case {
        QString text;
        int length;
        int cut; // limit for CodePageLeft
        QString left;
    } cases[] = {
        {"", 0, 5, ""},
        {"abc", 3, 2, "ab"},
        {"가나다", 6, 5, "가나"}, // the third character would need bytes 5 and 6
        {"a가", 3, 2, "a"},
        {"é", 2, 1, ""},
        {QString::fromUtf8("\xF0\x9F\x98\x80") + "x", 3, 2, QString::fromUtf8("\xF0\x9F\x98\x80")},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), 2, 1, ""}, // a surrogate pair is never split
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodePageLength(c.text), c.length) << c.text.toStdString();
        EXPECT_EQ(CodePageLeft(c.text, c.cut), c.left) << c.text.toStdString();
    }
}
