/*
 * Tests RegistryStore, which keeps registry-style keys and string values in a text file. The tests
 * cover the exact file layout and string escaping, key and value names that match in any case but
 * keep their first spelling, unreadable lines and impossible sections that survive rewrites,
 * deletions that report whether they happened, and a path that is not a file being left alone. The
 * last tests have several stores, threads and processes write one file and expect no change to be
 * lost. Each test gets a fresh temporary file through the fixture. The process test reruns this
 * binary, and a static initializer turns that run into a writer before main starts.
 */
#include "platform/RegistryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using Root = RegistryStore::Root;
// Each writer adds this many values, so ExpectAllWritten expects writers × 50 names; three writers
// give 150.
constexpr int valuesPerWriter = 50;
// All writers use one key, so their changes fall into the same section of the file.
const QString sharedKey = QStringLiteral("Software\\Vimo\\Vimo\\Shared");

// Writes valuesPerWriter values named "<prefix><n>" into the shared key, one change each.
bool WriteMany(const QString& file, const QString& prefix) {
    // Each call has its own store, so every thread or process reads and rewrites the file
    // independently.
    RegistryStore store(file);
    bool ok = true;
    // SetValue comes before the &&, so every value is still attempted after a failure, while ok
    // stays false once any write has failed.
    for (int i = 0; i < valuesPerWriter; ++i)
        ok = store.SetValue(Root::CurrentUser, sharedKey, prefix + QString::number(i),
                            QStringLiteral("%1 from %2").arg(i).arg(prefix)) &&
             ok;
    return ok;
}

// This test program started again as a second running copy: it writes its values and leaves
// before main() (and its QApplication) starts.
[[maybe_unused]] const bool writerChild = [] {
    // Set only in the environment that ConcurrentProcessesLoseNothing builds for its children; in
    // a normal run it is empty and the tests proceed.
    const QString prefix = qEnvironmentVariable("VIMO_TEST_REGISTRY_WRITER");
    if (prefix.isEmpty())
        return false;
    // Exit code 0 or 2 tells the parent whether every write succeeded, and std::exit keeps the
    // child from running any test.
    std::exit(WriteMany(qEnvironmentVariable("VIMO_REGISTRY"), prefix) ? 0 : 2);
}();

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // A missing or unopenable file reads as an empty array instead of failing here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class Registry : public ::testing::Test {
protected:
    // Without a valid temporary folder the store's path would point nowhere, so the test stops at
    // once.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void ExpectAllWritten(const QStringList& prefixes) {
        // Every value in the shared key is counted, so a stray or duplicated name also shows up as
        // a size mismatch.
        const QStringList names = store.ValueNames(Root::CurrentUser, sharedKey);
        EXPECT_EQ(names.size(), prefixes.size() * valuesPerWriter);
        for (const QString& prefix : prefixes)
            for (int i = 0; i < valuesPerWriter; ++i)
                EXPECT_EQ(store.Value(Root::CurrentUser, sharedKey, prefix + QString::number(i)),
                          QStringLiteral("%1 from %2").arg(i).arg(prefix))
                    << prefix.toStdString() << i;
    }

    QTemporaryDir dir;
    // The file sits one folder below the temporary one, and that folder does not exist yet. The
    // first test shows SetValue creating it, while tests that write the file themselves create it
    // with mkpath first.
    QString path = dir.filePath("vimo/registry.reg");
    // Declared after dir and path, because members are initialized in declaration order and the
    // store needs path.
    RegistryStore store{path};
};

} // namespace

TEST_F(Registry, FileIsRegedit4TextWithEscapedStrings) {
    // Setting key "A\\B" also writes a section for its parent "A", and the value with the empty
    // name is written as @.
    ASSERT_TRUE(store.SetValue(Root::ClassesRoot, "A\\B", "", "x\\y \"q\""));
    ASSERT_TRUE(store.SetValue(Root::CurrentUser, "", "Top", "line1\nline2\r"));
    // Backslashes, quotes, LF and CR inside a string are escaped, so each value stays on one line,
    // and every section ends with a blank line.
    EXPECT_EQ(ReadFile(path), "REGEDIT4\n"
                              "\n"
                              "[HKEY_CLASSES_ROOT\\A]\n"
                              "\n"
                              "[HKEY_CLASSES_ROOT\\A\\B]\n"
                              "@=\"x\\\\y \\\"q\\\"\"\n"
                              "\n"
                              "[HKEY_CURRENT_USER]\n"
                              "\"Top\"=\"line1\\nline2\\r\"\n"
                              "\n");
    // A second store reading the same file shows that the escapes decode back to the original
    // strings.
    const RegistryStore other(path);
    EXPECT_EQ(other.Value(Root::ClassesRoot, "A\\B", ""), "x\\y \"q\"");
    EXPECT_EQ(other.Value(Root::CurrentUser, "", "Top"), "line1\nline2\r");
    // The same value name under another root is absent, and a missing value is nullopt rather than
    // an empty string.
    EXPECT_EQ(other.Value(Root::LocalMachine, "", "Top"), std::nullopt);
}

TEST_F(Registry, NamesMatchInAnyCaseAndKeepTheirFirstSpelling) {
    store.SetValue(Root::ClassesRoot, "Vimo.JPG\\Shell", "TessalySave", "1");
    store.SetValue(Root::ClassesRoot, "VIMO.jpg\\SHELL", "TESSALYSAVE", "2");
    // Doubled and trailing backslashes collapse, so this path names the same Shell key and adds a
    // third value name.
    store.SetValue(Root::ClassesRoot, "vimo.jpg\\\\shell\\", "Other", "3");
    // SubKeys reports the spelling from the first SetValue, not the later upper-case one.
    EXPECT_EQ(store.SubKeys(Root::ClassesRoot, ""), QStringList{"Vimo.JPG"});
    EXPECT_EQ(store.SubKeys(Root::ClassesRoot, "vimo.JPG"), QStringList{"Shell"});
    // The second write replaced the first value under its original spelling instead of adding a
    // new name.
    EXPECT_EQ(store.ValueNames(Root::ClassesRoot, "Vimo.JPG\\Shell"),
              (QStringList{"TessalySave", "Other"}));
    // Lookup in lower case finds the value that the second write stored.
    EXPECT_EQ(store.Value(Root::ClassesRoot, "vimo.jpg\\shell", "tessalysave"), "2");
    // Roots are separate trees.
    EXPECT_FALSE(store.KeyExists(Root::CurrentUser, "Vimo.JPG"));
}

TEST_F(Registry, LinesItCannotReadAreKeptThroughChanges) {
    // Lines the parser must skip over: a comment, a dword value, an unterminated string, an
    // unknown escape, binary bytes with an embedded NUL, and a section under HKEY_USERS together
    // with a value in it.
    const QByteArray foreign[] = {
        "; written by hand",
        "\"Size\"=dword:00000010",
        "\"Broken\"=\"no end",
        "\"Bad escape\"=\"\\q\"",
        QByteArray("\xFF\xFE\x00binary", 9),
        "[HKEY_USERS\\S-1-5]",
        "\"x\"=\"y\"",
    };
    // Lines end in CRLF, and the two well-formed string values sit among the foreign lines of the
    // same section.
    QByteArray content = "REGEDIT4\r\n" + foreign[0] + "\r\n\r\n[HKEY_CLASSES_ROOT\\.jpg]\r\n" +
                         "@=\"ACDSee.JPG\"\r\n" + foreign[1] + "\r\n" + foreign[2] + "\r\n" +
                         foreign[3] + "\r\n" + foreign[4] + "\r\n" +
                         "\"Content Type\"=\"image/jpeg\"\r\n\r\n" + foreign[5] + "\r\n" +
                         foreign[6] + "\r\n";
    // The file is written directly here, so its folder has to be created first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    WriteFile(path, content);

    // Only the two well-formed string values are seen; the dword, the broken and the badly escaped
    // lines yield no values.
    EXPECT_EQ(store.ValueNames(Root::ClassesRoot, ".jpg"), (QStringList{"", "Content Type"}));
    EXPECT_EQ(store.Value(Root::ClassesRoot, ".jpg", ""), "ACDSee.JPG");
    EXPECT_EQ(store.Value(Root::ClassesRoot, ".jpg", "Size"), std::nullopt);

    // Any change rewrites the whole file, and afterwards each foreign line must still appear byte
    // for byte.
    ASSERT_TRUE(store.SetValue(Root::ClassesRoot, ".jpg", "TessalySave", "X"));
    const QByteArray after = ReadFile(path);
    for (const QByteArray& line : foreign)
        EXPECT_TRUE(after.contains(line)) << line.toStdString();
    EXPECT_EQ(store.Value(Root::ClassesRoot, ".jpg", "Content Type"), "image/jpeg");
    EXPECT_EQ(store.Value(Root::ClassesRoot, ".jpg", "TessalySave"), "X");
}

TEST_F(Registry, SectionsNamingNoPossibleKeyAreKeptAndTheirValuesNotTrusted) {
    // Once the first case crashed every start: the broken section became the current key.
    const QByteArray sections[] = {
        "[HKEY_CLASSES_ROOT\\a\rb]",
        "[HKEY_CLASSES_ROOT\\x\\a\rb\\c]",
        "[HKEY_CLASSES_ROOT\\a\\\\b]",
        "[HKEY_CLASSES_ROOT\\]",
        "[]",
    };
    // The sections below are written directly, so the folder is created once before the loop.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // Each section names no possible key: a carriage return inside a name, an empty component from
    // a doubled or trailing backslash, or no name at all. Its @ value must be neither read nor
    // attached to any other key.
    for (const QByteArray& section : sections) {
        SCOPED_TRACE(section.toStdString());
        WriteFile(path,
                  "REGEDIT4\n" + section + "\n@=\"broken\"\n\n[HKEY_CLASSES_ROOT\\ok]\n@=\"y\"\n");
        // Only the well-formed section that follows yields a key.
        EXPECT_EQ(store.SubKeys(Root::ClassesRoot, ""), QStringList{"ok"});
        EXPECT_EQ(store.Value(Root::ClassesRoot, "ok", ""), "y");
        // The part before the carriage return must not become a key of its own.
        EXPECT_FALSE(store.KeyExists(Root::ClassesRoot, "a"));

        ASSERT_TRUE(store.SetValue(Root::ClassesRoot, "ok", "v", "1"));
        const QByteArray after = ReadFile(path);
        // After a rewrite the broken section comes back unchanged, still followed by its value
        // line.
        EXPECT_TRUE(after.contains(section + "\n@=\"broken\"\n"));
        EXPECT_EQ(store.SubKeys(Root::ClassesRoot, ""), QStringList{"ok"});
        // ok holds exactly @ and v, so the broken section's value was not merged into it.
        EXPECT_EQ(store.Values(Root::ClassesRoot, "ok").size(), 2);
    }
}

TEST_F(Registry, DeletionsSayWhetherTheyHappened) {
    store.SetValue(Root::ClassesRoot, "P\\Shell\\Open\\Command", "", "cmd");
    store.SetValue(Root::ClassesRoot, "P\\DefaultIcon", "", "icon");
    store.SetValue(Root::ClassesRoot, "Q", "v", "1");

    struct Case {
        const char* what;
        std::function<bool()> change;
        bool done;
    } cases[] = {
        {"value of a missing key", [&] { return store.DeleteValue(Root::ClassesRoot, "Z", "v"); },
         false},
        {"missing value", [&] { return store.DeleteValue(Root::ClassesRoot, "Q", "w"); }, false},
        {"value", [&] { return store.DeleteValue(Root::ClassesRoot, "q", "V"); }, true},
        {"key with subkeys", [&] { return store.DeleteKey(Root::ClassesRoot, "P\\Shell"); }, false},
        {"leaf key", [&] { return store.DeleteKey(Root::ClassesRoot, "P\\DefaultIcon"); }, true},
        {"missing key", [&] { return store.DeleteKey(Root::ClassesRoot, "P\\DefaultIcon"); },
         false},
        {"a root", [&] { return store.DeleteKey(Root::ClassesRoot, ""); }, false},
        {"a root's tree", [&] { return store.DeleteTree(Root::ClassesRoot, ""); }, false},
        {"tree", [&] { return store.DeleteTree(Root::ClassesRoot, "p"); }, true},
        {"missing tree", [&] { return store.DeleteTree(Root::ClassesRoot, "P"); }, false},
    };
    // The cases run in order against one store and build on one another. DeleteKey refuses a key
    // with subkeys and a root, DeleteTree on "p" removes P and everything below it in any case,
    // and repeating a deletion that already happened reports false.
    for (const Case& c : cases)
        EXPECT_EQ(c.change(), c.done) << c.what;
    // Only Q is left, and its one value was removed although it was named as "q" and "V".
    EXPECT_EQ(store.SubKeys(Root::ClassesRoot, ""), QStringList{"Q"});
    EXPECT_TRUE(store.ValueNames(Root::ClassesRoot, "Q").isEmpty());
}

TEST_F(Registry, AFileItCannotReadIsNeverReplaced) {
    // A folder at the file's path cannot be read as a file; SetValue must fail rather than remove
    // it.
    ASSERT_TRUE(QDir().mkpath(path + "/inside"));
    EXPECT_FALSE(store.SetValue(Root::ClassesRoot, "A", "", "x"));
    EXPECT_FALSE(store.KeyExists(Root::ClassesRoot, "A"));
    EXPECT_TRUE(QFileInfo(path + "/inside").isDir());
}

TEST_F(Registry, TwoStoresOnOneFileSeeEachOthersChanges) {
    // These writes interleave: a store that kept only its own copy of the file would drop second's
    // B when first then writes C.
    RegistryStore first(path);
    RegistryStore second(path);
    ASSERT_TRUE(first.SetValue(Root::CurrentUser, "Software\\Vimo", "A", "1"));
    ASSERT_TRUE(second.SetValue(Root::CurrentUser, "Software\\Vimo", "B", "2"));
    ASSERT_TRUE(first.SetValue(Root::CurrentUser, "Software\\Vimo", "C", "3"));
    EXPECT_EQ(first.ValueNames(Root::CurrentUser, "Software\\Vimo"), (QStringList{"A", "B", "C"}));
    ASSERT_TRUE(second.DeleteValue(Root::CurrentUser, "Software\\Vimo", "A"));
    // A deletion made through one store is seen by the other's next read.
    EXPECT_EQ(first.Value(Root::CurrentUser, "Software\\Vimo", "A"), std::nullopt);
}

TEST_F(Registry, ConcurrentThreadsLoseNothing) {
    // Two threads, each with its own store, write 50 values apiece, so the file must end with all
    // 100.
    std::unique_ptr<QThread> a(QThread::create([this] { WriteMany(path, "a"); }));
    std::unique_ptr<QThread> b(QThread::create([this] { WriteMany(path, "b"); }));
    a->start();
    b->start();
    // The 60-second bound turns a hang into a failure instead of a stuck test run.
    ASSERT_TRUE(a->wait(60000));
    ASSERT_TRUE(b->wait(60000));
    ExpectAllWritten({"a", "b"});
}

TEST_F(Registry, ConcurrentProcessesLoseNothing) {
    std::unique_ptr<QProcess> writers[2];
    const char* prefixes[2] = {"first", "second"};
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VIMO_REGISTRY", path);
        env.insert("VIMO_TEST_REGISTRY_WRITER", prefixes[i]);
        writers[i] = std::make_unique<QProcess>();
        writers[i]->setProcessEnvironment(env);
        // Starts this same test binary; the environment makes its writerChild initializer write
        // its values and exit before main.
        writers[i]->start(QCoreApplication::applicationFilePath(), {});
    }
    // And this process writes at the same time.
    EXPECT_TRUE(WriteMany(path, "parent"));
    // The exit code tells whether every write in the child succeeded, and the child's standard
    // error is shown if it did not.
    for (auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(60000));
        EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer->exitCode(), 0) << writer->readAllStandardError().toStdString();
    }
    // 150 values in all: two children and this process, 50 each.
    ExpectAllWritten({"first", "second", "parent"});
}
