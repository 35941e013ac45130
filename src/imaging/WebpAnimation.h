#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>
#include <vector>

// The frames of an animated WebP, each already composed over the ones before it on the canvas,
// as ARGB32_Premultiplied of the canvas's size. A still WebP is not one of these: it stays with
// the still decoder.
struct WebpAnimation {
    // Bytes of the file's start that IsAnimated needs.
    static constexpr int HeadBytes = 21;

    std::vector<QImage> images;
    std::vector<int> delaysMs; // how long each frame shows
    int loopCount = 0;         // 0: forever

    // The header says the file is an animation (an extended WebP with the animation flag).
    static bool IsAnimated(const QByteArray& head);
    // Every frame; nothing when the file is not an animated WebP, is damaged, or its canvas or
    // frames together are beyond the decoder's limits (checked before any frame is decoded).
    static std::optional<WebpAnimation> Read(const QByteArray& bytes);
};
