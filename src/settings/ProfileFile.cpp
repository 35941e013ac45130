#include "settings/ProfileFile.h"

#include "platform/CodePageLength.h"
#include "platform/LockedFile.h"
#include "platform/NativeNames.h"

#include <QFile>
#include <QList>
#include <mutex>
#include <sys/stat.h>

namespace {

// The last content read, by the file's identity: every write replaces the file (a new inode),
// so a file that still has the same identity holds the same bytes. Command states read several
// keys on every step through the pictures; they no longer open the file each time.
struct ReadCache {
    std::mutex mutex;
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    QByteArray content;
};

ReadCache& Cache() {
    static ReadCache cache;
    return cache;
}

std::optional<QByteArray> ReadThroughCache(const QString& path) {
    struct stat info {};
    if (::stat(EncodeFileName(path).constData(), &info) != 0)
        return lockedfile::ReadAll(path);
    ReadCache& cache = Cache();
    {
        std::lock_guard lock(cache.mutex);
        if (cache.path == path && cache.device == info.st_dev && cache.inode == info.st_ino &&
            cache.size == info.st_size && cache.modified.tv_sec == info.st_mtim.tv_sec &&
            cache.modified.tv_nsec == info.st_mtim.tv_nsec)
            return cache.content;
    }
    std::optional<QByteArray> content = lockedfile::ReadAll(path);
    if (!content)
        return content;
    struct stat after {};
    // Kept only when nothing replaced the file while it was read.
    if (::stat(EncodeFileName(path).constData(), &after) == 0 && after.st_ino == info.st_ino &&
        after.st_dev == info.st_dev && after.st_size == qint64(content->size())) {
        std::lock_guard lock(cache.mutex);
        cache.path = path;
        cache.device = after.st_dev;
        cache.inode = after.st_ino;
        cache.size = after.st_size;
        cache.modified = after.st_mtim;
        cache.content = *content;
    }
    return content;
}

bool IsBlank(QChar c) {
    switch (c.unicode()) {
    case ' ':
    case '\t':
    case '\v':
    case '\f':
    case '\r':
        return true;
    default:
        return false;
    }
}

QString TrimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

bool SameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct Line {
    enum class Kind { Blank, Section, Key, Other };
    Kind kind = Kind::Other;
    qsizetype begin = 0;      // first byte
    qsizetype contentEnd = 0; // end of the text, before "\r\n" or "\n"
    qsizetype next = 0;       // first byte of the next line
    qsizetype equals = -1;    // offset of '=' in a key line
    QString name;             // section or key name
    QString value;            // a key line's value
};

// Every line of the content. Lines that are not valid UTF-8 or hold NUL bytes are "Other":
// they are skipped by reads and kept by writes.
QList<Line> Scan(const QByteArray& content) {
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < content.size()) {
        Line line;
        line.begin = pos;
        const qsizetype newline = content.indexOf('\n', pos);
        const qsizetype end = newline < 0 ? content.size() : newline;
        line.next = newline < 0 ? content.size() : newline + 1;
        line.contentEnd = end > pos && content[end - 1] == '\r' ? end - 1 : end;
        pos = line.next;

        qsizetype textBegin = line.begin;
        if (line.begin == 0 && content.startsWith("\xEF\xBB\xBF"))
            textBegin += 3;
        const QByteArrayView bytes(content.constData() + textBegin, line.contentEnd - textBegin);
        if (bytes.contains('\0')) {
            lines.append(line);
            continue;
        }
        // Values may hold paths whose names are not UTF-8: their bytes are kept.
        const QString text = DecodeFileName(bytes.toByteArray());
        const QString trimmed = TrimBlanks(text);
        if (trimmed.isEmpty()) {
            line.kind = Line::Kind::Blank;
        } else if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
            line.kind = Line::Kind::Section;
            line.name =
                TrimBlanks(QStringView(trimmed).mid(1, trimmed.indexOf(QLatin1Char(']')) - 1));
        } else if (const qsizetype eq = text.indexOf(QLatin1Char('=')); eq >= 0) {
            line.kind = Line::Kind::Key;
            line.name = TrimBlanks(QStringView(text).left(eq));
            line.value = TrimBlanks(QStringView(text).mid(eq + 1));
            line.equals = textBegin + bytes.indexOf('=');
        }
        lines.append(line);
    }
    return lines;
}

// Index of the first section of that name, or -1.
qsizetype SectionIndex(const QList<Line>& lines, QStringView section) {
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Line::Kind::Section && SameName(lines[i].name, section))
            return i;
    return -1;
}

QByteArray LineBreakOf(const QByteArray& content) {
    const qsizetype newline = content.indexOf('\n');
    return newline > 0 && content[newline - 1] == '\r' ? QByteArray("\r\n") : QByteArray("\n");
}

QString OneLine(QString value) {
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

} // namespace

ProfileFile::ProfileFile(QString path) : path(std::move(path)) {}

QString ProfileFile::Read(QStringView section, QStringView key, const QString& fallback) const {
    const std::optional<QByteArray> content = ReadThroughCache(path);
    std::optional<QString> value;
    if (content)
        value = Find(*content, section, key);
    return CodePageLeft(value ? *value : fallback, maxValueUnits);
}

bool ProfileFile::Write(QStringView section, QStringView key, const QString& value) {
    return lockedfile::Update(path, [&](const QByteArray& current) -> std::optional<QByteArray> {
        return WithValue(current, section, key, value);
    });
}

std::optional<QString> ProfileFile::Find(const QByteArray& content, QStringView section,
                                         QStringView key) {
    const QString wantedSection = TrimBlanks(section);
    const QString wantedKey = TrimBlanks(key);
    const QList<Line> lines = Scan(content);
    const qsizetype start = SectionIndex(lines, wantedSection);
    if (start < 0)
        return std::nullopt;
    for (qsizetype i = start + 1; i < lines.size(); ++i) {
        if (lines[i].kind == Line::Kind::Section)
            break;
        if (lines[i].kind == Line::Kind::Key && SameName(lines[i].name, wantedKey))
            return lines[i].value;
    }
    return std::nullopt;
}

QByteArray ProfileFile::WithValue(const QByteArray& content, QStringView section, QStringView key,
                                  const QString& value) {
    const QString sectionName = TrimBlanks(section);
    const QString keyName = TrimBlanks(key);
    const QByteArray text = EncodeFileName(OneLine(value));
    const QByteArray lineBreak = LineBreakOf(content);
    const QList<Line> lines = Scan(content);

    const qsizetype start = SectionIndex(lines, sectionName);
    if (start >= 0) {
        // Replace the value in place, keeping the key's own spelling and indentation; or add
        // the key after the section's last non-blank line.
        qsizetype last = start;
        for (qsizetype i = start + 1; i < lines.size(); ++i) {
            const Line& line = lines[i];
            if (line.kind == Line::Kind::Section)
                break;
            if (line.kind == Line::Kind::Key && SameName(line.name, keyName))
                return content.left(line.equals + 1) + text + content.mid(line.contentEnd);
            if (line.kind != Line::Kind::Blank)
                last = i;
        }
        const Line& after = lines[last];
        QByteArray added;
        if (after.next == content.size() && !content.endsWith('\n'))
            added += lineBreak;
        added += keyName.toUtf8() + '=' + text + lineBreak;
        return content.left(after.next) + added + content.mid(after.next);
    }

    QByteArray out = content;
    if (!lines.isEmpty()) {
        if (!out.endsWith('\n'))
            out += lineBreak;
        if (lines.last().kind != Line::Kind::Blank)
            out += lineBreak;
    }
    out += '[' + sectionName.toUtf8() + ']' + lineBreak;
    out += keyName.toUtf8() + '=' + text + lineBreak;
    return out;
}
