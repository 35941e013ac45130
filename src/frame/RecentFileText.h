#pragma once

#include <QString>

class QFontMetrics;

// The text of a recent file's menu item: its number as the mnemonic, then the path, shortened in
// the middle when it is wider than `maxWidth` pixels, with every "&" of it shown as itself.
QString RecentFileText(int number, const QString& path, const QFontMetrics& metrics, int maxWidth);
