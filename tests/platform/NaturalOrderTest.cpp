/*
 * Checks the natural ordering of names: runs of digits compare by their numeric value, letter case
 * does not decide the order, names a collator would call equal still get a nonzero and opposite
 * result each way round, and sorting with NaturalLess orders a folder listing with Hangul names
 * before Latin ones.
 */
#include "platform/NaturalOrder.h"
#include "support/QtPrinters.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

TEST(NaturalOrderTest, ComparesNumbersAsNumbersAndIgnoresCase) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"file2", "file10", -1}, {"file10", "file2", 1},
        {"2", "10", -1},         {"img9.jpg", "img10.jpg", -1},
        {"IMG9", "img10", -1},   {"alpha", "Beta", -1},
        {"Beta", "alpha", 1},    {"사진2", "사진10", -1},
        {"2008", "2008", 0},     {"", "a", -1},
    };
    for (const Case& c : cases) {
        // The expected values are exactly -1, 0 or 1, so the result is compared by value and not
        // only by its sign.
        const int got = NaturalCompare(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ(got, c.expected) << c.a << " vs " << c.b;
    }
}

TEST(NaturalOrderTest, NamesEqualButForCaseStillHaveAFixedOrder) {
    // A sort needs a strict order: names the collator calls equal are told apart.
    for (auto [a, b] : {std::pair{"abc", "ABC"}, {"01", "1"}}) {
        // The two results must be exact negatives and never 0, so std::sort sees a consistent
        // strict order even for "abc" against "ABC" or "01" against "1".
        const int ab = NaturalCompare(a, b), ba = NaturalCompare(b, a);
        EXPECT_NE(ab, 0) << a << " vs " << b;
        EXPECT_EQ(ab, -ba) << a << " vs " << b;
    }
}

// Korean collation puts Hangul before Latin letters.
TEST(NaturalOrderTest, SortsAFolderLikeAFileManager) {
    QStringList names = {"folder10", "Folder1", "folder2", "zeta",
                         "Alpha",    "사진",    "beta 3",  "beta 20"};
    // "beta 3" comes before "beta 20" because 3 < 20, and "Folder1" before "folder2" because case
    // is ignored and then 1 < 2.
    std::sort(names.begin(), names.end(), NaturalLess);
    EXPECT_EQ(names, (QStringList{"사진", "Alpha", "beta 3", "beta 20", "Folder1", "folder2",
                                  "folder10", "zeta"}));
}
