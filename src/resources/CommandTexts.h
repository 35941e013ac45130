/*
 * Holds the Korean label of each command id as a constexpr table of id and text pairs, plus the
 * top-level menu titles, so menus, tool bars and context menus can look up their labels by id. In
 * each text, "&" marks the mnemonic letter. A tab separates a shortcut that is shown at the right
 * of a menu item, but that part is display text only: nothing in this table binds a key. Ids from
 * CommandIds.h and TreeMenuIds.h sit side by side in one table.
 */
#pragma once

#include "resources/CommandIds.h"
#include "resources/TreeMenuIds.h"

#include <QStringView>

// Menu and tool-bar texts of every command, as the resources give them.
struct CommandText {
    // A plain int, so values from both ids::Command and the tree menu ids fit without a cast.
    // Several different ids carry the same text, for example the menu and context-menu sort
    // entries.
    int id;
    // A view over a u"" literal with static storage, so it never dangles. Code that needs an
    // owning string has to convert it, for example with toString().
    QStringView text;
};

// Declared inline constexpr, so the header can be included anywhere and still gives one array. The
// row order follows the menus and tool bars as grouped in the comments. Texts are kept exactly as
// the resources give them, including a tab with nothing after it or a trailing space, so any match
// against these strings must use them unchanged.
inline constexpr CommandText kCommandTexts[] = {
    // File
    {ids::FileOpen, u"열기(&O)...\tCtrl+O"},
    {ids::NewFolder, u"새 폴더...\tCtrl+N"},
    {ids::FileSaveAs, u"다른 이름으로 저장(&A)..."},
    {ids::FilePrint, u"인쇄(&P)...\tCtrl+P"},
    {ids::FilePrintPreview, u"인쇄 미리 보기(&V)"},
    {ids::FilePrintSetup, u"인쇄 설정(&R)..."},
    {ids::FileMru1, u"최근 파일"},
    {ids::AppExit, u"종료(&X)"},
    // Edit
    {ids::EditCut, u"잘라내기(&T)\tCtrl+X"},
    {ids::EditCopy, u"복사(&C)\tCtrl+C"},
    {ids::EditPaste, u"붙여넣기(&P)\tCtrl+V"},
    {ids::Rename, u"이름 바꾸기(&R)\tF2"},
    {ids::BatchRename, u"일괄 이름 바꾸기(&M)"},
    {ids::ConvertNamesToUtf8, u"이름을 UTF-8로 바꾸기"},
    {ids::RotateClockwise, u"시계 방향으로 이미지 90도 회전"},
    {ids::RotateCounterClockwise, u"반 시계 방향으로 이미지 90도 회전"},
    {ids::SelectAll, u"모두 선택(&A)\tCtrl+A"},
    {ids::InvertSelection, u"반전 선택(&U)"},
    // View, both menus
    {ids::ListMode, u"목록보기(&T)\tEsc"},
    {ids::LargeViewMode, u"크게보기(&L)\tEnter"},
    {ids::FullView, u"전체보기(&F)\tAlt+Enter"},
    {ids::Slideshow, u"연속보기(&A)"},
    {ids::Refresh, u"새로 고침(&R)"},
    // View (list mode)
    {ids::StyleThumbnails, u"미리 보기(&T)"},
    {ids::StyleLargeIcons, u"큰 아이콘(&I)"},
    {ids::StyleSimple, u"간단히(&L)"},
    {ids::StyleDetails, u"자세히(&D)"},
    {ids::SortName, u"파일 이름(&N)"},
    {ids::SortSize, u"파일 크기(&S)"},
    {ids::SortType, u"파일 종류(&K)"},
    {ids::SortDate, u"바뀐 날짜(&T)"},
    {ids::SortAscending, u"오름 차순(&A)"},
    {ids::SortDescending, u"내림 차순(&D)"},
    {ids::ToggleHideFile, u"숨김 파일 표시(&H)\t"},
    {ids::ToggleImageFileView, u"이미지 파일만 표시(&I)"},
    // View (large view mode)
    {ids::FitActual, u"원본 크기(&O)"},
    {ids::FitWindow, u"화면비율로 보기(&G) "},
    {ids::FitWidth, u"가로 맞추기(&W)"},
    {ids::FitHeight, u"세로 맞추기(&H)"},
    {ids::PreviousImage, u"이전 이미지(&L)\tLeft"},
    {ids::NextImage, u"다음 이미지(&L)\tRight"},
    {ids::FirstImage, u"가장 처음 이미지로(&S)\tAlt +Left"},
    {ids::LastImage, u"가장 마지막 이미지로(&E)\tAlt +Right"},
    {ids::NavigatorWindow, u"네비게이션창 보기(&V)"},
    // Tools, Help
    {ids::Options, u"옵션(&O)"},
    {ids::AppAbout, u"테살리 Vimo 정보(&A)..."},
    // List tool bar
    {ids::ListLargeView, u"크게 보기"},
    {ids::ListFullView, u"전체 보기"},
    {ids::ListSlideshow, u"연속 보기"},
    {ids::ListRotatePlus90, u"+90 회전"},
    {ids::ListRotateMinus90, u"-90 회전"},
    {ids::ListViewSettings, u"보기 설정"},
    {ids::Updater, u"업데이트"},
    {ids::Exit, u"나가기"},
    // Menu 143
    {ids::DropStyleThumbnails, u"미리보기(&T)"},
    {ids::DropStyleIcons, u"아이콘(&I)"},
    {ids::DropStyleList, u"리스트(&L)"},
    {ids::DropStyleDetails, u"자세히(&D)"},
    // View tool bar
    {ids::ViewListMode, u"목록 보기"},
    {ids::ViewFullView, u"전체 보기"},
    {ids::ViewSlideshow, u"연속 보기"},
    {ids::ViewBack, u"뒤로"},
    {ids::ViewForward, u"앞으로"},
    {ids::ViewRotatePlus90, u"+90 회전"},
    {ids::ViewRotateMinus90, u"-90 회전"},
    {ids::ViewNextFitMode, u"보기설정"},
    // List context menus 136 (an item) and 137 (the background)
    {ids::CtxLargeView, u"크게 보기(&T)"},
    {ids::CtxFullView, u"전체 보기(&F)"},
    {ids::CtxSlideshow, u"연속 보기(&S)"},
    {ids::CtxRotatePlus90, u"+90 회전(&R)"},
    {ids::CtxRotateMinus90, u"-90 회전(&L)"},
    {ids::CtxCut, u"잘라내기(&X)\tCtrl+X"},
    {ids::CtxCopy, u"복사하기(&C)\tCtrl+C"},
    {ids::CtxRename, u"이름변경(&R)\tF2"},
    {ids::CtxDelete, u"삭  제(&D)\tDelete"},
    {ids::CtxNewFolder, u"새 폴더(&N)"},
    {ids::CtxStyleThumbnails, u"미리 보기(&T)"},
    {ids::CtxStyleLargeIcons, u"큰 아이콘(&I)"},
    {ids::CtxStyleSimple, u"간단히(&L)"},
    {ids::CtxStyleDetails, u"자세히(&D)"},
    {ids::CtxSortName, u"파일 이름(&N)"},
    {ids::CtxSortSize, u"파일 크기(&S)"},
    {ids::CtxSortType, u"파일 종류(&K)"},
    {ids::CtxSortDate, u"바뀐 날짜(&T)"},
    {ids::CtxSortAscending, u"오름 차순(&A)"},
    {ids::CtxSortDescending, u"내림 차순(&D)"},
    {ids::CtxPaste, u"붙여넣기(&V)"},
    {ids::CtxRefresh, u"새로 고침(&R)"},
    // The image view's context menu 141
    {ids::CtxImageListView, u"목록 보기(&T)"},
    {ids::CtxImageLargeView, u"크게 보기(&L)"},
    {ids::CtxImageFullView, u"전체 보기(&F)"},
    {ids::CtxImageSlideshow, u"연속 보기(&S)"},
    {ids::CtxImageActualSize, u"원본 크기(&O)"},
    {ids::CtxImageFitWindow, u"화면비율로 보기(&G) "},
    {ids::CtxImageFitWidth, u"가로 맞추기(&W)"},
    {ids::CtxImageFitHeight, u"세로 맞추기(&H)"},
    {ids::CtxImageRotatePlus90, u"+90 회전(&R)"},
    {ids::CtxImageRotateMinus90, u"-90 회전(&L)"},
    {ids::CtxImageNavigator, u"네비게이션 창 보기(&N)"},
    {ids::CtxImageNavigatorHome, u"네비게이션 창 최초 위치로(&O)"},
    // The picture's information, in the View menus and menu 141
    {ids::ImageInfo, u"이미지 정보(&I)...\tCtrl+I"},
    // Menu 222
    {ids::DropFitActual, u"원본 이미지 보기(&O)"},
    {ids::DropFitWindow, u"화면 비율 보기(&A)"},
    {ids::DropFitHeight, u"화면 높이 보기(&H)"},
    {ids::DropFitWidth, u"화면 넓이 보기(&W)"},
    // The folder tree's menu 140
    {ids::TreeNewFolder, u"새 폴더(&N)"},
    {ids::TreeCut, u"잘라내기(&X)"},
    {ids::TreeCopy, u"복  사(&C)"},
    {ids::TreePaste, u"붙여넣기(&V)"},
    {ids::TreeDelete, u"삭  제(&D)\tDelete"},
    {ids::TreeRename, u"이름 바꾸기(&E)\tF2"},
    {ids::TreeRefresh, u"새로 고침(&R)"},
};

// Top-level menu titles and submenus.
namespace menutexts {
// Titles of the top-level menus. Each has a mnemonic letter but no shortcut part.
inline constexpr QStringView File = u"파일(&F)";
inline constexpr QStringView Edit = u"편집(&E)";
inline constexpr QStringView View = u"보기(&V)";
inline constexpr QStringView Tools = u"도구(&T)";
inline constexpr QStringView Help = u"도움말(&H)";
// ListStyle and ListSort use the same mnemonic letter, "&S".
inline constexpr QStringView ListStyle = u"화면 스타일(&S)";
inline constexpr QStringView ListSort = u"리스트 정렬(&S)";
// The same title as ListStyle, except that the mnemonic is "&O" instead of "&S".
inline constexpr QStringView ContextListStyle = u"화면 스타일(&O)";
} // namespace menutexts
