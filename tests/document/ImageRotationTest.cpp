#include "document/ImageRotation.h"
#include "document/FileReplacement.h"

#include "document/ImageEdits.h"
#include "imaging/GifCodec.h"
#include "support/FakePanes.h"
#include "support/Fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace fixtures;

#if defined(__SANITIZE_ADDRESS__)
#define VIMO_TEST_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VIMO_TEST_ASAN
#endif
#endif

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// 64 x 48, with a corner mark so that a turn shows.
bool WritePhoto(const QString& path, const char* format = "JPG") {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 200));
    QPainter(&image).fillRect(0, 0, 16, 16, Qt::white);
    return image.save(path, format, 95);
}

QSize SizeOf(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.size();
}

struct stat Stat(const QString& path, bool follow = true) {
    struct stat st {};
    const QByteArray p = QFile::encodeName(path);
    if ((follow ? stat(p.constData(), &st) : lstat(p.constData(), &st)) != 0)
        st.st_mode = 0;
    return st;
}

QStringList Leftovers(const QString& folder) {
    return QDir(folder).entryList({".vimo-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// A small JPEG whose frame header claims `claimed`, padded after its end so that its size
// passes for a picture that large.
QByteArray ClaimingJpeg(QSize claimed) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    qsizetype at = 2;
    while (at + 9 < jpeg.size() && uchar(jpeg[at + 1]) != 0xC0)
        at += 2 + ((uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]));
    // Marker, length, precision, then height and width.
    jpeg[at + 5] = char(claimed.height() >> 8);
    jpeg[at + 6] = char(claimed.height() & 0xFF);
    jpeg[at + 7] = char(claimed.width() >> 8);
    jpeg[at + 8] = char(claimed.width() & 0xFF);
    return jpeg + QByteArray(qsizetype(qint64(claimed.width()) * claimed.height() / 2048), '\0');
}

// Runs `run` in a child process whose address space may grow by `room` bytes at most: its
// exit code, or 128 + the signal that ended it (an abort on an allocation failure).
int InLimitedMemory(rlim_t room, const std::function<int()>& run) {
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(120); // a hang fails the test instead of stopping the run
        long pages = 0;
        FILE* statm = fopen("/proc/self/statm", "r");
        if (!statm || fscanf(statm, "%ld", &pages) != 1)
            _exit(100);
        fclose(statm);
        const rlim_t used = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
        const struct rlimit limit = {used + room, used + room};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(101);
        int code = 0;
        try {
            code = run();
        } catch (...) {
            std::abort(); // as an exception that escapes a command ends the program
        }
        _exit(code);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

TEST(ImageRotation, TurnsInPlaceKeepingNamePermissionsLinksAndInodes) {
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ASSERT_TRUE(QDir(d).mkdir("real"));

    // A hidden, read-only file stays hidden and read-only.
    ASSERT_TRUE(WritePhoto(d + "/.hidden.jpg"));
    chmod(QFile::encodeName(d + "/.hidden.jpg").constData(), 0444);
    // A link: the file it points to turns, the link stays a link.
    ASSERT_TRUE(WritePhoto(d + "/real/target.jpg"));
    ASSERT_TRUE(QFile::link(d + "/real/target.jpg", d + "/link.jpg"));
    // Two hard links to one file: both see the turn, the inode stays.
    ASSERT_TRUE(WritePhoto(d + "/first.jpg"));
    ASSERT_EQ(link(QFile::encodeName(d + "/first.jpg").constData(),
                   QFile::encodeName(d + "/second.jpg").constData()),
              0);
    const ino_t inode = Stat(d + "/first.jpg").st_ino;

    for (const char* name : {"/.hidden.jpg", "/link.jpg", "/first.jpg"})
        EXPECT_EQ(RotateImageFile(d + name, true), RotationResult::Ok) << name;

    EXPECT_EQ(SizeOf(d + "/.hidden.jpg"), QSize(48, 64));
    EXPECT_EQ(Stat(d + "/.hidden.jpg").st_mode & 07777, 0444u);
    EXPECT_TRUE(S_ISLNK(Stat(d + "/link.jpg", false).st_mode));
    EXPECT_EQ(SizeOf(d + "/real/target.jpg"), QSize(48, 64));
    EXPECT_EQ(SizeOf(d + "/second.jpg"), QSize(48, 64));
    EXPECT_EQ(Stat(d + "/second.jpg").st_ino, inode);
    EXPECT_EQ(Stat(d + "/first.jpg").st_nlink, 2u);
    EXPECT_TRUE(Leftovers(d).isEmpty());
    EXPECT_TRUE(Leftovers(d + "/real").isEmpty());

    // Other formats are written back in their own format.
    ASSERT_TRUE(WritePhoto(d + "/p.png", "PNG"));
    EXPECT_EQ(RotateImageFile(d + "/p.png", false), RotationResult::Ok);
    EXPECT_EQ(QImageReader(d + "/p.png").format(), "png");
    EXPECT_EQ(SizeOf(d + "/p.png"), QSize(48, 64));
    EXPECT_EQ(QImage(d + "/p.png").pixel(0, 63), qRgb(255, 255, 255)); // the mark went down-left
}

TEST(ImageRotation, AnAnimatedGifKeepsEveryFrameDelayAndDisposal) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath("anim.gif");
    const QList<QRgb> palette = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    std::vector<GifFrame> frames(3);
    const int delays[] = {10, 20, 30};
    const int disposals[] = {GifFrame::Keep, GifFrame::RestoreBackground,
                             GifFrame::RestorePrevious};
    for (int i = 0; i < 3; ++i) {
        frames[i].rect = i == 0 ? QRect(0, 0, 40, 30) : QRect(5 * i, 2 * i, 8, 6);
        frames[i].palette = palette;
        frames[i].indices = QByteArray(frames[i].rect.width() * frames[i].rect.height(), char(i));
        frames[i].delay = delays[i];
        frames[i].disposal = disposals[i];
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(GifCodec::Write(GifAnimation(QSize(40, 30), frames, 3, 0), f));
    }
    ASSERT_EQ(RotateImageFile(path, true), RotationResult::Ok);
    const std::optional<GifAnimation> turned = GifCodec::Read(ReadAll(path));
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->Screen(), QSize(30, 40));
    ASSERT_EQ(turned->Frames().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(turned->Frames()[i].delay, delays[i]);
        EXPECT_EQ(turned->Frames()[i].disposal, disposals[i]);
    }
    EXPECT_EQ(turned->Frames()[1].rect.size(), QSize(6, 8));
}

TEST(ImageRotation, FailuresLeaveTheOriginalAsItWas) {
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ASSERT_TRUE(WriteBytes(d + "/fake.jpg", QByteArray("\xFF\xD8\xFF") + QByteArray(500, 'x')));
    ASSERT_TRUE(WriteBytes(d + "/notes.txt", "just text"));
    EXPECT_EQ(RotateImageFile(d + "/fake.jpg", true), RotationResult::NotAnImage);
    EXPECT_EQ(RotateImageFile(d + "/notes.txt", true), RotationResult::NotAnImage);
    EXPECT_EQ(RotateImageFile(d + "/missing.jpg", true), RotationResult::NotAnImage);
    EXPECT_EQ(ReadAll(d + "/notes.txt"), "just text");

    // A writer that fails, after writing part or nothing: the file keeps its bytes.
    ASSERT_TRUE(WritePhoto(d + "/photo.jpg"));
    const QByteArray before = ReadAll(d + "/photo.jpg");
    for (const bool partly : {false, true}) {
        const int e = ReplaceFileContent(d + "/photo.jpg", [&](const QString& temp) {
            if (partly)
                WriteBytes(temp, "half a pic");
            return false;
        });
        EXPECT_NE(e, 0);
        EXPECT_EQ(ReadAll(d + "/photo.jpg"), before);
    }
    if (geteuid() != 0) {
        // A folder that may not be written: no temporary file, nothing turned.
        chmod(QFile::encodeName(d).constData(), 0555);
        EXPECT_EQ(RotateImageFile(d + "/photo.jpg", true), RotationResult::WriteFailed);
        chmod(QFile::encodeName(d).constData(), 0755);
        EXPECT_EQ(ReadAll(d + "/photo.jpg"), before);
    }
    // An empty result never replaces a picture.
    EXPECT_NE(ReplaceFileContent(d + "/photo.jpg", [](const QString&) { return true; }), 0);
    EXPECT_EQ(ReadAll(d + "/photo.jpg"), before);
    EXPECT_TRUE(Leftovers(d).isEmpty());
}

// A turn needs memory for the turned picture only; a picture that claims more than the decoder
// allows, or more than the memory left, is not turned and the file keeps its bytes.
TEST(ImageRotation, ATurnWithinLittleMemoryNeverAbortsAndFailsWithoutTouchingTheFile) {
#ifdef VIMO_TEST_ASAN
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit";
#endif
    QTemporaryDir tmp;
    const QString d = tmp.path();
    // Tall and narrow: a buffer sized by its longer side both ways would need gigabytes.
    QImage tall(17, 34665, QImage::Format_RGB32);
    tall.fill(QColor(40, 90, 200));
    ASSERT_TRUE(tall.save(d + "/tall.jpg", "JPG", 50));
    struct Case {
        const char* name;
        QByteArray bytes; // empty: tall.jpg as written above
        RotationResult expected;
        QSize turned; // the stored size afterwards
    } cases[] = {
        // Its width is no whole number of blocks: the orientation tag turns it.
        {"tall.jpg", {}, RotationResult::Ok, QSize(17, 34665)},
        {"beyond-limits.jpg", ClaimingJpeg({20000, 12000}), RotationResult::NotAnImage,
         QSize(20000, 12000)},
        {"beyond-memory.jpg", ClaimingJpeg({14000, 14000}), RotationResult::NotAnImage,
         QSize(14000, 14000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = d + "/" + c.name;
        if (!c.bytes.isEmpty()) {
            ASSERT_TRUE(WriteBytes(path, c.bytes));
        }
        const QByteArray before = ReadAll(path);
        const int exit =
            InLimitedMemory(512 << 20, [&] { return int(RotateImageFile(path, true)); });
        EXPECT_EQ(exit, int(c.expected));
        EXPECT_EQ(SizeOf(path), c.turned);
        if (c.expected != RotationResult::Ok) {
            EXPECT_EQ(ReadAll(path), before);
        }
    }
    EXPECT_TRUE(Leftovers(d).isEmpty());
}

// Another program puts a new file in place, or changes the file, while it is being turned: the
// turned old picture is thrown away and the file stays as the other program left it.
TEST(ImageRotation, AFileReplacedOrChangedWhileTurningIsLeftAsTheOtherProgramMadeIt) {
    QTemporaryDir tmp;
    const QString d = tmp.path();
    struct Case {
        const char* name;
        const char* format;
        std::function<void(const QString& path)> meanwhile;
        RotationResult expected;
    } cases[] = {
        {"moved over (jpg)", "JPG",
         [&](const QString& path) {
             WriteImage(d + "/new.jpg", 30, 20, "JPG");
             rename(QFile::encodeName(d + "/new.jpg").constData(), QFile::encodeName(path));
         },
         RotationResult::WriteFailed},
        {"moved over (png)", "PNG",
         [&](const QString& path) {
             WriteImage(d + "/new.png", 30, 20, "PNG");
             rename(QFile::encodeName(d + "/new.png").constData(), QFile::encodeName(path));
         },
         RotationResult::WriteFailed},
        {"written into", "JPG",
         [](const QString& path) {
             QFile f(path);
             if (f.open(QIODevice::Append))
                 f.write("more");
         },
         RotationResult::WriteFailed},
        {"touched", "JPG",
         [](const QString& path) {
             const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
             utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
         },
         RotationResult::WriteFailed},
        {"left alone", "JPG", [](const QString&) {}, RotationResult::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = d + "/photo." + QString(c.format).toLower();
        ASSERT_TRUE(WritePhoto(path, c.format));
        QByteArray after;
        SetReplacementHook([&](const QString& real) {
            c.meanwhile(real);
            after = ReadAll(real);
        });
        EXPECT_EQ(RotateImageFile(path, true), c.expected);
        SetReplacementHook({});
        if (c.expected == RotationResult::Ok) {
            EXPECT_EQ(SizeOf(path), QSize(48, 64));
        } else {
            EXPECT_EQ(ReadAll(path), after);
        }
        EXPECT_TRUE(Leftovers(d).isEmpty());
    }
}

TEST(ImageRotation, TurningTwiceKeepsTheFirstBackupAndNoBackupWhenSwitchedOff) {
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ASSERT_TRUE(WritePhoto(d + "/a.jpg"));
    ASSERT_TRUE(WritePhoto(d + "/b.jpg"));
    ASSERT_TRUE(WriteBytes(d + "/notes.txt", "text"));
    ASSERT_TRUE(QDir(d).mkdir("sub"));
    const QByteArray original = ReadAll(d + "/a.jpg");
    const QString backups = d + "/테살리 원본";

    FakeWorld world;
    {
        ScopedIni ini("[MainOption]\nImageBackUp=FALSE\n");
        world.doc.ListFolder(d);
        world.doc.WaitForListing();
        for (int i = 0; i < world.list.ItemCount(); ++i)
            world.list.AddToSelection(i);
        const auto report = world.doc.Edits().RotateSelection(true);
        EXPECT_EQ(report.turned.size(), 2u); // a.jpg and b.jpg; "..", sub and notes.txt skipped
        EXPECT_FALSE(report.backupFolderMade);
        EXPECT_FALSE(QFileInfo::exists(backups));
        EXPECT_EQ(ReadAll(d + "/notes.txt"), "text");
    }
    ScopedIni ini; // ImageBackUp is on by default
    world.doc.ListFolder(d);
    world.doc.WaitForListing();
    const QByteArray turnedOnce = ReadAll(d + "/a.jpg");
    for (int i = 0; i < world.list.ItemCount(); ++i)
        if (world.list.items[i]->name == "a.jpg")
            world.list.Select({i});
    const auto first = world.doc.Edits().RotateSelection(false);
    EXPECT_EQ(first.turned.size(), 1u);
    EXPECT_TRUE(first.backupFolderMade);
    const auto second = world.doc.Edits().RotateSelection(false);
    EXPECT_EQ(second.turned.size(), 1u);
    EXPECT_FALSE(second.backupFolderMade);
    EXPECT_EQ(ReadAll(backups + "/a.jpg"), turnedOnce);
    EXPECT_NE(ReadAll(d + "/a.jpg"), turnedOnce);
    EXPECT_FALSE(QFileInfo::exists(backups + "/b.jpg"));
    EXPECT_NE(original, turnedOnce);

    // A backup that cannot be made stops the turn: a file stands where the folder should be.
    QTemporaryDir other;
    ASSERT_TRUE(WritePhoto(other.filePath("c.jpg")));
    ASSERT_TRUE(WriteBytes(other.filePath("테살리 원본"), "in the way"));
    const QByteArray c = ReadAll(other.filePath("c.jpg"));
    world.doc.ListFolder(other.path());
    world.doc.WaitForListing();
    world.list.ClearSelection();
    for (int i = 0; i < world.list.ItemCount(); ++i)
        if (world.list.items[i]->name == "c.jpg")
            world.list.Select({i});
    const auto refused = world.doc.Edits().RotateSelection(true);
    EXPECT_TRUE(refused.turned.empty());
    EXPECT_EQ(refused.failed, QStringList{other.filePath("c.jpg")});
    EXPECT_EQ(ReadAll(other.filePath("c.jpg")), c);
}

// Formats read but not written are refused before anything is written: a HEIC, AVIF or JPEG XL
// turned would come back as another format under its name (a phone's HEIC named ".jpg" as a
// JPEG), losing the original. No backup is made for them either.
TEST(ImageRotation, FormatsThatCannotBeWrittenBackAreRefusedUntouched) {
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ASSERT_TRUE(WritePhoto(d + "/source.png", "PNG"));
    const struct {
        const char* tool;
        QStringList arguments;
        const char* name;
    } encoders[] = {
        {"heif-enc", {"-q", "80", d + "/source.png", "-o", d + "/phone.heic"}, "phone.heic"},
        {"heif-enc", {"-q", "80", d + "/source.png", "-o", d + "/renamed.jpg"}, "renamed.jpg"},
        {"avifenc", {"-s", "10", d + "/source.png", d + "/export.avif"}, "export.avif"},
        {"cjxl", {d + "/source.png", d + "/export.jxl"}, "export.jxl"},
    };
    for (const auto& e : encoders) {
        SCOPED_TRACE(e.name);
        QProcess encoder;
        encoder.start(QString::fromLatin1(e.tool), e.arguments);
        ASSERT_TRUE(encoder.waitForFinished(60000) && encoder.exitCode() == 0)
            << e.tool << " is missing or failed (scripts/deps.sh installs it)";
        const QString path = d + "/" + e.name;
        const QByteArray before = ReadAll(path);
        ASSERT_FALSE(before.isEmpty());
        EXPECT_FALSE(CanTurnInPlace(path));
        EXPECT_EQ(RotateImageFile(path, true), RotationResult::NotAnImage);
        EXPECT_EQ(ReadAll(path), before);
    }
    EXPECT_TRUE(CanTurnInPlace(d + "/source.png"));

    ScopedIni ini; // ImageBackUp is on by default
    FakeWorld world;
    world.doc.ListFolder(d);
    world.doc.WaitForListing();
    for (int i = 0; i < world.list.ItemCount(); ++i)
        if (world.list.items[i]->name == "renamed.jpg")
            world.list.Select({i});
    const auto refused = world.doc.Edits().RotateSelection(true);
    EXPECT_TRUE(refused.turned.empty());
    EXPECT_EQ(refused.failed, QStringList{d + "/renamed.jpg"});
    EXPECT_FALSE(refused.backupFolderMade);
    EXPECT_FALSE(QFileInfo::exists(d + "/테살리 원본"));
}

TEST(ImageRotation, SaveAsWritesTheExtensionsFormatOrNothing) {
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ASSERT_TRUE(WritePhoto(d + "/photo.jpg"));
    EXPECT_TRUE(SaveImageAs(d + "/photo.jpg", d + "/copy.png"));
    EXPECT_EQ(QImageReader(d + "/copy.png").format(), "png");
    EXPECT_TRUE(SaveImageAs(d + "/photo.jpg", d + "/copy.bmp"));
    EXPECT_EQ(QImageReader(d + "/copy.bmp").format(), "bmp");
    EXPECT_FALSE(SaveImageAs(d + "/photo.jpg", d + "/copy.xyz"));
    EXPECT_FALSE(SaveImageAs(d + "/photo.jpg", d + "/noextension"));
    EXPECT_FALSE(QFileInfo::exists(d + "/copy.xyz"));
    EXPECT_FALSE(QFileInfo::exists(d + "/noextension"));
    ASSERT_TRUE(WriteBytes(d + "/kept.png", "old"));
    EXPECT_FALSE(SaveImageAs(d + "/missing.jpg", d + "/kept.png"));
    EXPECT_EQ(ReadAll(d + "/kept.png"), "old");
    EXPECT_TRUE(Leftovers(d).isEmpty());
}
