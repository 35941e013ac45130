/*
 * Rewrites an APP1 EXIF block through libexif for a picture whose pixels or orientation changed.
 * Each public function loads the block with options that keep unknown tags and the maker note and
 * fill nothing in, edits a few entries in place, and writes the block out through Save. A result
 * larger than one JPEG segment becomes empty. ExifForTransformedPicture also decodes, transforms
 * and re-encodes the embedded thumbnail, replacing the buffer held in ExifData.
 */
#include "imaging/ExifRewrite.h"

#include <QBuffer>
#include <QImageWriter>

#include <cstdlib>
#include <cstring>
#include <libexif/exif-data.h>
#include <memory>

namespace {

using ExifDataPtr = std::unique_ptr<ExifData, decltype(&exif_data_unref)>;

// Writes in the entry's own format and the block's byte order without resizing. It does nothing
// for a missing entry or another format, so a width of 70000 leaves a SHORT dimension as it was.
void SetNumber(ExifData* data, ExifEntry* entry, unsigned value) {
    if (!entry || entry->components < 1)
        return;
    const ExifByteOrder order = exif_data_get_byte_order(data);
    if (entry->format == EXIF_FORMAT_SHORT && entry->size >= 2 && value <= 0xFFFF)
        exif_set_short(entry->data, order, ExifShort(value));
    else if (entry->format == EXIF_FORMAT_LONG && entry->size >= 4)
        exif_set_long(entry->data, order, ExifLong(value));
}

void RemoveAllEntries(ExifContent* content) {
    // Each removal lowers count, so the loop ends once the directory is empty.
    while (content && content->count > 0)
        exif_content_remove_entry(content, content->entries[content->count - 1]);
}

void RemoveThumbnail(ExifData* data) {
    // The second directory's entries describe the thumbnail, so they go with its bytes.
    free(data->data);
    data->data = nullptr;
    data->size = 0;
    RemoveAllEntries(data->ifd[EXIF_IFD_1]);
}

// The thumbnail turned and encoded again; empty when it cannot be.
QByteArray TransformedThumbnail(const ExifData* data,
                                const std::function<QImage(const QImage&)>& transform) {
    if (!data->data || data->size == 0)
        return {};
    // fromRawData avoids a copy; data->data stays alive throughout the decode.
    const QImage thumbnail = QImage::fromData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data->data), int(data->size)),
        "JPEG");
    if (thumbnail.isNull())
        return {};
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    // Any write failure gives an empty result, and the caller then removes the thumbnail.
    return writer.write(transform(thumbnail)) ? encoded : QByteArray();
}

QByteArray Save(ExifData* data) {
    unsigned char* bytes = nullptr;
    unsigned int size = 0;
    // On failure bytes and size stay null and 0 as initialised, so the result is empty.
    exif_data_save_data(data, &bytes, &size);
    QByteArray block(reinterpret_cast<const char*>(bytes), int(size));
    free(bytes);
    return block;
}

} // namespace

QByteArray ExifForTransformedPicture(const QByteArray& app1, QSize size,
                                     const std::function<QImage(const QImage&)>& transform) {
    ExifDataPtr data(exif_data_new(), exif_data_unref);
    if (!data || app1.size() < 6)
        return {};
    // Keep every entry as it is: no unknown tag dropped, nothing filled in or converted.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_set_option(data.get(), EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(app1.constData()),
                        unsigned(app1.size()));
    // With no first directory read, writing would lose every entry of the block.
    if (!data->ifd[EXIF_IFD_0] || data->ifd[EXIF_IFD_0]->count == 0)
        return {};

    SetNumber(data.get(), exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION), 1);
    ExifContent* exif = data->ifd[EXIF_IFD_EXIF];
    // The dimensions change only where the entries exist; none are added.
    SetNumber(data.get(), exif_content_get_entry(exif, EXIF_TAG_PIXEL_X_DIMENSION),
              unsigned(size.width()));
    SetNumber(data.get(), exif_content_get_entry(exif, EXIF_TAG_PIXEL_Y_DIMENSION),
              unsigned(size.height()));
    // A thumbnail's own orientation entry, if any, follows the picture's.
    SetNumber(data.get(), exif_content_get_entry(data->ifd[EXIF_IFD_1], EXIF_TAG_ORIENTATION), 1);

    const QByteArray thumbnail = TransformedThumbnail(data.get(), transform);
    if (thumbnail.isEmpty()) {
        RemoveThumbnail(data.get());
    } else {
        free(data->data);
        // The buffer is allocated with malloc to match the free applied to it above and in
        // RemoveThumbnail.
        data->data = static_cast<unsigned char*>(malloc(size_t(thumbnail.size())));
        if (data->data) {
            memcpy(data->data, thumbnail.constData(), size_t(thumbnail.size()));
            data->size = unsigned(thumbnail.size());
        } else {
            RemoveThumbnail(data.get());
        }
    }
    QByteArray block = Save(data.get());
    // A large thumbnail can push the block past one segment. Dropping it and saving again keeps
    // the other entries.
    if (block.size() > MaxExifBlockBytes && data->data) {
        RemoveThumbnail(data.get());
        block = Save(data.get());
    }
    // The prefix check also turns an empty save into an empty result.
    if (block.size() > MaxExifBlockBytes || !block.startsWith(QByteArray("Exif\0\0", 6)))
        return {};
    return block;
}

QByteArray ExifWithOrientation(const QByteArray& app1, int orientation) {
    ExifDataPtr data(exif_data_new(), exif_data_unref);
    if (!data || orientation < 1 || orientation > 8)
        return {};
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_set_option(data.get(), EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
    // An empty input starts a new block in Intel (little-endian) byte order.
    if (app1.isEmpty()) {
        exif_data_set_byte_order(data.get(), EXIF_BYTE_ORDER_INTEL);
    } else {
        if (app1.size() < 6)
            return {};
        exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(app1.constData()),
                            unsigned(app1.size()));
        // A block libexif read nothing from would lose its entries when written again.
        if (!data->ifd[EXIF_IFD_0] || data->ifd[EXIF_IFD_0]->count == 0)
            return {};
    }
    ExifContent* ifd0 = data->ifd[EXIF_IFD_0];
    if (!ifd0)
        return {};
    ExifEntry* entry = exif_content_get_entry(ifd0, EXIF_TAG_ORIENTATION);
    if (!entry) {
        entry = exif_entry_new();
        if (!entry)
            return {};
        // Tagged before it is added: libexif refuses an entry whose tag the directory holds
        // already, and a new entry's tag is 0 until it is initialised (found by fuzzing: a
        // block with an entry of tag 0 had the new entry freed while it was still written).
        entry->tag = EXIF_TAG_ORIENTATION;
        exif_content_add_entry(ifd0, entry);
        // The entry's parent is set only when the directory accepted it.
        const bool added = entry->parent == ifd0;
        if (added)
            exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
        // Drops this function's reference. The directory keeps its own, so entry stays valid while
        // added is true.
        exif_entry_unref(entry);
        if (!added)
            return {};
    }
    // An existing entry of another format or size is left alone, and the result is empty.
    if (entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2)
        return {};
    exif_set_short(entry->data, exif_data_get_byte_order(data.get()), ExifShort(orientation));
    QByteArray block = Save(data.get());
    // An empty save and an oversized block both give an empty result.
    if (block.isEmpty() || block.size() > MaxExifBlockBytes)
        return {};
    return block;
}
