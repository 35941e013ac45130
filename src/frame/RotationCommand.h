#pragma once

class CCorvanaDoc;

// The rotation commands of the menus, tool bars and context menus: the document turns the
// selected pictures, and each file that could not be turned is
// named in a warning. True when the backup folder was made now (the tree shows it then).
bool RotateListSelection(CCorvanaDoc& doc, bool clockwise);
