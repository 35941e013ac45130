#include "document/PictureCache.h"

#include "support/Fixtures.h"
#include "support/HostileFiles.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using fixtures::WriteImage;

namespace {

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [name, width] : {std::pair{"a", 400}, {"b", 500}, {"c", 600}, {"d", 700}})
            ASSERT_TRUE(WriteImage(Path(name), width, 300));
    }
    QString Path(const char* name) const { return dir.filePath(QString(name) + ".jpg"); }
    QTemporaryDir dir;
    PictureCache cache;
};

} // namespace

// A held picture is handed out for a box it covers, and only while its file is unchanged.
TEST_F(PictureCacheTest, AHeldPictureCoversTheBoxesItWasDecodedFor) {
    QImage reduced(200, 150, QImage::Format_RGB32);
    reduced.fill(Qt::red);
    cache.Keep(Path("a"), reduced, {400, 300}, true, {200, 200});
    const struct {
        QSize box;
        bool found;
    } cases[] = {{{200, 200}, true},
                 {{100, 100}, true},
                 {{}, true},
                 {{201, 200}, false},
                 {{1024, 1024}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(cache.Find(Path("a"), c.box).has_value(), c.found) << c.box.width();
    EXPECT_FALSE(cache.Find(Path("b"), {200, 200}));

    // The whole picture covers any box.
    QImage whole(500, 300, QImage::Format_RGB32);
    cache.Keep(Path("b"), whole, {500, 300}, false, {500, 300});
    EXPECT_TRUE(cache.Find(Path("b"), {4000, 4000}));

    // Written again (another size, a later time): the held picture shows the old file.
    QFile::remove(Path("a"));
    ASSERT_TRUE(WriteImage(Path("a"), 410, 300));
    QFile f(Path("a"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    f.close();
    EXPECT_FALSE(cache.Find(Path("a"), {200, 200}));
}

// Decodes ahead follow the latest request: the shown picture and its neighbours stay, the rest
// goes, and never more than three pictures are held.
TEST_F(PictureCacheTest, TheShownPictureAndItsNeighboursAreHeld) {
    const QSize box(100, 100);
    QImage shown(100, 75, QImage::Format_RGB32);
    cache.Keep(Path("a"), shown, {400, 300}, true, box);
    cache.Prefetch(Path("a"), {Path("b"), Path("d")}, box);
    cache.Wait();
    EXPECT_EQ(cache.Count(), 3);
    const auto b = cache.Find(Path("b"), box);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->naturalSize, QSize(500, 300));
    EXPECT_TRUE(b->reduced);
    EXPECT_LE(b->still.width(), 250) << "decoded to the box, not whole";

    // A step forward onto b: d is not a neighbour any more, c is.
    cache.Prefetch(Path("b"), {Path("c"), Path("a")}, box);
    cache.Wait();
    QStringList held = cache.Paths();
    held.sort();
    EXPECT_EQ(held, (QStringList{Path("a"), Path("b"), Path("c")}));
    EXPECT_LE(cache.Bytes(), PictureCache::kMaxBytes);

    // Forgotten and cleared pictures are gone.
    cache.Forget(Path("c"));
    EXPECT_FALSE(cache.Find(Path("c"), box));
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
}

TEST_F(PictureCacheTest, APictureTooLargeForItsShareIsNotHeld) {
    // 64 MB: more than a third of what is allowed.
    QImage large(4096, 4096, QImage::Format_RGB32);
    ASSERT_GT(large.sizeInBytes(), PictureCache::kMaxBytes / 3);
    cache.Keep(Path("a"), large, {4096, 4096}, false, {4096, 4096});
    EXPECT_EQ(cache.Count(), 0);
}

// While a large picture is shown whole, a large neighbour is not decoded ahead (its decode may
// take its whole size beside the shown one); small ones are, and so is the large one after.
TEST_F(PictureCacheTest, ALargeNeighbourOfALargePictureShownWholeWaitsForItsStep) {
    // 8200 x 8200: 269 MB whole, 34 bytes on disk.
    const QString large = dir.filePath("large.webp");
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(hostile::FlatWebp(8200, 8200, qRgb(20, 90, 200)));
    file.close();
    ASSERT_TRUE(PictureCache::IsLarge({8200, 8200}));

    cache.SetLargeShown(true);
    cache.Prefetch(Path("a"), {large, Path("b")}, {800, 600});
    cache.Wait();
    EXPECT_EQ(cache.Paths(), QStringList{Path("b")});

    cache.SetLargeShown(false);
    cache.Prefetch(Path("c"), {large, Path("b")}, {800, 600});
    cache.Wait();
    const auto held = cache.Find(large, {800, 600});
    ASSERT_TRUE(held);
    EXPECT_EQ(held->naturalSize, QSize(8200, 8200));
    EXPECT_EQ(held->still.size(), QSize(600, 600));
}
