#pragma once

#include "resources/Texts.h"

#include <QStringView>

#include <array>

// One image type the program can register itself for.
struct FileType {
    QStringView extension;   // the extension key, e.g. ".jpg"
    QStringView progId;      // our ProgID key, e.g. "Vimo.JPG"
    QStringView description; // the ProgID key's default value
    int iconIndex;           // index into the icon library
    QStringView label;       // the association page's check box text
    QStringView mimeType;    // what the desktop calls the type
};

namespace filetypes {

// Positions in the table, the order of the association page.
enum Index : int { Jpg, Bmp, Gif, Png, Tif, Count };

inline constexpr std::array<FileType, Count> table{{
    {u".jpg", u"Vimo.JPG", texts::FileTypeJpg, 2, u"jpg", u"image/jpeg"},
    {u".bmp", u"Vimo.BMP", texts::FileTypeBmp, 4, u"bmp", u"image/bmp"},
    {u".gif", u"Vimo.GIF", texts::FileTypeGif, 3, u"gif", u"image/gif"},
    {u".png", u"Vimo.PNG", texts::FileTypePng, 1, u"png", u"image/png"},
    {u".tif", u"Vimo.TIF", texts::FileTypeTif, 0, u"tif", u"image/tiff"},
}};

// Types without a row of their own on the association page: they become ours, and are given
// back, together with JPEG (the photo row).
inline constexpr std::array<QStringView, 13> jpegCompanions{
    u"image/heic",
    u"image/heif",
    u"image/avif",
    u"image/jxl",
    u"image/x-adobe-dng",
    u"image/x-canon-cr2",
    u"image/x-canon-cr3",
    u"image/x-nikon-nef",
    u"image/x-sony-arw",
    u"image/x-olympus-orf",
    u"image/x-panasonic-rw2",
    u"image/x-fuji-raf",
    u"image/x-pentax-pef",
};

// The order the ProgID records are written in.
inline constexpr std::array<Index, Count> registerOrder{Jpg, Gif, Bmp, Png, Tif};
// The order the uninstall restore visits the extensions in.
inline constexpr std::array<Index, Count> restoreOrder{Jpg, Gif, Png, Tif, Bmp};
// The order the uninstall restore deletes the ProgID keys in.
inline constexpr std::array<Index, Count> removeOrder{Bmp, Jpg, Png, Gif, Tif};

} // namespace filetypes
