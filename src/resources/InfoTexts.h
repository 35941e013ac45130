/*
 * Labels and format strings for the picture information dialog, grouped into a file section, a
 * picture section and an EXIF section. Each group has a section title followed by its row labels.
 */
#pragma once

#include <QStringView>

// The texts of the picture information dialog.
namespace infotexts {
inline constexpr QStringView Title = u"이미지 정보";
inline constexpr QStringView Close = u"닫기";
inline constexpr QStringView Copy = u"복사";

inline constexpr QStringView FileSection = u"파일";
inline constexpr QStringView Name = u"이름";
inline constexpr QStringView Folder = u"폴더";
inline constexpr QStringView FileSize = u"파일 크기";
inline constexpr QStringView Created = u"만든 날짜";
inline constexpr QStringView Modified = u"수정한 날짜";
inline constexpr QStringView Accessed = u"액세스한 날짜";
// "%1" is a QString::arg placeholder for the byte count.
inline constexpr QStringView Bytes = u"%1 바이트";

inline constexpr QStringView PictureSection = u"이미지";
inline constexpr QStringView Dimensions = u"크기";
// Two placeholders, filled in the order that arg is called.
inline constexpr QStringView Pixels = u"%1 x %2 픽셀";
inline constexpr QStringView Format = u"형식";
inline constexpr QStringView Depth = u"색 깊이";
inline constexpr QStringView Bits = u"%1비트";
inline constexpr QStringView Profile = u"색 프로필";
inline constexpr QStringView Frames = u"페이지/프레임 수";
inline constexpr QStringView None = u"없음";

inline constexpr QStringView ExifSection = u"EXIF";
inline constexpr QStringView Make = u"카메라 제조사";
inline constexpr QStringView Model = u"카메라 모델";
inline constexpr QStringView Lens = u"렌즈";
inline constexpr QStringView Exposure = u"노출 시간";
// The placeholder takes the exposure value as already formatted.
inline constexpr QStringView Seconds = u"%1초";
inline constexpr QStringView FNumber = u"조리개 값";
inline constexpr QStringView Iso = u"ISO 감도";
inline constexpr QStringView FocalLength = u"초점 거리";
inline constexpr QStringView Taken = u"촬영 날짜";
inline constexpr QStringView Flash = u"플래시";
inline constexpr QStringView FlashFired = u"발광";
inline constexpr QStringView FlashNotFired = u"발광 안 함";
inline constexpr QStringView Gps = u"GPS 위치";
} // namespace infotexts
