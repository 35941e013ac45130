#pragma once

#include "settings/AssociationState.h"

#include <QString>

class CTVMyReg;

// The file-type association records under HKEY_CLASSES_ROOT and the association page's logic,
// without widgets.

// Writes the five ProgID records (command, icon, description) for the executable in exeFolder.
void RegisterProgIds(CTVMyReg& reg, const QString& exeFolder);
// The command each ProgID opens files with: the folder, "/Vimo", three blanks and "%1" quoted.
QString OpenCommand(const QString& exeFolder);

// Reads the five extension keys into a fresh page state (creating missing extension keys).
AssociationState LoadAssociationState(CTVMyReg& reg);
// A click on a type's check box.
void ClickType(AssociationState& state, filetypes::Index type);
// "모두 선택" / "모두 해제": check (clear) every box that is not yet so.
void SelectAllTypes(AssociationState& state);
void ClearAllTypes(AssociationState& state);
// For each changed type, swaps the extension's default value and its "TessalySave" value.
void ApplyAssociations(CTVMyReg& reg, const AssociationState& state);

// The start-up check: whether ".jpg" is exactly ours.
bool IsJpgAssociated(CTVMyReg& reg);

// Puts the previous owners of the associated file types back and removes our records.
void RestoreAssociations(CTVMyReg& reg);
