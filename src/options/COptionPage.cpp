/*
 * Builds one page of the options dialog as a white child widget whose controls come from the Add
 * methods. Each Add method makes the control a child of the page and passes it to Place, which
 * names it and converts its dialog-unit rectangle to pixels with the base units kept from
 * construction. A subclass calls the Add methods from its own constructor, after this base
 * constructor has stored the base units. Return, Enter and Esc are swallowed at the page.
 */
#include "options/COptionPage.h"

#include "options/DialogUnits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Every page template is this size, in dialog units.
constexpr QSize pageUnits(242, 217);
} // namespace

COptionPage::COptionPage(int templateId, const QSize& baseUnits, QWidget* parent)
    : QWidget(parent), baseUnits(baseUnits) {
    // Named like its controls: "id" followed by the template number, e.g. "id130".
    setObjectName(QStringLiteral("id%1").arg(templateId));
    // The template rectangle starts at the origin, so the size of its pixel rectangle is the pixel
    // width and height of the whole 242×217 template.
    setMinimumSize(DialogRect(QRect(QPoint(), pageUnits), baseUnits).size());
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Without auto-fill, the white Window colour set above would not be painted behind a child
    // widget.
    setAutoFillBackground(true);
}

void COptionPage::Place(QWidget* control, int id, const QRect& units) {
    // An id of 0 or less, such as the -1 used for plain labels, leaves the control unnamed.
    if (id > 0)
        control->setObjectName(QStringLiteral("id%1").arg(id));
    control->setGeometry(DialogRect(units, baseUnits));
}

QGroupBox* COptionPage::AddGroup(int id, QStringView text, const QRect& units) {
    auto* group = new QGroupBox(text.toString(), this);
    Place(group, id, units);
    // Controls are the page's own children, placed over the box as on a dialog template.
    group->lower();
    return group;
}

QLabel* COptionPage::AddLabel(int id, QStringView text, const QRect& units) {
    auto* label = new QLabel(text.toString(), this);
    Place(label, id, units);
    return label;
}

QCheckBox* COptionPage::AddCheck(int id, QStringView text, const QRect& units) {
    auto* box = new QCheckBox(text.toString(), this);
    Place(box, id, units);
    return box;
}

QRadioButton* COptionPage::AddRadio(QButtonGroup* group, int number, int id, QStringView text,
                                    const QRect& units) {
    auto* radio = new QRadioButton(text.toString(), this);
    Place(radio, id, units);
    // number becomes the button's id in the group, which checkedId, button() and idClicked report.
    group->addButton(radio, number);
    return radio;
}

QPushButton* COptionPage::AddButton(int id, QStringView text, const QRect& units) {
    auto* button = new QPushButton(text.toString(), this);
    // Enter never presses a page's button: the dialog's OK is the only default.
    button->setAutoDefault(false);
    Place(button, id, units);
    return button;
}

QLineEdit* COptionPage::AddEdit(int id, const QRect& units) {
    auto* edit = new QLineEdit(this);
    Place(edit, id, units);
    return edit;
}

void COptionPage::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Accepting stops these keys from propagating to the parent dialog, whose key handling
        // would otherwise press OK or Cancel.
        event->accept();
        return;
    default:
        // Every other key takes the usual path, so an unhandled key still reaches the parent.
        QWidget::keyPressEvent(event);
    }
}
