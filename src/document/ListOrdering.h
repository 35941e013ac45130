#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// The list's display style and order, with the numbers the settings file stores.
enum ListStyle : int {
    StyleThumbnails = 0,
    StyleLargeIcons = 1,
    StyleSimple = 2,
    StyleDetails = 3,
};

// The sort column; equal to the column index.
enum SortKey : int {
    SortByName = 0,
    SortBySize = 1,
    SortByType = 2,
    SortByModified = 3,
};

enum SortDirection : int {
    SortDescending = 0,
    SortAscending = 1,
};

// What a sort sees of one item: the texts it shows and whether its path is a directory now.
struct SortSource {
    QString name;       // the text of column 0
    QString columnText; // the text of the sorted column
    bool isDirectory = false;
};

// The text key of an item: the parent entry above everything in both directions (blanks sort
// below every name, U+FFFF above), other folders before files ascending and after them
// descending.
QString TextSortKey(const SortSource& item, SortDirection direction);

// The numeric key of an item, read from the text of the size column ("123KB" is 123): folders
// -1, the parent entry -1 ascending and 9999999999 descending.
qint64 NumericSortKey(const SortSource& item, SortDirection direction);

// atoi: leading white space, an optional sign, then the digits up to the first non-digit; 0
// without digits. Saturates instead of overflowing.
qint64 LeadingInteger(QStringView text);

// The display order of the items sorted by `key` (numeric for the size column): positions into
// `items`. Text keys compare without letter case; equal keys keep their relative order.
std::vector<int> SortOrder(const std::vector<SortSource>& items, SortKey key,
                           SortDirection direction);

// Style and order as stored in the settings file, each out-of-range value read as the default:
// a style other than 1..3 is thumbnails, a key other than 1..3 is the name, and only 1 is
// ascending.
struct ListSettings {
    ListStyle style = StyleThumbnails;
    SortKey key = SortByName;
    SortDirection direction = SortAscending;
    bool operator==(const ListSettings&) const = default;
};
ListSettings DecodeListSettings(int styleState, int sortState, int sortState2);

// Column clicks: the same column again reverses the direction, another column keeps it.
SortDirection DirectionAfterColumnClick(SortKey current, SortDirection direction, int clicked);
