/*
 * Checks the texts a listing shows: truncated kilobyte sizes, year-first local dates that sort as
 * text, a name column width taken from a code-page length, and type names looked up by extension
 * with shell-style fallbacks.
 */
#include "support/QtPrinters.h"

#include "document/FileTypeNames.h"
#include "document/ListTexts.h"
#include "platform/CodePageLength.h"
#include "resources/Texts.h"

#include <QDateTime>
#include <gtest/gtest.h>

// Bytes are divided by 1024 and rounded down, so 2047 gives 1KB and 5 GiB gives 5368709120 / 1024
// = 5242880KB.
TEST(ListTextsTest, SizesAreTruncatedKilobytes) {
    struct Case {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0KB"},
        {1000, "0KB"},
        {1023, "0KB"},
        {1024, "1KB"},
        {2048, "2KB"},
        {2047, "1KB"},
        // Sizes beyond 32 bits are not cut off.
        {5ll << 30, "5242880KB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SizeText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(ListTextsTest, DatesAreLocalTimeInSortableForm) {
    const QDateTime local(QDate(2021, 3, 4), QTime(5, 6, 7));
    EXPECT_EQ(DateText(local.toSecsSinceEpoch()), "2021-03-04 05:06:07");
    const QDateTime later(QDate(2021, 12, 31), QTime(23, 59, 59));
    EXPECT_LT(DateText(local.toSecsSinceEpoch()), DateText(later.toSecsSinceEpoch()));
}

// The expectations fit 8 per unit: 30 gives 240, 31 gives 248, and 17 Hangul syllables at 2
// code-page bytes each give 34, so 272.
TEST(ListTextsTest, NameWidthFollowsTheLongestName) {
    EXPECT_EQ(NameColumnWidth(30), 240);
    EXPECT_EQ(NameColumnWidth(31), 248);
    EXPECT_EQ(NameColumnWidth(CodePageLength(u"가나다라마바사아자차카타파하가나다")), 272);
}

TEST(ListTextsTest, TypeNamesGoByExtension) {
    FileTypeNames names;
    EXPECT_EQ(names.TypeName("sub", true), texts::FolderTypeName);
    EXPECT_EQ(names.TypeName("..", true), texts::FolderTypeName);
    // Known extensions get the type database's name, whatever the letter case.
    const QString jpeg = names.TypeName("a.jpg", false);
    EXPECT_FALSE(jpeg.isEmpty());
    EXPECT_EQ(names.TypeName("B.JPG", false), jpeg);
    EXPECT_EQ(names.TypeName("c.jpeg", false), jpeg);
    EXPECT_NE(names.TypeName("notes.txt", false), jpeg);
    // Unknown ones are named after the extension, as the shell did.
    EXPECT_EQ(names.TypeName("data.qqz", false), "QQZ 파일");
    EXPECT_EQ(names.TypeName("README", false), "파일");
    EXPECT_EQ(FileTypeNames::Suffix(".bashrc"), "bashrc");
    EXPECT_EQ(FileTypeNames::Suffix("archive.tar.gz"), "gz");
}
