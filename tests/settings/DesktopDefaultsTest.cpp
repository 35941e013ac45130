/*
 * Tests DesktopDefaults against a throwaway set of XDG folders from fixtures::ScopedDesktop, in
 * which eog.desktop and gimp.desktop are installed. DefaultFor reads which entry the mimeapps.list
 * files choose for a type, and EnsureEntry writes the user desktop entry or finds it unneeded.
 * TakeDefault makes that entry the default in each list concerned and returns what each list held;
 * PutBack undoes one such record. Where xdg-mime answers, its answer is compared with DefaultFor.
 * The GNOME fixture makes desktop-specific lists take part.
 */
#include "settings/DesktopDefaults.h"
#include "support/DesktopFixture.h"

#include <gtest/gtest.h>

namespace {

const QString ours = "kr.tessaly.Vimo.desktop";

class Desktop : public ::testing::Test {
protected:
    // The desktop name, empty by default, decides which desktop-specific lists, such as
    // gnome-mimeapps.list, are read.
    explicit Desktop(const QByteArray& currentDesktop = {}) : home(currentDesktop) {
        home.InstallApp("eog.desktop");
        home.InstallApp("gimp.desktop");
    }
    // A program that exists, so xdg-mime accepts the entry written for it.
    DesktopDefaults Defaults(const QString& program = "/bin/true") const {
        return DesktopDefaults(home.folders, program);
    }
    void Write(const QString& path, const QByteArray& bytes) { fixtures::WriteBytes(path, bytes); }

    fixtures::ScopedDesktop home;
};

class GnomeDesktop : public Desktop {
protected:
    GnomeDesktop() : Desktop("GNOME") {}
};

} // namespace

// The lists in their order of precedence; a line naming no installed entry does not count.
TEST_F(Desktop, TheFirstListNamingAnInstalledEntryDecides) {
    const auto& f = home.folders;
    const QString userList = f.configHome + "/mimeapps.list";
    const QString systemList = f.configDirs.first() + "/mimeapps.list";
    const QString oldUserList = f.dataHome + "/applications/mimeapps.list";
    const QString systemDataList = f.dataDirs.first() + "/applications/mimeapps.list";
    // Each step writes a list of higher precedence than the one before, from the system data list
    // up to the user's config list, so each write should override what came earlier.
    struct Step {
        QString list;
        const char* value;
        const char* expected;
        bool xdgMimeAgrees; // it looks at the first entry of a line only
    } steps[] = {
        {systemDataList, "gimp.desktop", "gimp.desktop", true},
        {oldUserList, "eog.desktop", "eog.desktop", true},
        {systemList, "gimp.desktop", "gimp.desktop", true},
        {userList, "missing.desktop;eog.desktop;", "eog.desktop", false},
        {userList, "missing.desktop", "gimp.desktop", true},
    };
    // With no list yet there is no default, given as an empty string.
    EXPECT_EQ(Defaults().DefaultFor("image/jpeg"), "");
    // In the fourth step the missing entry is skipped and eog.desktop is chosen. In the fifth, the
    // user line names nothing installed, so gimp.desktop from the system config list decides
    // again.
    for (const Step& s : steps) {
        // Rewrites the whole list, so the fifth step replaces the fourth step's user line rather
        // than adding to it.
        Write(s.list, "[Default Applications]\nimage/jpeg=" + QByteArray(s.value) + "\n");
        EXPECT_EQ(Defaults().DefaultFor("image/jpeg"), s.expected) << s.list.toStdString();
        // An answer starting with "(no" means xdg-mime gave no usable answer, and the comparison
        // is skipped.
        if (s.xdgMimeAgrees && !home.XdgMimeDefault("image/jpeg").startsWith("(no")) {
            EXPECT_EQ(home.XdgMimeDefault("image/jpeg"), s.expected) << s.list.toStdString();
        }
    }
}

TEST_F(Desktop, TakingAndPuttingBackKeepsEveryOtherByte) {
    const QByteArray before = "# mine\n[Added Associations]\nimage/jpeg=gimp.desktop;\n\n"
                              "[Default Applications]\nimage/jpeg=eog.desktop;\ntext/plain=x\n";
    home.WriteList(before);
    DesktopDefaults d = Defaults();
    ASSERT_TRUE(d.EnsureEntry());
    bool ok = false;
    // TakeDefault returns one record for each list it changed. The record names the list and the
    // value that list held, trailing semicolon included, which is what PutBack writes back.
    const QList<DesktopDefaults::Replaced> replaced = d.TakeDefault("image/jpeg", &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced[0].list, "mimeapps.list");
    EXPECT_EQ(replaced[0].previous, "eog.desktop;");
    // Only the value of the Default Applications line changes; the comment, the Added Associations
    // group and the other type's line stay byte for byte.
    EXPECT_EQ(home.ListBytes(),
              QByteArray(before).replace("=eog.desktop;", "=" + ours.toUtf8() + ";"));
    EXPECT_TRUE(d.IsOurs("image/jpeg"));
    // Taking it again replaces nothing: our own entry is never the one to put back.
    EXPECT_TRUE(d.TakeDefault("image/jpeg").isEmpty());

    EXPECT_TRUE(d.PutBack("image/jpeg", replaced[0]));
    // PutBack restores the file exactly.
    EXPECT_EQ(home.ListBytes(), before);
    EXPECT_EQ(d.DefaultFor("image/jpeg"), "eog.desktop");
}

TEST_F(Desktop, WithoutAPreviousDefaultOurLineIsRemovedAgain) {
    DesktopDefaults d = Defaults();
    d.EnsureEntry();
    // With no list at all, the user list is created with the group and our line. The record's
    // empty previous value tells PutBack to remove the line rather than write one back.
    const QList<DesktopDefaults::Replaced> replaced = d.TakeDefault("image/png");
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced[0].previous, "");
    EXPECT_EQ(home.ListBytes(), "[Default Applications]\nimage/png=" + ours.toUtf8() + ";\n");
    d.PutBack("image/png", replaced[0]);
    // The group header created earlier stays; only the line goes.
    EXPECT_EQ(home.ListBytes(), "[Default Applications]\n");
    EXPECT_EQ(d.DefaultFor("image/png"), "");
}

// The user chose another program since: putting back leaves that choice alone.
TEST_F(Desktop, PuttingBackKeepsALaterChoiceOfTheUser) {
    home.WriteList("[Default Applications]\nimage/jpeg=eog.desktop\n");
    DesktopDefaults d = Defaults();
    d.EnsureEntry();
    const auto replaced = d.TakeDefault("image/jpeg");
    // Stands for the user choosing gimp.desktop in between. PutBack finds the line no longer ours
    // and leaves it alone.
    home.WriteList("[Default Applications]\nimage/jpeg=gimp.desktop\n");
    d.PutBack("image/jpeg", replaced.first());
    EXPECT_EQ(home.ListBytes(), "[Default Applications]\nimage/jpeg=gimp.desktop\n");
}

TEST_F(GnomeDesktop, ADesktopSpecificDefaultIsTakenAndPutBackToo) {
    home.WriteList("[Default Applications]\nimage/jpeg=gimp.desktop\n", "gnome-mimeapps.list");
    home.WriteList("[Default Applications]\nimage/gif=gimp.desktop\n");
    DesktopDefaults d = Defaults();
    EXPECT_EQ(d.DefaultFor("image/jpeg"), "gimp.desktop");
    d.EnsureEntry();
    // Two records come back, the desktop-specific list first. The GNOME list had a line and now
    // names us. The generic list had none and gets a new line, recorded with an empty previous
    // value.
    const auto replaced = d.TakeDefault("image/jpeg");
    ASSERT_EQ(replaced.size(), 2);
    EXPECT_EQ(replaced[0].list, "gnome-mimeapps.list");
    EXPECT_EQ(replaced[0].previous, "gimp.desktop");
    EXPECT_EQ(replaced[1].list, "mimeapps.list");
    EXPECT_EQ(replaced[1].previous, "");
    EXPECT_TRUE(d.IsOurs("image/jpeg"));
    // A desktop-specific list without a line for the type is not given one.
    EXPECT_EQ(d.TakeDefault("image/gif").size(), 1);
    EXPECT_EQ(home.ListBytes("gnome-mimeapps.list"),
              "[Default Applications]\nimage/jpeg=" + ours.toUtf8() + ";\n");
    if (!home.XdgMimeDefault("image/jpeg").startsWith("(no")) {
        EXPECT_EQ(home.XdgMimeDefault("image/jpeg"), ours);
    }

    // Each record is undone in turn: the GNOME list comes back exactly, and the line added to the
    // generic list is removed.
    for (const auto& r : replaced)
        d.PutBack("image/jpeg", r);
    EXPECT_EQ(d.DefaultFor("image/jpeg"), "gimp.desktop");
    EXPECT_EQ(home.ListBytes("gnome-mimeapps.list"),
              "[Default Applications]\nimage/jpeg=gimp.desktop\n");
}

TEST_F(Desktop, TheUserEntryRunsThisProgramAndIsOnlyOursToRemove) {
    // The program path goes into Exec, followed by %F, and into TryExec.
    DesktopDefaults d = Defaults("/opt/vimo/Vimo");
    ASSERT_TRUE(d.EnsureEntry());
    QFile entry(d.UserEntryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    entry.close();
    EXPECT_TRUE(text.contains("\nExec=/opt/vimo/Vimo %F\n"));
    EXPECT_TRUE(text.contains("\nTryExec=/opt/vimo/Vimo\n"));
    EXPECT_TRUE(text.contains("\nName[ko]=테살리 VIMO\n"));
    EXPECT_TRUE(text.contains("MimeType=image/jpeg;image/png;image/gif;image/bmp;image/tiff;"));
    ASSERT_TRUE(d.RemoveEntry());
    EXPECT_FALSE(QFile::exists(d.UserEntryPath()));

    // An entry of that name the user made is neither replaced nor removed.
    fixtures::WriteBytes(d.UserEntryPath(), "[Desktop Entry]\nName=mine\n");
    // Neither call touches the user's file; afterwards it holds exactly what the user wrote.
    d.EnsureEntry();
    d.RemoveEntry();
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(entry.readAll(), "[Desktop Entry]\nName=mine\n");
}

TEST_F(Desktop, AnInstalledEntryMakesTheUserEntryUnneeded) {
    home.InstallApp(ours);
    DesktopDefaults d = Defaults();
    // With our entry installed in the data folders, EnsureEntry succeeds without writing a user
    // copy, and TakeDefault can still name that entry.
    ASSERT_TRUE(d.EnsureEntry());
    EXPECT_FALSE(QFile::exists(d.UserEntryPath()));
    d.TakeDefault("image/jpeg");
    EXPECT_TRUE(d.IsOurs("image/jpeg"));
}

TEST_F(Desktop, AListThatCannotBeWrittenIsReported) {
    home.WriteList("[Default Applications]\nimage/jpeg=eog.desktop\n");
    // Makes the user config folder read-only so the list in it cannot be rewritten.
    QFile::setPermissions(home.folders.configHome, QFile::ReadOwner | QFile::ExeOwner);
    // A user with rights that ignore permissions can still write, so the check would prove
    // nothing.
    if (QFileInfo(home.folders.configHome).isWritable())
        GTEST_SKIP() << "running with rights that ignore permissions";
    bool ok = true;
    DesktopDefaults d = Defaults();
    // The failed write is reported through ok, and no records come back.
    EXPECT_TRUE(d.TakeDefault("image/jpeg", &ok).isEmpty());
    EXPECT_FALSE(ok);
    QFile::setPermissions(home.folders.configHome,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Permissions are restored first; the old default is still in place.
    EXPECT_EQ(d.DefaultFor("image/jpeg"), "eog.desktop");
}
