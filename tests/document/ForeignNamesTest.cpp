/*
 * Checks that entries whose names are not valid UTF-8 are listed, shown, read and changed by their
 * exact bytes. Prepare makes a new numbered folder with one JPEG per name in kNames, each of a
 * distinct size, and an empty sibling. It records the byte listing with ListBytes and lists the
 * folder into the fake document. The tests compare byte listings before and after each command, so
 * touching a neighbour whose name shows the same text gives a wrong listing. Decoded picture sizes
 * show which file was actually opened.
 */
#include "support/ByteFolder.h"
#include "support/FakePanes.h"
#include "support/Fixtures.h"

#include "document/FileCommands.h"
#include "document/FileTransfer.h"
#include "document/FolderModel.h"
#include "document/ImageRotation.h"
#include "imaging/CxImage.h"
#include "imaging/ImageDecoder.h"
#include "platform/NativeNames.h"
#include "platform/PathNames.h"
#include "resources/Texts.h"
#include "worker/ThumbnailCache.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <map>
#include <unistd.h>

using namespace fixtures;

namespace {

using Listing = ByteListing;

// Encodes a solid-colour picture of the given size as JPEG bytes in memory, for MakeFile to write.
QByteArray Jpeg(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return buffer.data();
}

struct Name {
    QByteArray bytes;
    // The text the list is expected to show; a byte that does not decode appears there as a
    // written-out backslash-x escape.
    const char* shown; // UTF-8
};

// Names from a Korean Windows system beside UTF-8 ones: code page 949 Korean, one whose text is
// that of a UTF-8 sibling, Latin-1, a lone byte, and "x_\xFF.jpg" beside the file Qt would take
// it for.
const Name kNames[] = {
    {"사진.jpg", "사진.jpg"},
    {"\xC7\xB3\xB0\xE6.jpg", "풍경.jpg"},
    {"\xBB\xE7\xC1\xF8.jpg", "사진.jpg"},
    {"caf\xE9.jpg", "caf\\xE9.jpg"},
    {"\xFF.jpg", "\\xFF.jpg"},
    {"x_\xFF.jpg", "x_\\xFF.jpg"},
    {"x_\xEF\xBF\xBD.jpg", "x_\xEF\xBF\xBD.jpg"},
};

// Every picture has a size of its own: what is decoded tells which file was read.
QSize SizeOf(size_t i) {
    // Width and height both grow with the index, from 40×20 for the first name to 88×44 for the
    // seventh, so no two files decode to the same size.
    return QSize(40 + 8 * int(i), 20 + 4 * int(i));
}

class ForeignNamesTest : public ::testing::Test {
protected:
    void SetUp() override { Prepare(); }
    // QTemporaryDir cannot remove names that are not UTF-8.
    void TearDown() override { ShellFileOps::Delete(tmp.path()); }

    // A fresh folder of the pictures, and an empty one beside it, listed.
    void Prepare() {
        // The counter gives each call its own folder, so a test can prepare again without first
        // removing names left by an earlier run.
        base = QFile::encodeName(tmp.path()) + '/' + QByteArray::number(++made);
        folder = base + "/pics";
        other = base + "/other";
        ASSERT_EQ(::mkdir(base.constData(), 0755), 0);
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        ASSERT_EQ(::mkdir(other.constData(), 0755), 0);
        for (size_t i = 0; i < std::size(kNames); ++i)
            ASSERT_TRUE(MakeFile(folder + '/' + kNames[i].bytes, Jpeg(SizeOf(i))));
        original = ListBytes(folder);
        world.doc.ListFolder(DecodeFileName(folder));
        world.doc.WaitForListing();
    }

    // Finds the row whose shown text encodes back to exactly these bytes, or returns -1; it relies
    // on that text turning back into the name on disk.
    int RowOf(const QByteArray& name) const {
        for (int row = 0; row < world.doc.ItemCount(); ++row)
            if (EncodeFileName(world.doc.ItemText(row)) == name)
                return row;
        return -1;
    }
    QString PathOf(const QByteArray& name) const { return DecodeFileName(folder + '/' + name); }
    // Copies or moves one entry as a paste or a drop does.
    TransferReport Transfer(const QByteArray& name, const QByteArray& into, bool move) const {
        // Only the sources, the target and the two move flags are set; every other request field
        // keeps its default.
        TransferRequest request;
        request.sources = {PathOf(name)};
        request.targetFolder = DecodeFileName(into);
        request.moveFiles = request.moveFolders = move;
        return TransferFiles(request);
    }

    QTemporaryDir tmp;
    ScopedIni ini;
    // Declared after tmp, whose path it reads when it is built, so the thumbnail cache is written
    // inside the temporary folder.
    ScopedEnv cacheHome{"XDG_CACHE_HOME", QFile::encodeName(tmp.path()) + "/cache"};
    int made = 0;
    // base holds pics and other, and all three are kept as raw bytes so that names are joined
    // without being decoded.
    QByteArray base, folder, other;
    Listing original;
    FakeWorld world;
};

} // namespace

TEST_F(ForeignNamesTest, EveryNameIsListedAsAPictureShownDecodedAndReadFromItsOwnFile) {
    // "이미지 파일만 표시" is on: only pictures are listed, and every one is.
    ASSERT_EQ(world.doc.ItemCount(), int(std::size(kNames)) + 1);
    const FolderModel& model = world.doc.Model();
    for (size_t i = 0; i < std::size(kNames); ++i) {
        const Name& n = kNames[i];
        SCOPED_TRACE(n.bytes.toHex().toStdString());
        const int row = RowOf(n.bytes);
        ASSERT_GE(row, 0);
        const FileRecord* record = world.doc.RecordAt(row);
        EXPECT_TRUE(record->IsImage());
        EXPECT_EQ(EncodeFileName(record->path), folder + '/' + n.bytes);
        const QModelIndex index = model.index(row, FolderModel::ColumnName);
        EXPECT_EQ(model.data(index).toString(), QString::fromUtf8(n.shown));
        // A name that is not UTF-8 is marked by the foreign-name role and explained in the tool
        // tip; UTF-8 names have neither.
        const bool foreign = !IsUtf8Name(record->name);
        EXPECT_EQ(model.data(index, FolderModel::ForeignNameRole).toBool(), foreign);
        EXPECT_EQ(model.data(index, Qt::ToolTipRole).toString(),
                  foreign ? texts::NameNotUtf8.toString() : QString());

        // Each decoder is asked by path, and matching SizeOf(i) proves it opened this file and not
        // a sibling whose shown text is the same.
        EXPECT_EQ(ImageDecoder::Decode(record->path).size(), SizeOf(i));
        QSize natural;
        EXPECT_FALSE(ImageDecoder::DecodeThumbnail(record->path, {16, 16}, &natural).isNull());
        EXPECT_EQ(natural, SizeOf(i));
        CxImage image;
        ASSERT_TRUE(image.Load(record->path, CxImage::Jpg));
        EXPECT_EQ(QSize(int(image.GetWidth()), int(image.GetHeight())), SizeOf(i));
        // The shared thumbnail cache knows the file by its bytes.
        EXPECT_EQ(ThumbnailUri(record->path),
                  "file://" + (folder + '/' + n.bytes).toPercentEncoding("/"));
    }
    // Listing, decoding and making thumbnails have left every name and content on disk unchanged.
    EXPECT_EQ(ListBytes(folder), original);
}

TEST_F(ForeignNamesTest, EachCommandChangesExactlyTheChosenFile) {
    struct Operation {
        const char* what;
        // Runs on the entry `name`; returns the listings of the folder and of "other" it expects.
        std::function<std::pair<Listing, Listing>(const QByteArray& name)> run;
    };
    // Each lambda runs one command on one entry and returns the byte listings it expects
    // afterwards, first for this folder and then for other.
    const Operation operations[] = {
        {"rename",
         [&](const QByteArray& name) {
             // RenameItem returns 0 on success, and the new name replaces exactly the chosen
             // bytes.
             EXPECT_EQ(world.doc.Files().RenameItem(RowOf(name), QString::fromUtf8("새 이름.jpg")),
                       0);
             Listing expected = original;
             expected["새 이름.jpg"] = expected[name];
             expected.erase(name);
             return std::pair{expected, Listing{}};
         }},
        {"batch rename",
         [&](const QByteArray& name) {
             world.doc.Files().batchBaseName = QString::fromUtf8("여행");
             // failedIndex stays -1 when no entry failed, and the single row gets the base name
             // with the suffix _1.
             const FileCommands::BatchReport report = world.doc.Files().BatchRename({RowOf(name)});
             EXPECT_EQ(report.failedIndex, -1);
             Listing expected = original;
             expected["여행_1.jpg"] = expected[name];
             expected.erase(name);
             return std::pair{expected, Listing{}};
         }},
        {"copy",
         [&](const QByteArray& name) {
             const TransferReport report = Transfer(name, other, false);
             EXPECT_EQ(report.items.at(0).outcome, TransferOutcome::Done);
             // The copy in other keeps the source's exact name bytes.
             return std::pair{original, Listing{{name, original[name]}}};
         }},
        {"paste beside itself",
         [&](const QByteArray& name) {
             Transfer(name, folder, false);
             Listing expected = original;
             // The copy prefix is put in front of the raw bytes, so the copy's name is no more
             // UTF-8 than its source's.
             expected["사본 - " + name] = original[name];
             return std::pair{expected, Listing{}};
         }},
        {"move",
         [&](const QByteArray& name) {
             const TransferReport report = Transfer(name, other, true);
             EXPECT_EQ(report.items.at(0).outcome, TransferOutcome::Done);
             Listing expected = original;
             expected.erase(name);
             return std::pair{expected, Listing{{name, original[name]}}};
         }},
        {"delete for good",
         [&](const QByteArray& name) {
             EXPECT_EQ(world.doc.Files().DeleteEntry(PathOf(name), false), ShellFileOps::Ok);
             Listing expected = original;
             expected.erase(name);
             return std::pair{expected, Listing{}};
         }},
        {"delete to the trash",
         [&](const QByteArray& name) {
             // Points the trash into base so the test can read it back.
             const ScopedEnv dataHome("XDG_DATA_HOME", base + "/data");
             EXPECT_EQ(world.doc.Files().DeleteEntry(PathOf(name), true), ShellFileOps::Ok);
             // The trash keeps the bytes of the name; its record has them percent-encoded.
             EXPECT_EQ(ListBytes(base + "/data/Trash/files"), (Listing{{name, original[name]}}));
             const QByteArray info = ListBytes(base + "/data/Trash/info")[name + ".trashinfo"];
             EXPECT_TRUE(
                 info.contains("\nPath=" + (folder + '/' + name).toPercentEncoding("/") + "\n"))
                 << info.toStdString();
             Listing expected = original;
             expected.erase(name);
             return std::pair{expected, Listing{}};
         }},
        {"rotate with a backup",
         [&](const QByteArray& name) {
             // The backup copy goes into a folder named by BackupFolderName beside the pictures
             // before the file is turned.
             EXPECT_TRUE(BackUpImageFile(DecodeFileName(folder), PathOf(name)).ok);
             EXPECT_EQ(RotateImageFile(PathOf(name), true), RotationResult::Ok);
             const QSize turned = ImageDecoder::Decode(PathOf(name)).size();
             Listing expected = original;
             const QByteArray backup = texts::BackupFolderName.toString().toUtf8();
             EXPECT_EQ(ListBytes(folder + '/' + backup), (Listing{{name, original[name]}}));
             // The backup folder shows in the listing with empty content. The turned file's bytes
             // are read back from disk because they cannot be predicted.
             expected[backup] = {};
             expected[name] = ListBytes(folder)[name];
             EXPECT_NE(expected[name], original[name]);
             // A quarter turn swaps the sides, so the new width equals the backed-up file's
             // height.
             EXPECT_EQ(
                 turned.width(),
                 ImageDecoder::Decode(DecodeFileName(folder + '/' + backup + '/' + name)).height());
             return std::pair{expected, Listing{}};
         }},
    };
    for (const Operation& operation : operations) {
        for (const Name& n : kNames) {
            SCOPED_TRACE(std::string(operation.what) + " " + n.bytes.toHex().toStdString());
            // Runs before every operation and name, so each starts from the untouched originals in
            // a new folder.
            Prepare();
            const auto [inFolder, inOther] = operation.run(n.bytes);
            EXPECT_EQ(ListBytes(folder), inFolder);
            EXPECT_EQ(ListBytes(other), inOther);
        }
    }
}

TEST_F(ForeignNamesTest, NamesTurnToTheUtf8OfTheirTextButNeverOntoAnother) {
    std::vector<int> rows;
    for (int row = 0; row < world.doc.ItemCount(); ++row)
        rows.push_back(row);
    // The code page 949 "사진.jpg" would take the place of its UTF-8 sibling: it stays.
    const QStringList failed = world.doc.Files().ConvertNamesToUtf8(rows);
    EXPECT_EQ(failed, QStringList{QString::fromUtf8("사진.jpg")});
    Listing expected = original;
    // Names already in UTF-8 keep their bytes, and the one that would collide stays as it is.
    // Every other entry is renamed to its shown text, escapes included.
    for (const Name& n : kNames) {
        if (n.bytes == "\xBB\xE7\xC1\xF8.jpg" || n.bytes == n.shown)
            continue;
        expected[n.shown] = original[n.bytes];
        expected.erase(n.bytes);
    }
    EXPECT_EQ(ListBytes(folder), expected);
    // The list shows the new names, and the one left is still marked.
    for (int row = 0; row < world.doc.ItemCount(); ++row) {
        const FileRecord* record = world.doc.RecordAt(row);
        // Afterwards only the entry left behind is still not UTF-8.
        EXPECT_EQ(IsUtf8Name(record->name), EncodeFileName(record->name) != "\xBB\xE7\xC1\xF8.jpg")
            << record->name.toStdString();
    }
}
