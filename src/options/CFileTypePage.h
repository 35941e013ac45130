#pragma once

#include "options/COptionPage.h"
#include "platform/CTVMyReg.h"
#include "settings/AssociationState.h"
#include "settings/DesktopDefaults.h"

#include <array>

class QCheckBox;

// Page 146 "파일": the image types this program opens on the desktop. Opening the page writes
// the ProgID records and reads which types are ours; OK applies the boxes that changed.
class CFileTypePage : public COptionPage {
    Q_OBJECT
public:
    CFileTypePage(const QSize& baseUnits, QWidget* parent);
    bool Save() override;

    // "모두 선택" / "모두 해제"
    void SelectAllTypes();
    void ClearAllTypes();

private:
    void ShowState();

    CTVMyReg reg;
    DesktopDefaults desktop;
    AssociationState state;
    std::array<QCheckBox*, filetypes::Count> boxes{};
};
