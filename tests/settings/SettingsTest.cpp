/*
 * Checks Settings, which reads and writes named keys of one INI file whose path comes from the
 * VIMO_INI variable, and IniLocation, which chooses that path. The SettingsFile fixture points
 * VIMO_INI at a file in a fresh temporary folder before each test, and it writes or reads that
 * file's raw bytes, so tests see the stored text exactly. The tests pin the defaults, how text
 * becomes booleans, numbers and lists, which section each key lands in, and that every call goes
 * back to the file and the environment.
 */
#include "settings/Settings.h"
#include "settings/IniLocation.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>

namespace {

// Points VIMO_INI at a file of a fresh folder for the test's lifetime.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // A temporary folder that could not be made would leave path meaningless; the test stops
        // here instead.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("Vimo.ini");
        // This is set before any Settings call, since Settings::Path reads the variable on each
        // call, as PathIsRecomputedAtEveryCall shows.
        qputenv("VIMO_INI", path.toUtf8());
    }
    // VIMO_INI is unset rather than restored to any earlier value; the QTemporaryDir member then
    // removes the folder and file when the fixture goes.
    void TearDown() override { qunsetenv("VIMO_INI"); }

    // Replaces the whole file with content, creating it when absent.
    void Store(const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray Stored() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString path;
};

} // namespace

// With no file, each getter returns its own default, which differs by key (true for HideFile, 2
// for TimeSet), and reading must not create the file.
TEST_F(SettingsFile, DefaultsWithoutAFile) {
    EXPECT_EQ(Settings::Path(), path);
    EXPECT_TRUE(Settings::HideFile());
    EXPECT_TRUE(Settings::ImageFileView());
    EXPECT_FALSE(Settings::DeleteFile());
    EXPECT_FALSE(Settings::ThumbDBClk());
    EXPECT_TRUE(Settings::ClkMax());
    EXPECT_EQ(Settings::SizeState(), 1);
    EXPECT_EQ(Settings::BackColor(), 0);
    EXPECT_FALSE(Settings::NoEnlarge());
    EXPECT_TRUE(Settings::ReadNumbers(inikeys::WindowSplitters).isEmpty());
    EXPECT_EQ(Settings::LastFolder(), QString());
    EXPECT_EQ(Settings::TimeSet(), 2);
    EXPECT_EQ(Settings::SortState2(), 1);
    EXPECT_FALSE(QFile::exists(path)); // reading creates nothing
}

// A boolean reads true only when its trimmed value is exactly TRUE in capitals. An empty value
// reads false even for HideFile, whose default is true, because a present key beats the default.
TEST_F(SettingsFile, BooleansAreExactlyTRUE) {
    struct Case {
        const char* stored;
        bool read;
    } cases[] = {{"TRUE", true}, {" TRUE ", true}, {"true", false}, {"True", false},
                 {"", false},    {"1", false},     {"TRUEX", false}};
    for (const Case& c : cases) {
        // Both keys get one stored value, so a key whose default is true (HideFile) and one whose
        // default is false (DeleteFile) must read alike.
        Store(QByteArray("[MainOption]\nHideFile=") + c.stored + "\nDeleteFile=" + c.stored + "\n");
        EXPECT_EQ(Settings::HideFile(), c.read) << c.stored;
        EXPECT_EQ(Settings::DeleteFile(), c.read) << c.stored;
    }
}

// Numbers parse as C atoi does: leading blanks, an optional sign, then ASCII digits up to the
// first other character, giving 0 when no digit follows. "0x10" stops at the x, and "- 3" has a
// blank after its sign. Out-of-range numbers clamp to INT_MAX or INT_MIN rather than wrapping.
TEST_F(SettingsFile, NumbersReadLikeAtoi) {
    struct Case {
        const char* stored;
        int read;
    } cases[] = {{"5", 5},
                 {"abc", 0},
                 {"12abc", 12},
                 {"  -7", -7},
                 {"+3", 3},
                 {"", 0},
                 {"- 3", 0},
                 {"0x10", 0},
                 {"٣", 0},
                 {"99999999999", INT_MAX},
                 {"-99999999999", INT_MIN}};
    for (const Case& c : cases) {
        Store(QByteArray("[AutoViewOption]\nTimeSet=") + c.stored + "\n");
        EXPECT_EQ(Settings::TimeSet(), c.read) << c.stored;
        // Atoi gets the same cases, so TimeSet and Atoi must follow one rule.
        EXPECT_EQ(Settings::Atoi(QString::fromUtf8(c.stored)), c.read) << c.stored;
    }
}

// Toggle writes FALSE only when the key reads true, and TRUE otherwise. A missing key counts by
// its default, which is true for ImageFileView, so the first toggle of a missing key writes FALSE.
TEST_F(SettingsFile, ToggleWritesTRUEFromAnythingElseAndTwiceLeavesTRUEOrFALSE) {
    struct Case {
        const char* before; // nullptr: no key
        const char* first;
        const char* second;
    } cases[] = {{nullptr, "FALSE", "TRUE"},
                 {"TRUE", "FALSE", "TRUE"},
                 {"FALSE", "TRUE", "FALSE"},
                 {"maybe", "TRUE", "FALSE"},
                 {"true", "TRUE", "FALSE"}};
    for (const Case& c : cases) {
        // Each case starts with no file, so the key is missing unless before is given.
        QFile::remove(path);
        if (c.before)
            Settings::WriteText(inikeys::ImageFileView, c.before);
        Settings::Toggle(inikeys::ImageFileView);
        const char* what = c.before ? c.before : "(missing)";
        EXPECT_EQ(Settings::ReadText(inikeys::ImageFileView, "none"), c.first) << what;
        Settings::Toggle(inikeys::ImageFileView);
        EXPECT_EQ(Settings::ReadText(inikeys::ImageFileView, "none"), c.second) << what;
    }
}

// Each key lands in its own section. A section is appended after a blank line the first time one
// of its keys is written, and ImageFileView joins MainOption ahead of the later sections. Booleans
// are stored as TRUE or FALSE, numbers as signed decimals.
TEST_F(SettingsFile, WritesLandInTheirSectionsAndAreSeenAtOnce) {
    Settings::WriteBool(inikeys::HideFile, false);
    Settings::WriteInt(inikeys::SortState, 3);
    Settings::WriteInt(inikeys::SizeState, -2);
    Settings::WriteBool(inikeys::ImageFileView, true);
    EXPECT_EQ(Stored(), "[MainOption]\nHideFile=FALSE\nImageFileView=TRUE\n\n"
                        "[GeneralOption]\nSortState=3\n\n"
                        "[AutoViewOption]\nSizeState=-2\n");
    // Another program's change is seen by the next read: nothing is cached.
    Store("[MainOption]\nHideFile=TRUE\n");
    EXPECT_TRUE(Settings::HideFile());
    // SortState is gone from the replaced file, so its default 0 comes back.
    EXPECT_EQ(Settings::SortState(), 0);
}

// A list is stored as comma-joined decimals with no blanks. On reading, the text splits at commas
// and each piece follows the atoi rule: " 5 " is 5, and "x" or an empty piece is 0. An empty value
// gives an empty list.
TEST_F(SettingsFile, ListsOfNumbersReadAsTheyWereWritten) {
    Settings::WriteNumbers(inikeys::WindowColumns, {318, 82, 110, 140});
    EXPECT_EQ(Stored(), "[WindowState]\nColumns=318,82,110,140\n");
    EXPECT_EQ(Settings::ReadNumbers(inikeys::WindowColumns), (QList<int>{318, 82, 110, 140}));
    struct Case {
        const char* stored;
        QList<int> read;
    } cases[] = {{"", {}}, {" 5 , -3,x", {5, -3, 0}}, {"7", {7}}, {"1,,2", {1, 0, 2}}};
    for (const Case& c : cases) {
        Store(QByteArray("[WindowState]\nSplitters=") + c.stored + "\n");
        EXPECT_EQ(Settings::ReadNumbers(inikeys::WindowSplitters), c.read) << c.stored;
    }
}

TEST_F(SettingsFile, PathIsRecomputedAtEveryCall) {
    EXPECT_EQ(Settings::Path(), path);
    qunsetenv("VIMO_INI");
    // With VIMO_INI unset, the test expects Vimo.ini beside the running executable.
    EXPECT_EQ(Settings::Path(), QCoreApplication::applicationDirPath() + "/Vimo.ini");
}

// IniLocation takes an override path, the executable's folder, whether that folder is writable,
// and the user's configuration folder. A non-empty override always wins. Otherwise the file sits
// beside the executable when that folder is writable and its last name is not bin, ignoring a
// trailing slash. In every other case it is vimo/Vimo.ini under the configuration folder.
TEST(IniLocation, OverrideThenExecutableFolderThenConfigFolder) {
    struct Case {
        const char* overridePath;
        const char* executableFolder;
        bool writable;
        const char* expected;
    } cases[] = {
        {"/tmp/t.ini", "/opt/vimo", true, "/tmp/t.ini"},
        {"/tmp/t.ini", "/opt/vimo", false, "/tmp/t.ini"},
        {"/tmp/t.ini", "/usr/bin", false, "/tmp/t.ini"},
        // A build folder or a folder of its own keeps the INI beside the executable.
        {"", "/opt/vimo", true, "/opt/vimo/Vimo.ini"},
        {"", "/home/u/src/vimo/build", true, "/home/u/src/vimo/build/Vimo.ini"},
        {"", "/opt/vimo", false, "/home/u/.config/vimo/Vimo.ini"},
        // Installed: never beside the executable, even in a writable bin folder.
        {"", "/usr/bin", false, "/home/u/.config/vimo/Vimo.ini"},
        {"", "/usr/local/bin", true, "/home/u/.config/vimo/Vimo.ini"},
        {"", "/home/u/.local/bin", true, "/home/u/.config/vimo/Vimo.ini"},
        {"", "/home/u/.local/bin/", true, "/home/u/.config/vimo/Vimo.ini"},
        // Only the folder's own name counts.
        {"", "/opt/bin/vimo", true, "/opt/bin/vimo/Vimo.ini"},
        {"", "/opt/sbin", true, "/opt/sbin/Vimo.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniLocation(c.overridePath, c.executableFolder, c.writable, "/home/u/.config"),
                  c.expected)
            << c.executableFolder << " " << c.writable;
}
