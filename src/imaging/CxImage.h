#pragma once

#include <QIODevice>

#include "imaging/GifAnimation.h"
#include "imaging/WebpAnimation.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

// A picture with its frames, for GIF display, rotation and saving in a chosen format.
//
// Loading decides the format by content (the type passed to Load is not needed for that): GIFs
// keep their indexed frames, an animated WebP its composed frames, everything else is decoded as
// one upright frame. Saving writes the
// format of the type id passed, through a temporary file renamed into place.
//
// A plain load of a GIF decodes only up to the selected frame and reads the others when they
// are first needed (GetFrame, rotation, saving), so an animation turned and saved keeps every
// frame. After SetRetreiveAllFrames(true) the load decodes all of them at once.
//
// Images live on the main thread.
class CxImage {
public:
    // Type ids. GIF is 2; the others are this class's own numbers.
    enum Type : int {
        Unknown = 0,
        Bmp = 1,
        Gif = 2,
        Jpg = 3,
        Png = 4,
        Tif = 5,
        Ico = 6,
        Webp = 7,
    };

    explicit CxImage(int type = Unknown);
    CxImage(const QString& path, int type);
    ~CxImage();
    CxImage(const CxImage&) = delete;
    CxImage& operator=(const CxImage&) = delete;

    // The type id for a file extension without the dot, in any letter case.
    static int GetTypeIdFromName(const QString& extension);

    // Replaces the image with the file's picture. False (and no frames) when it cannot be read.
    bool Load(const QString& path, int type);
    // Writes the picture in the format of `type`: every frame for GIF, the current frame for
    // the others. False, with no file left behind, when the type is unknown or writing fails.
    bool Save(const QString& path, int type);

    bool RotateLeft();
    bool RotateRight();

    int GetNumFrames() const;
    int GetFrame() const { return m_frame; }
    // Selects the frame the next load keeps and, for a loaded animation, the frame shown.
    void SetFrame(int n);
    void SetRetreiveAllFrames(bool all) { m_retrieveAll = all; }
    // How long frame k shows, in milliseconds; 0 for a still picture or no such frame.
    int GetFrameDelay(int k) const;
    // An animated WebP: played at its frames' own delays (GIFs play at a fixed period).
    bool IsWebpAnimation() const { return m_webp != nullptr; }
    // Frame k of a loaded image, owned by this image and valid until its next load; null when
    // there is no such frame.
    CxImage* GetFrame(int k);

    // Takes over the frame's pixels (and with `alpha`, its transparency); the frames this image
    // holds stay as they are, so an animation can show its frames one after another.
    void Copy(const CxImage& source, bool pixels = true, bool selection = true, bool alpha = true);

    // The picture's size; for a GIF, the part of its screen that the frames cover.
    int GetWidth() const;
    int GetHeight() const;
    int GetBpp() const { return m_bpp; }
    // The current frame as a picture (composed over the frames before it); null when empty.
    QImage Image() const { return Pixels(); }

    // The current frame stretched into `rect`; false when there is nothing to draw.
    bool Draw(QPainter& painter, const QRect& rect, const QRect* clip = nullptr,
              bool smooth = false) const;

private:
    void Clear();
    int ShownFrame() const;
    // The frame as stored, and as shown (a GIF's frames in the display's colours).
    QImage StoredPixels() const;
    QImage Pixels() const;
    void DecodeAllFrames() const;
    void UpdateStillFrame();
    bool Write(QIODevice& file, int type, const QByteArray& format);

    QImage m_pixels; // a still picture, or a frame copied in; null: the animation's frame
    std::shared_ptr<GifAnimation> m_animation;
    std::shared_ptr<WebpAnimation> m_webp;
    mutable QByteArray m_undecoded; // the GIF file while some of its frames are not decoded
    std::vector<std::unique_ptr<CxImage>> m_frameImages;
    bool m_isFrame = false; // one of another image's frames
    int m_frame = 0;
    bool m_retrieveAll = false;
    int m_bpp = 0;
};
