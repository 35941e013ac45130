#pragma once

class CCorvanaDoc;
class QWidget;

// Save as: the save dialog, then the document writes the shown picture in the format of the
// chosen name's extension; a failure is told. Nothing happens while the placeholder shows.
void SaveCurrentImageAs(CCorvanaDoc& doc, QWidget* parent);
