#include "settings/Settings.h"

// Placeholder until the profile file lands: every reader gets its default.
QString Settings::Path() { return {}; }
QString Settings::ReadText(IniKey, const QString& fallback) { return fallback; }
void Settings::WriteText(IniKey, const QString&) {}
bool Settings::ReadBool(IniKey, bool fallback) { return fallback; }
void Settings::WriteBool(IniKey, bool) {}
int Settings::ReadInt(IniKey, int fallback) { return fallback; }
void Settings::WriteInt(IniKey, int) {}
void Settings::Toggle(IniKey) {}
