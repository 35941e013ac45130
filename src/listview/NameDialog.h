#pragma once

#include <QDialog>

class QLineEdit;

// A modal dialog asking for one name: the new-folder dialog and the batch-rename dialog.
class NameDialog : public QDialog {
    Q_OBJECT
public:
    NameDialog(const QString& caption, const QString& prompt, const QString& okText,
               const QString& cancelText, QWidget* parent = nullptr);
    QString Name() const;
    QLineEdit* Edit() const { return edit; }

private:
    QLineEdit* edit;
};
