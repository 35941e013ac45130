#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>
#include <vector>

// The formats a drag from the list carries, and their payloads.
namespace dragformats {
// The dragged records, as this process's record ids of one listing.
inline constexpr QStringView FileCopy = u"FormatFileCopy";
// One zero byte: the drag comes from this program's list.
inline constexpr QStringView ListDrag = u"CCorvana_Drag";
// The dragged paths, for other programs.
inline constexpr QStringView UriList = u"text/uri-list";
} // namespace dragformats

// "FormatFileCopy", little-endian: count (4 bytes), process id (4), listing generation (8), then
// count record ids (8 bytes each). Trailing bytes are ignored.
QByteArray EncodeFileCopy(quint32 processId, quint64 generation, const std::vector<quint64>& ids);

enum class PayloadCheck {
    Ok,
    Truncated,      // shorter than its header or its count of ids says
    ForeignProcess, // made by another process: its ids mean nothing here
    StaleListing,   // made for a listing that has since been replaced
    UnknownRecord,  // an id names no record of the listing
};

// Reads the ids of a payload made by this process for the listing `generation`; `ids` is filled
// only when the result is Ok.
PayloadCheck DecodeFileCopy(const QByteArray& payload, quint32 processId, quint64 generation,
                            std::vector<quint64>* ids);

// text/uri-list: one percent-encoded file URL per path, each line ended by CR LF.
QByteArray EncodeUriList(const QStringList& paths);
// The local paths of a text/uri-list, in order. Comments, blank lines, other schemes, file URLs
// naming another host, relative paths and paths holding a NUL are left out.
QStringList DecodeUriList(const QByteArray& list);
// The same for URLs a drop has already parsed.
QStringList LocalPaths(const QList<QUrl>& urls);
