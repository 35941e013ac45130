/*
 * Tests Trash::MoveToTrash against a home trash and a per-mount trash built in Scratch folders.
 * The fixture points HOME and XDG_DATA_HOME into the scratch folder, and EnvVar puts both back
 * afterwards. Each test moves files and checks the trashed path and the files/ and info/ folders.
 * It parses .trashinfo files with InfoFields. ShellFileOps' fault hook makes a step fail with a
 * chosen errno, and TearDown clears it. One test asks the trash-list tool, when installed, to read
 * what was trashed.
 */
#include "platform/Trash.h"

#include "platform/FileTreeHelpers.h"

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cerrno>

using namespace fixture;

namespace {

// Sets or unsets an environment variable for one test.
class EnvVar {
public:
    // Saves whether the variable was set and its value, so the destructor restores the exact
    // earlier state, including unset.
    explicit EnvVar(const char* name)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {}
    ~EnvVar() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    void Set(const QString& value) { qputenv(name_, QFile::encodeName(value)); }
    void Unset() { qunsetenv(name_); }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

QMap<QString, QString> InfoFields(const QString& infoPath) {
    QMap<QString, QString> fields;
    const QList<QByteArray> lines = ReadFile(infoPath).split('\n');
    EXPECT_EQ(lines.value(0), "[Trash Info]") << infoPath.toStdString();
    // The first line must be the section header. Later lines split at the first '=', and a line
    // without a key (eq <= 0) is skipped.
    for (const QByteArray& line : lines.mid(1)) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            fields[QString::fromUtf8(line.left(eq))] = QString::fromUtf8(line.mid(eq + 1));
    }
    return fields;
}

class MoveToTrash : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.isValid());
        ASSERT_TRUE(MakeDir(Home()));
        ASSERT_TRUE(MakeDir(Pics()));
        // With XDG_DATA_HOME set, the home trash is <scratch>/data/Trash, which is not created
        // beforehand.
        home.Set(Home());
        dataHome.Set(scratch.path() + "/data");
    }
    void TearDown() override { ShellFileOps::SetFaultHook({}); }

    QString Home() const { return scratch.path() + "/home"; }
    QString Pics() const { return scratch.path() + "/pics"; }

    Scratch scratch;
    EnvVar home{"HOME"};
    EnvVar dataHome{"XDG_DATA_HOME"};
};

} // namespace

TEST_F(MoveToTrash, HomeTrashIsMadeWhereTheEnvironmentSaysAndGetsAnInfoFile) {
    struct Case {
        const char* home;
        const char* xdgDataHome; // nullptr: unset
        const char* expectedTrash;
    } cases[] = {
        {"/h0", "/data", "/data/Trash"},                   // a data home that does not exist yet
        {"/h1", nullptr, "/h1/.local/share/Trash"},        // no ~/.local/share at all
        {"/h2", "relative/dir", "/h2/.local/share/Trash"}, // a relative data home is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedTrash);
        ASSERT_TRUE(MakeDir(scratch.path() + c.home));
        home.Set(scratch.path() + c.home);
        // Absolute data-home values are placed inside the scratch folder, and relative ones are
        // passed as they are.
        if (c.xdgDataHome)
            dataHome.Set(c.xdgDataHome[0] == '/' ? scratch.path() + c.xdgDataHome
                                                 : QString(c.xdgDataHome));
        else
            dataHome.Unset();
        const QString trash = scratch.path() + c.expectedTrash;
        ASSERT_FALSE(Exists(trash));
        EXPECT_EQ(Trash::HomeTrashPath(), trash);

        const QString file = Pics() + "/사진 1.jpg";
        ASSERT_TRUE(WriteFile(file, "picture"));
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QString trashed;
        ASSERT_EQ(Trash::MoveToTrash(file, &trashed), ShellFileOps::Ok);
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);

        EXPECT_FALSE(Exists(file));
        EXPECT_EQ(trashed, trash + "/files/사진 1.jpg");
        EXPECT_EQ(ReadFile(trashed), "picture");
        // The trash folder and both subfolders get mode 0700, even when they are made on demand.
        for (const char* sub : {"", "/files", "/info"})
            EXPECT_EQ(Lstat(trash + sub).st_mode & 07777, 0700u) << sub;

        const auto info = InfoFields(trash + "/info/사진 1.jpg.trashinfo");
        const QString encodedScratch = QString::fromLatin1(QFile::encodeName(scratch.path()));
        // Path holds the file-system bytes, percent-encoded, so the Hangul name and the space
        // appear as %XX escapes while the scratch prefix stays plain.
        EXPECT_EQ(info.value("Path"), encodedScratch + "/pics/%EC%82%AC%EC%A7%84%201.jpg");
        // The deletion date is local time without a zone. It must fall within a second of the
        // move.
        const QDateTime deleted =
            QDateTime::fromString(info.value("DeletionDate"), "yyyy-MM-dd'T'HH:mm:ss");
        EXPECT_TRUE(deleted.isValid()) << info.value("DeletionDate").toStdString();
        EXPECT_TRUE(deleted >= before && deleted <= after);
        if (!c.xdgDataHome || c.xdgDataHome[0] != '/') {
            EXPECT_FALSE(Exists("relative")); // nothing made beside the working folder
        }
    }
}

TEST_F(MoveToTrash, NamesInTheTrashAreUnique) {
    const QString trash = scratch.path() + "/data/Trash";
    QString first, second, folder, stale;
    ASSERT_TRUE(WriteFile(Pics() + "/a.jpg", "one"));
    ASSERT_EQ(Trash::MoveToTrash(Pics() + "/a.jpg", &first), ShellFileOps::Ok);
    ASSERT_TRUE(WriteFile(Pics() + "/a.jpg", "two"));
    ASSERT_EQ(Trash::MoveToTrash(Pics() + "/a.jpg", &second), ShellFileOps::Ok);
    EXPECT_EQ(first, trash + "/files/a.jpg");
    // A second file with the same name gets ".2" appended, and its info file is named after it.
    // Both entries record the same original path.
    EXPECT_EQ(second, trash + "/files/a.jpg.2");
    EXPECT_EQ(ReadFile(first), "one");
    EXPECT_EQ(ReadFile(second), "two");
    EXPECT_EQ(InfoFields(trash + "/info/a.jpg.2.trashinfo").value("Path"),
              InfoFields(trash + "/info/a.jpg.trashinfo").value("Path"));

    // An entry in files/ without an info file is left alone.
    ASSERT_TRUE(WriteFile(trash + "/files/b.jpg", "leftover"));
    ASSERT_TRUE(WriteFile(Pics() + "/b.jpg", "new"));
    // A name already taken in files/ counts even without an info file, so "b.jpg.2" is used and
    // the leftover is neither touched nor given an info file.
    ASSERT_EQ(Trash::MoveToTrash(Pics() + "/b.jpg", &stale), ShellFileOps::Ok);
    EXPECT_EQ(stale, trash + "/files/b.jpg.2");
    EXPECT_EQ(ReadFile(trash + "/files/b.jpg"), "leftover");
    EXPECT_FALSE(Exists(trash + "/info/b.jpg.trashinfo"));

    // A folder goes whole.
    ASSERT_TRUE(MakeDir(Pics() + "/album"));
    ASSERT_TRUE(WriteFile(Pics() + "/album/c.jpg", "three"));
    ASSERT_EQ(Trash::MoveToTrash(Pics() + "/album", &folder), ShellFileOps::Ok);
    EXPECT_EQ(ReadFile(folder + "/c.jpg"), "three");
    // A folder moves with its contents. Moving it again reports SourceMissing.
    EXPECT_EQ(Trash::MoveToTrash(Pics() + "/album"), ShellFileOps::SourceMissing);
}

TEST_F(MoveToTrash, ARenameThatFailsLeavesTheFileAndNoInfoFile) {
    const QString trash = scratch.path() + "/data/Trash";
    ASSERT_TRUE(WriteFile(Pics() + "/a.jpg", "keep"));
    for (const int error : {EXDEV, EACCES}) {
        // Every file step fails with the errno: EXDEV for a cross-device move, EACCES for a denied
        // one. Either way the source stays and both trash folders stay empty, with no leftover
        // info file.
        ShellFileOps::SetFaultHook([error](ShellFileOps::Step, const QString&) { return error; });
        EXPECT_NE(Trash::MoveToTrash(Pics() + "/a.jpg"), ShellFileOps::Ok);
        EXPECT_EQ(ReadFile(Pics() + "/a.jpg"), "keep");
        EXPECT_TRUE(
            QDir(trash + "/info").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        EXPECT_TRUE(
            QDir(trash + "/files").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

TEST_F(MoveToTrash, AFileOnAnotherMountGoesToThatMountsTrash) {
    Scratch shm(QStringLiteral("/dev/shm/vimo-test-XXXXXX"));
    if (!shm.isValid())
        GTEST_SKIP() << "no /dev/shm";
    // The test needs /dev/shm to be another mount without a shared .Trash folder, and otherwise
    // skips. MountPointOf must also resolve a path that does not exist.
    const QString topdir = Trash::MountPointOf(shm.path());
    if (topdir == Trash::MountPointOf(scratch.path()))
        GTEST_SKIP() << "/dev/shm is not another mount";
    if (Exists(topdir + "/.Trash"))
        GTEST_SKIP() << "the mount has a shared .Trash folder";
    EXPECT_EQ(Trash::MountPointOf(shm.path() + "/not/there"), topdir);

    // On another mount the trash is <topdir>/.Trash-<uid>, which is removed afterwards only if
    // this test made it.
    const QString trash = topdir + "/.Trash-" + QString::number(getuid());
    const bool trashExisted = Exists(trash);
    const QString file = shm.path() + "/on-tmpfs.jpg";
    ASSERT_TRUE(WriteFile(file, "tmpfs"));
    QString trashed;
    const auto result = Trash::MoveToTrash(file, &trashed);
    const QString info = trash + "/info/" + QFileInfo(trashed).fileName() + ".trashinfo";
    const auto fields = InfoFields(info);
    // Clean up the shared mount's trash before checking anything else.
    QFile::remove(trashed);
    QFile::remove(info);
    if (!trashExisted) {
        rmdir(Native(trash + "/files").constData());
        rmdir(Native(trash + "/info").constData());
        rmdir(Native(trash).constData());
    }

    ASSERT_EQ(result, ShellFileOps::Ok);
    EXPECT_TRUE(trashed.startsWith(trash + "/files/on-tmpfs.jpg")) << trashed.toStdString();
    EXPECT_FALSE(Exists(file));
    // The info file records the absolute path, and the home trash under the data home is never
    // made.
    EXPECT_EQ(fields.value("Path"), QString::fromLatin1(QFile::encodeName(file)));
    EXPECT_FALSE(Exists(scratch.path() + "/data/Trash"));
}

TEST_F(MoveToTrash, TrashCliListsTrashedItemsWithTheirOriginalPaths) {
    const QString tool = QStandardPaths::findExecutable("trash-list");
    if (tool.isEmpty())
        GTEST_SKIP() << "trash-cli is not installed";
    // Names with a literal "%20", a '#' and a folder must decode back to the same path through an
    // independent reader.
    const QStringList originals = {Pics() + "/사진 1.jpg", Pics() + "/a%20b #1.jpg",
                                   Pics() + "/album"};
    ASSERT_TRUE(WriteFile(originals[0], "one"));
    ASSERT_TRUE(WriteFile(originals[1], "two"));
    ASSERT_TRUE(MakeDir(originals[2]));
    for (const QString& path : originals)
        ASSERT_EQ(Trash::MoveToTrash(path), ShellFileOps::Ok) << path.toStdString();

    QProcess list;
    // The child inherits this process's environment, so it reads the scratch trash.
    list.start(tool, {}); // sees HOME and XDG_DATA_HOME of the fixture
    ASSERT_TRUE(list.waitForFinished(30000));
    // Each line: "YYYY-MM-DD HH:MM:SS PATH".
    QStringList listed;
    // The date and time take 19 characters plus a space, so the path starts at index 20. Shorter
    // lines carry no path.
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split('\n'))
        if (line.size() > 20)
            listed << line.mid(20);
    for (const QString& path : originals)
        EXPECT_TRUE(listed.contains(path))
            << path.toStdString() << " not in " << listed.join(" | ").toStdString();
}
