#pragma once

#include <QString>
#include <QStringList>

// The informational switches every desktop program answers: "--help" and "--version" print
// their text and end the process before any display is opened.
class InfoSwitches {
public:
    enum class Request { None, Help, Version };

    // The first of "--help", "-h", "--version" among the arguments after the program name,
    // up to a "--" that ends the options.
    static Request Find(const QStringList& arguments);

    // Prints the requested text to standard output; false when nothing was requested.
    static bool Answer(const QStringList& arguments);

    static QString HelpText(const QString& programName);
    static QString VersionText();
};
