/*
 * Checks CTVMyReg against a registry file in a temporary folder, using a RegistryStore on the same
 * file to set up keys and to inspect results. Each test reads, writes or deletes through CTVMyReg
 * and then looks at the file through the store. Recorder replaces the global Prompter so that any
 * message CTVMyReg would show is captured instead. SetUp installs it and TearDown removes it, so
 * no other test sees it.
 */
#include "platform/CTVMyReg.h"
#include "platform/Prompter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every test works under the classes root, so one alias keeps the calls short.
constexpr auto hkcr = RegistryStore::Root::ClassesRoot;

class Recorder final : public Prompter {
public:
    // Records each message text and answers Ok. It also fails the test if CTVMyReg asks with
    // buttons other than a plain Ok.
    Answer Ask(const QString& text, const QString&, Buttons buttons, Icon) override {
        asked << text;
        EXPECT_EQ(buttons, Buttons::Ok);
        return Answer::Ok;
    }
    QStringList asked;
};

class MyReg : public ::testing::Test {
protected:
    // Installing the shared recorder here means every message shown during the test lands in
    // `asked`.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Prompter::Install(prompter);
    }
    void TearDown() override { Prompter::Install(nullptr); }

    // Returns the registry file's bytes, or an empty array if the file cannot be opened. Tests
    // compare two snapshots to prove a call wrote nothing.
    QByteArray FileBytes() {
        QFile file(store.File());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members are built in declaration order: the store needs the folder's path, and `reg` takes
    // its file name from the store, so this order must stay.
    QTemporaryDir dir;
    RegistryStore store{dir.filePath("registry.reg")};
    CTVMyReg reg{store.File()};
    std::shared_ptr<Recorder> prompter = std::make_shared<Recorder>();
};

} // namespace

TEST_F(MyReg, ReadingAMissingKeyCreatesItEmpty) {
    // Reading a value under a key that does not exist creates the key, with no values and no
    // subkeys, and returns the given default text.
    EXPECT_EQ(reg.ReadValue(hkcr, ".tif\\Sub", ""), "");
    EXPECT_TRUE(store.KeyExists(hkcr, ".tif\\Sub"));
    EXPECT_TRUE(store.ValueNames(hkcr, ".tif\\Sub").isEmpty());
    EXPECT_TRUE(store.SubKeys(hkcr, ".tif\\Sub").isEmpty());
}

TEST_F(MyReg, ReadFindsValuesByNameInAnyCase) {
    store.SetValue(hkcr, ".jpg", "TessalySave", "ACDSee.JPG");
    store.SetValue(hkcr, ".jpg", "Content Type", "image/jpeg");
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"TessalySave", "ACDSee.JPG"},
        {"TESSALYSAVE", "ACDSee.JPG"},
        {"content type", "image/jpeg"},
        {"", ""}, // other values but no default value
        {"Missing", ""},
    };
    // The key ".JPG" matches ".jpg", and value names match in any case. The empty name asks for
    // the default value, which this key lacks, so it gives "" like a missing name.
    for (const Case& c : cases)
        EXPECT_EQ(reg.ReadValue(hkcr, ".JPG", c.name), c.text) << c.name;
}

TEST_F(MyReg, WrittenTextsReadBackCutTo259Bytes) {
    struct Case {
        QString written;
        QString read;
    } cases[] = {
        {"", ""},
        {"/opt/vimo/Vimo   \"%1\"", "/opt/vimo/Vimo   \"%1\""},
        {"테살리 Vimo jpg 파일", "테살리 Vimo jpg 파일"},
        {"back\\slash", "back\\slash"},
        {QString(300, 'x'), QString(259, 'x')},
        {QString(200, QChar(0xAC00)), QString(129, QChar(0xAC00))},
        {QString("a") + QChar(0) + "b", "a"},
    };
    // The text is cut to 259 bytes, counting one byte for each ASCII character and two for each
    // other one. 300 x's keep 259. 200 Hangul syllables would take 400 bytes, so 129 remain (258
    // bytes), because a 130th would need 260. A NUL ends the text. Each write also goes through a
    // key path that differs in case from the read.
    for (const Case& c : cases) {
        reg.WriteValue(hkcr, "Vimo.JPG\\Shell\\Open\\Command", "", 1, c.written);
        EXPECT_EQ(reg.ReadValue(hkcr, "vimo.jpg\\shell\\open\\command", ""), c.read)
            << c.written.size();
    }
    // Repeated writes through differently cased paths leave one "Open" subkey, spelled as first
    // created.
    EXPECT_EQ(store.SubKeys(hkcr, "Vimo.JPG\\Shell"), QStringList{"Open"});
}

TEST_F(MyReg, DeleteValueReportsAKeyItCannotOpenOnce) {
    store.SetValue(hkcr, ".bmp", "TessalySave", "Vimo.BMP");
    store.CreateKey(hkcr, ".png");

    // A missing key shows one "Register Open Error" message, does not create the key, and returns
    // true. A key without the value also returns true. Removing an existing value, matched in any
    // case, returns false and keeps the key.
    EXPECT_TRUE(reg.DeleteValue(hkcr, ".gif", "TessalySave")); // no key: nothing deleted
    EXPECT_EQ(prompter->asked, QStringList{"Register Open Error"});
    EXPECT_FALSE(store.KeyExists(hkcr, ".gif"));

    EXPECT_TRUE(reg.DeleteValue(hkcr, ".png", "TessalySave")); // no value
    EXPECT_FALSE(reg.DeleteValue(hkcr, ".BMP", "tessalysave"));
    EXPECT_EQ(store.Value(hkcr, ".bmp", "TessalySave"), std::nullopt);
    EXPECT_TRUE(store.KeyExists(hkcr, ".bmp"));
    EXPECT_EQ(prompter->asked.size(), 1);
}

TEST_F(MyReg, DeleteKeyTreeRemovesEveryDepthAndNothingElse) {
    store.SetValue(hkcr, "Vimo.JPG\\Shell\\Open\\Command", "", "cmd");
    store.SetValue(hkcr, "Vimo.JPG\\A\\B\\C\\D\\E", "v", "deep");
    store.SetValue(hkcr, "Vimo.JPG", "", "desc");
    store.SetValue(hkcr, "Vimo.JPGX\\Shell", "", "kept");
    store.SetValue(hkcr, ".jpg", "", "Vimo.JPG");

    // Removes the key and all keys below it, however deep. "Vimo.JPGX" shares the prefix but is a
    // separate key, so it stays. The remaining root keys keep the order in which they were
    // created.
    reg.DeleteKeyTree(hkcr, "vimo.jpg");
    EXPECT_FALSE(store.KeyExists(hkcr, "Vimo.JPG"));
    EXPECT_EQ(store.SubKeys(hkcr, ""), (QStringList{"Vimo.JPGX", ".jpg"}));
    EXPECT_EQ(store.Value(hkcr, "Vimo.JPGX\\Shell", ""), "kept");

    // A key that is gone, an empty path and a lone backslash must neither touch the file nor
    // prompt. The latter two must never be taken as the root.
    const QByteArray before = FileBytes();
    reg.DeleteKeyTree(hkcr, "Vimo.JPG"); // missing: nothing happens
    reg.DeleteKeyTree(hkcr, "");         // never the whole root
    reg.DeleteKeyTree(hkcr, "\\");
    EXPECT_EQ(FileBytes(), before);
    EXPECT_TRUE(prompter->asked.isEmpty());
}

TEST_F(MyReg, DefaultStoreFollowsVimoRegistry) {
    const QString other = dir.filePath("other.reg");
    qputenv("VIMO_REGISTRY", other.toUtf8());
    // A default-constructed CTVMyReg takes its file from VIMO_REGISTRY, so the write lands in
    // other.reg and the fixture's file is never created.
    CTVMyReg byEnvironment;
    byEnvironment.WriteValue(hkcr, ".jpg", "", 1, "Vimo.JPG");
    qunsetenv("VIMO_REGISTRY");
    EXPECT_EQ(RegistryStore(other).Value(hkcr, ".jpg", ""), "Vimo.JPG");
    EXPECT_FALSE(QFile::exists(store.File()));
}
