#include "platform/NativeNames.h"
#include "platform/NativeFiles.h"
#include "platform/PathNames.h"

#include "support/ByteFolder.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <unistd.h>

TEST(NativeNames, NamesAreShownInKoreanOrByteByByteAndKeptWithoutLoss) {
    struct Case {
        QByteArray bytes;
        bool utf8;
        const char* shown; // UTF-8
    } cases[] = {
        {"사진.jpg", true, "사진.jpg"},
        {"\xC7\xB3\xB0\xE6.jpg", false, "풍경.jpg"},        // code page 949
        {"\xBB\xE7\xC1\xF8.jpg", false, "사진.jpg"},        // the same text as the first
        {"caf\xE9.jpg", false, "caf\\xE9.jpg"},             // Latin-1: no code page 949 text
        {"\xFF", false, "\\xFF"},                           // a lone byte
        {"x_\xFF.jpg", false, "x_\\xFF.jpg"},               //
        {"x_\xEF\xBF\xBD.jpg", true, "x_\xEF\xBF\xBD.jpg"}, // U+FFFD itself, valid UTF-8
        {"\xED\xA0\x80", false, nullptr},                   // an encoded surrogate is no UTF-8
        {"\xC0\xAF", false, nullptr},                       // nor is an overlong "/"
        {"\xF4\x90\x80\x80", false, nullptr},               // nor a code point past U+10FFFF
        {"\xF0\x9F\x93\xB7", true, "\xF0\x9F\x93\xB7"},     // outside the BMP
        {"\xF0\x9F\x93\xB7\xFF", false, nullptr},
        {"a\x01"
         "b",
         true,
         "a\x01"
         "b"}, // control characters are bytes too
    };
    QList<QString> decoded;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QString text = DecodeFileName(c.bytes);
        EXPECT_EQ(EncodeFileName(text), c.bytes);
        EXPECT_EQ(IsUtf8Name(text), c.utf8);
        EXPECT_EQ(ShownNameIfForeign(text).isEmpty(), c.utf8);
        if (c.shown) {
            EXPECT_EQ(ShownName(text), QString::fromUtf8(c.shown));
        }
        EXPECT_FALSE(decoded.contains(text)) << "two names decode to one text";
        decoded << text;
    }
    // Every byte alone and after a lead byte comes back as it was.
    for (int b = 1; b < 256; ++b) {
        for (const QByteArray& bytes : {QByteArray(1, char(b)), QByteArray("\xC3") + char(b),
                                        QByteArray("\xE2\x82") + char(b)}) {
            if (bytes.contains('\0'))
                continue;
            EXPECT_EQ(EncodeFileName(DecodeFileName(bytes)), bytes) << bytes.toHex().toStdString();
        }
    }
}

TEST(NativeFiles, EveryQuestionAndWriteReachesExactlyTheNamedFile) {
    QTemporaryDir tmp;
    const QByteArray folder = QFile::encodeName(tmp.path());
    // "x_\xFF.jpg" decoded by Qt is the name of its sibling.
    const QByteArray chosen = "x_\xFF.jpg";
    const QByteArray sibling = "x_\xEF\xBF\xBD.jpg";
    ASSERT_TRUE(fixtures::MakeFile(folder + '/' + chosen, "chosen"));
    ASSERT_TRUE(fixtures::MakeFile(folder + '/' + sibling, "sibling"));
    ASSERT_TRUE(fixtures::MakeFile(folder + "/x_", "prefix"));
    const auto before = fixtures::ListBytes(folder);
    const QString path = DecodeFileName(folder + '/' + chosen);

    EXPECT_TRUE(PathExists(path));
    EXPECT_TRUE(IsRegularFile(path));
    EXPECT_FALSE(IsFolderPath(path));
    EXPECT_FALSE(IsLinkPath(path));
    EXPECT_EQ(PathSize(path), 6);
    EXPECT_EQ(EncodeFileName(CanonicalPath(path)),
              EncodeFileName(CanonicalPath(tmp.path())) + '/' + chosen);
    EXPECT_EQ(LocalFileUrl(path).toEncoded(),
              "file://" + (folder + '/').toPercentEncoding("/") + "x_%FF.jpg");
    QFile read;
    ASSERT_TRUE(OpenPath(read, path, QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), "chosen");
    read.close();
    EXPECT_EQ(fixtures::ListBytes(folder), before);

    // Replaced whole, and written through an open file: the sibling and the prefix stay.
    ASSERT_EQ(WriteWholeFile(path, "replaced"), 0);
    auto expected = before;
    expected[chosen] = "replaced";
    EXPECT_EQ(fixtures::ListBytes(folder), expected);
    QFile write;
    ASSERT_TRUE(OpenPath(write, path, QIODevice::WriteOnly | QIODevice::Truncate));
    write.write("written");
    write.close();
    expected[chosen] = "written";
    EXPECT_EQ(fixtures::ListBytes(folder), expected);

    const QString missing = DecodeFileName(folder + "/y_\xFF");
    EXPECT_FALSE(PathExists(missing));
    EXPECT_EQ(PathSize(missing), -1);
    EXPECT_TRUE(CanonicalPath(missing).isEmpty());
    // A file dialog's "x_\uFFFD.jpg" may mean the chosen file: it is not taken for the sibling.
    EXPECT_TRUE(MayStandForAnotherName(DecodeFileName(folder + '/' + sibling)));
    EXPECT_FALSE(MayStandForAnotherName(DecodeFileName(folder + "/x_")));
    EXPECT_FALSE(MayStandForAnotherName(DecodeFileName(folder + "/new.jpg")));
    // QTemporaryDir cannot remove names that are not UTF-8.
    ::unlink((folder + '/' + chosen).constData());
}
