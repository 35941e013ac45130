#pragma once

#include <QString>
#include <QStringList>

// Process start-up and shutdown: the command line, the uninstall switch, the main window.
class CCorvanaApp {
public:
    static int Run(int argc, char** argv);
    // With a QApplication in place: builds the main window on the start-up path and runs until
    // the window is closed.
    static int Exec(const QString& startupPath);
    // Loads Qt's Korean translation once a QApplication exists.
    static void InstallKoreanTranslation();

    // The command-line tail: the arguments after the program name joined by single blanks.
    static QString CommandTail(const QStringList& arguments);
    // True when the tail starts with the quoted uninstall switch, in any letter case.
    static bool IsUninstallSwitch(const QString& tail);
    // The path given on the command line, or empty.
    static QString StartupArgument(const QStringList& arguments);
    // The absolute, cleaned form of a path given on the command line (symlinks kept).
    static QString LongPath(const QString& path);
};
