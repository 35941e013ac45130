/*
 * Turns each item's shown text into a sort key and sorts positions into the items by it. Text keys
 * get prefixes of blanks or U+FFFF that place the parent entry and the folders, while the size
 * column is read as a leading integer. The file also decodes the stored list settings and the
 * direction after a column click.
 */
#include "document/ListOrdering.h"

#include <algorithm>
#include <limits>

namespace {

const QString ParentName = QStringLiteral("..");

// Prefixes that place the parent entry and the folders; see TextSortKey.
const QString ParentAscending = QString(7, QLatin1Char(' '));
const QString FolderPrefix = QString(6, QLatin1Char(' '));
// U+FFFF sorts above every name, so descending puts the parent first, while folders, prefixed with
// blanks, fall below the files.
const QString ParentDescending = QString(5, QChar(0xFFFF));

bool IsCSpace(QChar c) {
    const char16_t u = c.unicode();
    // The C isspace set: blank, tab, line feed, vertical tab, form feed and carriage return.
    return u == ' ' || (u >= '\t' && u <= '\r');
}

} // namespace

QString TextSortKey(const SortSource& item, SortDirection direction) {
    if (item.name == ParentName)
        return (direction == SortAscending ? ParentAscending : ParentDescending) + item.columnText;
    if (item.isDirectory)
        return FolderPrefix + item.columnText;
    return item.columnText;
}

qint64 NumericSortKey(const SortSource& item, SortDirection direction) {
    if (item.name == ParentName)
        return LeadingInteger(
            (direction == SortAscending ? QStringLiteral("-1") : QStringLiteral("9999999999")) +
            item.columnText);
    if (item.isDirectory)
        return -1;
    return LeadingInteger(item.columnText);
}

qint64 LeadingInteger(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        const int digit = text[i].unicode() - '0';
        // Checked before multiplying. Adding 7 to 922337203685477580 would pass Max, so the value
        // stops at Max instead of wrapping.
        if (value > (Max - digit) / 10) {
            value = Max;
            break;
        }
        value = value * 10 + digit;
    }
    // A saturated negative is -Max, which never overflows.
    return negative ? -value : value;
}

std::vector<int> SortOrder(const std::vector<SortSource>& items, SortKey key,
                           SortDirection direction) {
    std::vector<int> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    const bool ascending = direction == SortAscending;
    if (key == SortBySize) {
        std::vector<qint64> keys(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            keys[i] = NumericSortKey(items[i], direction);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            // Descending uses > rather than reversing the result, so equal keys keep their order
            // in both directions.
            return ascending ? keys[a] < keys[b] : keys[a] > keys[b];
        });
    } else {
        // Folding once per item keeps the comparisons plain.
        std::vector<QString> keys(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            keys[i] = TextSortKey(items[i], direction).toCaseFolded();
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            // Swapped arguments give descending order while the stable sort keeps ties in item
            // order.
            return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
        });
    }
    return order;
}

ListSettings DecodeListSettings(int styleState, int sortState, int sortState2) {
    ListSettings settings;
    settings.style = (styleState >= 1 && styleState <= 3) ? ListStyle(styleState) : StyleThumbnails;
    settings.key = (sortState >= 1 && sortState <= 3) ? SortKey(sortState) : SortByName;
    settings.direction = sortState2 == 1 ? SortAscending : SortDescending;
    return settings;
}

SortDirection DirectionAfterColumnClick(SortKey current, SortDirection direction, int clicked) {
    // Compared as ints, so a clicked column outside the keys simply keeps the direction.
    if (clicked != current)
        return direction;
    return direction == SortAscending ? SortDescending : SortAscending;
}
