/*
 * Holds every user-visible string as a compile-time QStringView over a UTF-16 literal. Each view
 * points at static storage, so it can be kept and passed around freely. Where a text has %1, %2 or
 * %3 markers, the caller fills them in order before showing it. The namespace is reopened in
 * several blocks, and each block gathers the texts of one part of the window.
 */
#pragma once

#include <QStringView>

// Every user-visible text of the program, in one place.
namespace texts {

// Used as the program's title. The same product name recurs in the association and options texts
// further down.
inline constexpr QStringView AppTitle = u"테살리 VIMO";

// Shown as the type name of a folder in the list's type column.
inline constexpr QStringView FolderTypeName = u"파일 폴더";
// Type names of files the type database does not know: with and without an extension.
inline constexpr QStringView UnknownTypeOfSuffix = u"%1 파일";
inline constexpr QStringView UnknownType = u"파일";

// Thumbnail list columns
inline constexpr QStringView ColumnName = u"이름";
// The column headers that follow are Size, Type and Modified, after Name above.
inline constexpr QStringView ColumnSize = u"크기";
inline constexpr QStringView ColumnType = u"종류";
inline constexpr QStringView ColumnModified = u"바뀐 날짜";
// Only the unit text is held here; the number put in front of it is formatted by the caller.
inline constexpr QStringView SizeUnit = u"KB";

// File-type association records (descriptions of our ProgIDs; "tip" is the word used for tif)
inline constexpr QStringView FileTypeJpg = u"테살리 Vimo jpg 파일";
// Each of these descriptions names its format in the same pattern; the tif one uses the word
// "tip", as the block's comment says.
inline constexpr QStringView FileTypeBmp = u"테살리 Vimo bmp 파일";
inline constexpr QStringView FileTypeGif = u"테살리 Vimo gif 파일";
inline constexpr QStringView FileTypePng = u"테살리 Vimo png 파일";
inline constexpr QStringView FileTypeTif = u"테살리 Vimo tip 파일";

// Folder tree: the desktop namespace and the drives.
inline constexpr QStringView DesktopName = u"바탕 화면";
inline constexpr QStringView MyDocumentsName = u"내 문서";
inline constexpr QStringView MyComputerName = u"내 컴퓨터";
inline constexpr QStringView MyNetworkName = u"내 네트워크 환경";
inline constexpr QStringView RecycleBinName = u"휴지통";
// %1 is filled with the drive's name; the removable-disk text below takes the same single
// argument.
inline constexpr QStringView LocalDiskName = u"로컬 디스크 (%1)";
inline constexpr QStringView RemovableDiskName = u"이동식 디스크 (%1)";

// Messages
inline constexpr QStringView OleInitFailed =
    u"OLE 초기화에 실패하였습니다. OLE 라이브러리의 버전이 올바른지 확인하십시오.";
// Unlike its neighbours, this message is in English.
inline constexpr QStringView RegisterOpenError = u"Register Open Error";
inline constexpr QStringView CannotOpenFile = u"파일을 열수 없습니다.";
inline constexpr QStringView CannotAdd = u"추가할수 없습니다. ";
inline constexpr QStringView Failed = u"실패";
// %1 is one item's name. TrashMany below takes a count instead.
inline constexpr QStringView TrashOne = u"'%1'을(를) 휴지통으로 보내시겠습니까?";
inline constexpr QStringView TrashMany = u"이 %1개 항목을 휴지통으로 보내시겠습니까?";
inline constexpr QStringView TrashCaption = u"파일 삭제 확인";
// %1 is a count of files; the caption follows on the next line.
inline constexpr QStringView DeleteMany = u"%1개의 파일을 삭제 하시겠습니까?";
inline constexpr QStringView DeleteManyCaption = u"다중 항목 삭제 확인";

} // namespace texts

// Status bar
namespace texts {
// Takes two numbers joined by an x. The Bpp variant below adds a third number after another x.
inline constexpr QStringView StatusImageSize = u"이미지 크기:%1x%2";
inline constexpr QStringView StatusImageSizeBpp = u"이미지 크기:%1x%2x%3";
// Takes two values: a count of selected items and a size shown in MB.
inline constexpr QStringView StatusSelection = u"선택된 개체:%1 (%2 MB)";
inline constexpr QStringView StatusTotal = u"총 %1 개체";
// Takes two numbers separated by a slash.
inline constexpr QStringView StatusPosition = u"%1/%2";
// Takes two coordinates, labelled X and Y.
inline constexpr QStringView StatusPointer = u"X:%1, Y:%2";
// Takes three values separated by commas.
inline constexpr QStringView StatusColour = u"%1, %2, %3";
inline constexpr QStringView AboutTitle = u"테살리 Vimo 정보";
inline constexpr QStringView AboutName = u"테살리 Vimo %1";
inline constexpr QStringView AboutKind = u"이미지 탐색기";
// The embedded newline splits the text over two lines.
inline constexpr QStringView AboutLicence =
    u"© 2026 Tessaly. 모든 권리 보유.\n복사, 변경, 배포 조건은 아직 공개되지 않았습니다.";
inline constexpr QStringView AboutLibraries = u"사용 중인 라이브러리:";
} // namespace texts

// Image view: full view, context menu 141, navigation window
namespace texts {
inline constexpr QStringView FullViewTitle = u"Vimo";
inline constexpr QStringView NavigatorClose = u"X";
} // namespace texts

// File edits of the document: copies, renames, rotation, backups, save as
namespace texts {
// %1 is a file's name. After a line break, %2 goes on the second line.
inline constexpr QStringView FileError = u"'%1' 파일을 처리하지 못했습니다.\n%2";
inline constexpr QStringView FileErrorNameExists = u"이미 있는 이름입니다";
inline constexpr QStringView FileErrorPermission = u"권한이 없습니다";
inline constexpr QStringView FileErrorDiskFull = u"디스크 공간이 부족합니다";
inline constexpr QStringView FileErrorNotFound = u"파일을 찾을 수 없습니다";
inline constexpr QStringView FileErrorUnknown = u"알 수 없는 오류";
inline constexpr QStringView FolderIntoItself =
    u"폴더를 자기 자신 안으로 옮기거나 복사할 수 없습니다.";
// Put in front of a name to make the name of a copy.
inline constexpr QStringView CopyNamePrefix = u"사본 - ";
inline constexpr QStringView FolderExistsOnPaste =
    u"대상 폴더에 원본 폴더와 같은 이름의 폴더가 존재 합니다.";
// These two prompts differ only in their opening words; each takes a file name as %1.
inline constexpr QStringView ReplaceOnPaste =
    u"이 폴더에 이미 '%1' 파일이 있습니다.\n파일을 바꾸시겠습니까?";
inline constexpr QStringView ReplaceOnDrop =
    u"폴더에 이미 '%1' 파일이 있습니다.\n파일을 바꾸시겠습니까?";
inline constexpr QStringView ReplaceCaption = u"파일 바꾸기 확인";
inline constexpr QStringView CopyFailed = u"'%1' 파일을 복사하는데 실패하였습니다.";
inline constexpr QStringView CopyCaption = u"파일 복사";
inline constexpr QStringView ProgressCopy = u"파일 복사";
inline constexpr QStringView ProgressMove = u"파일 이동";
inline constexpr QStringView ProgressDelete = u"파일 삭제";
// Takes two counts separated by a slash, followed by an items word.
inline constexpr QStringView ProgressCount = u"%1 / %2 항목";
inline constexpr QStringView ProgressCancel = u"취소";
// The name of a folder, not a message.
inline constexpr QStringView BackupFolderName = u"테살리 원본";
inline constexpr QStringView RotateFailed =
    u"'%1' 이미지를 회전하지 못했습니다. 원본은 그대로입니다.";
inline constexpr QStringView SaveFailed = u"문서를 저장하지 못했습니다.";
inline constexpr QStringView NewFolderCaption = u"새 폴더";
inline constexpr QStringView NewFolderPrompt = u"생성할 폴더 이름을 입력하세요!!";
// The letters of this button label and the cancel label are separated by a space, as the options
// dialog's labels are.
inline constexpr QStringView NewFolderOk = u"확 인";
inline constexpr QStringView NewFolderCancel = u"취 소";
inline constexpr QStringView FolderNameInvalid = u"폴더 이름이 올바르지 않습니다.";
inline constexpr QStringView FolderNameExists = u"같은 이름의 파일이나 폴더가 이미 있습니다.";
inline constexpr QStringView BatchRenameCaption = u"일괄 이름 바꾸기";
inline constexpr QStringView BatchRenamePrompt = u"일괄적으로 변경할 이름을 적으시기 바랍니다. ";
// A listed name that is not UTF-8 (shown decoded as code page 949, or with its bytes).
inline constexpr QStringView NameNotUtf8 = u"이름이 UTF-8이 아닙니다 (CP949로 표시)";
// The line break puts %1 on its own line below the sentence.
inline constexpr QStringView Utf8RenameFailed =
    u"다음 항목의 이름을 UTF-8로 바꾸지 못했습니다.\n%1";
} // namespace texts

// Options dialog 142 and its pages 145, 146, 130, 131
namespace texts {
// The status bar while a folder is read: entries examined, of all.
inline constexpr QStringView ListingProgress = u"폴더를 읽는 중... %1 / %2";

// The options dialog's caption. The labels that follow are its buttons and tab names.
inline constexpr QStringView OptionsCaption = u"테살리 VIMO 환경 설정";
inline constexpr QStringView OptionsOk = u"확 인";
inline constexpr QStringView OptionsCancel = u"취 소";
inline constexpr QStringView TabMain = u"탐색기";
// Two of the three tab names that follow hold two spaces between their letters.
inline constexpr QStringView TabFileTypes = u"파  일";
inline constexpr QStringView TabView = u"보  기";
inline constexpr QStringView TabGeneral = u"일  반";
// The line break puts %1 on its own line below the sentence.
inline constexpr QStringView OptionsNotSaved =
    u"설정 파일에 쓸 수 없어 설정을 저장하지 못했습니다.\n%1";

inline constexpr QStringView MainQuickLaunch = u"간편 실행  설정";
inline constexpr QStringView MainShellDoubleClick = u"탐색기 내 더블 클릭 시";
inline constexpr QStringView MainLargeView = u"크게 보기";
inline constexpr QStringView MainFullView = u"전체 보기";
inline constexpr QStringView MainShellView = u"마우스 미리보기 기능 사용";
inline constexpr QStringView MainFileHandling = u"파일 권한 설정";
inline constexpr QStringView MainImageFileView = u"이미지 파일만 표시";
inline constexpr QStringView MainHideFile = u"숨김파일 보이기";
// The parenthesis qualifies the option.
inline constexpr QStringView MainDeleteFile = u"묻지 않고 파일삭제(파일만 적용, 휴지통 보관 X)";
inline constexpr QStringView MainThumbDBClk = u"목록보기 항목 더블 클릭시 전체 보기 실행";
inline constexpr QStringView MainBackupGroup = u"이미지 변경 시 백업 설정";
inline constexpr QStringView MainBackup = u"이미지 변경 시 하위 폴더에 백업";
inline constexpr QStringView MainOverwrite = u"백업 없이 덮어 쓰기";

// The interval group's texts read as a group title, a field label and a unit of seconds.
inline constexpr QStringView ViewIntervalGroup = u"연속 보기 시간 설정";
inline constexpr QStringView ViewInterval = u"시간 간격";
inline constexpr QStringView ViewSeconds = u"초";
inline constexpr QStringView ViewDefaultGroup = u"기본 보기 설정";
inline constexpr QStringView ViewActualSize = u"원본 크기 보기";
inline constexpr QStringView ViewFitWindow = u"화면비율에 맞추기";
inline constexpr QStringView ViewFitHeight = u"높이에 맞추기";
inline constexpr QStringView ViewFitWidth = u"넓이에 맞추기";
inline constexpr QStringView SaveLastSetting = u"마지막 설정 저장";
inline constexpr QStringView ViewNoEnlarge = u"작은 이미지 확대하지 않기";
inline constexpr QStringView ViewBackgroundGroup = u"배경색";
inline constexpr QStringView ViewBackgroundWhite = u"흰색";
inline constexpr QStringView ViewBackgroundGrey = u"회색";
inline constexpr QStringView ViewBackgroundBlack = u"검은색";

// These are the list-style and sort-order choices of the general page.
inline constexpr QStringView GeneralStyleGroup = u"목록보기 설정";
inline constexpr QStringView GeneralThumbnails = u"이미지 보기";
inline constexpr QStringView GeneralIcons = u"아이콘 보기";
inline constexpr QStringView GeneralSimple = u"간단히 보기";
inline constexpr QStringView GeneralDetails = u"리스트 보기";
inline constexpr QStringView GeneralSortGroup = u"목록정렬 설정";
inline constexpr QStringView GeneralSortName = u"이름";
inline constexpr QStringView GeneralSortSize = u"크기";
inline constexpr QStringView GeneralSortType = u"파일 종류";
inline constexpr QStringView GeneralSortDate = u"수정 날짜";
inline constexpr QStringView GeneralDescending = u"내림 차순";
inline constexpr QStringView GeneralAscending = u"오름 차순";

// The two intro lines read as one sentence split over two labels.
inline constexpr QStringView FileTypeIntro = u"테살리 Vimo를";
inline constexpr QStringView FileTypeIntro2 = u"다음확장자의 기본 이미지 뷰어로 설정합니다.";
inline constexpr QStringView FileTypeGroup = u"확장자 명";
inline constexpr QStringView FileTypeSelectAll = u"모두 선택";
inline constexpr QStringView FileTypeClearAll = u"모두 해제";
} // namespace texts
