#pragma once

#include <QDialog>

class CFileTypePage;
class CGeneralOptionPage;
class CMainOptionPage;
class CViewOptionPage;
class QTabWidget;

// The options dialog 142: four pages on a tab control. OK saves the association page, then the
// main, view and general pages; Cancel writes nothing. What the new settings change on screen
// is up to the caller once exec() returns Accepted.
class COptionDialog : public QDialog {
    Q_OBJECT
public:
    // associationPageFirst: open on the "파  일" page with every type checked (the start-up
    // check).
    COptionDialog(QWidget* parent, bool associationPageFirst);

    QTabWidget* Tabs() const { return tabs; }
    CFileTypePage* FileTypePage() const { return fileTypePage; }

    void accept() override;

private:
    QTabWidget* tabs;
    CMainOptionPage* mainPage;
    CFileTypePage* fileTypePage;
    CViewOptionPage* viewPage;
    CGeneralOptionPage* generalPage;
};
