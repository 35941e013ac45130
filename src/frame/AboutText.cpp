/*
 * Builds the about box's rich text as a run of paragraphs. Each text is HTML-escaped before its
 * line breaks become <br>, so a version or library name holding < or & shows as written and cannot
 * add markup.
 */
#include "frame/AboutText.h"

#include "resources/Texts.h"

namespace {

QString Paragraph(const QString& text) {
    return QStringLiteral("<p>%1</p>")
        .arg(text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}

} // namespace

QString AboutText(const QString& version, const QStringList& libraries, const QString& address) {
    QString text = Paragraph(texts::AboutName.toString().arg(version) + QLatin1Char('\n') +
                             texts::AboutKind.toString());
    text += Paragraph(texts::AboutLicence.toString());
    text += Paragraph(texts::AboutLibraries.toString() + QLatin1Char('\n') +
                      libraries.join(QLatin1Char('\n')));
    // An empty address adds nothing, so no empty link is shown.
    if (!address.isEmpty())
        text += QStringLiteral("<p><a href=\"%1\">%2</a></p>")
                    .arg(address.toHtmlEscaped(), address.toHtmlEscaped());
    return text;
}
