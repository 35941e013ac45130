/*
 * Checks ProfileFile at two levels: the static Find and WithValue work on bytes in memory, and an
 * object bound to a path reads and writes a file on disk through Read and Write. The tables pin
 * down parsing (case-blind names, trimming, first match wins, skipped lines) and editing (one line
 * changed, all other bytes kept). The write table reads each result back with Find, so the two
 * must agree. The file tests cover a missing file and folder, binary content, a directory at the
 * file's path, a size limit on what Read returns, and two threads writing at once.
 */
#include "settings/ProfileFile.h"

#include "platform/NativeNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <optional>

namespace {

// A literal with its NUL bytes.
template <size_t N> QByteArray Raw(const char (&text)[N]) {
    // N counts the closing NUL the literal adds, so N - 1 keeps every byte before it, embedded
    // NULs included, where a QByteArray built from a plain char pointer would stop at the first
    // NUL.
    return QByteArray(text, N - 1);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as empty bytes, so a comparison fails rather than the
    // test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // ASSERT_TRUE in a void helper returns only from the helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// Each case gives file bytes, a section and a key, and what Find should return: nullopt when the
// key counts as absent, an empty string when it is present with no value.
TEST(ProfileFile, FindsValuesAsTheProfileFunctionsDo) {
    struct Case {
        const char* what;
        QByteArray content;
        const char* section;
        const char* key;
        std::optional<QString> expected;
    } cases[] = {
        {"plain", "[MainOption]\nHideFile=FALSE\n", "MainOption", "HideFile", "FALSE"},
        {"names ignore case", "[mainOPTION]\nhideFILE=FALSE\n", "MainOption", "HideFile", "FALSE"},
        {"names and value trimmed", "  [ MainOption ]  \n \t HideFile  =  FALSE \t\n",
         " MainOption ", "HideFile ", "FALSE"},
        {"inner blanks kept", "[S]\nk= a  b \n", "S", "k", "a  b"},
        {"empty value is a value", "[S]\nk=\n", "S", "k", ""},
        {"value holds '='", "[S]\nk=a=b\n", "S", "k", "a=b"},
        {"value case kept", "[S]\nk=true\n", "S", "k", "true"},
        {"missing section", "[S]\nk=v\n", "T", "k", std::nullopt},
        {"missing key", "[S]\nk=v\n", "S", "j", std::nullopt},
        {"key of another section", "[S]\n[T]\nk=v\n", "S", "k", std::nullopt},
        {"key before any section", "k=v\n[S]\n", "S", "k", std::nullopt},
        {"empty file", "", "S", "k", std::nullopt},
        {"first duplicate key wins", "[S]\nk=1\nK=2\n", "S", "k", "1"},
        {"only the first section of a name", "[S]\na=1\n[T]\n[s]\nb=2\n", "S", "b", std::nullopt},
        {"CRLF lines", "[S]\r\nk=v\r\n", "S", "k", "v"},
        {"no final line break", "[S]\nk=v", "S", "k", "v"},
        {"byte order mark", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
        {"text after the bracket", "[S] ; note\nk=v\n", "S", "k", "v"},
        {"unclosed bracket is no section", "[S]\n[T\nk=v\n", "T", "k", std::nullopt},
        {"comment is no key", "[S]\n;k=v\n", "S", "k", std::nullopt},
        {"line without '=' is no key", "[S]\nk\nk=v\n", "S", "k", "v"},
        {"Korean", "[S]\n이름 = 값 \n", "S", "이름", "값"},
        {"binary lines around", Raw("\x00\xFF\xFEjunk\n[S]\n\xFF\xFE=\x01\nk=v\n\x80\x00"), "S",
         "k", "v"},
        // A value in other bytes than UTF-8 is a path of the file system's: its bytes are read.
        {"bytes that are no UTF-8", "[S]\nk=\xFF\xFE\nk=v\n", "S", "k", DecodeFileName("\xFF\xFE")},
        {"a line with a NUL skipped",
         Raw("[S]\nk=a\x00"
             "b\nk=v\n"),
         "S", "k", "v"},
    };
    // Every case runs even after one fails; the what text names the failing one.
    for (const Case& c : cases) {
        EXPECT_EQ(
            ProfileFile::Find(c.content, QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
            c.expected)
            << c.what;
    }
}

// Each case gives the bytes before, the section, key and value, and the exact bytes WithValue must
// produce. Only the first matching line is replaced, keeping its text up to the '=' ("  K ="
// stays) and dropping the old value and its blanks. A new key goes after the last non-blank line
// of the first section of that name. A new section is appended after a blank line, unless one
// already ends the file. Added lines reuse the file's CRLF endings.
TEST(ProfileFile, WriteChangesOnlyItsOwnLine) {
    struct Case {
        const char* what;
        QByteArray before;
        const char* section;
        const char* key;
        const char* value;
        QByteArray after;
    } cases[] = {
        {"creates section and key", "", "S", "k", "v", "[S]\nk=v\n"},
        {"replaces in place, keeps spelling and the rest", "; top\n[S]\n  K = old \n# c\nj=1\n",
         "s", "k", "new", "; top\n[S]\n  K =new\n# c\nj=1\n"},
        {"new key at the end of its section", "[S]\na=1\n\n[T]\nb=2\n", "S", "c", "3",
         "[S]\na=1\nc=3\n\n[T]\nb=2\n"},
        {"new section at the end", "[S]\na=1\n", "T", "b", "2", "[S]\na=1\n\n[T]\nb=2\n"},
        {"new section after a blank line", "[S]\na=1\n\n", "T", "b", "2", "[S]\na=1\n\n[T]\nb=2\n"},
        {"no final line break, new key", "[S]\na=1", "S", "b", "2", "[S]\na=1\nb=2\n"},
        {"no final line break, new section", "[S]\na=1", "T", "b", "2", "[S]\na=1\n\n[T]\nb=2\n"},
        {"empty section header last", "[S]", "S", "k", "v", "[S]\nk=v\n"},
        {"CRLF kept", "[S]\r\na=1\r\n", "S", "b", "2", "[S]\r\na=1\r\nb=2\r\n"},
        {"CRLF replace", "[S]\r\na=1\r\n", "S", "a", "2", "[S]\r\na=2\r\n"},
        {"first duplicate replaced", "[S]\nk=1\nk=2\n", "S", "k", "3", "[S]\nk=3\nk=2\n"},
        {"first section of a name", "[S]\na=1\n[S]\nb=2\n", "S", "b", "3",
         "[S]\na=1\nb=3\n[S]\nb=2\n"},
        {"line breaks in a value become blanks", "", "S", "k", "a\nb\r", "[S]\nk=a b \n"},
        {"Korean", "[S]\n", "S", "이름", "값", "[S]\n이름=값\n"},
        {"garbage kept on replace", Raw("\xFF\xFE\x00z\n[S]\na=1\n\xFFjunk\n"), "S", "a", "2",
         Raw("\xFF\xFE\x00z\n[S]\na=2\n\xFFjunk\n")},
        {"garbage kept on add", Raw("\xFF\xFE\x00z\n[S]\na=1\n\xFFjunk\n"), "S", "b", "2",
         Raw("\xFF\xFE\x00z\n[S]\na=1\n\xFFjunk\nb=2\n")},
        {"a value of other bytes is replaced", "[S]\nk=\xFF\n", "S", "k", "v", "[S]\nk=v\n"},
        {"a line with a NUL is not replaced", Raw("[S]\nk=\x00\n"), "S", "k", "v",
         Raw("[S]\nk=\x00\nk=v\n")},
    };
    for (const Case& c : cases) {
        const QByteArray after =
            ProfileFile::WithValue(c.before, QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                   QString::fromUtf8(c.value));
        // For example, the value "a\nb\r" is stored as "a b " and reads back through Find as "a
        // b", since Find trims values.
        EXPECT_EQ(after, c.after) << c.what;
        // What was written reads back (line breaks aside).
        EXPECT_EQ(ProfileFile::Find(after, QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.value).replace('\n', ' ').replace('\r', ' ').trimmed())
            << c.what;
    }
}

TEST(ProfileFile, ReadSeesAtMost259CodePageBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Vimo.ini");
    struct Case {
        QString stored;
        QString seen;
    } cases[] = {
        {QString(300, 'x'), QString(259, 'x')},
        {QString(259, 'x'), QString(259, 'x')},
        // Korean characters take two bytes; one that does not fit whole is dropped.
        {QString(200, QChar(0xAC00)), QString(129, QChar(0xAC00))},
        {"x" + QString(200, QChar(0xAC00)), "x" + QString(129, QChar(0xAC00))},
    };
    // One object serves all cases and each Write replaces the same key, so each Read sees only the
    // latest stored value.
    ProfileFile ini(path);
    // Worked case: 200 Korean characters are 400 bytes; 259 bytes hold 129 whole ones (258 bytes),
    // and the 130th would need 260, so 129 come back. With a leading x, 1 + 258 fills the 259
    // exactly, again 129.
    for (const Case& c : cases) {
        ASSERT_TRUE(ini.Write(u"S", u"k", c.stored));
        // The default "none" would show if the write left nothing readable; the stored length in
        // the message tells the cases apart.
        EXPECT_EQ(ini.Read(u"S", u"k", "none"), c.seen) << c.stored.size();
    }
}

TEST(ProfileFile, MissingFileGivesTheDefaultAndWriteCreatesItWithItsFolder) {
    QTemporaryDir dir;
    // Neither config nor config/vimo exists yet under the temporary folder.
    const QString path = dir.filePath("config/vimo/Vimo.ini");
    ProfileFile ini(path);
    // A missing file and folder give the default passed to Read.
    EXPECT_EQ(ini.Read(u"MainOption", u"HideFile", "TRUE"), "TRUE");

    // Write must make both missing folders and the file, which then holds just what the "creates
    // section and key" case gives from empty bytes.
    ASSERT_TRUE(ini.Write(u"MainOption", u"HideFile", "FALSE"));
    EXPECT_EQ(ReadFile(path), "[MainOption]\nHideFile=FALSE\n");
    EXPECT_EQ(ini.Read(u"MainOption", u"HideFile", "TRUE"), "FALSE");
    // Nothing is left beside it: no temporary file, no lock.
    EXPECT_EQ(QDir(dir.filePath("config/vimo")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Vimo.ini"});
}

TEST(ProfileFile, BinaryFileIsNeverWiped) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Vimo.ini");
    QByteArray garbage;
    // Byte i is (i * 37 + 11) % 256, so i = 0 gives 11 and i = 1 gives 48: not text, and the first
    // Read finds no key in it.
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 37 + 11) % 256);
    WriteFile(path, garbage);

    ProfileFile ini(path);
    EXPECT_EQ(ini.Read(u"MainOption", u"TimeSet", "2"), "2");
    ASSERT_TRUE(ini.Write(u"MainOption", u"TimeSet", "5"));
    const QByteArray after = ReadFile(path);
    // The new key is added after the old bytes instead of replacing them, so the whole original
    // content must remain a prefix.
    EXPECT_TRUE(after.startsWith(garbage));
    EXPECT_EQ(ini.Read(u"MainOption", u"TimeSet", "2"), "5");
}

TEST(ProfileFile, AFolderInThePlaceOfTheFileIsLeftAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Vimo.ini");
    // A folder with a child stands at the file's path, so a removal of it would be visible
    // afterwards.
    ASSERT_TRUE(QDir().mkpath(path + "/inside"));
    ProfileFile ini(path);
    EXPECT_EQ(ini.Read(u"S", u"k", "d"), "d");
    // Write reports failure with false, and the folder and its child must still be there.
    EXPECT_FALSE(ini.Write(u"S", u"k", "v"));
    EXPECT_TRUE(QFileInfo(path + "/inside").isDir());
}

// Two threads, each with its own ProfileFile on one path, write 30 keys each into sections A and
// B. If one writer's read-then-save overwrote the other's, some key would read back as "lost".
TEST(ProfileFile, ConcurrentWritersLoseNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Vimo.ini");
    constexpr int perWriter = 30;
    auto writer = [&](const QString& section) {
        // Path and section are captured by value, since the thread runs after writer has returned
        // and its section argument is gone.
        return QThread::create([path, section] {
            ProfileFile ini(path);
            for (int i = 0; i < perWriter; ++i)
                ini.Write(section, QStringLiteral("k%1").arg(i), QString::number(i));
        });
    };
    // QThread::create returns a new thread that unique_ptr then owns; both start before either is
    // waited for, so their writes overlap.
    std::unique_ptr<QThread> a(writer("A")), b(writer("B"));
    a->start();
    b->start();
    a->wait();
    b->wait();
    // A fresh object reads the file only after both threads have finished.
    ProfileFile ini(path);
    for (const char* section : {"A", "B"})
        for (int i = 0; i < perWriter; ++i)
            EXPECT_EQ(ini.Read(QString(section), QStringLiteral("k%1").arg(i), "lost"),
                      QString::number(i))
                << section << i;
}
