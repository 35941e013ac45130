// The INI reader and writer: any content, and a write of a plain section and key that reads back.
#include "FuzzSupport.h"

#include "settings/ProfileFile.h"

#include <fuzzer/FuzzedDataProvider.h>

VIMO_FUZZ_INIT

namespace {

// Builds a name of 1 to 8 characters. sizeof alphabet is 13 with the closing NUL, so indices run 0
// to 11 and the NUL is never picked.
QString PlainName(FuzzedDataProvider& in) {
    static const char alphabet[] = "abcXYZ019_. ";
    QString name;
    const size_t length = in.ConsumeIntegralInRange<size_t>(1, 8);
    for (size_t i = 0; i < length; ++i)
        name += QLatin1Char(alphabet[in.ConsumeIntegralInRange<size_t>(0, sizeof alphabet - 2)]);
    return name;
}

// Applies to a value what the reader does to it, so the written value can be compared with what is
// read back.
QString Trimmed(QString text) {
    // What a read gives: blanks around the value gone, line breaks written as blanks.
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    qsizetype begin = 0, end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const QString section = PlainName(in);
    const QString key = PlainName(in);
    QString value = QString::fromUtf8(in.ConsumeRandomLengthString(64));
    // NUL characters are removed before the write.
    value.remove(QChar(0));
    const std::string rest = in.ConsumeRemainingBytesAsString();
    const QByteArray content(rest.data(), qsizetype(rest.size()));

    // A lookup on the raw input only has to return without crashing.
    ProfileFile::Find(content, section, key);
    const QByteArray written = ProfileFile::WithValue(content, section, key, value);
    // A name of blanks alone, such as " ", trims to nothing and has no read-back to check.
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty())
        return 0;
    const std::optional<QString> back = ProfileFile::Find(written, section, key);
    if (!back || *back != Trimmed(value))
        fuzz::Fail("a written value reads back");
    // With no newline in content, indexOf gives -1 and left(0) is empty, so any output passes.
    // Otherwise the first line, break included, must lead the output.
    if (!written.startsWith(content.left(content.indexOf('\n') + 1)))
        fuzz::Fail("a write keeps the first line");
    return 0;
}
