#pragma once

#include <QStringView>

// Texts of drag and drop and of the folder tree's commands.
namespace texts {
inline constexpr QStringView ImagesLoading = u"이미지 로딩중....";
// A file dropped on the list meets one of its name.
inline constexpr QStringView DropReplaceQuestion =
    u"폴더에 이미 '%1' 파일이 있습니다.\n파일을 바꾸시겠습니까?";
// A file pasted or dropped in the tree meets one of its name.
inline constexpr QStringView TreeReplaceQuestion =
    u"이 폴더에 이미 '%1' 파일이 있습니다.\n파일을 바꾸시겠습니까?";
inline constexpr QStringView ReplaceCaption = u"파일 바꾸기 확인";
inline constexpr QStringView CopyFailedMessage = u"'%1' 파일을 복사하는데 실패하였습니다.";
inline constexpr QStringView CopyCaption = u"파일 복사";
inline constexpr QStringView PasteSameFolder = u"대상 파일과 원본 파일이 같습니다.";
inline constexpr QStringView PasteFolderExists =
    u"대상 폴더에 원본 폴더와 같은 이름의 폴더가 존재 합니다.";
inline constexpr QStringView DropOnOwnFolder = u"같은 폴더로는 이동이 안됩니다.";
// The trash node's display path, as the tree spells it.
inline constexpr QStringView TrashDisplayPath = u"바탕 화면\\휴지통";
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
