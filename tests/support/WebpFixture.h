#pragma once

#include <QByteArray>
#include <QImage>

#include <vector>

#include <webp/encode.h>
#include <webp/mux.h>

namespace fixtures {

// An animated WebP of `frames` (all of one size, no two alike: the encoder merges equal
// neighbours), frame i shown for delaysMs[i]. Lossless, so colours come back exactly; empty when
// the encoder fails.
inline QByteArray AnimatedWebp(const std::vector<QImage>& frames,
                               const std::vector<int>& delaysMs) {
    const int width = frames.front().width();
    const int height = frames.front().height();
    WebPAnimEncoderOptions options;
    WebPConfig config;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config))
        return {};
    config.lossless = 1;
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
    if (!encoder)
        return {};
    bool ok = true;
    int timestamp = 0;
    for (size_t i = 0; i < frames.size() && ok; ++i) {
        const QImage rgba = frames[i].convertToFormat(QImage::Format_RGBA8888);
        WebPPicture picture;
        ok = WebPPictureInit(&picture);
        picture.use_argb = 1;
        picture.width = width;
        picture.height = height;
        ok = ok && WebPPictureImportRGBA(&picture, rgba.constBits(), int(rgba.bytesPerLine())) &&
             WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
        WebPPictureFree(&picture);
        timestamp += delaysMs[i];
    }
    WebPData data;
    WebPDataInit(&data);
    ok = ok && WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr) &&
         WebPAnimEncoderAssemble(encoder, &data);
    QByteArray bytes;
    if (ok)
        bytes = QByteArray(reinterpret_cast<const char*>(data.bytes), qsizetype(data.size));
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    return bytes;
}

// Three 8 x 6 frames: red, green, then blue with its right half transparent; 40, 70 and 120 ms.
inline QByteArray ThreeFrameWebp() {
    std::vector<QImage> frames;
    for (const QColor colour : {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)}) {
        QImage frame(8, 6, QImage::Format_ARGB32);
        frame.fill(colour);
        frames.push_back(frame);
    }
    for (int y = 0; y < 6; ++y)
        for (int x = 4; x < 8; ++x)
            frames[2].setPixel(x, y, qRgba(0, 0, 0, 0));
    return AnimatedWebp(frames, {40, 70, 120});
}

} // namespace fixtures
