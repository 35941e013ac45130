#pragma once

#include <QString>
#include <QStringView>

// Lengths counted as the 8-bit Korean code page counts them: 1 byte for ASCII, 2 for any other
// character. Limits that were buffer sizes in bytes (259-character values) apply in these units.
int CodePageLength(QStringView text);

// The longest start of text that takes at most maxUnits code-page bytes; a character is never
// split, so the result may be one unit shorter than the limit.
QString CodePageLeft(QStringView text, int maxUnits);
