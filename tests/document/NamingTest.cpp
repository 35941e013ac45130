#include "document/BatchNaming.h"
#include "document/CopyNaming.h"
#include "document/EntryRename.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

TEST(CopyNaming, CopiesInTheirOwnFolderCountUpPastTakenNames) {
    struct Case {
        const char* source;
        QStringList existing; // names in /pics besides the source
        const char* target;
    } cases[] = {
        {"/pics/photo.jpg", {}, "/pics/사본 - photo.jpg"},
        {"/pics/photo.jpg", {"사본 - photo.jpg"}, "/pics/사본 - photo(1).jpg"},
        {"/pics/photo.jpg",
         {"사본 - photo.jpg", "사본 - photo(1).jpg"},
         "/pics/사본 - photo(2).jpg"},
        // a gap is filled: the first free name is taken
        {"/pics/photo.jpg",
         {"사본 - photo.jpg", "사본 - photo(2).jpg"},
         "/pics/사본 - photo(1).jpg"},
        {"/pics/README", {}, "/pics/사본 - README"},
        {"/pics/README", {"사본 - README"}, "/pics/사본 - README(1)"},
        {"/pics/album", {"사본 - album"}, "/pics/사본 - album(1)"},
        {"/pics/a.b.c", {"사본 - a.b.c"}, "/pics/사본 - a.b(1).c"},
        // another folder: the name as it is, even when it is taken there (the caller asks)
        {"/other/photo.jpg", {"photo.jpg"}, "/pics/photo.jpg"},
        {"/pics/sub/photo.jpg", {}, "/pics/photo.jpg"},
    };
    for (const Case& c : cases) {
        QSet<QString> taken;
        for (const QString& name : c.existing)
            taken.insert("/pics/" + name);
        const QString target =
            CopyTargetPath("/pics", QString::fromUtf8(c.source),
                           [&](const QString& path) { return taken.contains(path); });
        EXPECT_EQ(target, QString::fromUtf8(c.target)) << c.source;
    }
    // In the root folder the source's folder is "/" too: a copy beside itself, never onto itself.
    EXPECT_EQ(CopyTargetPath("/", "/photo.jpg", [](const QString&) { return false; }),
              QString::fromUtf8("/사본 - photo.jpg"));
}

TEST(BatchNaming, FoldersAndFilesAreNumberedApartWithTheCountsDigits) {
    auto files = [](int n) {
        std::vector<BatchItem> items;
        for (int i = 0; i < n; ++i)
            items.push_back({QString("f%1.jpg").arg(i), false});
        return items;
    };
    // Three files keep their own extensions.
    EXPECT_EQ(BatchRenameNames({{"a.jpg", false}, {"b.png", false}, {"c.jpg", false}}, "trip"),
              (std::vector<QString>{"trip_1.jpg", "trip_2.png", "trip_3.jpg"}));
    // Folders and files count apart; ".." is neither counted nor renamed.
    EXPECT_EQ(
        BatchRenameNames(
            {{"..", true}, {"d1", true}, {"x.jpg", false}, {"d2", true}, {"y.gif", false}}, "y"),
        (std::vector<QString>{"", "y_1", "y_1.jpg", "y_2", "y_2.gif"}));
    // No extension without a "."; only the last "." counts; an empty base gives "_1".
    EXPECT_EQ(BatchRenameNames({{"README", false}, {"a.b.c", false}, {".hidden", false}}, ""),
              (std::vector<QString>{"_1", "_2.c", "_3.hidden"}));

    struct Case {
        int count;
        int number;
        const char* name; // of the item with that number
    } cases[] = {
        {3, 3, "x_3.jpg"},       {9, 7, "x_7.jpg"},         {12, 1, "x_01.jpg"},
        {12, 12, "x_12.jpg"},    {100, 7, "x_007.jpg"},     {100, 100, "x_100.jpg"},
        {9999, 7, "x_0007.jpg"}, {10000, 7, "x_00007.jpg"}, {123456, 12, "x_000012.jpg"},
    };
    for (const Case& c : cases) {
        const std::vector<QString> names = BatchRenameNames(files(c.count), "x");
        ASSERT_EQ(int(names.size()), c.count);
        EXPECT_EQ(names[size_t(c.number - 1)], QString(c.name)) << c.count;
    }
    // The width comes from the renamed items only: 9 files and the parent entry stay at 1 digit.
    std::vector<BatchItem> nine = files(9);
    nine.insert(nine.begin(), {"..", true});
    EXPECT_EQ(BatchRenameCount(nine), 9);
    EXPECT_EQ(BatchRenameNames(nine, "x")[9], "x_9.jpg");
}

TEST(EntryRename, LabelEditsUnderFiveCodePageBytesOrOfTheParentChangeNothing) {
    struct Case {
        const char* oldName;
        const char* text;
        bool cancelled;
        LabelEdit expected;
    } cases[] = {
        {"a.jpg", "b.png", false, LabelEdit::Rename}, // the extension follows the text
        {"a.jpg", "ab", false, LabelEdit::KeepName},
        {"a.jpg", "abcd", false, LabelEdit::KeepName}, // 4 bytes
        {"a.jpg", "가나", false, LabelEdit::KeepName}, // 4 code-page bytes
        {"a.jpg", "가나d", false, LabelEdit::Rename},  // 5
        {"a.jpg", "", false, LabelEdit::KeepName},
        {"a.jpg", "b.png", true, LabelEdit::KeepName},  // cancelled
        {"a.jpg", "a.jpg", false, LabelEdit::KeepName}, // unchanged
        {"..", "parent", false, LabelEdit::KeepName},   // the parent entry
        {"a.jpg", "sub/b.jpg", false, LabelEdit::BadName},
        {"a.jpg", "/tmp/b.jpg", false, LabelEdit::BadName},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            CheckLabelEdit(QString::fromUtf8(c.oldName), QString::fromUtf8(c.text), c.cancelled),
            c.expected)
            << c.oldName << " -> " << c.text;
}

namespace {

bool Touch(const QString& path, const QByteArray& data = "x") {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

TEST(EntryRename, RenamesRefuseTakenNamesAndBatchesSkipThem) {
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ASSERT_TRUE(Touch(d + "/a.jpg", "a") && Touch(d + "/b.png", "b") && Touch(d + "/c.jpg", "c"));
    ASSERT_TRUE(Touch(d + "/trip_2.png", "taken"));
    ASSERT_TRUE(QDir(d).mkdir("album"));

    EXPECT_EQ(RenameEntry(d + "/a.jpg", "trip_2.png"), EEXIST);
    EXPECT_EQ(RenameEntry(d + "/a.jpg", "album"), EEXIST);
    EXPECT_EQ(RenameEntry(d + "/a.jpg", "album/a.jpg"), EINVAL); // never into a subfolder
    EXPECT_EQ(RenameEntry(d + "/missing.jpg", "other.jpg"), ENOENT);

    const BatchRenameResult r = RenameInBatch(
        d,
        {{d + "/..", true}, {d + "/a.jpg"}, {d + "/b.png"}, {d + "/c.jpg"}, {d + "/album", true}},
        "trip");
    EXPECT_EQ(r.failedIndex, -1);
    EXPECT_EQ(r.newPaths,
              (std::vector<QString>{"", d + "/trip_1.jpg", "", d + "/trip_3.jpg", d + "/trip_1"}));
    QFile b(d + "/b.png"), taken(d + "/trip_2.png");
    ASSERT_TRUE(b.open(QIODevice::ReadOnly) && taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), "b");
    EXPECT_EQ(taken.readAll(), "taken");
    EXPECT_TRUE(QFileInfo(d + "/trip_1").isDir());

    // A refusal stops the rest; what was renamed before stays renamed.
    const BatchRenameResult stopped =
        RenameInBatch(d, {{d + "/trip_1.jpg"}, {d + "/gone.jpg"}, {d + "/trip_3.jpg"}}, "z");
    EXPECT_EQ(stopped.failedIndex, 1);
    EXPECT_EQ(stopped.error, ENOENT);
    EXPECT_EQ(stopped.newPaths, (std::vector<QString>{d + "/z_1.jpg", "", ""}));
    EXPECT_TRUE(QFile::exists(d + "/trip_3.jpg"));
    // A base name that would reach into another folder renames nothing.
    EXPECT_EQ(RenameInBatch(d, {{d + "/z_1.jpg"}, {d + "/trip_3.jpg"}}, "album/x").failedIndex, 0);
    EXPECT_TRUE(QFile::exists(d + "/z_1.jpg"));
}

TEST(EntryRename, AnInPlaceRenameSelectsTheNameWithoutItsExtension) {
    const struct {
        const char* name;
        bool folder;
        int selected;
    } cases[] = {
        {"IMG_3000.jpg", false, 8},    {"archive.tar.gz", false, 11},
        {"README", false, 6},          {".profile", false, 8},
        {"trip.2024", true, 9},        {"사진.jpeg", false, 2},
        {"ends with dot.", false, 13}, {"", false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameStemLength(QString::fromUtf8(c.name), c.folder), c.selected) << c.name;
}
