#pragma once

#include <QString>

// A registry kept in a REGEDIT4-style text file.
class RegistryStore {
public:
    enum class Root { ClassesRoot, CurrentUser, LocalMachine };
};
