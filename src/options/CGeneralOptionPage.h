#pragma once

#include "options/COptionPage.h"

class QButtonGroup;
class QCheckBox;

// Page 131 "일반": the list's style and order at start-up (section GeneralOption).
class CGeneralOptionPage : public COptionPage {
    Q_OBJECT
public:
    CGeneralOptionPage(const QSize& baseUnits, QWidget* parent);
    bool Save() override;

private:
    void EnableRadios();

    QButtonGroup* style;
    QButtonGroup* sortKey;
    QButtonGroup* sortDirection;
    QCheckBox* styleSave;
    QCheckBox* sortSave;
    // The numbers; one outside its radios' range selects none and stays as it is.
    int styleState, sortState, sortState2;
    bool styleSaveLoaded, sortSaveLoaded;
};
