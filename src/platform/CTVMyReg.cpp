#include "platform/CTVMyReg.h"

// Placeholder until the registry store lands.
QString CTVMyReg::ReadValue(RegistryStore::Root, const QString&, const QString&) { return {}; }
void CTVMyReg::WriteValue(RegistryStore::Root, const QString&, const QString&, int, const QString&) {}
bool CTVMyReg::DeleteValue(RegistryStore::Root, const QString&, const QString&) { return true; }
void CTVMyReg::DeleteKeyTree(RegistryStore::Root, const QString&) {}
