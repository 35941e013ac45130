#pragma once

#include <QString>

// The copy of the placeholder picture built into the program.
inline constexpr QStringView kBuiltInPlaceholder = u":/vimo/advertisement.jpg";

// Where the placeholder picture is read from: "advertisement.jpg" beside the executable (a build
// folder, or a picture the user put there), else in "<prefix>/share/vimo/" of the prefix the
// executable is installed in (its folder's parent), else the built-in copy.
QString PlaceholderLocation(const QString& executableFolder);
