#pragma once

#include <QIcon>

// Our own 32 x 32 tool-bar pictures, drawn once per command.
QIcon ToolbarIcon(int commandId);
