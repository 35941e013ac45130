/*
 * Typed access to the INI settings. Each call resolves the path again and opens a fresh
 * ProfileFile on it, so a changed VIMO_INI or folder writability takes effect on the next call.
 * Booleans are stored as "TRUE"/"FALSE", numbers in decimal, and lists as comma-separated numbers.
 */
#include "settings/Settings.h"

#include "settings/IniLocation.h"
#include "settings/ProfileFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <limits>

namespace {

const QString trueText = QStringLiteral("TRUE");
const QString falseText = QStringLiteral("FALSE");

// The executable's folder, also before a QCoreApplication exists.
QString ExecutableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // /proc/self/exe links to the running executable, so its target's folder is the executable's
    // folder.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

ProfileFile Ini() {
    return ProfileFile(Settings::Path());
}

} // namespace

namespace Settings {

QString Path() {
    const QString folder = ExecutableFolder();
    return IniLocation(qEnvironmentVariable("VIMO_INI"), folder, QFileInfo(folder).isWritable(),
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString ReadText(IniKey key, const QString& fallback) {
    return Ini().Read(key.section, key.key, fallback);
}

bool WriteText(IniKey key, const QString& value) {
    // A write that failed (the file locked too long by another copy) is tried once more.
    return Ini().Write(key.section, key.key, value) || Ini().Write(key.section, key.key, value);
}

bool ReadBool(IniKey key, bool fallback) {
    // Anything other than exactly "TRUE" reads as false, e.g. "true" or "1".
    return ReadText(key, fallback ? trueText : falseText) == trueText;
}

bool WriteBool(IniKey key, bool value) {
    return WriteText(key, value ? trueText : falseText);
}

// Parses like C atoi: leading spaces and tab through carriage return are skipped, then one
// optional sign, then digits up to the first non-digit; no digits gives 0. Values clamp instead of
// overflowing: "99999999999" gives 2147483647, and "-99999999999" gives -2147483648.
int Atoi(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') ||
                               (text[i].unicode() >= '\t' && text[i].unicode() <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min())
                                  : qint64(std::numeric_limits<int>::max());
    qint64 number = 0;
    for (; i < text.size() && text[i].unicode() >= '0' && text[i].unicode() <= '9'; ++i)
        number = std::min(limit, number * 10 + (text[i].unicode() - '0'));
    return int(negative ? -number : number);
}

int ReadInt(IniKey key, int fallback) {
    return Atoi(ReadText(key, QString::number(fallback)));
}

bool WriteInt(IniKey key, int value) {
    return WriteText(key, QString::number(value));
}

QList<int> ReadNumbers(IniKey key) {
    QList<int> numbers;
    const QString text = ReadText(key, {});
    if (text.trimmed().isEmpty())
        return numbers;
    // Each comma-separated part goes through Atoi, so "3,,x" gives 3, 0, 0.
    for (QStringView part : QStringView(text).split(QLatin1Char(',')))
        numbers << Atoi(part);
    return numbers;
}

bool WriteNumbers(IniKey key, const QList<int>& numbers) {
    QStringList parts;
    for (int number : numbers)
        parts << QString::number(number);
    return WriteText(key, parts.join(QLatin1Char(',')));
}

void Toggle(IniKey key) {
    // A missing key counts as "TRUE", so the first toggle writes "FALSE".
    WriteText(key, ReadText(key, trueText) == trueText ? falseText : trueText);
}

} // namespace Settings
