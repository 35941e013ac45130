#pragma once

#include <QByteArray>
#include <QString>

// File names are bytes; they need not be valid UTF-8 (names made on a Korean Windows system are
// in code page 949). Paths travel through the program as QString, decoded without loss: every
// byte that is not part of valid UTF-8 becomes the lone surrogate U+DC00 + byte, which no valid
// UTF-8 can produce. Only EncodeFileName turns such a text back into the file system's bytes;
// Qt's own conversion would make the escape U+FFFD, the name of another file.

// The text of a name or path, without loss.
QString DecodeFileName(const QByteArray& bytes);
// The bytes of a text made by DecodeFileName; any other text as UTF-8.
QByteArray EncodeFileName(const QString& text);
// True when the text holds no escaped byte (the name is valid UTF-8).
bool IsUtf8Name(const QString& text);

// What a name is shown as: valid UTF-8 as it is; otherwise code page 949 when that decodes all
// of it; else the valid parts as text and every other byte as "\xNN".
QString ShownName(const QString& text);
QString ShownNameOfBytes(const QByteArray& bytes);
// The shown name of a name that is not UTF-8; an empty string for any other.
QString ShownNameIfForeign(const QString& text);
