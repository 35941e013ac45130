#pragma once

#include <QStringView>

// The program's name on the desktop: desktop entry, icon, AppStream component, Wayland app id.
namespace desktop {

inline constexpr QStringView AppId = u"kr.tessaly.Vimo";
inline constexpr QStringView EntryFileName = u"kr.tessaly.Vimo.desktop";
// The desktop entry template built into the program (see FillDesktopEntryTemplate).
inline constexpr QStringView EntryTemplate = u":/vimo/kr.tessaly.Vimo.desktop.in";

} // namespace desktop
