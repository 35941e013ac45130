/*
 * Builds two radio groups with two choices each and five checkboxes, each paired with the value it
 * was loaded with. The constructor reads each setting and checks the matching control. Save
 * compares each control with its loaded value, writes only the differences and returns false if
 * any write fails.
 */
#include "options/CMainOptionPage.h"

#include "resources/Texts.h"
#include "settings/Settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

#include <utility>

CMainOptionPage::CMainOptionPage(const QSize& baseUnits, QWidget* parent)
    : COptionPage(145, baseUnits, parent), clkMax(new QButtonGroup(this)),
      imageBackUp(new QButtonGroup(this)) {
    AddGroup(1002, texts::MainQuickLaunch, {7, 4, 228, 66});
    AddGroup(1003, texts::MainShellDoubleClick, {14, 15, 214, 30});
    AddGroup(1007, texts::MainFileHandling, {7, 74, 228, 76});
    AddGroup(1012, texts::MainBackupGroup, {7, 154, 228, 46});

    // Created in the order of the settings, which is the tab order.
    AddRadio(clkMax, 1, 1004, texts::MainLargeView, {22, 28, 80, 10});
    AddRadio(clkMax, 0, 1005, texts::MainFullView, {110, 28, 80, 10});
    shellView.box = AddCheck(1006, texts::MainShellView, {14, 52, 210, 10});
    imageFileView.box = AddCheck(1010, texts::MainImageFileView, {14, 86, 210, 10});
    hideFile.box = AddCheck(1009, texts::MainHideFile, {14, 101, 210, 10});
    deleteFile.box = AddCheck(1008, texts::MainDeleteFile, {14, 116, 214, 10});
    thumbDbClk.box = AddCheck(1011, texts::MainThumbDBClk, {14, 131, 214, 10});
    AddRadio(imageBackUp, 1, 1013, texts::MainBackup, {14, 167, 210, 10});
    AddRadio(imageBackUp, 0, 1014, texts::MainOverwrite, {14, 182, 210, 10});

    clkMaxLoaded = Settings::ClkMax();
    // Both ids 0 and 1 exist in this group, so button never returns null here.
    clkMax->button(clkMaxLoaded ? 1 : 0)->setChecked(true);
    shellView.loaded = Settings::ShellView();
    imageFileView.loaded = Settings::ImageFileView();
    hideFile.loaded = Settings::HideFile();
    deleteFile.loaded = Settings::DeleteFile();
    thumbDbClk.loaded = Settings::ThumbDBClk();
    // Each Box keeps the loaded value that Save compares against.
    for (Box* b : {&shellView, &imageFileView, &hideFile, &deleteFile, &thumbDbClk})
        b->box->setChecked(b->loaded);
    imageBackUpLoaded = Settings::ImageBackUp();
    imageBackUp->button(imageBackUpLoaded ? 1 : 0)->setChecked(true);
}

bool CMainOptionPage::Save() {
    bool ok = true;
    // Only what differs from the loaded state is written, in the order of the page's table.
    const bool large = clkMax->checkedId() == 1;
    if (large != clkMaxLoaded)
        ok &= Settings::WriteBool(inikeys::ClkMax, large);
    const std::pair<Box*, IniKey> boxes[] = {{&shellView, inikeys::ShellView},
                                             {&imageFileView, inikeys::ImageFileView},
                                             {&hideFile, inikeys::HideFile},
                                             {&deleteFile, inikeys::DeleteFile},
                                             {&thumbDbClk, inikeys::ThumbDBClk}};
    for (const auto& [b, key] : boxes)
        if (b->box->isChecked() != b->loaded)
            ok &= Settings::WriteBool(key, b->box->isChecked());
    const bool backUp = imageBackUp->checkedId() == 1;
    if (backUp != imageBackUpLoaded)
        ok &= Settings::WriteBool(inikeys::ImageBackUp, backUp);
    // &= tries every write, and any failure turns the result false.
    return ok;
}
