/*
 * Builds a fixed-size tabbed dialog measured in dialog units from its font's base units, with the
 * four pages and the OK and Cancel buttons. Every page gets the same base units so its layout
 * matches the dialog. On OK the file-type page saves first and its result is ignored; the other
 * three results combine into one warning that names the settings path. Cancel only rejects, so
 * nothing is saved.
 */
#include "options/COptionDialog.h"

#include "options/CFileTypePage.h"
#include "options/CGeneralOptionPage.h"
#include "options/CMainOptionPage.h"
#include "options/CViewOptionPage.h"
#include "options/DialogUnits.h"
#include "platform/Prompter.h"
#include "resources/DialogFlags.h"
#include "resources/Texts.h"
#include "settings/Settings.h"

#include <QPushButton>
#include <QTabWidget>

COptionDialog::COptionDialog(QWidget* parent, bool associationPageFirst)
    : QDialog(parent, kDialogFlags) {
    setObjectName(QStringLiteral("id142"));
    setWindowTitle(texts::OptionsCaption.toString());
    QFont dialogFont = font();
    // The font is set before the base units are measured, since they are taken from this font's
    // metrics.
    dialogFont.setPointSize(9);
    setFont(dialogFont);
    const QSize base = DialogBaseUnits(QFontMetrics(dialogFont));
    // 259 x 270 dialog units, converted to pixels.
    setFixedSize(DialogRect({0, 0, 259, 270}, base).size());

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("id1007"));
    tabs->setGeometry(DialogRect({7, 7, 245, 233}, base));
    mainPage = new CMainOptionPage(base, tabs);
    fileTypePage = new CFileTypePage(base, tabs);
    viewPage = new CViewOptionPage(base, tabs);
    generalPage = new CGeneralOptionPage(base, tabs);
    tabs->addTab(mainPage, texts::TabMain.toString());
    tabs->addTab(fileTypePage, texts::TabFileTypes.toString());
    tabs->addTab(viewPage, texts::TabView.toString());
    tabs->addTab(generalPage, texts::TabGeneral.toString());

    auto* ok = new QPushButton(texts::OptionsOk.toString(), this);
    ok->setObjectName(QStringLiteral("id1"));
    ok->setGeometry(DialogRect({140, 248, 50, 14}, base));
    ok->setDefault(true);
    auto* cancel = new QPushButton(texts::OptionsCancel.toString(), this);
    cancel->setObjectName(QStringLiteral("id2"));
    cancel->setGeometry(DialogRect({198, 248, 50, 14}, base));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &COptionDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &COptionDialog::reject);

    if (associationPageFirst) {
        tabs->setCurrentWidget(fileTypePage);
        // This changes only the page's state and its boxes; nothing is written unless OK is
        // pressed.
        fileTypePage->SelectAllTypes();
    }
}

void COptionDialog::accept() {
    // The result is ignored; this page's Save always returns true.
    fileTypePage->Save();
    bool saved = mainPage->Save();
    // &= calls every Save even after one fails.
    saved &= viewPage->Save();
    saved &= generalPage->Save();
    if (!saved)
        Prompter::Tell(texts::OptionsNotSaved.toString().arg(Settings::Path()),
                       texts::AppTitle.toString(), Prompter::Icon::Warning);
    // The dialog is accepted even after a failed write; the warning is all the user gets.
    QDialog::accept();
}
