#pragma once

#include "options/COptionPage.h"

class QButtonGroup;
class QCheckBox;

// Page 145 "탐색기": how pictures opened from outside are shown, which files are listed, how
// files are deleted and whether rotation keeps a backup (section MainOption).
class CMainOptionPage : public COptionPage {
    Q_OBJECT
public:
    CMainOptionPage(const QSize& baseUnits, QWidget* parent);
    bool Save() override;

private:
    struct Box {
        QCheckBox* box;
        bool loaded;
    };

    QButtonGroup* clkMax;      // 1004 (1) / 1005 (0)
    QButtonGroup* imageBackUp; // 1013 (1) / 1014 (0)
    bool clkMaxLoaded;
    bool imageBackUpLoaded;
    Box shellView, imageFileView, hideFile, deleteFile, thumbDbClk;
};
