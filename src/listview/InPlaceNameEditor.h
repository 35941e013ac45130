#pragma once

#include <QLineEdit>

class QAbstractItemView;

// The edit box of an in-place rename, laid over an item of a list view. Enter or leaving it
// ends the edit with the text, Escape cancels; it reports once and then deletes itself.
class InPlaceNameEditor : public QLineEdit {
    Q_OBJECT
public:
    InPlaceNameEditor(QAbstractItemView* view, int row, const QString& name);

Q_SIGNALS:
    void finished(const QString& text, bool cancelled);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Finish(bool cancelled);

    bool done = false;
};
