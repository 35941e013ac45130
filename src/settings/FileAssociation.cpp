#include "settings/FileAssociation.h"

#include "platform/CTVMyReg.h"

void RestoreAssociations(CTVMyReg&) {}
