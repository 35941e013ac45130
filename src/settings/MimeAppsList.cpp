/*
 * Edits a mimeapps.list file as raw bytes. Lines splits the content into byte ranges, and Find
 * locates the first "[Default Applications]" header, the type's first line in that group and the
 * group's last non-blank line. The public functions then splice the content around those offsets.
 * Each call rescans the content, so nothing is kept between calls. New line breaks copy the style
 * of the file's first line.
 */
#include "settings/MimeAppsList.h"

#include <QList>

namespace {

const QByteArray defaultGroup = "[Default Applications]";

struct Line {
    qsizetype begin = 0;
    qsizetype contentEnd = 0; // before "\r\n" or "\n"
    qsizetype next = 0;
    QByteArray text;
};

// Splits at '\n'; a last line without a break still counts, with next equal to the content size.
// For "a\r\nb" the lines are text [0,1) with next 3, and text [3,4) with next 4; empty content
// gives no lines.
QList<Line> Lines(const QByteArray& content) {
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < content.size()) {
        Line line;
        line.begin = pos;
        const qsizetype newline = content.indexOf('\n', pos);
        const qsizetype end = newline < 0 ? content.size() : newline;
        line.next = newline < 0 ? content.size() : newline + 1;
        line.contentEnd = end > pos && content[end - 1] == '\r' ? end - 1 : end;
        line.text = content.mid(pos, line.contentEnd - pos);
        lines.append(line);
        pos = line.next;
    }
    return lines;
}

// Any line whose first non-blank byte is '[' ends a group, even a malformed header.
bool IsGroupHeader(const QByteArray& text) {
    return text.trimmed().startsWith('[');
}

// The key of a "key=value" line, without surrounding blanks; empty for other lines.
QByteArray KeyOf(const QByteArray& text) {
    const qsizetype eq = text.indexOf('=');
    if (eq < 0 || text.trimmed().startsWith('#'))
        return {};
    return text.left(eq).trimmed();
}

struct Place {
    qsizetype group = -1; // index of the group's header line
    qsizetype line = -1;  // index of the type's line
    qsizetype last = -1;  // the group's last non-blank line
};

// Only the first header matching exactly after trimming counts, and its group runs to the next
// header-like line. Without that header, all three places stay -1.
Place Find(const QList<Line>& lines, QStringView mimeType) {
    const QByteArray key = mimeType.toUtf8();
    Place place;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!IsGroupHeader(lines[i].text))
            continue;
        if (lines[i].text.trimmed() != defaultGroup)
            continue;
        // last starts at the header, so a key added to an empty group goes right after the header.
        place.group = place.last = i;
        for (qsizetype j = i + 1; j < lines.size() && !IsGroupHeader(lines[j].text); ++j) {
            if (place.line < 0 && KeyOf(lines[j].text) == key)
                place.line = j;
            if (!lines[j].text.trimmed().isEmpty())
                place.last = j;
        }
        return place;
    }
    return place;
}

// The first line decides: "\r\n" when it ends that way, else "\n", which also covers content with
// no break at all.
QByteArray LineBreakOf(const QByteArray& content) {
    const qsizetype newline = content.indexOf('\n');
    return newline > 0 && content[newline - 1] == '\r' ? QByteArray("\r\n") : QByteArray("\n");
}

// A break inside the value would split the entry into extra lines, so each one becomes a blank.
QByteArray OneLine(const QString& value) {
    QString text = value;
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.toUtf8();
}

} // namespace

namespace mimeapps {

std::optional<QString> DefaultValue(const QByteArray& content, QStringView mimeType) {
    const QList<Line> lines = Lines(content);
    const Place place = Find(lines, mimeType);
    if (place.line < 0)
        return std::nullopt;
    const QByteArray& text = lines[place.line].text;
    // Everything after the first '=' is trimmed, so the line "image/png = a.desktop " gives
    // "a.desktop".
    return QString::fromUtf8(text.mid(text.indexOf('=') + 1).trimmed());
}

QByteArray WithDefault(const QByteArray& content, QStringView mimeType, const QString& value) {
    const QList<Line> lines = Lines(content);
    const Place place = Find(lines, mimeType);
    const QByteArray entry = mimeType.toUtf8() + '=' + OneLine(value);
    const QByteArray lineBreak = LineBreakOf(content);
    if (place.line >= 0) {
        const Line& line = lines[place.line];
        // Only the line's text is replaced; its own line break and all other bytes stay.
        return content.left(line.begin) + entry + content.mid(line.contentEnd);
    }
    if (place.group >= 0) {
        const Line& after = lines[place.last];
        QByteArray added;
        // When the group's last line ends the file without a break, one is added first so the
        // entry starts on a new line.
        if (after.next == content.size() && !content.endsWith('\n'))
            added += lineBreak;
        added += entry + lineBreak;
        return content.left(after.next) + added + content.mid(after.next);
    }
    // With no group, it is appended at the end after a blank separator line: "x" becomes
    // "x\n\n[Default Applications]\nentry\n".
    QByteArray out = content;
    if (!out.isEmpty()) {
        if (!out.endsWith('\n'))
            out += lineBreak;
        if (!lines.last().text.trimmed().isEmpty())
            out += lineBreak;
    }
    return out + defaultGroup + lineBreak + entry + lineBreak;
}

QByteArray WithoutDefault(const QByteArray& content, QStringView mimeType) {
    const QList<Line> lines = Lines(content);
    const Place place = Find(lines, mimeType);
    if (place.line < 0)
        return content;
    const Line& line = lines[place.line];
    // Drops the whole line with its break; any later duplicate line for the type stays.
    return content.left(line.begin) + content.mid(line.next);
}

// Splits on ';', trims each part and skips empty ones, so " a.desktop;;b.desktop; " gives
// a.desktop and b.desktop.
QStringList DesktopIds(QStringView value) {
    QStringList ids;
    for (QStringView part : value.split(QLatin1Char(';'))) {
        const QString id = part.trimmed().toString();
        if (!id.isEmpty())
            ids << id;
    }
    return ids;
}

} // namespace mimeapps
