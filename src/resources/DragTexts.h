#pragma once

#include <QStringView>

// Texts of drag and drop and of the folder tree's commands.
namespace texts {
inline constexpr QStringView ImagesLoading = u"이미지 로딩중....";
inline constexpr QStringView PasteSameFolder = u"대상 파일과 원본 파일이 같습니다.";
inline constexpr QStringView DropOnOwnFolder = u"같은 폴더로는 이동이 안됩니다.";
} // namespace texts

// Menu 140 of the folder tree.
namespace menutexts {
inline constexpr QStringView TreeNewFolder = u"새 폴더(&N)";
inline constexpr QStringView TreeCut = u"잘라내기(&X)";
inline constexpr QStringView TreeCopy = u"복  사(&C)";
inline constexpr QStringView TreePaste = u"붙여넣기(&V)";
inline constexpr QStringView TreeDelete = u"삭  제(&D)\tDelete";
inline constexpr QStringView TreeRename = u"이름 바꾸기(&E)\tF2";
inline constexpr QStringView TreeRefresh = u"새로 고침(&R)";
} // namespace menutexts
