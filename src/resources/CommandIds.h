#pragma once

// Command, menu, tool-bar and control ids of the resource script. They are attached to the
// QActions and widgets (as object names "id<N>") so enable/check rules and tests can name them.
namespace ids {

enum Menu : int {
    MenuListMode = 128, // menu bar in list mode; also the accelerator table and list tool bar
    MenuViewMode = 188, // menu bar in large view mode; also the view tool bar
    MenuListItemContext = 136,
    MenuListBackgroundContext = 137,
    MenuImageContext = 141,
    MenuListStyleDrop = 143,
    MenuFitModeDrop = 222,
};

enum Command : int {
    // Framework commands
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    FilePrintSetup = 57606,
    FilePrint = 57607,
    FilePrintPreview = 57609,
    FileMru1 = 57616,
    EditCopy = 57634,
    EditCut = 57635,
    EditPaste = 57637,
    EditUndo = 57643,
    AppAbout = 57664,
    AppExit = 57665,
    NextPane = 57680,
    PrevPane = 57681,

    // List tool bar
    ListFullView = 32775,
    ListLargeView = 32776,
    ListRotateMinus90 = 32777,
    ListRotatePlus90 = 32778,
    ListSlideshow = 32779,
    ListViewSettings = 32824,
    Exit = 32825,
    NewFolder = 32826,
    Updater = 32827,
    DropStyleThumbnails = 32828,
    DropStyleIcons = 32829,
    DropStyleList = 32830,
    DropStyleDetails = 32831,
    Options = 32835,
    RelistAndRebuildTree = 32838,

    // View tool bar
    ViewListMode = 32839,
    ViewFullView = 32840,
    ViewSlideshow = 32841,
    ViewBack = 32842,
    ViewForward = 32843,
    ViewRotatePlus90 = 32844,
    ViewRotateMinus90 = 32845,
    ViewNextFitMode = 32846,
    DropFitActual = 32847,
    DropFitWindow = 32848,
    DropFitHeight = 32849,
    DropFitWidth = 32850,

    // Menus
    StyleThumbnails = 32852,
    StyleLargeIcons = 32853,
    StyleSimple = 32854,
    StyleDetails = 32855,
    SortName = 32856,
    SortSize = 32857,
    SortType = 32858,
    SortDate = 32859,
    SortAscending = 32860,
    SortDescending = 32861,
    PreviousImage = 32862,
    NextImage = 32863,
    Rename = 32865,
    BatchRename = 32866,
    RotateClockwise = 32867,
    RotateCounterClockwise = 32868,
    SelectAll = 32869,
    InvertSelection = 32870,
    ToggleHideFile = 32871,
    ToggleImageFileView = 32872,
    Refresh = 32873,
    LargeViewMode = 32874,
    FullView = 32875,
    Slideshow = 32876,
    ListMode = 32877,
    FitActual = 32878,
    FitWindow = 32879,
    FitWidth = 32880,
    FitHeight = 32881,
    FirstImage = 32882,
    LastImage = 32883,
    NavigatorWindow = 32884,

    // List context menu
    CtxLargeView = 32780,
    CtxFullView = 32781,
    CtxSlideshow = 32782,
    CtxRotatePlus90 = 32783,
    CtxRotateMinus90 = 32784,
    CtxCut = 32785,
    CtxCopy = 32786,
    CtxDelete = 32787,
    CtxNewFolder = 32788,
    CtxPaste = 32791,
    CtxRefresh = 32792,
    CtxStyleThumbnails = 32793,
    CtxStyleLargeIcons = 32794,
    CtxStyleSimple = 32795,
    CtxStyleDetails = 32796,
    CtxSortName = 32797,
    CtxSortSize = 32798,
    CtxSortType = 32799,
    CtxSortDate = 32800,
    CtxSortAscending = 32801,
    CtxSortDescending = 32802,
    CtxRename = 32832,

    // Image view context menu (141)
    CtxImageListView = 32818,
    CtxImageFullView = 32819,
    CtxImageSlideshow = 32820,
    CtxImageRotatePlus90 = 32821,
    CtxImageRotateMinus90 = 32822,
    CtxImageActualSize = 32833,
    CtxImageFitWindow = 32834,
    CtxImageFitWidth = 32836,
    CtxImageFitHeight = 32837,
    CtxImageNavigator = 32886,
    CtxImageNavigatorHome = 32887,
    CtxImageLargeView = 32888,
    // Added commands, numbered after the resource script's.
    ImageInfo = 32950,
    ConvertNamesToUtf8 = 32951,
};

enum Timer : int {
    TimerSlideshow = 3000,
    TimerAnimation = 3001,
};

enum Control : int {
    FolderTreeControl = 102,
    CanvasControl = 108,
    NavigatorCloseButton = 2,
};

enum Dialog : int {
    DialogNavigator = 226,
};

enum Cursor : int {
    CursorOpenHand = 147,
    CursorClosedHand = 148,
};

} // namespace ids
