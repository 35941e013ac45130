#pragma once

#include "settings/AssociationState.h"

#include <QString>

class CTVMyReg;
class DesktopDefaults;

// The file-type association records under HKEY_CLASSES_ROOT and the association page's logic,
// without widgets. A type is ours only when its registry record and the desktop's default both
// say so; the desktop's previous defaults are kept beside "TessalySave", in values named
// "TessalySave:" followed by the list's file name.

// Writes the five ProgID records (command, icon, description) for the executable in exeFolder.
void RegisterProgIds(CTVMyReg& reg, const QString& exeFolder);
// The command each ProgID opens files with: the folder, "/Vimo.exe", three blanks and "%1"
// quoted.
QString OpenCommand(const QString& exeFolder);

// Reads the five extension keys (creating missing ones) and the desktop's defaults into a fresh
// page state.
AssociationState LoadAssociationState(CTVMyReg& reg, const DesktopDefaults& desktop);
// A click on a type's check box.
void ClickType(AssociationState& state, filetypes::Index type);
// "모두 선택" / "모두 해제": check (clear) every box that is not yet so.
void SelectAllTypes(AssociationState& state);
void ClearAllTypes(AssociationState& state);
// For each changed type, swaps the extension's default value and its "TessalySave" value, and
// makes the desktop's default ours or puts the previous one back. A desktop default changes
// only after the one it replaces is recorded; false when any could not be recorded or changed
// (that type then shows unchecked when the page opens again).
bool ApplyAssociations(CTVMyReg& reg, DesktopDefaults& desktop, const AssociationState& state);

// The start-up check: whether ".jpg" is exactly ours, in the registry and on the desktop.
bool IsJpgAssociated(CTVMyReg& reg, const DesktopDefaults& desktop);

// Puts the previous owners of the associated file types back, in the registry and on the
// desktop, and removes our records and the desktop entry this program wrote.
void RestoreAssociations(CTVMyReg& reg, DesktopDefaults& desktop);
