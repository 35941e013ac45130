#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

class QFile;
class QIODevice;
class QString;

// Recognising a picture's format by its first bytes, so that a probe asks one plugin instead of
// every plugin in turn (each of which seeks and reads the file again).

// How many leading bytes the signatures need.
constexpr int SignatureBytes = 256;

// The Qt format whose signature `head` starts with ("png", "gif", "tiff", ...); empty when none
// matches. JPEG is "jpeg". Formats this layer decodes without Qt are "heif", "avif", "jxl" and
// "raw" (camera RAW files with a signature of their own; most are TIFF files, see below).
QByteArray FormatBySignature(const QByteArray& head);

// Whether a TIFF file is a camera's RAW file rather than a picture: a DNG, a Canon CR2, or a
// file from a camera whose first directory is a reduced preview, points to sub-images or holds
// data in a compression no TIFF reader knows. Reads the first directory from the device's start.
bool IsCameraRawTiff(QIODevice& device);

// False when no plugin could read a file that starts with `head` (its first SignatureBytes
// bytes, fewer when the file is shorter): then no plugin needs to be asked.
bool MayBePicture(const QByteArray& head);

// The same for the entry `name` of an open folder, with one small read and no Qt file
// object: a cheap first test before a full probe. False for anything but a regular file.
bool MayBePictureFile(int folderFd, const char* name);

// Formats Qt reads that have no signature; their plugins are asked, in this order, after the one
// the signature named (or alone when none did).
const QList<QByteArray>& FormatsWithoutSignature();

// Opens a regular file for reading with one look-up: a named pipe, a device or a folder is
// refused without blocking. Qt's built-in resources (":/...") open too.
bool OpenRegularFile(QFile& file, const QString& path);

// The stored size of the picture on `device` as the first plugin that can read it reports it;
// invalid when no plugin can. Only the plugin the signature names is asked, then those of the
// formats without a signature.
QSize ReadableSizeBySignature(QIODevice& device);
