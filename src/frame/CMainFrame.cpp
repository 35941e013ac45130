#include "frame/CMainFrame.h"

#include "resources/Texts.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(texts::AppTitle.toString());
    setMinimumSize(820, 525);
}
