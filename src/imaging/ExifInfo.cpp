/*
 * Loads the block with libexif and keeps only the first directory's orientation, when it is a
 * SHORT from 1 to 8, together with any thumbnail bytes libexif found; otherwise the defaults stay.
 */
#include "imaging/ExifInfo.h"

#include <libexif/exif-data.h>

#include <memory>

ExifInfo ExifInfo::Parse(const QByteArray& app1) {
    ExifInfo info;
    // Shorter than the six-byte prefix: nothing to parse.
    if (app1.size() < 6)
        return info;
    std::unique_ptr<ExifData, decltype(&exif_data_unref)> data(exif_data_new(), exif_data_unref);
    if (!data)
        return info;
    // Reading only: no filling in of entries the standard calls mandatory.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(app1.constData()),
                        unsigned(app1.size()));
    if (ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION)) {
        if (entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->size >= 2) {
            const int value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
            if (value >= 1 && value <= 8)
                info.orientation = value;
        }
    }
    if (data->data && data->size > 0)
        info.thumbnail = QByteArray(reinterpret_cast<const char*>(data->data), int(data->size));
    return info;
}
