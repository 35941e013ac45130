#pragma once

#include <QStringView>

// One row of the key table: where a setting lives in the INI file.
struct IniKey {
    QStringView section;
    QStringView key;
};

// The complete key table. Each reader passes its own default (see Settings).
namespace inikeys {
inline constexpr IniKey ClkMax{u"MainOption", u"ClkMax"};
inline constexpr IniKey ShellView{u"MainOption", u"ShellView"};
inline constexpr IniKey ImageFileView{u"MainOption", u"ImageFileView"};
inline constexpr IniKey HideFile{u"MainOption", u"HideFile"};
inline constexpr IniKey DeleteFile{u"MainOption", u"DeleteFile"};
inline constexpr IniKey ThumbDBClk{u"MainOption", u"ThumbDBClk"};
inline constexpr IniKey ImageBackUp{u"MainOption", u"ImageBackUp"};
inline constexpr IniKey StyleState{u"GeneralOption", u"StyleState"};
inline constexpr IniKey StyleSave{u"GeneralOption", u"StyleSave"};
inline constexpr IniKey SortState{u"GeneralOption", u"SortState"};
inline constexpr IniKey SortState2{u"GeneralOption", u"SortState_2"};
inline constexpr IniKey SortSave{u"GeneralOption", u"SortSave"};
inline constexpr IniKey TimeSet{u"AutoViewOption", u"TimeSet"};
inline constexpr IniKey SizeState{u"AutoViewOption", u"SizeState"};
inline constexpr IniKey SizeSave{u"AutoViewOption", u"SizeSave"};
// The full view's background and whether fit modes enlarge small pictures.
inline constexpr IniKey BackColor{u"AutoViewOption", u"BackColor"};
inline constexpr IniKey NoEnlarge{u"AutoViewOption", u"NoEnlarge"};
// The main window as it was at exit, and the folder it listed.
inline constexpr IniKey WindowLeft{u"WindowState", u"Left"};
inline constexpr IniKey WindowTop{u"WindowState", u"Top"};
inline constexpr IniKey WindowWidth{u"WindowState", u"Width"};
inline constexpr IniKey WindowHeight{u"WindowState", u"Height"};
inline constexpr IniKey WindowMaximized{u"WindowState", u"Maximized"};
inline constexpr IniKey WindowSplitters{u"WindowState", u"Splitters"};
inline constexpr IniKey WindowColumns{u"WindowState", u"Columns"};
inline constexpr IniKey LastFolder{u"WindowState", u"LastFolder"};
} // namespace inikeys
