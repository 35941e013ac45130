#pragma once

#include <QLineEdit>

class QAbstractItemView;

// The edit box of an in-place rename, laid over an item of a list view. Enter or leaving it
// ends the edit with the text, Escape cancels; it reports once and then deletes itself.
class InPlaceNameEditor : public QLineEdit {
    Q_OBJECT
public:
    // The name's stem is selected at first (see NameStemLength); the box is as wide as the name.
    InPlaceNameEditor(QAbstractItemView* view, int row, const QString& name, bool folder);

Q_SIGNALS:
    void finished(const QString& text, bool cancelled);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Finish(bool cancelled);

    bool done = false;
};
