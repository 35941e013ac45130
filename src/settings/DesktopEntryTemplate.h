#pragma once

#include <QString>

// The desktop entry template names the program twice: "@VIMO_EXEC@" is the program as the first
// word of Exec, "@VIMO_TRYEXEC@" the program as the TryExec value. The installed entry names
// "Vimo" (found on PATH); a user entry names the running executable's absolute path.

// The program as an Exec word: quoted when it holds a reserved character, then escaped as a
// desktop entry string value.
QString DesktopExecProgram(const QString& program);

// The template with both placeholders replaced for `program`.
QString FillDesktopEntryTemplate(const QString& templateText, const QString& program);
