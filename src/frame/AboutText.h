#pragma once

#include <QString>
#include <QStringList>

// The about box's text (rich text): name and version, what the program is, its licence, the
// libraries in use, and the project's address as a link when there is one.
QString AboutText(const QString& version, const QStringList& libraries, const QString& address);
