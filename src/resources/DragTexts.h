#pragma once

#include <QStringView>

// Texts of drag and drop and of the folder tree's commands (its menu's are the command table's).
namespace texts {
inline constexpr QStringView ImagesLoading = u"이미지 로딩중....";
inline constexpr QStringView PasteSameFolder = u"대상 파일과 원본 파일이 같습니다.";
inline constexpr QStringView DropOnOwnFolder = u"같은 폴더로는 이동이 안됩니다.";
} // namespace texts
