/*
 * Checks that TiffPageCount counts a file's TIFF directories, giving 0 for a PNG and for a missing
 * file, while ImageDecoder::Decode shows the first page of a multi-page TIFF.
 */
#include "imaging/TiffPages.h"
#include "ImagingFixtures.h"
#include "imaging/ImageDecoder.h"
#include "support/TiffFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TiffPages, CountedFromTheDirectoriesWithTheFirstPageShown) {
    QTemporaryDir dir;
    const QSize size(6, 4);
    const struct {
        const char* name;
        QByteArray bytes;
        int pages;
        QRgb shown; // the still decoder's picture
    } cases[] = {
        {"three.tif",
         fixtures::MultiPageTiff(size, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}), 3,
         qRgb(255, 0, 0)},
        {"one.tif", fixtures::MultiPageTiff(size, {qRgb(0, 0, 255)}), 1, qRgb(0, 0, 255)},
        {"tiff.png", EncodeImage(TwoColourImage(6, 4, Qt::green, Qt::green), "png"), 0,
         qRgb(0, 255, 0)},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(WriteFile(path, c.bytes)) << c.name;
        EXPECT_EQ(TiffPageCount(path), c.pages) << c.name;
        // The still decoder yields a single picture, so each multi-page case expects the first
        // page's colour.
        const QImage still = ImageDecoder::Decode(path);
        ASSERT_EQ(still.size(), size) << c.name;
        EXPECT_EQ(still.pixel(2, 2), c.shown) << c.name;
    }
    EXPECT_EQ(TiffPageCount(dir.filePath("missing.tif")), 0);
}
