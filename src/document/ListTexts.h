#pragma once

#include <QString>
#include <QStringView>

// The texts an item shows in the list's columns.

// Kilobytes, truncated, followed by "KB": 1023 bytes is "0KB", 2048 bytes "2KB".
QString SizeText(qint64 bytes);

// "YYYY-MM-DD hh:mm:ss" in local time, which orders chronologically as text.
QString DateText(qint64 secondsSinceEpoch);

// Width of the name column (and of an item in the simple style) for the longest name of a fill,
// its length counted in code-page bytes.
int NameColumnWidth(int longestNameLength);
