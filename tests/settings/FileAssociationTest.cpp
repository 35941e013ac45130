#include "settings/FileAssociation.h"
#include "platform/CTVMyReg.h"
#include "platform/RegistryStore.h"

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

    QString Default(const QString& key) { return store.Value(hkcr, key, "").value_or("(none)"); }
    QString Saved(const QString& key) {
        return store.Value(hkcr, key, "TessalySave").value_or("(none)");
    }
    QByteArray FileBytes() {
        QFile file(store.File());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    RegistryStore store{dir.filePath("registry.reg")};
    CTVMyReg reg{store.File()};
};

} // namespace

TEST_F(Associations, ProgIdRecordsNameVimoBesideTheGivenFolder) {
    RegisterProgIds(reg, "/opt/vimo");
    EXPECT_EQ(Default("Vimo.JPG\\Shell\\Open\\Command"), "/opt/vimo/Vimo   \"%1\"");
    EXPECT_EQ(Default("Vimo.JPG\\DefaultIcon"), "/opt/vimo/VimoIcon.dll,2");
    EXPECT_EQ(Default("Vimo.JPG"), "테살리 Vimo jpg 파일");
    EXPECT_EQ(Default("Vimo.TIF"), "테살리 Vimo tip 파일");
    EXPECT_EQ(Default("Vimo.TIF\\DefaultIcon"), "/opt/vimo/VimoIcon.dll,0");
    EXPECT_EQ(Default("Vimo.PNG\\DefaultIcon"), "/opt/vimo/VimoIcon.dll,1");
    EXPECT_EQ(Default("Vimo.GIF\\DefaultIcon"), "/opt/vimo/VimoIcon.dll,3");
    EXPECT_EQ(Default("Vimo.BMP\\DefaultIcon"), "/opt/vimo/VimoIcon.dll,4");
    EXPECT_EQ(store.SubKeys(hkcr, ""),
              (QStringList{"Vimo.JPG", "Vimo.GIF", "Vimo.BMP", "Vimo.PNG", "Vimo.TIF"}));

    EXPECT_EQ(OpenCommand("/opt/vimo/"), "/opt/vimo/Vimo   \"%1\"");
    EXPECT_EQ(OpenCommand("/"), "/Vimo   \"%1\"");
}

TEST_F(Associations, LoadingChecksOnlyExactOwnership) {
    store.SetValue(hkcr, ".jpg", "", "Vimo.JPG");
    store.SetValue(hkcr, ".jpg", "TessalySave", "ACDSee.JPG");
    store.SetValue(hkcr, ".bmp", "", "OldBmp");
    store.SetValue(hkcr, ".bmp", "TessalySave", "Vimo.BMP");
    store.SetValue(hkcr, ".png", "", "vimo.png"); // another case is another owner

    const AssociationState state = LoadAssociationState(reg);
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

    AssociationState state = LoadAssociationState(reg);
    EXPECT_FALSE(state.types[Jpg].checked);
    ClickType(state, Jpg);
    ApplyAssociations(reg, state);
    EXPECT_EQ(Default(".jpg"), "Vimo.JPG");
    EXPECT_EQ(Saved(".jpg"), "X");
    EXPECT_TRUE(IsJpgAssociated(reg));

    state = LoadAssociationState(reg);
    EXPECT_TRUE(state.types[Jpg].checked);
    ClickType(state, Jpg);
    ApplyAssociations(reg, state);
    EXPECT_EQ(Default(".jpg"), "X");
    EXPECT_EQ(Saved(".jpg"), "Vimo.JPG");
    EXPECT_FALSE(IsJpgAssociated(reg));
}

TEST_F(Associations, ABoxBackWhereItStartedWritesNothing) {
    store.SetValue(hkcr, ".jpg", "", "X");
    AssociationState state = LoadAssociationState(reg);
    const QByteArray before = FileBytes();
    ClickType(state, Jpg);
    ClickType(state, Jpg);
    SelectAllTypes(state);
    ClearAllTypes(state);
    ApplyAssociations(reg, state);
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(Associations, SelectAllAndClearAllFlipOnlyBoxesThatMove) {
    AssociationState state;
    state.types[Jpg].checked = true; // loaded checked
    state.types[Bmp].checked = true; // clicked on
    state.types[Bmp].changed = true;
    SelectAllTypes(state);
    const bool changedAfterSelect[] = {false, true, true, true, true};
    for (int t = 0; t < filetypes::Count; ++t) {
        EXPECT_TRUE(state.types[t].checked) << t;
        EXPECT_EQ(state.types[t].changed, changedAfterSelect[t]) << t;
    }
    ClearAllTypes(state);
    const bool changedAfterClear[] = {true, false, false, false, false};
    for (int t = 0; t < filetypes::Count; ++t) {
        EXPECT_FALSE(state.types[t].checked) << t;
        EXPECT_EQ(state.types[t].changed, changedAfterClear[t]) << t;
    }
}

TEST_F(Associations, NoPreviousOwnerRestoresAnEmptyDefault) {
    AssociationState state = LoadAssociationState(reg);
    ClickType(state, Gif);
    ApplyAssociations(reg, state);
    EXPECT_EQ(Default(".gif"), "Vimo.GIF");
    EXPECT_EQ(Saved(".gif"), "");

    RestoreAssociations(reg);
    EXPECT_EQ(Default(".gif"), "");
    EXPECT_EQ(Saved(".gif"), "(none)");
}

TEST_F(Associations, StartUpCheckWantsExactlyVimoJPG) {
    struct Case {
        const char* value; // nullptr: no .jpg key
        bool associated;
    } cases[] = {{"Vimo.JPG", true}, {"vimo.jpg", false}, {"X", false}, {nullptr, false}};
    for (const Case& c : cases) {
        store.DeleteTree(hkcr, ".jpg");
        if (c.value)
            store.SetValue(hkcr, ".jpg", "", c.value);
        EXPECT_EQ(IsJpgAssociated(reg), c.associated) << (c.value ? c.value : "(missing)");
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
    store.SetValue(hkcr, "Vimo.JPG\\Extra\\Deeper\\Deepest", "x", "y");
    store.SetValue(hkcr, "Other.JPG\\Shell", "", "kept");

    RestoreAssociations(reg);

    EXPECT_EQ(Default(".jpg"), "ACDSee.JPG");
    EXPECT_EQ(Default(".png"), "VIMO.PNG");
    EXPECT_EQ(Default(".bmp"), "OldBmp");
    for (const char* ext : {".jpg", ".png", ".bmp", ".gif", ".tif"})
        EXPECT_EQ(Saved(ext), "(none)") << ext;
    for (const char* progId : {"Vimo.JPG", "Vimo.BMP", "Vimo.GIF", "Vimo.PNG", "Vimo.TIF"})
        EXPECT_FALSE(store.KeyExists(hkcr, progId)) << progId;
    EXPECT_EQ(Default("Other.JPG\\Shell"), "kept");
}
