#pragma once

#include "settings/IniKey.h"

#include <QList>
#include <QString>
#include <QStringView>

// Typed access to the INI file. Every call reads or writes the file at that moment; nothing is
// cached, so a change made anywhere is seen by the next read everywhere.
namespace Settings {

// The INI file in use (see IniLocation).
QString Path();

QString ReadText(IniKey key, const QString& fallback);
// Each write is false when the file could not be written (it then keeps its old content).
bool WriteText(IniKey key, const QString& value);
// Exact, case-sensitive comparison with "TRUE".
bool ReadBool(IniKey key, bool fallback);
bool WriteBool(IniKey key, bool value);
// atoi semantics: leading blanks, optional sign, leading digits; no digits reads as 0.
int ReadInt(IniKey key, int fallback);
bool WriteInt(IniKey key, int value);
// C's atoi: leading blanks, an optional sign, the leading digits; 0 without digits. Out-of-range
// numbers saturate.
int Atoi(QStringView text);
// The View-menu toggle: anything but "TRUE" (default "TRUE") becomes "TRUE", "TRUE" becomes
// "FALSE".
void Toggle(IniKey key);

// Readers with their defaults, one a line.
// clang-format off
inline bool ClkMax() { return ReadBool(inikeys::ClkMax, true); }
inline bool ShellView() { return ReadBool(inikeys::ShellView, true); }
inline bool ImageFileView() { return ReadBool(inikeys::ImageFileView, true); }
inline bool HideFile() { return ReadBool(inikeys::HideFile, true); }
inline bool DeleteFile() { return ReadBool(inikeys::DeleteFile, false); }
inline bool ThumbDBClk() { return ReadBool(inikeys::ThumbDBClk, false); }
inline bool ImageBackUp() { return ReadBool(inikeys::ImageBackUp, true); }
inline int StyleState() { return ReadInt(inikeys::StyleState, 0); }
inline bool StyleSave() { return ReadBool(inikeys::StyleSave, true); }
inline int SortState() { return ReadInt(inikeys::SortState, 0); }
inline int SortState2() { return ReadInt(inikeys::SortState2, 1); }
inline bool SortSave() { return ReadBool(inikeys::SortSave, true); }
inline int TimeSet() { return ReadInt(inikeys::TimeSet, 2); }
// The view opens pictures fitted when the key is missing; the options page shows the same, so
// its OK writes back what was in effect.
inline int SizeState() { return ReadInt(inikeys::SizeState, 1); }
inline bool SizeSave() { return ReadBool(inikeys::SizeSave, true); }
// The full view's background: 0 white, 1 grey, 2 black; other numbers act as white.
inline int BackColor() { return ReadInt(inikeys::BackColor, 0); }
inline bool NoEnlarge() { return ReadBool(inikeys::NoEnlarge, false); }
// The folder listed at exit; empty when none was stored.
inline QString LastFolder() { return ReadText(inikeys::LastFolder, {}); }
// clang-format on

// A list of numbers stored as "1,2,3"; an entry without digits reads as 0.
QList<int> ReadNumbers(IniKey key);
bool WriteNumbers(IniKey key, const QList<int>& numbers);

} // namespace Settings
