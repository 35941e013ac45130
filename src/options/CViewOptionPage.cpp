/*
 * Lays out the view page's controls, loads each setting into them in the constructor and writes
 * them back in Save. The fit-mode and background radios use their button ids (0 to 3 and 0 to 2)
 * as the stored numbers. sizeState follows the fit mode through idClicked instead of checkedId, so
 * a loaded number that matches no radio is written back unchanged. The loaded checkbox and
 * background values are kept, so Save writes those only when they changed, while the interval and
 * fit mode are always written.
 */
#include "options/CViewOptionPage.h"

#include "resources/Texts.h"
#include "settings/Settings.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

CViewOptionPage::CViewOptionPage(const QSize& baseUnits, QWidget* parent)
    : COptionPage(130, baseUnits, parent), fitMode(new QButtonGroup(this)),
      backColor(new QButtonGroup(this)) {
    AddGroup(1024, texts::ViewIntervalGroup, {7, 4, 228, 36});
    AddGroup(1025, texts::ViewDefaultGroup, {7, 46, 228, 106});
    AddLabel(-1, texts::ViewInterval, {16, 20, 40, 8});
    timeSet = AddEdit(1021, {58, 18, 32, 12});
    // Digits only, as typed; a stored text is shown as it is.
    timeSet->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), timeSet));
    AddLabel(-1, texts::ViewSeconds, {94, 20, 12, 8});
    AddRadio(fitMode, 0, 1027, texts::ViewActualSize, {16, 60, 150, 10});
    AddRadio(fitMode, 1, 1026, texts::ViewFitWindow, {16, 74, 150, 10});
    AddRadio(fitMode, 2, 1028, texts::ViewFitHeight, {16, 88, 150, 10});
    AddRadio(fitMode, 3, 1029, texts::ViewFitWidth, {16, 102, 150, 10});
    sizeSave = AddCheck(1030, texts::SaveLastSetting, {16, 120, 150, 10});
    noEnlarge = AddCheck(1031, texts::ViewNoEnlarge, {16, 134, 200, 10});
    AddGroup(1032, texts::ViewBackgroundGroup, {7, 158, 228, 30});
    AddRadio(backColor, 0, 1033, texts::ViewBackgroundWhite, {16, 172, 60, 10});
    AddRadio(backColor, 1, 1034, texts::ViewBackgroundGrey, {86, 172, 60, 10});
    AddRadio(backColor, 2, 1035, texts::ViewBackgroundBlack, {156, 172, 60, 10});

    // A missing interval is shown as 2.
    timeSet->setText(Settings::ReadText(inikeys::TimeSet, QStringLiteral("2")));
    sizeState = Settings::SizeState();
    // button() is null for a number outside 0 to 3, and then no radio is checked.
    if (QAbstractButton* radio = fitMode->button(sizeState))
        radio->setChecked(true);
    sizeSaveLoaded = Settings::SizeSave();
    sizeSave->setChecked(sizeSaveLoaded);
    // Runs after sizeSave is set, so the radios start disabled when the view keeps its own last
    // mode.
    EnableRadios();
    noEnlargeLoaded = Settings::NoEnlarge();
    noEnlarge->setChecked(noEnlargeLoaded);
    backColorLoaded = Settings::BackColor();
    // A number of no colour shows white, as the view does.
    backColor->button(backColor->button(backColorLoaded) ? backColorLoaded : 0)->setChecked(true);

    connect(fitMode, &QButtonGroup::idClicked, this, [this](int id) { sizeState = id; });
    // toggled fires on every change, so the radios follow the checkbox while the page is open.
    connect(sizeSave, &QCheckBox::toggled, this, &CViewOptionPage::EnableRadios);
}

void CViewOptionPage::EnableRadios() {
    // While the view saves its own last mode, the default here is not chosen.
    for (QAbstractButton* radio : fitMode->buttons())
        radio->setEnabled(!sizeSave->isChecked());
}

bool CViewOptionPage::Save() {
    bool ok = true;
    if (sizeSave->isChecked() != sizeSaveLoaded)
        ok &= Settings::WriteBool(inikeys::SizeSave, sizeSave->isChecked());
    // An interval of 0 or less, or none, would stop the slideshow's timer: one second.
    const QString interval =
        Settings::Atoi(timeSet->text()) <= 0 ? QStringLiteral("1") : timeSet->text();
    ok &= Settings::WriteText(inikeys::TimeSet, interval);
    // Always written, so a value outside 0 to 3 is rewritten exactly as it was loaded.
    ok &= Settings::WriteInt(inikeys::SizeState, sizeState);
    if (noEnlarge->isChecked() != noEnlargeLoaded)
        ok &= Settings::WriteBool(inikeys::NoEnlarge, noEnlarge->isChecked());
    // This is always a button id: the constructor checks one background radio, and clicking in an
    // exclusive group never unchecks them all.
    const int colour = backColor->checkedId();
    // Compared with the choice shown, not the raw loaded number: a loaded 7 shows white, so
    // leaving white writes nothing and 7 stays stored.
    if (colour != (backColor->button(backColorLoaded) ? backColorLoaded : 0))
        ok &= Settings::WriteInt(inikeys::BackColor, colour);
    // ok is false when any write failed; every write still runs after a failure, because each &=
    // evaluates its call.
    return ok;
}
