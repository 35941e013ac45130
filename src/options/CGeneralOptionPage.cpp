/*
 * Holds three radio groups (style, sort key and sort direction) and two "save last setting" boxes.
 * The chosen numbers are held in styleState, sortState and sortState2, which change only through
 * idClicked, so a stored number with no matching radio survives unchanged to Save. Checking a save
 * box disables the radios it governs. Save writes the two flags only when they changed and the
 * three numbers every time.
 */
#include "options/CGeneralOptionPage.h"

#include "resources/Texts.h"
#include "settings/Settings.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>

CGeneralOptionPage::CGeneralOptionPage(const QSize& baseUnits, QWidget* parent)
    : COptionPage(131, baseUnits, parent), style(new QButtonGroup(this)),
      sortKey(new QButtonGroup(this)), sortDirection(new QButtonGroup(this)) {
    AddGroup(1031, texts::GeneralStyleGroup, {7, 4, 228, 70});
    AddGroup(1032, texts::GeneralSortGroup, {7, 80, 228, 100});
    AddRadio(style, 0, 1036, texts::GeneralThumbnails, {16, 18, 90, 10});
    AddRadio(style, 1, 1039, texts::GeneralIcons, {120, 18, 90, 10});
    AddRadio(style, 2, 1037, texts::GeneralSimple, {16, 33, 90, 10});
    AddRadio(style, 3, 1038, texts::GeneralDetails, {120, 33, 90, 10});
    styleSave = AddCheck(1035, texts::SaveLastSetting, {16, 53, 150, 10});
    AddRadio(sortKey, 0, 1041, texts::GeneralSortName, {16, 94, 90, 10});
    AddRadio(sortKey, 1, 1044, texts::GeneralSortSize, {120, 94, 90, 10});
    AddRadio(sortKey, 2, 1042, texts::GeneralSortType, {16, 109, 90, 10});
    AddRadio(sortKey, 3, 1043, texts::GeneralSortDate, {120, 109, 90, 10});
    AddRadio(sortDirection, 0, 1045, texts::GeneralDescending, {16, 129, 90, 10});
    AddRadio(sortDirection, 1, 1046, texts::GeneralAscending, {120, 129, 90, 10});
    sortSave = AddCheck(1040, texts::SaveLastSetting, {16, 157, 150, 10});

    styleState = Settings::StyleState();
    sortState = Settings::SortState();
    sortState2 = Settings::SortState2();
    const std::pair<QButtonGroup*, int> selected[] = {
        {style, styleState}, {sortKey, sortState}, {sortDirection, sortState2}};
    // button returns null for an unknown id, so a stored number out of range leaves that group
    // with nothing checked.
    for (const auto& [group, number] : selected)
        if (QAbstractButton* radio = group->button(number))
            radio->setChecked(true);
    styleSaveLoaded = Settings::StyleSave();
    sortSaveLoaded = Settings::SortSave();
    styleSave->setChecked(styleSaveLoaded);
    sortSave->setChecked(sortSaveLoaded);
    // Runs once before the connections so the enabled state matches the loaded boxes.
    EnableRadios();

    // idClicked fires only on user clicks, not on the setChecked calls above.
    connect(style, &QButtonGroup::idClicked, this, [this](int id) { styleState = id; });
    connect(sortKey, &QButtonGroup::idClicked, this, [this](int id) { sortState = id; });
    connect(sortDirection, &QButtonGroup::idClicked, this, [this](int id) { sortState2 = id; });
    connect(styleSave, &QCheckBox::toggled, this, &CGeneralOptionPage::EnableRadios);
    connect(sortSave, &QCheckBox::toggled, this, &CGeneralOptionPage::EnableRadios);
}

void CGeneralOptionPage::EnableRadios() {
    // While the list saves its own last style or order, the start-up one is not chosen here.
    for (QAbstractButton* radio : style->buttons())
        radio->setEnabled(!styleSave->isChecked());
    for (QButtonGroup* group : {sortKey, sortDirection})
        for (QAbstractButton* radio : group->buttons())
            radio->setEnabled(!sortSave->isChecked());
}

bool CGeneralOptionPage::Save() {
    bool ok = true;
    // A flag is written only when it differs from the loaded one.
    if (styleSave->isChecked() != styleSaveLoaded)
        ok &= Settings::WriteBool(inikeys::StyleSave, styleSave->isChecked());
    if (sortSave->isChecked() != sortSaveLoaded)
        ok &= Settings::WriteBool(inikeys::SortSave, sortSave->isChecked());
    // The numbers are written even when unchanged or when their radios are disabled.
    ok &= Settings::WriteInt(inikeys::StyleState, styleState);
    ok &= Settings::WriteInt(inikeys::SortState, sortState);
    ok &= Settings::WriteInt(inikeys::SortState2, sortState2);
    // &= still runs every write after one fails, and any failure makes the result false.
    return ok;
}
