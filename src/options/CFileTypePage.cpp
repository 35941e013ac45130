/*
 * Shows one checkbox for each image type listed in boxPlaces, mirroring an AssociationState. The
 * constructor registers the ProgIDs for the program's folder, loads the state and shows it. A
 * click changes the state through ClickType; select-all and clear-all change the state, then
 * refresh every box. Save applies the state.
 */
#include "options/CFileTypePage.h"

#include "resources/Texts.h"
#include "settings/FileAssociation.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

namespace {

// The type a box stands for, its control id and its rectangle in dialog units.
struct BoxPlace {
    filetypes::Index type;
    int id;
    QRect units;
};

// In the template's order, which is the tab order.
constexpr BoxPlace boxPlaces[] = {
    {filetypes::Jpg, 1012, {26, 59, 26, 10}},  {filetypes::Bmp, 1013, {79, 59, 30, 10}},
    {filetypes::Gif, 1014, {136, 59, 23, 10}}, {filetypes::Png, 1016, {186, 59, 28, 10}},
    {filetypes::Tif, 1017, {26, 82, 21, 10}},
};

} // namespace

CFileTypePage::CFileTypePage(const QSize& baseUnits, QWidget* parent)
    : COptionPage(146, baseUnits, parent) {
    // The named family comes first, with the current family as the fallback.
    QFont gulim = font();
    gulim.setFamilies({QStringLiteral("굴림"), font().family()});
    setFont(gulim);

    AddGroup(1008, texts::FileTypeGroup, {10, 38, 219, 143});
    AddLabel(1009, texts::FileTypeIntro, {10, 11, 50, 8});
    AddLabel(1018, texts::FileTypeIntro2, {10, 24, 143, 8});
    for (const BoxPlace& place : boxPlaces) {
        QCheckBox* box = AddCheck(place.id, filetypes::table[place.type].label, place.units);
        // ShowState reads boxes for every type below filetypes::Count, so each type needs a place
        // in boxPlaces.
        boxes[place.type] = box;
        connect(box, &QCheckBox::clicked, this,
                [this, type = place.type] { ::ClickType(state, type); });
    }
    connect(AddButton(1010, texts::FileTypeSelectAll, {115, 196, 50, 14}), &QPushButton::clicked,
            this, &CFileTypePage::SelectAllTypes);
    connect(AddButton(1011, texts::FileTypeClearAll, {178, 196, 50, 14}), &QPushButton::clicked,
            this, &CFileTypePage::ClearAllTypes);

    // Registration comes before the load and runs each time the page is built.
    RegisterProgIds(reg, QCoreApplication::applicationDirPath());
    state = LoadAssociationState(reg, desktop);
    ShowState();
}

void CFileTypePage::ShowState() {
    for (int type = 0; type < filetypes::Count; ++type)
        boxes[type]->setChecked(state.types[type].checked);
}

void CFileTypePage::SelectAllTypes() {
    ::SelectAllTypes(state);
    ShowState();
}

void CFileTypePage::ClearAllTypes() {
    ::ClearAllTypes(state);
    ShowState();
}

bool CFileTypePage::Save() {
    // Failed writes show in the page's state the next time it opens.
    ApplyAssociations(reg, desktop, state);
    // This always returns true, so a failed association write never raises the dialog's not-saved
    // warning.
    return true;
}
