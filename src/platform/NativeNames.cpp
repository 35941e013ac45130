#include "platform/NativeNames.h"

#include <cerrno>
#include <iconv.h>

namespace {

constexpr char16_t kEscape = 0xDC00;

// The character at i is an escaped byte: a low surrogate of that range that is not the second
// half of a pair (characters outside the BMP have such halves too).
bool IsEscapeAt(const QString& text, qsizetype i) {
    const char16_t c = text[i].unicode();
    return c >= kEscape + 0x80 && c <= kEscape + 0xFF && (i == 0 || !text[i - 1].isHighSurrogate());
}

// The length of the valid UTF-8 sequence at data[i], or 0 (overlong forms, surrogates and code
// points above U+10FFFF are invalid).
int SequenceAt(const unsigned char* data, qsizetype size, qsizetype i, char32_t* code) {
    const unsigned char b = data[i];
    if (b < 0x80) {
        *code = b;
        return 1;
    }
    int length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        c = b & 0x1F;
        least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        c = b & 0x0F;
        least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        c = b & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (i + length > size)
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char t = data[i + k];
        if ((t & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (t & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    *code = c;
    return length;
}

// Decodes `bytes`; an invalid byte is passed to `invalid`.
template <typename Invalid> QString Decode(const QByteArray& bytes, Invalid invalid) {
    QString text;
    text.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        const int length = SequenceAt(data, bytes.size(), i, &code);
        if (length == 0) {
            invalid(text, data[i]);
            ++i;
            continue;
        }
        if (QChar::requiresSurrogates(code)) {
            text.append(QChar(QChar::highSurrogate(code)));
            text.append(QChar(QChar::lowSurrogate(code)));
        } else {
            text.append(QChar(char16_t(code)));
        }
        i += length;
    }
    return text;
}

bool IsUtf8(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        const int length = SequenceAt(data, bytes.size(), i, &code);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// The code page 949 reading of all of `bytes`, or a null string when some byte is no part of it.
QString FromCodePage949(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP949");
    if (cd == iconv_t(-1))
        return {};
    QByteArray in = bytes;
    QByteArray out(bytes.size() * 3 + 4, Qt::Uninitialized);
    char* inp = in.data();
    size_t inLeft = size_t(in.size());
    char* outp = out.data();
    size_t outLeft = size_t(out.size());
    const size_t done = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (done == size_t(-1) || inLeft != 0)
        return {};
    out.truncate(out.size() - qsizetype(outLeft));
    if (!IsUtf8(out))
        return {};
    QString text = QString::fromUtf8(out);
    // A control character shown as a name hides what the name is.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return {};
    return text;
}

} // namespace

QString DecodeFileName(const QByteArray& bytes) {
    return Decode(bytes, [](QString& text, unsigned char b) { text.append(QChar(kEscape + b)); });
}

QByteArray EncodeFileName(const QString& text) {
    if (IsUtf8Name(text))
        return text.toUtf8();
    QByteArray bytes;
    bytes.reserve(text.size() * 3);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !IsEscapeAt(text, i))
            continue;
        bytes += QStringView(text).mid(start, i - start).toUtf8();
        if (i < text.size())
            bytes += char(text[i].unicode() - kEscape);
        start = i + 1;
    }
    return bytes;
}

bool IsUtf8Name(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (IsEscapeAt(text, i))
            return false;
    return true;
}

QString ShownNameOfBytes(const QByteArray& bytes) {
    if (IsUtf8(bytes))
        return QString::fromUtf8(bytes);
    const QString korean = FromCodePage949(bytes);
    if (!korean.isNull())
        return korean;
    return Decode(bytes, [](QString& text, unsigned char b) {
        text += QStringLiteral("\\x") +
                QString::number(b, 16).rightJustified(2, QLatin1Char('0')).toUpper();
    });
}

QString ShownNameIfForeign(const QString& text) {
    return IsUtf8Name(text) ? QString() : ShownNameOfBytes(EncodeFileName(text));
}

QString ShownName(const QString& text) {
    return IsUtf8Name(text) ? text : ShownNameOfBytes(EncodeFileName(text));
}
