/*
 * Formats an item's size and date, and the width of the name column, for the list.
 */
#include "document/ListTexts.h"

#include "resources/Texts.h"

#include <cstdio>
#include <ctime>

QString SizeText(qint64 bytes) {
    // Shifting right by 10 divides by 1024 and truncates: 1536 bytes give 1.
    return QString::number(bytes >> 10).append(texts::SizeUnit);
}

QString DateText(qint64 secondsSinceEpoch) {
    const std::time_t t = std::time_t(secondsSinceEpoch);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return {};
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return QString::fromLatin1(buffer);
}

int NameColumnWidth(int longestNameLength) {
    // Under 31 bytes 240 is kept; 31 gives 248, just above it.
    return longestNameLength < 31 ? 240 : 8 * longestNameLength;
}
