/*
 * Checks where the placeholder picture is found: each case builds a throwaway prefix with a bin
 * folder standing for the executable's folder, creates the listed files, and expects the copy in
 * bin first, then the one under share/vimo, and otherwise the built-in copy.
 */
#include "document/PlaceholderLocation.h"
#include "imaging/ImageDecoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Touch(const QString& path) {
    // Creating parent folders lets a case like bin/advertisement.jpg/x make a folder with the
    // picture's name.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // An ASSERT in a void helper ends only this helper, not the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(PlaceholderLocation, BesideTheExecutableThenInstalledThenBuiltIn) {
    struct Case {
        const char* name;
        std::vector<const char*> files; // relative to the prefix
        const char* expected;           // relative to the prefix, or the built-in copy
    } cases[] = {
        {"build folder", {"bin/advertisement.jpg"}, "bin/advertisement.jpg"},
        {"both",
         {"bin/advertisement.jpg", "share/vimo/advertisement.jpg"},
         "bin/advertisement.jpg"},
        {"installed", {"share/vimo/advertisement.jpg"}, "share/vimo/advertisement.jpg"},
        {"none", {}, nullptr},
        // A folder of that name is no picture.
        {"folder beside",
         {"bin/advertisement.jpg/x", "share/vimo/advertisement.jpg"},
         "share/vimo/advertisement.jpg"},
        {"other share folder", {"share/advertisement.jpg", "bin/vimo/advertisement.jpg"}, nullptr},
    };
    for (const Case& c : cases) {
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        // bin is made even for cases with no files, since its path is what PlaceholderLocation
        // receives.
        QDir().mkpath(prefix.filePath("bin"));
        for (const char* file : c.files)
            Touch(prefix.filePath(file));
        const QString expected =
            c.expected ? prefix.filePath(c.expected) : kBuiltInPlaceholder.toString();
        EXPECT_EQ(PlaceholderLocation(prefix.filePath("bin")), expected) << c.name;
    }
}

// The fallback has to be a picture both decoders accept, as no file may exist.
TEST(PlaceholderLocation, TheBuiltInCopyDecodes) {
    EXPECT_FALSE(ImageDecoder::Decode(kBuiltInPlaceholder.toString()).isNull());
    EXPECT_TRUE(ImageDecoder::Probe(kBuiltInPlaceholder.toString()));
}
