#pragma once

#include <QStringList>

// The libraries that read pictures, each as "name version", for the about box: the version the
// program runs with where the library tells it, else the one it was built with.
QStringList LibraryVersions();
