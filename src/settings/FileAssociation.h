#pragma once

class CTVMyReg;

// Puts the previous owners of the associated file types back and removes our records.
void RestoreAssociations(CTVMyReg& reg);
