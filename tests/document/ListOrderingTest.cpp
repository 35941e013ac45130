/*
 * Checks how a folder listing is ordered: a fixed folder becomes SortSource items whose texts copy
 * what each column shows, SortOrder's index list is mapped back to names, and each key and
 * direction is compared with an expected list. Further cases pin the per-item numeric and text
 * keys, the atoi-like reading of sizes, case-blind name keys, decoding of saved list settings and
 * the direction after a column click.
 */
#include "support/QtPrinters.h"

#include "document/ListOrdering.h"
#include "document/ListTexts.h"

#include <gtest/gtest.h>

namespace {

// The items of a folder holding the subfolder x, b.jpg (1023 bytes), A.jpg (1024 bytes),
// c.jpg (2048 bytes) and the parent entry, in the order the file system returned them.
struct Entry {
    QString name;
    bool folder;
    qint64 size;
    QString date;
};
const std::vector<Entry> Folder = {
    {"b.jpg", false, 1023, "2021-05-01 10:00:00"}, {"x", true, 0, "2020-01-01 00:00:00"},
    {"..", true, 0, "2022-01-01 00:00:00"},        {"A.jpg", false, 1024, "2019-12-31 23:59:59"},
    {"c.jpg", false, 2048, "2021-05-01 09:59:59"},
};

// Indices from SortOrder line up with Folder because the sources are pushed in Folder's order, one
// per entry.
QStringList Sorted(SortKey key, SortDirection direction) {
    std::vector<SortSource> sources;
    for (const Entry& e : Folder) {
        QString text;
        switch (key) {
        case SortByName:
            text = e.name;
            break;
        case SortBySize:
            text = e.folder ? QString() : SizeText(e.size);
            break;
        case SortByType:
            // All files share one type text, so in both type cases they keep their listing order
            // b.jpg, A.jpg, c.jpg.
            text = e.folder ? QStringLiteral("파일 폴더") : QStringLiteral("JPEG 그림");
            break;
        case SortByModified:
            text = e.date;
            break;
        }
        // The folder flag is set for x only; the parent entry goes in with it cleared, yet the
        // expected orders still place it first in all cases but ascending size.
        sources.push_back({e.name, text, e.folder && e.name != ".."});
    }
    QStringList names;
    for (int i : SortOrder(sources, key, direction))
        names << Folder[size_t(i)].name;
    return names;
}

} // namespace

TEST(ListOrderingTest, OrdersPutTheParentFirstAndFoldersAtTheAscendingEnd) {
    struct Case {
        SortKey key;
        SortDirection direction;
        QStringList names;
    } cases[] = {
        {SortByName, SortAscending, {"..", "x", "A.jpg", "b.jpg", "c.jpg"}},
        {SortByName, SortDescending, {"..", "c.jpg", "b.jpg", "A.jpg", "x"}},
        // Folders and the parent all have key -1 ascending; equal keys keep their order.
        {SortBySize, SortAscending, {"x", "..", "b.jpg", "A.jpg", "c.jpg"}},
        {SortBySize, SortDescending, {"..", "c.jpg", "A.jpg", "b.jpg", "x"}},
        {SortByType, SortAscending, {"..", "x", "b.jpg", "A.jpg", "c.jpg"}},
        {SortByType, SortDescending, {"..", "b.jpg", "A.jpg", "c.jpg", "x"}},
        {SortByModified, SortAscending, {"..", "x", "A.jpg", "c.jpg", "b.jpg"}},
        {SortByModified, SortDescending, {"..", "b.jpg", "c.jpg", "A.jpg", "x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sorted(c.key, c.direction), c.names)
            << "key " << c.key << " direction " << c.direction;
}

// The parent's key is -1 ascending but 9999999999 with five U+FFFF characters descending, so it
// ends first either way; an item flagged as a file is keyed by its text even with no file behind
// it.
TEST(ListOrderingTest, KeysComeFromTheShownTexts) {
    struct Case {
        SortSource item;
        SortDirection direction;
        qint64 numeric;
        QString text;
    } cases[] = {
        {{"b.jpg", SizeText(1023), false}, SortAscending, 0, "0KB"},
        {{"A.jpg", SizeText(1024), false}, SortAscending, 1, "1KB"},
        {{"x", "", true}, SortAscending, -1, "      "},
        {{"x", "", true}, SortDescending, -1, "      "},
        {{"..", "", true}, SortAscending, -1, "       "},
        {{"..", "", true}, SortDescending, 9999999999, QString(5, QChar(0xFFFF))},
        // A path that is no longer there sorts as a file.
        {{"gone", "7KB", false}, SortDescending, 7, "7KB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumericSortKey(c.item, c.direction), c.numeric) << c.item.name.toStdString();
        EXPECT_EQ(TextSortKey(c.item, c.direction), c.text) << c.item.name.toStdString();
    }
    // The parent's descending size key lies above any size a file can show.
    EXPECT_GT(NumericSortKey({"..", "", true}, SortDescending),
              NumericSortKey({"big", SizeText(0xFFFFFFFFll), false}, SortDescending));
}

// A sign must touch a digit ("- 3" gives 0), text after the digits is ignored, no leading digits
// gives 0, and overflow clamps to the qint64 maximum.
TEST(ListOrderingTest, LeadingIntegerReadsLikeAtoi) {
    struct Case {
        const char* text;
        qint64 value;
    } cases[] = {
        {"123KB", 123}, {"-1", -1},
        {"", 0},        {"KB", 0},
        {"  42x", 42},  {"\t+7", 7},
        {"- 3", 0},     {"9999999999", 9999999999},
        {"0012", 12},   {"99999999999999999999999", std::numeric_limits<qint64>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Checking only where index 2 lands leaves the tie between b.JPG and B.jpg free.
TEST(ListOrderingTest, NamesDifferingInCaseAreEqualKeys) {
    const std::vector<SortSource> items = {
        {"b.JPG", "b.JPG", false}, {"B.jpg", "B.jpg", false}, {"a.jpg", "a.jpg", false}};
    // Equal keys may end in any order; they must end next to each other after a.jpg.
    const std::vector<int> up = SortOrder(items, SortByName, SortAscending);
    EXPECT_EQ(up[0], 2);
    const std::vector<int> down = SortOrder(items, SortByName, SortDescending);
    EXPECT_EQ(down[2], 2);
}

// Each field falls back on its own; direction 1 is ascending and each other value shown (0, 2, -1)
// is descending.
TEST(ListOrderingTest, SavedSettingsOutOfRangeReadAsDefaults) {
    struct Case {
        int style, key, direction;
        ListSettings expected;
    } cases[] = {
        {7, 9, 2, {StyleThumbnails, SortByName, SortDescending}},
        {0, 0, 1, {StyleThumbnails, SortByName, SortAscending}},
        {1, 1, 1, {StyleLargeIcons, SortBySize, SortAscending}},
        {2, 2, 0, {StyleSimple, SortByType, SortDescending}},
        {3, 3, 0, {StyleDetails, SortByModified, SortDescending}},
        {-1, 4, -1, {StyleThumbnails, SortByName, SortDescending}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeListSettings(c.style, c.key, c.direction), c.expected)
            << c.style << " " << c.key << " " << c.direction;
}

// Only a click on the current column flips the direction; another column keeps it.
TEST(ListOrderingTest, ASecondClickOnAColumnReverses) {
    EXPECT_EQ(DirectionAfterColumnClick(SortByName, SortAscending, SortBySize), SortAscending);
    EXPECT_EQ(DirectionAfterColumnClick(SortBySize, SortAscending, SortBySize), SortDescending);
    EXPECT_EQ(DirectionAfterColumnClick(SortBySize, SortDescending, SortBySize), SortAscending);
    EXPECT_EQ(DirectionAfterColumnClick(SortBySize, SortDescending, SortByName), SortDescending);
}
