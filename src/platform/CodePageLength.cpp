/*
 * Measures and trims text by the byte widths of the Korean code page, stepping through characters
 * with UnitsAt so both functions count surrogate pairs the same way.
 */
#include "platform/CodePageLength.h"

namespace {

// One character's width; a surrogate pair is one character and counts once.
int UnitsAt(QStringView text, qsizetype i, qsizetype* next) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *next = i + 2;
        return 2;
    }
    *next = i + 1;
    return c.unicode() < 0x80 ? 1 : 2;
}

} // namespace

int CodePageLength(QStringView text) {
    int units = 0;
    for (qsizetype i = 0; i < text.size();)
        units += UnitsAt(text, i, &i);
    return units;
}

QString CodePageLeft(QStringView text, int maxUnits) {
    int units = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype next = i;
        const int width = UnitsAt(text, i, &next);
        // E.g. maxUnits 3 and "a가나": a takes 1, 가 brings the total to 3, and 나 would make 5, so
        // "a가" is kept.
        if (units + width > maxUnits)
            break;
        units += width;
        i = next;
    }
    return text.left(i).toString();
}
