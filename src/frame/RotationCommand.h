#pragma once

class CCorvanaDoc;
class CSarvo_ThumbNailView;

// The rotation commands of the menus, tool bars and context menus: the document turns the
// selected pictures; their cells are drawn again, and each file that could not be turned is
// named in a warning. True when the backup folder was made now (the tree shows it then).
bool RotateListSelection(CCorvanaDoc& doc, CSarvo_ThumbNailView* list, bool clockwise);
