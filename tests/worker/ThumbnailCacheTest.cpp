/*
 * Tests the thumbnail cache and its use by the cell maker and the worker. The fixture writes a red
 * 400 x 300 PNG and records the URI, whole-second modification time and byte size that a matching
 * entry must carry. WriteForeignEntry plants PNG entries with chosen text keys under the fixture's
 * cache root, as another program would. The tests cover URI encoding, the rules that make an entry
 * valid, entries reused across runs with their file modes, stale entries being rewritten, what is
 * refused storage, Remove, and entries kept in sRGB while cells follow the display profile.
 */
#include "support/Fixtures.h"

#include "imaging/ColorConversion.h"
#include "worker/CCorvanaThreadMain.h"
#include "worker/ThumbnailCache.h"
#include "worker/ThumbnailCell.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// An entry as another program would leave it: a picture of one colour with the given text keys.
bool WriteForeignEntry(const QString& entry, QColor colour,
                       const std::vector<std::pair<QString, QString>>& keys,
                       QSize size = {128, 96}) {
    // The entry's subfolder may not exist yet, and saving into a missing folder fails, so it is
    // created first.
    QDir().mkpath(QFileInfo(entry).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    for (const auto& [key, value] : keys)
        image.setText(key, value);
    // Callers wrap this in ASSERT_TRUE, so a failed save stops the test instead of testing a
    // missing entry.
    return image.save(entry, "PNG");
}

// Each test gets a fresh temporary folder holding both the source picture and the cache root, so
// no entry outside it is touched.
class ThumbnailCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        source = dir.filePath(QStringLiteral("photos/red.png"));
        ASSERT_TRUE(fixtures::WriteImage(source, 400, 300, "PNG", Qt::red));
        const QFileInfo info(source);
        // The URI is built from the absolute path, the same form the cache puts in the entries it
        // compares.
        uri = QString::fromUtf8(ThumbnailUri(info.absoluteFilePath()));
        // Whole seconds; the validity cases derive their off-by-one and fractional times from this
        // value.
        mtime = QString::number(info.lastModified().toSecsSinceEpoch());
        size = QString::number(info.size());
    }

    // The order matters: StaleEntryIsReplaced edits keys[1], the modification time.
    std::vector<std::pair<QString, QString>> ValidKeys() const {
        return {{"Thumb::URI", uri},
                {"Thumb::MTime", mtime},
                {"Thumb::Size", size},
                {"Software", "another viewer"}};
    }

    // Runs the worker over `source` once and returns its cell.
    QImage RunWorker(std::shared_ptr<const ThumbnailCache> useCache, qreal ratio = 1.0) {
        WorkerFlags flags;
        CCorvanaThreadMain worker(flags, 1);
        worker.SetThumbnailCache(std::move(useCache));
        QImage cell;
        // With a direct connection the lambda runs in the emitting thread and keeps only the last
        // cell emitted; cell stays null if none arrives.
        QObject::connect(
            &worker, &CCorvanaThreadMain::cellReady, &worker,
            [&](quint64, int, const QImage& made) { cell = made; }, Qt::DirectConnection);
        worker.Start(1, {{source, 0}}, QSize(100, 100), ratio);
        // EXPECT rather than ASSERT, so a timeout still returns whatever cell was caught, usually
        // a null one.
        EXPECT_TRUE(worker.WaitForDone(10000));
        return cell;
    }

    // Members initialise in declaration order, so dir must come before cache, whose root is built
    // from dir.
    QTemporaryDir dir;
    ThumbnailCache cache{dir.filePath(QStringLiteral("cache/thumbnails"))};
    QString source, uri, mtime, size;
};

// Returns only the permission bits, e.g. 0600, or -1 when stat fails, so a missing path never
// matches a mode.
int Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// For a 100 x 100 cell this is pixel (50, 50), well inside any picture rectangle these tests make.
QRgb Centre(const QImage& cell) {
    return cell.pixel(cell.width() / 2, cell.height() / 2);
}

} // namespace

// Space, #, % and ? are escaped, non-ASCII characters become their UTF-8 bytes in uppercase hex,
// brackets are escaped, while ( ) + & ' ~ pass through unchanged.
TEST(ThumbnailUriTest, EncodesLikeTheDesktop) {
    struct Case {
        QString path;
        QByteArray uri;
    };
    const Case cases[] = {
        {"/home/u/a.jpg", "file:///home/u/a.jpg"},
        {"/tmp/a b/c#d%e?.png", "file:///tmp/a%20b/c%23d%25e%3F.png"},
        {QString::fromUtf8("/사진/ü.jpg"), "file:///%EC%82%AC%EC%A7%84/%C3%BC.jpg"},
        {"/x/(1)+[2]&'~.jpg", "file:///x/(1)+%5B2%5D&'~.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbnailUri(c.path), c.uri) << qPrintable(c.path);
}

// Each case rewrites one green 128 x 96 entry with one key changed or dropped, then checks whether
// Read accepts it.
TEST_F(ThumbnailCacheTest, EntryValidityRules) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::pair<QString, QString>>&)> change;
        bool valid;
    };
    auto set = [](std::vector<std::pair<QString, QString>>& keys, const QString& key,
                  const QString& value) {
        for (auto& kv : keys)
            if (kv.first == key)
                kv.second = value;
    };
    auto drop = [](std::vector<std::pair<QString, QString>>& keys, const QString& key) {
        std::erase_if(keys, [&](const auto& kv) { return kv.first == key; });
    };
    // A missing size, another program's Software key and a fractional time after the right whole
    // second are accepted; a different or missing URI, a time one second off, a missing or
    // non-numeric time and a size one byte off are rejected.
    const Case cases[] = {
        {"all keys match", [](auto&) {}, true},
        {"no size recorded", [&](auto& k) { drop(k, "Thumb::Size"); }, true},
        {"other software", [&](auto& k) { set(k, "Software", "GNOME::ThumbnailFactory"); }, true},
        {"mtime with fraction", [&](auto& k) { set(k, "Thumb::MTime", mtime + ".25"); }, true},
        {"other uri", [&](auto& k) { set(k, "Thumb::URI", uri + "x"); }, false},
        {"no uri", [&](auto& k) { drop(k, "Thumb::URI"); }, false},
        {"mtime a second off",
         [&](auto& k) { set(k, "Thumb::MTime", QString::number(mtime.toLongLong() - 1)); }, false},
        {"no mtime", [&](auto& k) { drop(k, "Thumb::MTime"); }, false},
        {"mtime not a number", [&](auto& k) { set(k, "Thumb::MTime", "yesterday"); }, false},
        {"other size",
         [&](auto& k) { set(k, "Thumb::Size", QString::number(size.toLongLong() + 1)); }, false},
    };
    const QString entry = cache.EntryPath(source, ThumbnailCache::NormalSide);
    for (const Case& c : cases) {
        auto keys = ValidKeys();
        c.change(keys);
        ASSERT_TRUE(WriteForeignEntry(entry, Qt::green, keys));
        QSize natural;
        // natural reports the stored entry's size, 128 x 96, not the source's 400 x 300.
        const QImage read = cache.Read(source, QSize(100, 100), &natural);
        EXPECT_EQ(!read.isNull(), c.valid) << c.name;
        if (c.valid) {
            EXPECT_EQ(natural, QSize(128, 96)) << c.name;
        }
    }

    // A truncated entry is unreadable and ignored, so is a file that is no PNG at all.
    ASSERT_TRUE(WriteForeignEntry(entry, Qt::green, ValidKeys()));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Halving the file cuts the PNG's data off midway while its keys stay valid.
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    EXPECT_TRUE(cache.Read(source, QSize(100, 100)).isNull());
    ASSERT_TRUE(fixtures::WriteBytes(entry, "not a png"));
    EXPECT_TRUE(cache.Read(source, QSize(100, 100)).isNull());
}

TEST_F(ThumbnailCacheTest, AnotherProgramsEntryMakesTheCell) {
    // Green stands for red: the cell must come from the entry, not from the file.
    ASSERT_TRUE(WriteForeignEntry(cache.EntryPath(source, ThumbnailCache::NormalSide), Qt::green,
                                  ValidKeys()));
    // The source is red, so a green centre proves the cell was drawn from the entry.
    const QImage cell = MakeThumbnailCell(source, QSize(100, 100), &cache);
    EXPECT_EQ(cell.size(), QSize(100, 100));
    EXPECT_EQ(Centre(cell), QColor(Qt::green).rgb());

    // Only a large entry: it serves too, and wider cells than 128 use it alone.
    QFile::remove(cache.EntryPath(source, ThumbnailCache::NormalSide));
    ASSERT_TRUE(WriteForeignEntry(cache.EntryPath(source, ThumbnailCache::LargeSide), Qt::blue,
                                  ValidKeys(), QSize(256, 192)));
    EXPECT_EQ(Centre(MakeThumbnailCell(source, QSize(100, 100), &cache)), QColor(Qt::blue).rgb());
    // A 200 x 200 cell is wider than the normal side of 128, and the large entry still serves it.
    EXPECT_EQ(Centre(MakeThumbnailCell(source, QSize(200, 200), &cache)), QColor(Qt::blue).rgb());
}

TEST_F(ThumbnailCacheTest, OurEntriesAreReadByTheNextRun) {
    // Each run gets a new ThumbnailCache over the same root, so the second run can only find what
    // the first wrote to disk.
    const QImage first = RunWorker(std::make_shared<ThumbnailCache>(cache.Root()));
    ASSERT_EQ(Centre(first), QColor(Qt::red).rgb());

    const QString entry = cache.EntryPath(source, ThumbnailCache::NormalSide);
    const QFileInfo info(entry);
    ASSERT_TRUE(info.isFile());
    // Entries are private to the user: the file is 0600, its folder and the root 0700.
    EXPECT_EQ(Mode(entry), 0600);
    EXPECT_EQ(Mode(info.absolutePath()), 0700);
    EXPECT_EQ(Mode(cache.Root()), 0700);
    QImage stored(entry);
    // 400 x 300 scaled to the normal side of 128 gives 128 x 96.
    EXPECT_EQ(stored.size(), QSize(128, 96));
    EXPECT_EQ(stored.text("Thumb::URI"), uri);
    EXPECT_EQ(stored.text("Thumb::MTime"), mtime);
    EXPECT_EQ(stored.text("Thumb::Size"), size);
    EXPECT_EQ(stored.text("Software"), "Vimo");
    // Hidden is included so a dot-named temporary file left over from writing would also be
    // counted.
    EXPECT_EQ(QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file is left behind";

    // The file's pixels become garbage of the same size and time: only the entry can give red.
    const QDateTime modified = QFileInfo(source).lastModified();
    // Garbage of the same byte count keeps Thumb::Size matching, and restoring the time keeps
    // Thumb::MTime matching, so the entry stays valid.
    ASSERT_TRUE(fixtures::WriteBytes(source, QByteArray(size.toInt(), 'x')));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    const QImage second = RunWorker(std::make_shared<ThumbnailCache>(cache.Root()));
    EXPECT_EQ(Centre(second), QColor(Qt::red).rgb());
    EXPECT_EQ(second.size(), first.size());

    // Without a cache the garbage shows as the white cell.
    EXPECT_EQ(Centre(RunWorker(nullptr)), QColor(Qt::white).rgb());
}

// A normal entry is too small for the cells of a dense screen: those runs keep a large one too.
TEST_F(ThumbnailCacheTest, CellsOfDenseScreensAreReadFromLargeEntries) {
    // At ratio 1 the 100-pixel cell fits the normal entry; at ratio 2 it needs 200 device pixels,
    // over 128, so a 256 x 192 large entry is expected as well.
    struct Case {
        qreal ratio;
        QSize large; // empty: no large entry
    } cases[] = {{1.0, {}}, {2.0, {256, 192}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        // SetUp rewrites the red source and refreshes its keys after the previous pass overwrote
        // it with garbage; each ratio gets its own cache root.
        TearDown();
        SetUp();
        const auto shared = std::make_shared<ThumbnailCache>(
            dir.filePath(QStringLiteral("cache-%1/thumbnails").arg(c.ratio)));
        const QImage first = RunWorker(shared, c.ratio);
        // Cells are sized in device pixels: 100 x 100 times the ratio.
        ASSERT_EQ(first.size(), QSize(100, 100) * c.ratio);
        EXPECT_EQ(QImage(shared->EntryPath(source, ThumbnailCache::NormalSide)).size(),
                  QSize(128, 96));
        const QString large = shared->EntryPath(source, ThumbnailCache::LargeSide);
        EXPECT_EQ(QFileInfo(large).isFile(), !c.large.isEmpty());
        if (c.large.isEmpty())
            continue;
        EXPECT_EQ(QImage(large).size(), c.large);
        EXPECT_EQ(Mode(large), 0600);
        // Only the entry can give red now.
        const QDateTime modified = QFileInfo(source).lastModified();
        ASSERT_TRUE(fixtures::WriteBytes(source, QByteArray(size.toInt(), 'x')));
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        const QImage second = RunWorker(shared, c.ratio);
        EXPECT_EQ(second.size(), first.size());
        EXPECT_EQ(Centre(second), QColor(Qt::red).rgb());
    }
}

TEST_F(ThumbnailCacheTest, StaleEntryIsReplaced) {
    auto keys = ValidKeys();
    // A modification time that does not match the source makes the entry stale.
    keys[1].second = QStringLiteral("12345");
    const QString entry = cache.EntryPath(source, ThumbnailCache::NormalSide);
    ASSERT_TRUE(WriteForeignEntry(entry, Qt::green, keys));
    // The stale green entry is rejected, the cell comes from the red file, and the entry is
    // rewritten with the current time and red pixels.
    EXPECT_EQ(Centre(MakeThumbnailCell(source, QSize(100, 100), &cache)), QColor(Qt::red).rgb());
    EXPECT_EQ(QImage(entry).text("Thumb::MTime"), mtime);
    EXPECT_EQ(Centre(QImage(entry)), QColor(Qt::red).rgb());
}

TEST_F(ThumbnailCacheTest, SmallDecodesAndTheCacheItselfAreNeverStored) {
    // A reduced decode under 128 pixels of a larger picture.
    QImage small(100, 75, QImage::Format_RGB32);
    small.fill(Qt::red);
    // A 100 x 75 picture for a 400 x 300 source is a reduced decode, too small for a normal entry,
    // so Write refuses it.
    EXPECT_FALSE(cache.Write(source, small, QSize(400, 300)));
    // A whole picture under 128 pixels is stored as it is.
    EXPECT_TRUE(cache.Write(source, small, QSize(100, 75)));
    EXPECT_EQ(QImage(cache.EntryPath(source, ThumbnailCache::NormalSide)).size(), QSize(100, 75));

    // A picture inside the cache folders gets no entry, nor is one read for it.
    const QString inside = cache.Root() + QStringLiteral("/normal/some.png");
    ASSERT_TRUE(fixtures::WriteImage(inside, 400, 300, "PNG", Qt::red));
    EXPECT_TRUE(cache.Contains(inside));
    EXPECT_FALSE(cache.Contains(source));
    // Files under the cache root are never written back as entries of themselves.
    EXPECT_FALSE(cache.Write(inside, QImage(inside), QSize(400, 300)));
    const QImage cell = MakeThumbnailCell(inside, QSize(100, 100), &cache);
    EXPECT_EQ(Centre(cell), QColor(Qt::red).rgb());
    EXPECT_FALSE(QFileInfo::exists(cache.EntryPath(inside, ThumbnailCache::NormalSide)));
}

TEST_F(ThumbnailCacheTest, RemoveDropsEveryEntryOfTheFile) {
    ASSERT_TRUE(WriteForeignEntry(cache.EntryPath(source, ThumbnailCache::NormalSide), Qt::green,
                                  ValidKeys()));
    ASSERT_TRUE(WriteForeignEntry(cache.EntryPath(source, ThumbnailCache::LargeSide), Qt::green,
                                  ValidKeys()));
    const QString other = dir.filePath(QStringLiteral("photos/other.png"));
    ASSERT_TRUE(
        WriteForeignEntry(cache.EntryPath(other, ThumbnailCache::NormalSide), Qt::green, {}));
    cache.Remove(source);
    EXPECT_FALSE(QFileInfo::exists(cache.EntryPath(source, ThumbnailCache::NormalSide)));
    EXPECT_FALSE(QFileInfo::exists(cache.EntryPath(source, ThumbnailCache::LargeSide)));
    EXPECT_TRUE(QFileInfo::exists(cache.EntryPath(other, ThumbnailCache::NormalSide)));
}

// The desktop's cache is shared with other programs and holds sRGB: a display with a profile of
// its own changes the cells shown, never the entries written or how entries are read.
TEST_F(ThumbnailCacheTest, EntriesStaySrgbOnADisplayWithItsOwnProfile) {
    // The destructor restores the default display profile even when an ASSERT returns early.
    struct DisplayReset {
        ~DisplayReset() { ColorConversion::SetDisplayProfile({}); }
    } reset;
    const QRgb red = QColor(Qt::red).rgb();
    // A wide display (Adobe RGB's primaries): sRGB's red is less saturated there.
    ASSERT_TRUE(ColorConversion::SetDisplayProfile(ColorConversion::RgbProfile(
        {0.64, 0.33, 0.21, 0.71, 0.15, 0.06, 0.3127, 0.3290}, ColorConversion::Transfer::Gamma22)));
    QImage expected(1, 1, QImage::Format_RGB32);
    expected.setPixel(0, 0, red);
    // The expected shown colour is computed by the same conversion, and ASSERT_NE ensures the
    // profile really changes red, so the later checks are not vacuous.
    ASSERT_TRUE(ColorConversion::ToDisplay(expected, {}));
    const QRgb shownRed = expected.pixel(0, 0);
    ASSERT_NE(shownRed, red);

    // Allows two levels per channel for rounding between conversion paths.
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
               std::abs(qBlue(a) - qBlue(b)) <= 2;
    };
    const QImage made = MakeThumbnailCell(source, QSize(100, 100), &cache);
    EXPECT_TRUE(near(Centre(made), shownRed)) << std::hex << Centre(made);
    const QImage stored(cache.EntryPath(source, ThumbnailCache::NormalSide));
    ASSERT_FALSE(stored.isNull());
    // The failure message names the fault this check catches: display colours written into the
    // shared entry.
    EXPECT_EQ(Centre(stored), red) << "the entry holds the display's colours";
    // Read back from the entry: shown in the display's colours as well.
    const QImage again = MakeThumbnailCell(source, QSize(100, 100), &cache);
    EXPECT_TRUE(near(Centre(again), shownRed)) << std::hex << Centre(again);

    // On an sRGB display the same entry shows as stored.
    ColorConversion::SetDisplayProfile({});
    EXPECT_EQ(Centre(MakeThumbnailCell(source, QSize(100, 100), &cache)), red);
}
