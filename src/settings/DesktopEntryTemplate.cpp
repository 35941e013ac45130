#include "settings/DesktopEntryTemplate.h"

namespace {

// The escapes every string value of a desktop entry takes.
QString EscapeString(const QString& text) {
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QString DesktopExecProgram(const QString& program) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (const QChar c : program)
        quote = quote || reserved.contains(c);
    QString word = program;
    if (quote) {
        // Inside double quotes a backslash escapes the quote, the backquote, the dollar sign
        // and itself.
        word.clear();
        for (const QChar c : program) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                word += QLatin1Char('\\');
            word += c;
        }
        word = QLatin1Char('"') + word + QLatin1Char('"');
    }
    // A percent sign is a field code unless doubled.
    word.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return EscapeString(word);
}

QString FillDesktopEntryTemplate(const QString& templateText, const QString& program) {
    QString text = templateText;
    text.replace(QStringLiteral("@VIMO_EXEC@"), DesktopExecProgram(program));
    text.replace(QStringLiteral("@VIMO_TRYEXEC@"), EscapeString(program));
    return text;
}
