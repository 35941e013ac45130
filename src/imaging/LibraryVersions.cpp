/*
 * Builds the about-box version list. libheif, libjxl, LibRaw and Little CMS are asked at run time,
 * while libjpeg-turbo and giflib come from their header macros.
 */
#include "imaging/LibraryVersions.h"

#include <gif_lib.h>
#include <jconfig.h>
#include <jxl/decode.h>
#include <lcms2.h>
#include <libheif/heif.h>
#include <libraw/libraw.h>

// Two levels, so LIBJPEG_TURBO_VERSION is expanded before being turned into text.
#define VIMO_TEXT_OF(x) #x
#define VIMO_TEXT(x) VIMO_TEXT_OF(x)

QStringList LibraryVersions() {
    // Encoded as major * 1000000 + minor * 1000 + patch, so 11001 reads 0.11.1.
    const uint32_t jxl = JxlDecoderVersion();
    // For example, 2160 reads 2.16, through / 1000 and / 10 % 100.
    const int lcms = cmsGetEncodedCMMversion();
    return {
        QStringLiteral("libjpeg-turbo " VIMO_TEXT(LIBJPEG_TURBO_VERSION)),
        QStringLiteral("giflib %1.%2.%3").arg(GIFLIB_MAJOR).arg(GIFLIB_MINOR).arg(GIFLIB_RELEASE),
        QStringLiteral("libheif %1").arg(QString::fromLatin1(heif_get_version())),
        QStringLiteral("libjxl %1.%2.%3").arg(jxl / 1000000).arg(jxl / 1000 % 1000).arg(jxl % 1000),
        // "0.20.2-Release": the number is enough.
        QStringLiteral("LibRaw %1")
            .arg(QString::fromLatin1(libraw_version()).section(QLatin1Char('-'), 0, 0)),
        QStringLiteral("Little CMS %1.%2").arg(lcms / 1000).arg(lcms / 10 % 100),
    };
}
