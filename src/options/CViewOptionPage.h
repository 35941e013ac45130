#pragma once

#include "options/COptionPage.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

// Page 130 "보기": the slideshow interval, the large view's fit mode, whether fit modes enlarge
// small pictures and the full view's background (section AutoViewOption).
class CViewOptionPage : public COptionPage {
    Q_OBJECT
public:
    CViewOptionPage(const QSize& baseUnits, QWidget* parent);
    bool Save() override;

private:
    void EnableRadios();

    QLineEdit* timeSet;
    QButtonGroup* fitMode;
    QCheckBox* sizeSave;
    QCheckBox* noEnlarge;
    QButtonGroup* backColor;
    int sizeState; // the FitMode number; one outside 0 … 3 selects no radio and stays as it is
    bool sizeSaveLoaded;
    bool noEnlargeLoaded;
    int backColorLoaded;
};
