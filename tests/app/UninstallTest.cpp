/*
 * Runs the built executable with the quoted uninstall switch against a registry file, then checks
 * the result. Extensions whose default is one of the program's classes get back the value saved in
 * TessalySave. Every saved value and every class of the program is removed, and keys of other
 * programs stay as they were. The last test also checks the desktop's default applications through
 * ScopedDesktop and its query helper.
 */
#include "platform/RegistryStore.h"
#include "support/DesktopFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr auto hkcr = RegistryStore::Root::ClassesRoot;

// Runs the real executable as an uninstaller would, on a machine without a display, with the
// desktop folders of the ScopedDesktop in use.
void RunVimo(QProcess& process, const QTemporaryDir& dir, const QString& registry,
             const QStringList& arguments) {
    // Only starts the process; each test waits for it and reads the outcome itself.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(name);
    env.insert("VIMO_REGISTRY", registry);
    env.insert("VIMO_INI", dir.filePath("Vimo.ini"));
    process.setProcessEnvironment(env);
    process.start(VIMO_EXE, arguments);
}

} // namespace

TEST(Uninstall, QuotedSwitchRestoresPreviousOwnersWithoutADisplay) {
    fixtures::ScopedDesktop home;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString registry = dir.filePath("registry.reg");
    RegistryStore store(registry);
    // jpg and png associated, bmp released on the options page, gif and tif never touched.
    store.SetValue(hkcr, ".jpg", "", "Vimo.JPG");
    store.SetValue(hkcr, ".jpg", "TessalySave", "ACDSee.JPG");
    store.SetValue(hkcr, ".png", "", "Vimo.PNG");
    store.SetValue(hkcr, ".png", "TessalySave", "Paint.PNG");
    // For .bmp the default already belongs to someone else and only the saved value names the
    // program, so the default must stay "OldBmp".
    store.SetValue(hkcr, ".bmp", "", "OldBmp");
    store.SetValue(hkcr, ".bmp", "TessalySave", "Vimo.BMP");
    for (const char* progId : {"Vimo.JPG", "Vimo.BMP", "Vimo.GIF", "Vimo.PNG", "Vimo.TIF"}) {
        const QString key = progId;
        store.SetValue(hkcr, key, "", "description");
        // Each class gets command and icon subkeys, so the removal checked below covers keys that
        // have children.
        store.SetValue(hkcr, key + "\\Shell\\Open\\Command", "", "/opt/vimo/Vimo   \"%1\"");
        store.SetValue(hkcr, key + "\\DefaultIcon", "", "/opt/vimo/VimoIcon.dll,0");
    }
    // A class belonging to another program, which must survive unchanged.
    store.SetValue(hkcr, "ACDSee.JPG\\Shell\\Open\\Command", "", "acdsee \"%1\"");

    QProcess vimo;
    RunVimo(vimo, dir, registry, {"\"/UNINSTALL\""});
    ASSERT_TRUE(vimo.waitForFinished(30000));
    EXPECT_EQ(vimo.exitStatus(), QProcess::NormalExit);
    // An uninstall run ends with exit code 1.
    EXPECT_EQ(vimo.exitCode(), 1);
    // No platform plug-in was looked for and no message was needed.
    EXPECT_EQ(vimo.readAllStandardError(), "");

    EXPECT_EQ(store.Value(hkcr, ".jpg", ""), "ACDSee.JPG");
    EXPECT_EQ(store.Value(hkcr, ".png", ""), "Paint.PNG");
    EXPECT_EQ(store.Value(hkcr, ".bmp", ""), "OldBmp");
    for (const char* extension : {".jpg", ".png", ".bmp", ".gif", ".tif"})
        EXPECT_EQ(store.Value(hkcr, extension, "TessalySave"), std::nullopt) << extension;
    for (const char* progId : {"Vimo.JPG", "Vimo.BMP", "Vimo.GIF", "Vimo.PNG", "Vimo.TIF"})
        EXPECT_FALSE(store.KeyExists(hkcr, progId)) << progId;
    EXPECT_EQ(store.Value(hkcr, "ACDSee.JPG\\Shell\\Open\\Command", ""), "acdsee \"%1\"");
}

TEST(Uninstall, AnythingMayFollowTheSwitchInAnyCase) {
    fixtures::ScopedDesktop home;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString registry = dir.filePath("registry.reg");
    RegistryStore store(registry);
    store.SetValue(hkcr, ".gif", "", "Vimo.GIF");
    store.SetValue(hkcr, ".gif", "TessalySave", "Old.GIF");

    QProcess vimo;
    // A lowercase switch followed by extra arguments still runs the uninstall.
    RunVimo(vimo, dir, registry, {"\"/uninstall\"", "extra", "words"});
    ASSERT_TRUE(vimo.waitForFinished(30000));
    EXPECT_EQ(vimo.exitCode(), 1);
    EXPECT_EQ(store.Value(hkcr, ".gif", ""), "Old.GIF");
    EXPECT_EQ(store.Value(hkcr, ".gif", "TessalySave"), std::nullopt);
}

// After the switch a double-click opens what it opened before the association, as the desktop's
// own client tells, and the desktop entry written for the association is gone.
TEST(Uninstall, TheDesktopsDefaultsGoBack) {
    fixtures::ScopedDesktop home;
    home.InstallApp("eog.desktop");
    // Another application is installed and made the JPEG default before the association; this is
    // the state to return to.
    home.WriteList("[Default Applications]\nimage/jpeg=eog.desktop;\n");
    const QByteArray listBefore = home.ListBytes();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString registry = dir.filePath("registry.reg");
    // Makes the program the owner of every type, which writes the desktop entry checked below.
    fixtures::ScopedDesktop::MakeAllTypesOurs(registry);
    const QString entry = home.folders.dataHome + "/applications/kr.tessaly.Vimo.desktop";
    ASSERT_TRUE(QFile::exists(entry));
    // The checks against the desktop's client are skipped when its answer begins with "(no".
    if (!home.XdgMimeDefault("image/jpeg").startsWith("(no")) {
        EXPECT_EQ(home.XdgMimeDefault("image/jpeg"), "kr.tessaly.Vimo.desktop");
    }

    QProcess vimo;
    RunVimo(vimo, dir, registry, {"\"/UNINSTALL\""});
    ASSERT_TRUE(vimo.waitForFinished(30000));
    EXPECT_EQ(vimo.exitCode(), 1);
    // The defaults list comes back byte for byte as it was.
    EXPECT_EQ(home.ListBytes(), listBefore);
    EXPECT_FALSE(QFile::exists(entry));
    if (!home.XdgMimeDefault("image/jpeg").startsWith("(no")) {
        EXPECT_EQ(home.XdgMimeDefault("image/jpeg"), "eog.desktop");
        // PNG had no default before the association, so none remains.
        EXPECT_EQ(home.XdgMimeDefault("image/png"), "");
    }
}
