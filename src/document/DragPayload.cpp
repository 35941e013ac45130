/*
 * Encodes and decodes what a drag from the list carries: a binary payload of record ids tied to
 * one process and one listing, and a text/uri-list of paths. EncodeFileCopy writes a 16-byte
 * little-endian header and then the ids, and DecodeFileCopy checks the same layout in this order:
 * length, then process, then listing generation, and only then reads the ids. DecodeUriList turns
 * lines into URLs and hands them to LocalPaths, which keeps only absolute local file paths taken
 * from their raw bytes.
 */
#include "document/DragPayload.h"
#include "platform/NativeNames.h"

#include <QDir>
#include <QUrl>
#include <QtEndian>

namespace {
constexpr qsizetype HeaderSize = 16;
constexpr qsizetype IdSize = 8;
} // namespace

QByteArray EncodeFileCopy(quint32 processId, quint64 generation, const std::vector<quint64>& ids) {
    // Sized exactly and zero-filled: 3 ids give 16 + 8 × 3 = 40 bytes, and every byte is then
    // written below.
    QByteArray payload(HeaderSize + IdSize * qsizetype(ids.size()), '\0');
    char* out = payload.data();
    qToLittleEndian<quint32>(quint32(ids.size()), out);
    qToLittleEndian<quint32>(processId, out + 4);
    qToLittleEndian<quint64>(generation, out + 8);
    for (size_t i = 0; i < ids.size(); ++i)
        qToLittleEndian<quint64>(ids[i], out + HeaderSize + IdSize * qsizetype(i));
    return payload;
}

PayloadCheck DecodeFileCopy(const QByteArray& payload, quint32 processId, quint64 generation,
                            std::vector<quint64>* ids) {
    // The header must be whole before its count can be read.
    if (payload.size() < HeaderSize)
        return PayloadCheck::Truncated;
    const char* in = payload.constData();
    const quint32 count = qFromLittleEndian<quint32>(in);
    // In 64 bits: a count near 2^32 must not wrap around to a small size.
    if (qint64(payload.size()) < qint64(HeaderSize) + qint64(IdSize) * qint64(count))
        return PayloadCheck::Truncated;
    if (qFromLittleEndian<quint32>(in + 4) != processId)
        return PayloadCheck::ForeignProcess;
    if (qFromLittleEndian<quint64>(in + 8) != generation)
        return PayloadCheck::StaleListing;
    // With a null `ids` the call only checks the payload; the vector is cleared only on this path,
    // after every check has passed.
    if (ids) {
        ids->clear();
        ids->reserve(count);
        for (quint32 i = 0; i < count; ++i)
            ids->push_back(qFromLittleEndian<quint64>(in + HeaderSize + IdSize * qsizetype(i)));
    }
    return PayloadCheck::Ok;
}

QByteArray EncodeUriList(const QStringList& paths) {
    QByteArray list;
    for (const QString& path : paths) {
        // A name that is not UTF-8 travels as its own bytes, percent-encoded.
        list += IsUtf8Name(path) ? QUrl::fromLocalFile(path).toEncoded()
                                 : "file://" + EncodeFileName(path).toPercentEncoding("/");
        // Every path, including the last, ends with CR LF.
        list += "\r\n";
    }
    return list;
}

QStringList DecodeUriList(const QByteArray& list) {
    QList<QUrl> urls;
    // Lines are split on LF and trimmed, so both CR LF and a bare LF end a line; lines starting
    // with '#' are comments.
    for (QByteArray line : list.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // A line that fails strict parsing still becomes an invalid URL here, and LocalPaths drops
        // it.
        urls << QUrl::fromEncoded(line, QUrl::StrictMode);
    }
    return LocalPaths(urls);
}

QStringList LocalPaths(const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls) {
        if (!url.isValid() || url.scheme() != QLatin1String("file"))
            continue;
        const QString host = url.host();
        // Only an empty host or "localhost" names this machine.
        if (!host.isEmpty() && host != QLatin1String("localhost"))
            continue;
        // The bytes of the path, which need not be UTF-8.
        const QString path = DecodeFileName(
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
        if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
            continue;
        // cleanPath collapses "." and ".." segments and doubled slashes.
        paths << QDir::cleanPath(path);
    }
    return paths;
}
