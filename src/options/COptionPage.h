#pragma once

#include <QSize>
#include <QStringView>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// One page of the options dialog: a white child window whose controls are placed in dialog
// units and named "id<number>". Enter and Esc pressed inside a page do nothing, so only the
// dialog's own buttons close it.
class COptionPage : public QWidget {
    Q_OBJECT
public:
    // Writes the page's settings; false when one of them could not be written.
    virtual bool Save() = 0;

protected:
    COptionPage(int templateId, const QSize& baseUnits, QWidget* parent);

    QGroupBox* AddGroup(int id, QStringView text, const QRect& units);
    QLabel* AddLabel(int id, QStringView text, const QRect& units);
    QCheckBox* AddCheck(int id, QStringView text, const QRect& units);
    QRadioButton* AddRadio(QButtonGroup* group, int number, int id, QStringView text,
                           const QRect& units);
    QPushButton* AddButton(int id, QStringView text, const QRect& units);
    QLineEdit* AddEdit(int id, const QRect& units);

    void keyPressEvent(QKeyEvent* event) override;

private:
    void Place(QWidget* control, int id, const QRect& units);

    QSize baseUnits;
};
