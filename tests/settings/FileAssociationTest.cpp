/*
 * Tests the file-association logic on both sides at once. One side is the records in a registry
 * file, read and written through RegistryStore and CTVMyReg; the other is the desktop's defaults,
 * through DesktopDefaults over throwaway XDG folders. A type shows as ours only when the
 * extension's default value is exactly our prog id and the desktop's default is our entry. The
 * page flow is LoadAssociationState, then ClickType, SelectAllTypes or ClearAllTypes, then
 * ApplyAssociations; RestoreAssociations undoes it all. The previous owner is kept under
 * TessalySave and the previous desktop default under TessalySave:mimeapps.list.
 */
#include "settings/FileAssociation.h"
#include "platform/CTVMyReg.h"
#include "platform/RegistryStore.h"
#include "settings/MimeAppsList.h"
#include "support/DesktopFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr auto hkcr = RegistryStore::Root::ClassesRoot;
using filetypes::Bmp;
using filetypes::Gif;
using filetypes::Jpg;
using filetypes::Png;
using filetypes::Tif;

class Associations : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // An empty value name reads the key's default value; "(none)" tells a missing value from an
    // empty one.
    QString Default(const QString& key) { return store.Value(hkcr, key, "").value_or("(none)"); }
    QString Saved(const QString& key) {
        return store.Value(hkcr, key, "TessalySave").value_or("(none)");
    }
    QByteArray FileBytes() {
        QFile file(store.File());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Our entry as the desktop's default for the type, as an earlier association left it.
    void DesktopChoosesUs(const QString& mimeType) {
        desktop.EnsureEntry();
        desktop.TakeDefault(mimeType);
    }

    QTemporaryDir dir;
    RegistryStore store{dir.filePath("registry.reg")};
    // Members are built in declaration order, so that order must stay. The store needs dir's path,
    // reg opens the same file as the store, and desktop needs home's folders.
    CTVMyReg reg{store.File()};
    fixtures::ScopedDesktop home;
    DesktopDefaults desktop{home.folders, "/bin/true"};
};

} // namespace

TEST_F(Associations, ProgIdRecordsNameVimoExeBesideTheGivenFolder) {
    // Writes one prog id key per type, each with a description, an open command naming Vimo.exe in
    // the given folder, and its own icon index in VimoIcon.dll.
    RegisterProgIds(reg, "/opt/vimo");
    EXPECT_EQ(Default("Vimo.JPG\\Shell\\Open\\Command"), "/opt/vimo/Vimo.exe   \"%1\"");
    EXPECT_EQ(Default("Vimo.JPG\\DefaultIcon"), "/opt/vimo/VimoIcon.dll,2");
    EXPECT_EQ(Default("Vimo.JPG"), "테살리 Vimo jpg 파일");
    EXPECT_EQ(Default("Vimo.TIF"), "테살리 Vimo tip 파일");
    EXPECT_EQ(Default("Vimo.TIF\\DefaultIcon"), "/opt/vimo/VimoIcon.dll,0");
    EXPECT_EQ(Default("Vimo.PNG\\DefaultIcon"), "/opt/vimo/VimoIcon.dll,1");
    EXPECT_EQ(Default("Vimo.GIF\\DefaultIcon"), "/opt/vimo/VimoIcon.dll,3");
    EXPECT_EQ(Default("Vimo.BMP\\DefaultIcon"), "/opt/vimo/VimoIcon.dll,4");
    EXPECT_EQ(store.SubKeys(hkcr, ""),
              (QStringList{"Vimo.JPG", "Vimo.GIF", "Vimo.BMP", "Vimo.PNG", "Vimo.TIF"}));

    // A trailing slash on the folder is not doubled: "/opt/vimo/" and "/" both give a single
    // separator.
    EXPECT_EQ(OpenCommand("/opt/vimo/"), "/opt/vimo/Vimo.exe   \"%1\"");
    EXPECT_EQ(OpenCommand("/"), "/Vimo.exe   \"%1\"");
}

TEST_F(Associations, LoadingChecksOnlyExactOwnership) {
    store.SetValue(hkcr, ".jpg", "", "Vimo.JPG");
    store.SetValue(hkcr, ".jpg", "TessalySave", "ACDSee.JPG");
    store.SetValue(hkcr, ".bmp", "", "OldBmp");
    store.SetValue(hkcr, ".bmp", "TessalySave", "Vimo.BMP");
    store.SetValue(hkcr, ".png", "", "vimo.png"); // another case is another owner
    // The five types are set up differently. jpg is fully ours with a saved owner, and bmp is ours
    // only in its save. gif and tif have no keys. png names us in other letter case while the
    // desktop does choose us.
    DesktopChoosesUs("image/jpeg");
    DesktopChoosesUs("image/png");

    const AssociationState state = LoadAssociationState(reg, desktop);
    struct Expect {
        filetypes::Index type;
        bool checked;
        const char* current;
        const char* other;
    } expected[] = {
        {Jpg, true, "Vimo.JPG", "ACDSee.JPG"}, {Bmp, false, "OldBmp", "Vimo.BMP"},
        {Gif, false, "", "Vimo.GIF"},          {Png, false, "vimo.png", "Vimo.PNG"},
        {Tif, false, "", "Vimo.TIF"},
    };
    for (const Expect& e : expected) {
        // currentValue is the default value as read. otherValue is the value a click swaps in: the
        // saved owner if there is one, otherwise our prog id, as for gif, png and tif.
        const AssociationState::Type& t = state.types[e.type];
        EXPECT_EQ(t.checked, e.checked) << e.type;
        EXPECT_EQ(t.currentValue, e.current) << e.type;
        EXPECT_EQ(t.otherValue, e.other) << e.type;
        EXPECT_FALSE(t.changed) << e.type;
    }
    // Reading created the missing extension keys, empty.
    EXPECT_TRUE(store.KeyExists(hkcr, ".gif"));
    EXPECT_TRUE(store.ValueNames(hkcr, ".tif").isEmpty());
}

TEST_F(Associations, CheckingAndClearingSwapsOwnerAndSave) {
    store.SetValue(hkcr, ".jpg", "", "X");

    AssociationState state = LoadAssociationState(reg, desktop);
    EXPECT_FALSE(state.types[Jpg].checked);
    // ClickType only marks the type; nothing is written until ApplyAssociations.
    ClickType(state, Jpg);
    ApplyAssociations(reg, desktop, state);
    // Checking swaps the values: ours becomes the default and the previous owner, X, is saved.
    EXPECT_EQ(Default(".jpg"), "Vimo.JPG");
    EXPECT_EQ(Saved(".jpg"), "X");
    EXPECT_TRUE(IsJpgAssociated(reg, desktop));

    state = LoadAssociationState(reg, desktop);
    EXPECT_TRUE(state.types[Jpg].checked);
    ClickType(state, Jpg);
    ApplyAssociations(reg, desktop, state);
    // Clearing swaps them back, so the save now holds Vimo.JPG rather than being removed.
    EXPECT_EQ(Default(".jpg"), "X");
    EXPECT_EQ(Saved(".jpg"), "Vimo.JPG");
    EXPECT_FALSE(IsJpgAssociated(reg, desktop));
}

TEST_F(Associations, ABoxBackWhereItStartedWritesNothing) {
    store.SetValue(hkcr, ".jpg", "", "X");
    AssociationState state = LoadAssociationState(reg, desktop);
    // The bytes are taken after loading, because loading itself creates the missing keys.
    const QByteArray before = FileBytes();
    ClickType(state, Jpg);
    ClickType(state, Jpg);
    SelectAllTypes(state);
    // Two clicks cancel each other. Select all followed by clear all returns every box to
    // unchecked with changed false, so Apply has nothing to write.
    ClearAllTypes(state);
    ApplyAssociations(reg, desktop, state);
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(Associations, SelectAllAndClearAllFlipOnlyBoxesThatMove) {
    AssociationState state;
    // changed marks a box that differs from how it was loaded.
    state.types[Jpg].checked = true; // loaded checked
    state.types[Bmp].checked = true; // clicked on
    state.types[Bmp].changed = true;
    // Select all flips changed only on the boxes it checks. jpg stays unchanged, bmp was already
    // checked and keeps its true, and the other three become changed.
    SelectAllTypes(state);
    const bool changedAfterSelect[] = {false, true, true, true, true};
    for (int t = 0; t < filetypes::Count; ++t) {
        EXPECT_TRUE(state.types[t].checked) << t;
        EXPECT_EQ(state.types[t].changed, changedAfterSelect[t]) << t;
    }
    // Clear all then moves every box: jpg becomes changed, and bmp and the three checked by select
    // all return to their loaded state.
    ClearAllTypes(state);
    const bool changedAfterClear[] = {true, false, false, false, false};
    for (int t = 0; t < filetypes::Count; ++t) {
        EXPECT_FALSE(state.types[t].checked) << t;
        EXPECT_EQ(state.types[t].changed, changedAfterClear[t]) << t;
    }
}

TEST_F(Associations, NoPreviousOwnerRestoresAnEmptyDefault) {
    AssociationState state = LoadAssociationState(reg, desktop);
    ClickType(state, Gif);
    ApplyAssociations(reg, desktop, state);
    EXPECT_EQ(Default(".gif"), "Vimo.GIF");
    // An empty save, rather than a missing one, records that there was no previous owner.
    EXPECT_EQ(Saved(".gif"), "");

    // Restore writes that empty default back and removes the save value itself.
    RestoreAssociations(reg, desktop);
    EXPECT_EQ(Default(".gif"), "");
    EXPECT_EQ(Saved(".gif"), "(none)");
}

TEST_F(Associations, StartUpCheckWantsExactlyVimoJPG) {
    struct Case {
        const char* value; // nullptr: no .jpg key
        bool associated;
    } cases[] = {{"Vimo.JPG", true}, {"vimo.jpg", false}, {"X", false}, {nullptr, false}};
    // Each case removes the key and sets the desktop to choose us again, so only the registry
    // value decides.
    for (const Case& c : cases) {
        store.DeleteTree(hkcr, ".jpg");
        DesktopChoosesUs("image/jpeg");
        if (c.value)
            store.SetValue(hkcr, ".jpg", "", c.value);
        // The match is exact and case-sensitive, and a missing key counts as not associated.
        EXPECT_EQ(IsJpgAssociated(reg, desktop), c.associated) << (c.value ? c.value : "(missing)");
    }
}

TEST_F(Associations, RestorePutsPreviousOwnersBackAndRemovesOurRecords) {
    RegisterProgIds(reg, "/opt/vimo");
    store.SetValue(hkcr, ".jpg", "", "Vimo.JPG");
    store.SetValue(hkcr, ".jpg", "TessalySave", "ACDSee.JPG");
    store.SetValue(hkcr, ".png", "", "VIMO.PNG"); // not ours by letter case
    store.SetValue(hkcr, ".png", "TessalySave", "Paint.PNG");
    store.SetValue(hkcr, ".bmp", "", "OldBmp");
    store.SetValue(hkcr, ".bmp", "TessalySave", "Vimo.BMP");
    // A deep subkey under our prog id, which restore must delete along with the whole tree.
    store.SetValue(hkcr, "Vimo.JPG\\Extra\\Deeper\\Deepest", "x", "y");
    store.SetValue(hkcr, "Other.JPG\\Shell", "", "kept");

    // Restore acts only where the default is exactly our prog id, so jpg goes back to ACDSee.JPG
    // while png and bmp keep their defaults. The saves of all five extensions are removed, and
    // each Vimo prog id key is deleted while other keys stay.
    RestoreAssociations(reg, desktop);

    EXPECT_EQ(Default(".jpg"), "ACDSee.JPG");
    EXPECT_EQ(Default(".png"), "VIMO.PNG");
    EXPECT_EQ(Default(".bmp"), "OldBmp");
    for (const char* ext : {".jpg", ".png", ".bmp", ".gif", ".tif"})
        EXPECT_EQ(Saved(ext), "(none)") << ext;
    for (const char* progId : {"Vimo.JPG", "Vimo.BMP", "Vimo.GIF", "Vimo.PNG", "Vimo.TIF"})
        EXPECT_FALSE(store.KeyExists(hkcr, progId)) << progId;
    EXPECT_EQ(Default("Other.JPG\\Shell"), "kept");
}

// The registry record and the desktop's default disagree: the type shows unchecked, and
// checking it makes both ours while the one to put back stays a program that is not us.
TEST_F(Associations, ATypeOnlyHalfOursShowsUncheckedAndCheckingItKeepsTheRealPreviousOwners) {
    home.InstallApp("eog.desktop");
    home.InstallApp("gimp.desktop");
    struct Case {
        const char* name;
        const char* registryDefault;
        const char* registrySave;
        const char* desktopLine; // the user's list before
        const char* expectedSave;
        const char* expectedDesktopSave;
    } cases[] = {
        // The user chose another program in the desktop after associating.
        {"desktop changed", "Vimo.JPG", "ACDSee.JPG", "eog.desktop", "ACDSee.JPG", "eog.desktop"},
        // The registry record was changed while the desktop still opens us.
        {"registry changed", "X", nullptr, "kr.tessaly.Vimo.desktop;", "X", "gimp.desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteTree(hkcr, ".jpg");
        store.SetValue(hkcr, ".jpg", "", c.registryDefault);
        if (c.registrySave)
            store.SetValue(hkcr, ".jpg", "TessalySave", c.registrySave);
        // Both cases start with gimp.desktop recorded as the desktop default taken earlier.
        store.SetValue(hkcr, ".jpg", "TessalySave:mimeapps.list", "gimp.desktop");
        home.WriteList("[Default Applications]\nimage/jpeg=" + QByteArray(c.desktopLine) + "\n");
        // Our entry must exist for a list line naming it to count as the desktop's default.
        desktop.EnsureEntry();
        // The two halves disagree, so the type is not associated.
        EXPECT_FALSE(IsJpgAssociated(reg, desktop));

        AssociationState state = LoadAssociationState(reg, desktop);
        EXPECT_FALSE(state.types[Jpg].checked);
        ClickType(state, Jpg);
        ApplyAssociations(reg, desktop, state);
        EXPECT_TRUE(IsJpgAssociated(reg, desktop));
        EXPECT_EQ(Default(".jpg"), "Vimo.JPG");
        // The saved owner never becomes our own prog id. In the first case ACDSee.JPG stays,
        // because the current default was ours. In the second, X, the current default, is saved.
        EXPECT_EQ(Saved(".jpg"), c.expectedSave);
        // The desktop record follows the same rule. In the first case eog.desktop, the user's
        // later choice, replaces gimp.desktop. In the second the list named us, so gimp.desktop is
        // kept.
        EXPECT_EQ(store.Value(hkcr, ".jpg", "TessalySave:mimeapps.list"), c.expectedDesktopSave);
        EXPECT_TRUE(LoadAssociationState(reg, desktop).types[Jpg].checked);
    }
}

// What the desktop's own client answers: ours after OK, the previous program after the type is
// released on the page, and after the uninstall restore; with no previous program, none.
TEST_F(Associations, TheDesktopsClientSeesTheAssociationComeAndGo) {
    if (home.XdgMimeDefault("image/jpeg").startsWith("(no"))
        GTEST_SKIP() << "xdg-mime is not installed";
    home.InstallApp("eog.desktop");
    home.WriteList("[Added Associations]\nimage/jpeg=eog.desktop;\n\n"
                   "[Default Applications]\nimage/jpeg=eog.desktop\n");
    const QByteArray listBefore = home.ListBytes();
    const QString ours = "kr.tessaly.Vimo.desktop";
    // Each step loads fresh state, applies one change and writes it, as one visit to the page
    // would.
    auto apply = [&](auto change) {
        AssociationState state = LoadAssociationState(reg, desktop);
        change(state);
        ApplyAssociations(reg, desktop, state);
    };

    apply([](AssociationState& s) { SelectAllTypes(s); });
    EXPECT_EQ(home.XdgMimeDefault("image/jpeg"), ours);
    EXPECT_EQ(home.XdgMimeDefault("image/png"), ours);
    EXPECT_TRUE(QFile::exists(desktop.UserEntryPath()));

    // Releasing jpeg alone puts eog.desktop back while png stays ours, so the user entry is still
    // needed.
    apply([](AssociationState& s) { ClickType(s, Jpg); });
    EXPECT_EQ(home.XdgMimeDefault("image/jpeg"), "eog.desktop");
    EXPECT_EQ(home.XdgMimeDefault("image/png"), ours);
    // The registry side swapped too: Vimo.JPG is now the save.
    EXPECT_EQ(Saved(".jpg"), "Vimo.JPG");
    EXPECT_TRUE(QFile::exists(desktop.UserEntryPath()));

    apply([](AssociationState& s) { ClickType(s, Jpg); });
    EXPECT_EQ(home.XdgMimeDefault("image/jpeg"), ours);
    RestoreAssociations(reg, desktop);
    EXPECT_EQ(home.XdgMimeDefault("image/jpeg"), "eog.desktop");
    // png had no previous default, so the restore leaves none.
    EXPECT_EQ(home.XdgMimeDefault("image/png"), "");
    // The user's list exactly as it was.
    EXPECT_EQ(home.ListBytes(), listBefore);
    EXPECT_FALSE(QFile::exists(desktop.UserEntryPath()));
    // Only the default values are left: nothing kept for a restore.
    for (const char* ext : {".jpg", ".bmp", ".gif", ".png", ".tif"})
        EXPECT_EQ(store.ValueNames(hkcr, ext), QStringList{""}) << ext;
}

// Releasing every type takes away the entry written for the association, so the desktop stops
// offering this program for the types.
TEST_F(Associations, ReleasingTheLastTypeRemovesTheUserEntry) {
    AssociationState state = LoadAssociationState(reg, desktop);
    ClickType(state, Gif);
    ClickType(state, Png);
    ApplyAssociations(reg, desktop, state);
    ASSERT_TRUE(QFile::exists(desktop.UserEntryPath()));
    state = LoadAssociationState(reg, desktop);
    ClickType(state, Gif);
    ApplyAssociations(reg, desktop, state);
    // One type still ours keeps the entry.
    EXPECT_TRUE(QFile::exists(desktop.UserEntryPath()));
    state = LoadAssociationState(reg, desktop);
    ClickType(state, Png);
    ApplyAssociations(reg, desktop, state);
    // The last release removes the entry, and the user list keeps only the group header created
    // for our lines.
    EXPECT_FALSE(QFile::exists(desktop.UserEntryPath()));
    EXPECT_EQ(home.ListBytes(), "[Default Applications]\n");
}

// The desktop's default changes only once the one it replaces is recorded: with a registry file
// that cannot be written, the user's list stays exactly as it was.
TEST_F(Associations, TheDesktopDefaultStaysWhenItsRecordCannotBeWritten) {
    home.InstallApp("eog.desktop");
    home.WriteList("[Default Applications]\nimage/jpeg=eog.desktop\n");
    const QByteArray before = home.ListBytes();
    // The registry file would lie under a file: nothing can be written to it.
    ASSERT_TRUE(fixtures::WriteBytes(dir.filePath("blocker"), "a file"));
    // The registry file's folder is a plain file, so the registry file can never be created.
    CTVMyReg unwritable(dir.filePath("blocker/registry.reg"));
    AssociationState state = LoadAssociationState(unwritable, desktop);
    ClickType(state, Jpg);
    // Apply reports failure, and the desktop side is left untouched: the list, the default and the
    // absent user entry are as before.
    EXPECT_FALSE(ApplyAssociations(unwritable, desktop, state));
    EXPECT_EQ(home.ListBytes(), before);
    EXPECT_EQ(desktop.DefaultFor("image/jpeg"), "eog.desktop");
    EXPECT_FALSE(QFile::exists(desktop.UserEntryPath()));
}

// The previous default is a record of our own, not a registry value with its length limit: a
// line of twelve ids, over twice that limit, comes back whole.
TEST_F(Associations, ALongPreviousDesktopDefaultComesBackWhole) {
    QByteArray ids;
    for (int i = 1; i <= 12; ++i)
        ids += "org.example.graphics.PictureViewerEdition" + QByteArray::number(i) + ".desktop;";
    // Twelve ids of over forty characters each make the line longer than twice 259.
    ASSERT_GT(ids.size(), 2 * 259);
    home.WriteList("[Default Applications]\nimage/jpeg=" + ids + "\n");
    const QByteArray before = home.ListBytes();
    AssociationState state = LoadAssociationState(reg, desktop);
    ClickType(state, Jpg);
    EXPECT_TRUE(ApplyAssociations(reg, desktop, state));
    EXPECT_TRUE(IsJpgAssociated(reg, desktop));
    // The whole line, semicolons included, is kept in the desktop save value.
    EXPECT_EQ(store.Value(hkcr, ".jpg", "TessalySave:mimeapps.list"), QString::fromLatin1(ids));
    RestoreAssociations(reg, desktop);
    // Restore writes the list back byte for byte.
    EXPECT_EQ(home.ListBytes(), before);
}

// The photo formats without a row of their own follow the JPEG row: taken with it, each given
// back to the program it had, or to none, when the row is cleared or the install restored.
TEST_F(Associations, PhotoFormatsWithoutARowFollowJpeg) {
    home.InstallApp("gimp.desktop");
    home.WriteList("[Default Applications]\nimage/heic=gimp.desktop\n");
    // Reads the user's list directly; nullopt means the type has no line there.
    const auto defaultOf = [this](const char* mimeType) {
        return mimeapps::DefaultValue(home.ListBytes(), QString::fromLatin1(mimeType));
    };
    AssociationState state = LoadAssociationState(reg, desktop);
    ClickType(state, Jpg);
    ApplyAssociations(reg, desktop, state);
    // Checking the JPEG row also makes us the default for these photo types without a row. png has
    // a row of its own and is not taken.
    for (const char* type : {"image/jpeg", "image/heic", "image/avif", "image/x-adobe-dng"})
        EXPECT_TRUE(desktop.IsOurs(QString::fromLatin1(type))) << type;
    EXPECT_FALSE(desktop.IsOurs("image/png"));

    state = LoadAssociationState(reg, desktop);
    ClickType(state, Jpg);
    ApplyAssociations(reg, desktop, state);
    // Clearing the row gives heic back to gimp.desktop, while avif and jpeg, which had no line
    // before, lose theirs.
    EXPECT_EQ(defaultOf("image/heic"), "gimp.desktop");
    EXPECT_EQ(defaultOf("image/avif"), std::nullopt);
    EXPECT_EQ(defaultOf("image/jpeg"), std::nullopt);

    state = LoadAssociationState(reg, desktop);
    ClickType(state, Jpg);
    ApplyAssociations(reg, desktop, state);
    ASSERT_TRUE(desktop.IsOurs("image/heic"));
    RestoreAssociations(reg, desktop);
    // Restore does the same for heic, and jxl is left without a line.
    EXPECT_EQ(defaultOf("image/heic"), "gimp.desktop");
    EXPECT_EQ(defaultOf("image/jxl"), std::nullopt);
}
