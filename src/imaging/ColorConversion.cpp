#include "imaging/ColorConversion.h"

#include <QColorSpace>
#include <QHash>

#include <lcms2.h>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

// Profiles larger than this are no real display profile; a hostile file is not parsed.
constexpr qsizetype kMaxProfileBytes = 4 << 20;
// A folder of photos holds a handful of profiles; more are dropped all at once.
constexpr size_t kMaxCachedTransforms = 32;

// QImage's 32-bit pixels are 0xAARRGGBB words: B, G, R, A bytes on little-endian machines.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr cmsUInt32Number kOpaque = TYPE_BGRA_8;
constexpr cmsUInt32Number kPremultiplied = TYPE_BGRA_8_PREMUL;
#else
constexpr cmsUInt32Number kOpaque = TYPE_ARGB_8;
constexpr cmsUInt32Number kPremultiplied = TYPE_ARGB_8_PREMUL;
#endif

struct Transform {
    cmsHTRANSFORM opaque = nullptr;
    cmsHTRANSFORM premultiplied = nullptr;
    bool identity = false;
    ~Transform() {
        if (opaque)
            cmsDeleteTransform(opaque);
        if (premultiplied)
            cmsDeleteTransform(premultiplied);
    }
};

struct ProfileHash {
    size_t operator()(const QByteArray& bytes) const { return qHash(bytes); }
};

std::mutex cacheMutex;
std::unordered_map<QByteArray, std::shared_ptr<const Transform>, ProfileHash> cache;

// Whether the transform leaves every colour of a coarse grid as it was: then the profile is
// sRGB in all but name and the pixels need no pass.
bool MapsToItself(cmsHTRANSFORM transform) {
    constexpr int kSteps = 9;
    uchar in[kSteps * kSteps * kSteps * 4];
    uchar out[sizeof in];
    int n = 0;
    for (int r = 0; r < kSteps; ++r)
        for (int g = 0; g < kSteps; ++g)
            for (int b = 0; b < kSteps; ++b) {
                uchar* p = in + 4 * n++;
                p[0] = uchar(std::min(255, b * 32));
                p[1] = uchar(std::min(255, g * 32));
                p[2] = uchar(std::min(255, r * 32));
                p[3] = 255;
            }
    cmsDoTransform(transform, in, out, cmsUInt32Number(n));
    for (int i = 0; i < n * 4; ++i)
        if (std::abs(int(in[i]) - int(out[i])) > 1)
            return false;
    return true;
}

std::shared_ptr<const Transform> MakeTransform(const QByteArray& icc) {
    cmsHPROFILE source = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
    if (!source)
        return nullptr;
    std::shared_ptr<Transform> t;
    if (cmsGetColorSpace(source) == cmsSigRgbData) {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        // No cache of the last pixel inside the transform: one transform serves every thread.
        const cmsUInt32Number flags = cmsFLAGS_NOCACHE | cmsFLAGS_COPY_ALPHA;
        t = std::make_shared<Transform>();
        t->opaque = cmsCreateTransform(source, kOpaque, srgb, kOpaque, INTENT_PERCEPTUAL, flags);
        t->premultiplied = cmsCreateTransform(source, kPremultiplied, srgb, kPremultiplied,
                                              INTENT_PERCEPTUAL, flags);
        cmsCloseProfile(srgb);
        if (!t->opaque || !t->premultiplied)
            t.reset();
        else
            t->identity = MapsToItself(t->opaque);
    }
    cmsCloseProfile(source);
    return t;
}

// The transform for `icc`, made on first use; null when the profile cannot be used. A profile
// that failed is remembered too, so a folder of such files does not parse it again and again.
std::shared_ptr<const Transform> TransformFor(const QByteArray& icc) {
    {
        std::lock_guard lock(cacheMutex);
        const auto it = cache.find(icc);
        if (it != cache.end())
            return it->second;
    }
    std::shared_ptr<const Transform> made = MakeTransform(icc);
    std::lock_guard lock(cacheMutex);
    if (cache.size() >= kMaxCachedTransforms)
        cache.clear();
    return cache.emplace(icc, std::move(made)).first->second;
}

} // namespace

bool ColorConversion::ToSrgb(QImage& image, const QByteArray& icc) {
    if (icc.isEmpty() || icc.size() > kMaxProfileBytes || image.isNull())
        return false;
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const std::shared_ptr<const Transform> t = TransformFor(icc);
    if (!t || t->identity)
        return false;
    cmsHTRANSFORM transform = format == QImage::Format_RGB32 ? t->opaque : t->premultiplied;
    const int width = image.width();
    // bits() detaches a shared picture once, before any row is written.
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    if (stride == qsizetype(width) * 4) {
        // One call for the whole picture: no per-row overhead.
        const qint64 pixels = qint64(width) * image.height();
        for (qint64 done = 0; done < pixels;) {
            const qint64 n = std::min<qint64>(pixels - done, 1 << 24);
            cmsDoTransform(transform, bits + done * 4, bits + done * 4, cmsUInt32Number(n));
            done += n;
        }
    } else {
        for (int y = 0; y < image.height(); ++y)
            cmsDoTransform(transform, bits + y * stride, bits + y * stride, cmsUInt32Number(width));
    }
    // The pixels no longer are in the profile read with them: a picture saved from here must
    // not carry it. Untagged is sRGB.
    image.setColorSpace(QColorSpace());
    return true;
}

QByteArray ColorConversion::RgbProfile(const Primaries& p, Transfer transfer) {
    const cmsCIExyY white{p.wx, p.wy, 1.0};
    const cmsCIExyYTRIPLE primaries{{p.rx, p.ry, 1.0}, {p.gx, p.gy, 1.0}, {p.bx, p.by, 1.0}};
    cmsToneCurve* curve = nullptr;
    switch (transfer) {
    case Transfer::Srgb: {
        // IEC 61966-2-1: parametric curve type 4.
        const cmsFloat64Number srgb[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
        curve = cmsBuildParametricToneCurve(nullptr, 4, srgb);
        break;
    }
    case Transfer::Linear:
        curve = cmsBuildGamma(nullptr, 1.0);
        break;
    case Transfer::Gamma22:
        curve = cmsBuildGamma(nullptr, 2.2);
        break;
    case Transfer::Gamma28:
        curve = cmsBuildGamma(nullptr, 2.8);
        break;
    }
    if (!curve)
        return {};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    if (!profile)
        return {};
    QByteArray bytes;
    cmsUInt32Number size = 0;
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(qsizetype(size));
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    cmsCloseProfile(profile);
    return bytes;
}

int ColorConversion::CachedTransforms() {
    std::lock_guard lock(cacheMutex);
    return int(cache.size());
}
